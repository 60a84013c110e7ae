#pragma once
// Units of measure a table can be shown in or read from. Inside, a table is always in mm and
// m³ (the text table file and the gauges keep those); other units are taken at the edge:
// numbers are converted when shown, and a file in other units is converted as it is read.
//
// Every factor is the exact one of its definition: 1 in = 25.4 mm, 1 ft = 12 in,
// 1 US gal = 231 in³ = 3.785411784 L, 1 imp gal = 4.54609 L, 1 US bbl = 42 US gal.
//
// Decimals a unit is shown with, each about a millimetre or a litre or finer:
//   level  mm 0, cm 1, m 3, in 2 (0.254 mm), ft 3 (0.3048 mm);
//   volume m³ KPrecision, L 1, US gal and imp gal 2 (about 0.04 L), bbl 3 (0.16 L).
// K (volume per level unit) gets the volume's decimals, and two more when the volume is not
// in m³ (K per cm in litres is a few litres where its volume is thousands).
//
// The words are those of the command line and of table.ini, any case: mm, cm, m, in, ft; m3,
// L, usgal, impgal, bbl, with a few spelled-out aliases. A plain "gal" is refused: US or
// imperial is exactly what a lab's table must not leave unsaid.

#include "core/Refusal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace units {

enum class Length { Millimetre, Centimetre, Metre, Inch, Foot };
enum class Volume { CubicMetre, Litre, UsGallon, ImperialGallon, UsBarrel };

// The units of a table's levels and volumes; by default the table's own (mm, m³).
struct TableUnits {
    Length level = Length::Millimetre;
    Volume volume = Volume::CubicMetre;

    bool IsBase() const { return level == Length::Millimetre && volume == Volume::CubicMetre; }
    bool operator==(const TableUnits&) const = default;
};

// How many mm one unit is, and how many m³.
long double MillimetresPer(Length unit);
long double CubicMetresPer(Volume unit);

double ToMillimetres(double value, Length unit);
double FromMillimetres(double millimetres, Length unit);
double ToCubicMetres(double value, Volume unit);
double FromCubicMetres(double cubicMetres, Volume unit);

// `value` in `unit` as whole millimetres; nothing when it is not a whole number of mm (a
// hair's breadth off, as 5 in = 127 mm computes, still is) or does not fit.
std::optional<std::int32_t> WholeMillimetres(long double value, Length unit);

// The word a unit is written with in table.ini and on the command line.
std::string_view Word(Length unit);
std::string_view Word(Volume unit);
// A word in any case, or an alias; nothing for anything else.
std::optional<Length> LengthOfWord(std::string_view word);
std::optional<Volume> VolumeOfWord(std::string_view word);
// The same with the message for a word that is none.
Result<Length> ReadLengthUnit(std::string_view word);
Result<Volume> ReadVolumeUnit(std::string_view word);
// "LEVEL,VOLUME", e.g. "cm,L".
Result<TableUnits> ReadTableUnits(std::string_view text);

// The symbol shown beside a number, in the interface language ("мм", "м³", "гал (США)").
const std::string& Symbol(Length unit);
const std::string& Symbol(Volume unit);

int Decimals(Length unit);
// `kPrecision`: the decimals of m³ (the KPrecision setting).
int Decimals(Volume unit, int kPrecision);
int KDecimals(Volume unit, int kPrecision);

} // namespace units

/*
 * Converts lengths and volumes through two constant tables that hold, for each unit, its size in
 * the base unit, its decimals, its symbol's identifier and its accepted words. Conversions,
 * decimals and symbols index the tables by the enum value, while words are found by searching
 * them. The Read functions wrap that search and turn a miss into a refusal that carries the
 * offending word. A new unit therefore needs an enum value and a table entry at the same position.
 */
#include "core/Units.h"

#include <array>
#include <cmath>
#include <limits>

namespace units {

namespace {

// A converted level this close to a whole mm is that mm: the factors of in and ft are not
// binary fractions, so 5 in computes as 126.99999….
constexpr long double kWholeSlackMm = 1e-6L;

constexpr long double kInchMm = 25.4L;
// Cubic millimetres become m³ through 1e-9: 231 × 25.4³ mm³ is 0.003785411784 m³.
constexpr long double kUsGallonM3 = 231 * kInchMm * kInchMm * kInchMm * 1e-9L;

struct LengthEntry {
    Length unit;
    long double millimetres;
    int decimals;
    rs::Id symbol;
    // Unused places are filled with empty strings, which SameWord never matches.
    std::array<std::string_view, 4> words; // the first is the one written
};

struct VolumeEntry {
    Volume unit;
    long double cubicMetres;
    // With -1 the caller's precision is used, see Decimals.
    int decimals; // -1: KPrecision
    rs::Id symbol;
    std::array<std::string_view, 5> words;
};

constexpr std::array kLengths = {
    LengthEntry{Length::Millimetre,
                1,
                0,
                rs::Id::UnitSymbolMillimetre,
                {"mm", "millimetre", "millimeter", "millimetres"}},
    LengthEntry{Length::Centimetre,
                10,
                1,
                rs::Id::UnitSymbolCentimetre,
                {"cm", "centimetre", "centimeter", "centimetres"}},
    LengthEntry{Length::Metre, 1000, 3, rs::Id::UnitSymbolMetre, {"m", "metre", "meter", "metres"}},
    LengthEntry{Length::Inch, kInchMm, 2, rs::Id::UnitSymbolInch, {"in", "inch", "inches", ""}},
    LengthEntry{Length::Foot, 12 * kInchMm, 3, rs::Id::UnitSymbolFoot, {"ft", "foot", "feet", ""}},
};

constexpr std::array kVolumes = {
    VolumeEntry{Volume::CubicMetre,
                1,
                -1,
                rs::Id::UnitSymbolCubicMetre,
                {"m3", "m³", "m^3", "cubic-metre", "cubic-meter"}},
    VolumeEntry{Volume::Litre,
                1e-3L,
                1,
                rs::Id::UnitSymbolLitre,
                {"L", "litre", "liter", "litres", "liters"}},
    VolumeEntry{Volume::UsGallon,
                kUsGallonM3,
                2,
                rs::Id::UnitSymbolUsGallon,
                {"usgal", "us-gal", "us-gallon", "", ""}},
    VolumeEntry{Volume::ImperialGallon,
                4.54609e-3L,
                2,
                rs::Id::UnitSymbolImperialGallon,
                {"impgal", "imp-gal", "imperial-gallon", "ukgal", ""}},
    VolumeEntry{Volume::UsBarrel,
                42 * kUsGallonM3,
                3,
                rs::Id::UnitSymbolUsBarrel,
                {"bbl", "barrel", "barrels", "us-bbl", ""}},
};

// The tables are looked up by the enums' values.
static_assert([] {
    // Checked while compiling: an entry out of enum order stops the build, where Entry would
    // otherwise return another unit's factor.
    for (std::size_t i = 0; i < kLengths.size(); ++i)
        if (kLengths[i].unit != Length(i))
            return false;
    for (std::size_t i = 0; i < kVolumes.size(); ++i)
        if (kVolumes[i].unit != Volume(i))
            return false;
    return true;
}());

const LengthEntry& Entry(Length unit) {
    return kLengths[static_cast<std::size_t>(unit)];
}

const VolumeEntry& Entry(Volume unit) {
    return kVolumes[static_cast<std::size_t>(unit)];
}

// Folds ASCII letters only, so the bytes of "m³" must match exactly. Empty words are never equal,
// which keeps an empty input from matching the filler in the tables.
bool SameWord(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Spaces around the word are ignored, so "cm, L" reads like "cm,L"; tabs are not. The return type
// follows the table, which lets lengths and volumes share the search.
template <class Entries>
auto UnitOfWord(const Entries& entries, std::string_view word)
    -> std::optional<decltype(entries[0].unit)> {
    while (!word.empty() && word.front() == ' ')
        word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ')
        word.remove_suffix(1);
    for (const auto& entry : entries) {
        for (const std::string_view known : entry.words) {
            if (SameWord(word, known))
                return entry.unit;
        }
    }
    return std::nullopt;
}

} // namespace

long double MillimetresPer(Length unit) {
    return Entry(unit).millimetres;
}

long double CubicMetresPer(Volume unit) {
    return Entry(unit).cubicMetres;
}

double ToMillimetres(double value, Length unit) {
    // The product is formed in long double and rounded to double once, at the end.
    return static_cast<double>(value * MillimetresPer(unit));
}

double FromMillimetres(double millimetres, Length unit) {
    return static_cast<double>(millimetres / MillimetresPer(unit));
}

double ToCubicMetres(double value, Volume unit) {
    return static_cast<double>(value * CubicMetresPer(unit));
}

double FromCubicMetres(double cubicMetres, Volume unit) {
    return static_cast<double>(cubicMetres / CubicMetresPer(unit));
}

std::optional<std::int32_t> WholeMillimetres(long double value, Length unit) {
    const long double millimetres = value * MillimetresPer(unit);
    const long double whole = std::round(millimetres);
    // Refuses 0.1 ft, which is 30.48 mm, but takes 5 in as 127. The finite test is needed for NaN,
    // which would pass both comparisons and reach the cast; the range test keeps the cast within
    // 32 bits.
    if (!std::isfinite(millimetres) || std::fabs(millimetres - whole) > kWholeSlackMm ||
        std::fabs(whole) > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

std::string_view Word(Length unit) {
    // The first word of an entry is the one written out, so reordering the list changes the output
    // as well as what reads well.
    return Entry(unit).words.front();
}

std::string_view Word(Volume unit) {
    return Entry(unit).words.front();
}

std::optional<Length> LengthOfWord(std::string_view word) {
    return UnitOfWord(kLengths, word);
}

std::optional<Volume> VolumeOfWord(std::string_view word) {
    return UnitOfWord(kVolumes, word);
}

Result<Length> ReadLengthUnit(std::string_view word) {
    if (const auto unit = LengthOfWord(word))
        return *unit;
    return Refuse(rs::Id::UnknownLengthUnit, {std::string(word)});
}

Result<Volume> ReadVolumeUnit(std::string_view word) {
    if (const auto unit = VolumeOfWord(word))
        return *unit;
    return Refuse(rs::Id::UnknownVolumeUnit, {std::string(word)});
}

Result<TableUnits> ReadTableUnits(std::string_view text) {
    const auto comma = text.find(',');
    // Exactly one comma is required: both "cm" and "cm,L,m" are refused with the whole text in the
    // message.
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return Refuse(rs::Id::UnitPairExpected, {std::string(text)});
    // The level is read first, so when both words are unknown the message names the level's.
    const auto level = ReadLengthUnit(text.substr(0, comma));
    if (!level)
        return std::unexpected(level.error());
    const auto volume = ReadVolumeUnit(text.substr(comma + 1));
    if (!volume)
        return std::unexpected(volume.error());
    return TableUnits{*level, *volume};
}

const std::string& Symbol(Length unit) {
    // The table holds an identifier and not a text, so a translation set later shows at the next
    // call.
    return rs::Text(Entry(unit).symbol);
}

const std::string& Symbol(Volume unit) {
    return rs::Text(Entry(unit).symbol);
}

int Decimals(Length unit) {
    return Entry(unit).decimals;
}

int Decimals(Volume unit, int kPrecision) {
    const int decimals = Entry(unit).decimals;
    return decimals < 0 ? kPrecision : decimals;
}

int KDecimals(Volume unit, int kPrecision) {
    // With kPrecision 3, K gets 3 decimals in m³, 1 + 2 = 3 in litres and 3 + 2 = 5 in barrels.
    return Decimals(unit, kPrecision) + (unit == Volume::CubicMetre ? 0 : 2);
}

} // namespace units

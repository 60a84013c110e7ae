#pragma once
// The texts of a row of the calibration table as the list view shows them, the same for
// every producer (generation, an opened file, a gauge read): the level in its shortest
// decimal form, the volume and K in fixed notation with KPrecision decimals, the percentage
// in fixed notation with one decimal, all with the locale's decimal separator.

#include "core/CalibrationTable.h"

#include <string>
#include <string_view>

// How the number texts of the table are written: the locale's decimal separator and the
// decimals of the volume and K columns (KPrecision).
struct TableTextStyle {
    // KPrecision as the program ships it (the setting's default), and the most decimals a
    // number text can carry (15 significant digits).
    static constexpr int kDefaultKPrecision = 6;
    static constexpr int kMaxKPrecision = 15;

    char decimalSeparator;
    int kPrecision;
};

namespace rowtext {

// volume · 100 / fullVolume; empty for a full volume of 0, a tank with no percentages
// (rather than 0/0).
std::string PercentText(long double volume, long double fullVolume, char decimalSeparator);

// A row from its numbers, K worked out by the caller. Levels are whole millimetres, so the
// shortest form of a level has no decimals.
TableRow MakeRow(long double level, long double volume, long double k, long double fullVolume,
                 const TableTextStyle& style);

// K of a row whose volume reads `volumeText`, at `level`, after the row `previous`: the
// texts are read back as numbers (0 where one does not read), so K carries the rounding
// of the texts on show.
long double KFromShownTexts(const TableRow& previous, std::string_view volumeText,
                            long double level, char decimalSeparator);

// The row that follows the last row of `table`, its K from the shown texts; the first row
// (the table has none yet) has K 0.
TableRow NextRow(const CalibrationTable& table, long double level, long double volume,
                 long double fullVolume, const TableTextStyle& style);

} // namespace rowtext

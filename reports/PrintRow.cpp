#include "reports/PrintRow.h"

#include "core/NumberText.h"

namespace {

constexpr const char* kEmptyHalf = "|            |              |          |";

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string FormatPrintRow(int row, const CalibrationTable& table, char decimalSeparator) {
    if (row < 0 || row >= table.RowCount())
        return kEmptyHalf;
    const long double level = table.Level(row);
    const long double volume = table.Volume(row);
    // A table of empty points (full volume 0) reads 0 % rather than a number that is none.
    const long double percent = table.Percent(row).value_or(0.0);

    // Each number is aligned by its printed, rounded text, so 9.9996 takes the place of 10.000.
    return "|" + RightAligned(numtext::FormatFixed(level, 0, decimalSeparator), 8) + "    |" +
           RightAligned(numtext::FormatFixed(volume, 3, decimalSeparator), 11) + "   |" +
           RightAligned(numtext::FormatFixed(percent, 1, decimalSeparator), 7) + "   |";
}

std::string PageField(int page) {
    const std::string digits = std::to_string(page);
    std::string field = (page < 10 ? "    " : "   ") + digits;
    return field.size() < 8 ? field + std::string(8 - field.size(), ' ') : field;
}

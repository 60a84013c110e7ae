#include "PrintRow.h"

#include "NumberText.h"

namespace {

constexpr const char* kEmptyHalf = "|            |              |          |";

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string FormatPrintRow(std::int32_t level, const CalibrationTable& table,
                           char decimalSeparator) {
    if (static_cast<long double>(level) > table.maxLevel)
        return kEmptyHalf;
    // A table of whole-millimetre steps never has a zero step; all its levels are then 0.
    const std::size_t index =
        table.stepMm > 0 ? static_cast<std::size_t>(level / table.stepMm) : std::size_t{0};
    // Levels up to the tank's height may lie beyond the points a table can hold.
    if (index >= table.volumes.size())
        return kEmptyHalf;
    const long double volume = table.volumes[index];
    // A table of empty points (full volume 0) reads 0 % rather than a number that is none.
    const long double percent =
        table.fullVolume != 0.0f ? volume / table.fullVolume * 100.0L : 0.0L;

    // Each number is aligned by its printed, rounded text, so 9.9996 takes the place of 10.000.
    return "|" + RightAligned(std::to_string(level), 8) + "    |" +
           RightAligned(numtext::FormatFixed(volume, 3, decimalSeparator), 11) + "   |" +
           RightAligned(numtext::FormatFixed(percent, 1, decimalSeparator), 7) + "   |";
}

std::string PageField(int page) {
    const std::string digits = std::to_string(page);
    std::string field = (page < 10 ? "    " : "   ") + digits;
    return field.size() < 8 ? field + std::string(8 - field.size(), ' ') : field;
}

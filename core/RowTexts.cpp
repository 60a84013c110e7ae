#include "core/RowTexts.h"

#include "core/NumberText.h"

namespace rowtext {
namespace {

std::string LevelText(long double level, char decimalSeparator) {
    return numtext::FormatGeneral(level, decimalSeparator);
}

std::string VolumeText(long double volume, const TableTextStyle& style) {
    return numtext::FormatFixed(volume, style.kPrecision, style.decimalSeparator);
}

std::string KText(long double k, const TableTextStyle& style) {
    return numtext::FormatFixed(k, style.kPrecision, style.decimalSeparator);
}

} // namespace

std::string PercentText(long double volume, long double fullVolume, char decimalSeparator) {
    if (fullVolume == 0)
        return {};
    return numtext::FormatFixed(volume * 100.0L / fullVolume, 1, decimalSeparator);
}

TableRow MakeRow(long double level, long double volume, long double k, long double fullVolume,
                 const TableTextStyle& style) {
    return {LevelText(level, style.decimalSeparator), VolumeText(volume, style), KText(k, style),
            PercentText(volume, fullVolume, style.decimalSeparator)};
}

long double KFromShownTexts(const TableRow& previous, std::string_view volumeText,
                            long double level, char decimalSeparator) {
    const long double volume = numtext::ParseFloat(volumeText, decimalSeparator).value_or(0);
    const long double previousVolume =
        numtext::ParseFloat(previous.volume, decimalSeparator).value_or(0);
    const long double previousLevel =
        numtext::ParseFloat(previous.level, decimalSeparator).value_or(0);
    return (volume - previousVolume) / (level - previousLevel);
}

TableRow NextRow(const CalibrationTable& table, long double level, long double volume,
                 long double fullVolume, const TableTextStyle& style) {
    TableRow row = MakeRow(level, volume, 0, fullVolume, style);
    if (table.RowCount() > 0) {
        row.k = KText(
            KFromShownTexts(table.Rows().back(), row.volume, level, style.decimalSeparator), style);
    }
    return row;
}

} // namespace rowtext

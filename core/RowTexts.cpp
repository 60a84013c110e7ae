#include "core/RowTexts.h"

#include "core/NumberText.h"

namespace rowtext {

TableRow Row(const CalibrationTable& table, int i) {
    const TableTextStyle& style = table.Header().style;
    const std::optional<double> percent = table.Percent(i);
    return {numtext::FormatGeneral(table.Level(i), style.decimalSeparator),
            numtext::FormatFixed(table.Volume(i), style.kPrecision, style.decimalSeparator),
            numtext::FormatFixed(table.K(i), style.kPrecision, style.decimalSeparator),
            percent ? numtext::FormatFixed(*percent, 1, style.decimalSeparator) : std::string()};
}

std::vector<TableRow> Rows(const CalibrationTable& table) {
    std::vector<TableRow> rows;
    rows.reserve(static_cast<std::size_t>(table.RowCount()));
    for (int i = 0; i < table.RowCount(); ++i)
        rows.push_back(Row(table, i));
    return rows;
}

long double ShownVolume(const CalibrationTable& table, int i) {
    const std::string text =
        numtext::FormatFixed(table.Volume(i), table.Header().style.kPrecision, '.');
    return numtext::ParseFloat(text, '.').value_or(table.Volume(i));
}

} // namespace rowtext

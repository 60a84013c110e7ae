#include "core/RowTexts.h"

#include "core/NumberText.h"

namespace rowtext {

std::string Cell(const CalibrationTable& table, int i, Column column) {
    const TableTextStyle& style = table.Header().style;
    switch (column) {
    case Column::Level:
        return numtext::FormatGeneral(table.Level(i), style.decimalSeparator);
    case Column::Volume:
        return numtext::FormatFixed(table.Volume(i), style.kPrecision, style.decimalSeparator);
    case Column::K:
        return numtext::FormatFixed(table.K(i), style.kPrecision, style.decimalSeparator);
    case Column::Percent: {
        const std::optional<double> percent = table.Percent(i);
        return percent ? numtext::FormatFixed(*percent, 1, style.decimalSeparator) : std::string();
    }
    }
    return {};
}

TableRow Row(const CalibrationTable& table, int i) {
    return {Cell(table, i, Column::Level), Cell(table, i, Column::Volume),
            Cell(table, i, Column::K), Cell(table, i, Column::Percent)};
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

/*
 * Produces the cell texts of a calibration table on demand from its numbers and its style. The
 * rows are built from the single-cell functions, so a view asking cell by cell and a caller taking
 * whole rows get the same text. The version with units handles only columns whose unit really
 * differs and passes the rest to the plain version.
 */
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
    // Reached only by a value outside the four enumerators.
    return {};
}

std::string Cell(const CalibrationTable& table, int i, Column column,
                 const units::TableUnits& shown) {
    const TableTextStyle& style = table.Header().style;
    const char separator = style.decimalSeparator;
    switch (column) {
    case Column::Level:
        // Leaving the switch leads to the plain Cell at the end, which keeps the shortest form for
        // millimetres instead of a fixed number of decimals.
        if (shown.level == units::Length::Millimetre)
            break;
        return numtext::FormatFixed(units::FromMillimetres(table.Level(i), shown.level),
                                    units::Decimals(shown.level), separator);
    case Column::Volume:
        if (shown.volume == units::Volume::CubicMetre)
            break;
        return numtext::FormatFixed(units::FromCubicMetres(table.Volume(i), shown.volume),
                                    units::Decimals(shown.volume, style.kPrecision), separator);
    case Column::K:
        // K depends on both units, so both must be the base ones for the plain text to apply.
        if (shown.IsBase())
            break;
        // K is volume per millimetre, so it is converted as a volume and then multiplied by the
        // millimetres in one level unit: 0.002 m³/mm is 2 litres per mm, and 20 litres per cm.
        return numtext::FormatFixed(units::FromCubicMetres(table.K(i), shown.volume) *
                                        static_cast<double>(units::MillimetresPer(shown.level)),
                                    units::KDecimals(shown.volume, style.kPrecision), separator);
    case Column::Percent:
        break;
    }
    return Cell(table, i, column);
}

TableRow Row(const CalibrationTable& table, int i, const units::TableUnits& shown) {
    return {Cell(table, i, Column::Level, shown), Cell(table, i, Column::Volume, shown),
            Cell(table, i, Column::K, shown), Cell(table, i, Column::Percent, shown)};
}

std::vector<TableRow> Rows(const CalibrationTable& table, const units::TableUnits& shown) {
    std::vector<TableRow> rows;
    rows.reserve(static_cast<std::size_t>(table.RowCount()));
    for (int i = 0; i < table.RowCount(); ++i)
        rows.push_back(Row(table, i, shown));
    return rows;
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
    // The point is used for writing and reading back alike, whatever separator the table's style
    // has.
    const std::string text =
        numtext::FormatFixed(table.Volume(i), table.Header().style.kPrecision, '.');
    // Falls back to the unrounded volume when the text is not a number, as with "NAN" or "INF".
    return numtext::ParseFloat(text, '.').value_or(table.Volume(i));
}

} // namespace rowtext

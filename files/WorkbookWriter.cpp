#include "files/WorkbookWriter.h"

#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Rows go over to the office in blocks: one call per block instead of one per cell, and the
// progress bar still moves while a large table is written.
constexpr int kRowsPerBlock = 2048;

// A cell holds the number the row shows (the nearest double to it), not the single-precision
// value behind it: 0.011311 stays 0.011311 in formula bars and in what other programs read.
double CellNumber(std::string_view shown, char decimalSeparator) {
    std::string text(shown);
    std::replace(text.begin(), text.end(), decimalSeparator, '.');
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0.0;
}

Result<> WriteRows(office::Workbook& workbook, const CalibrationTable& table, char decimalSeparator,
                   FileProgress& progress) {
    const auto& rows = table.Rows();
    std::vector<std::vector<double>> block;
    for (int first = 0; first < table.RowCount(); first += kRowsPerBlock) {
        const int end = std::min(first + kRowsPerBlock, table.RowCount());
        block.clear();
        for (int i = first; i < end; ++i) {
            progress.SetPosition(i);
            const TableRow& row = rows[static_cast<std::size_t>(i)];
            block.push_back({CellNumber(row.level, decimalSeparator),
                             CellNumber(row.volume, decimalSeparator)});
        }
        const office::CellAddress cell{kFirstWorkbookPoint.column, kFirstWorkbookPoint.row + first};
        if (auto written = workbook.SetNumbers(cell, block); !written)
            return written;
    }
    return {};
}

} // namespace

Result<> WriteWorkbook(office::Office& office, const std::filesystem::path& templateFile,
                       const std::filesystem::path& file, office::SpreadsheetFormat format,
                       const CalibrationTable& table, char decimalSeparator,
                       FileProgress& progress) {
    auto workbook = office.NewWorkbookFromTemplate(templateFile);
    if (!workbook)
        return Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);

    progress.Show(rs::Text(rs::Id::SavingToExcel), table.RowCount() + 1);
    auto saved = WriteRows(**workbook, table, decimalSeparator, progress);
    if (saved)
        saved = (*workbook)->SaveAs(file, format);
    (void)(*workbook)->Close();
    progress.Hide();
    if (!saved)
        return Refuse(rs::Id::WorkbookNotSaved, {file.string(), saved.error().message},
                      saved.error().reason.empty() ? saved.error().message : saved.error().reason);
    return {};
}

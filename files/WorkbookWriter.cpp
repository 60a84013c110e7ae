/*
 * Fills a new workbook from a template with a title block and the rows of a calibration table, and
 * saves it in the chosen format. Title, rows and save run in that order, each only if the one
 * before succeeded. The first failure travels back as a Result to WriteWorkbook, which closes the
 * workbook and hides the progress window before turning it into a refusal.
 */
#include "files/WorkbookWriter.h"

#include "core/NumberText.h"
#include "core/RowTexts.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Rows go over to the office in blocks: one call per block instead of one per cell, and the
// progress bar still moves while a large table is written.
constexpr int kRowsPerBlock = 2048;

// An empty table makes no call to the office and succeeds. With 5000 rows the blocks start at rows
// 0, 2048 and 4096, and the last one holds 904.
Result<> WriteRows(office::Workbook& workbook, const CalibrationTable& table,
                   FileProgress& progress) {
    std::vector<std::vector<double>> block;
    for (int first = 0; first < table.RowCount(); first += kRowsPerBlock) {
        const int end = std::min(first + kRowsPerBlock, table.RowCount());
        block.clear();
        for (int i = first; i < end; ++i) {
            progress.SetPosition(i);
            // The number the row shows (the nearest double to it), not all the digits behind
            // it: 0.011311 stays 0.011311 in formula bars and in what other programs read.
            block.push_back({table.Level(i), static_cast<double>(rowtext::ShownVolume(table, i))});
        }
        // Table row 0 goes to sheet row 9, so the second block starts at sheet row 2057.
        const office::CellAddress cell{kFirstWorkbookPoint.column, kFirstWorkbookPoint.row + first};
        if (auto written = workbook.SetNumbers(cell, block); !written)
            return written;
    }
    return {};
}

// The fill-in cells of the template's title block.
constexpr office::CellAddress kTankCell{2, 2};
constexpr office::CellAddress kTypeCell{2, 3};
constexpr office::CellAddress kDateCell{2, 5};

Result<> WriteTitle(office::Workbook& workbook, const WorkbookTitle& title) {
    const std::pair<office::CellAddress, std::string> cells[] = {
        {kTankCell, WorkbookTankText(title)},
        {kTypeCell, title.typeName},
        {kDateCell, title.date},
    };
    for (const auto& [cell, text] : cells) {
        if (text.empty())
            continue;
        if (auto written = workbook.SetText(cell, text); !written)
            return written;
    }
    return {};
}

} // namespace

std::string WorkbookTankText(const WorkbookTitle& title) {
    // The order here is the order in the text; a dimension left empty drops out together with its
    // separator.
    const std::pair<rs::Id, const std::string*> parts[] = {
        {rs::Id::WorkbookTitleHeight, &title.height},
        {rs::Id::WorkbookTitleLength, &title.shellLength},
        {title.endIsWidth ? rs::Id::WorkbookTitleWidth : rs::Id::WorkbookTitleEnd,
         &title.endLength},
        {rs::Id::WorkbookTitleVolume, &title.fullVolume},
    };
    std::string text;
    for (const auto& [id, value] : parts) {
        if (!value->empty())
            text += (text.empty() ? "" : ", ") + rs::Format(id, {*value});
    }
    if (!title.heads.empty())
        text += "; " + title.heads;
    return text;
}

Result<> WriteWorkbook(office::Office& office, const std::filesystem::path& templateFile,
                       const std::filesystem::path& file, office::SpreadsheetFormat format,
                       const CalibrationTable& table, const WorkbookTitle& title,
                       FileProgress& progress) {
    // Nothing is shown or open yet when this fails, so there is nothing to hide or close.
    auto workbook = office.NewWorkbookFromTemplate(templateFile);
    if (!workbook)
        return Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);

    // The rows set positions up to RowCount() - 1 at most, so the bar stays short of its end while
    // the office saves.
    progress.Show(rs::Text(rs::Id::SavingToExcel), table.RowCount() + 1);
    auto saved = WriteTitle(**workbook, title);
    if (saved)
        saved = WriteRows(**workbook, table, progress);
    if (saved)
        saved = (*workbook)->SaveAs(file, format);
    (void)(*workbook)->Close();
    // Reached after success and failure alike, because the steps above record their result instead
    // of returning. The result of Close is dropped so that `saved` keeps the first failure.
    progress.Hide();
    if (!saved)
        return Refuse(rs::Id::WorkbookNotSaved, {file.string(), saved.error().message},
                      saved.error().reason.empty() ? saved.error().message : saved.error().reason);
    return {};
}

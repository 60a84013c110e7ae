#include "fit/WorkbookPoints.h"

#include "core/NumberText.h"

#include <variant>
#include <vector>

namespace {

// Rows read at a time, and the most a sheet of points is read to.
constexpr int kChunkRows = 500;
constexpr int kMaxRows = 25005;

std::string CellText(const office::CellValue& cell) {
    if (const auto* number = std::get_if<double>(&cell))
        return numtext::FormatGeneral(*number, '.');
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    return {};
}

} // namespace

Result<std::vector<MeasuredPoint>> ReadWorkbookPoints(office::Office& office,
                                                      const std::filesystem::path& file) {
    auto workbook = office.OpenWorkbook(file);
    if (!workbook)
        return Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);
    std::string text;
    bool pointsBegun = false;
    for (int first = 1; first <= kMaxRows; first += kChunkRows) {
        const auto rows = (*workbook)->Values({0, first}, kChunkRows, 3);
        if (!rows)
            return Refuse(rs::Id::WorkbookNotOpened, {}, rows.error().message);
        for (const auto& row : *rows) {
            std::vector<std::string> cells;
            for (const office::CellValue& cell : row) {
                if (std::string cellText = CellText(cell); !cellText.empty())
                    cells.push_back(std::move(cellText));
            }
            if (cells.empty() && pointsBegun)
                return ParseMeasuredPoints(text);
            // A third filled cell is a row number before the point (the program's own books).
            if (cells.size() == 3)
                cells.erase(cells.begin());
            std::string line;
            for (const std::string& cell : cells)
                line += (line.empty() ? "" : "\t") + cell;
            pointsBegun = pointsBegun || ParseMeasuredPoints(line).has_value();
            text += line + '\n';
        }
    }
    return ParseMeasuredPoints(text);
}

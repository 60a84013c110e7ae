#include "fit/WorkbookPoints.h"

#include "core/NumberText.h"

#include <variant>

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
        const auto rows = (*workbook)->Values({0, first}, kChunkRows, 2);
        if (!rows)
            return Refuse(rs::Id::WorkbookNotOpened, {}, rows.error().message);
        for (const auto& row : *rows) {
            const std::string level = row.empty() ? "" : CellText(row[0]);
            const std::string volume = row.size() < 2 ? "" : CellText(row[1]);
            if (level.empty() && volume.empty() && pointsBegun)
                return ParseMeasuredPoints(text);
            pointsBegun = pointsBegun || numtext::ParseFloat(level, '.').has_value();
            text += level + '\t' + volume + '\n';
        }
    }
    return ParseMeasuredPoints(text);
}

/*
 * Takes level and volume pairs out of a spreadsheet by turning two of its columns into
 * tab-separated text and passing that to ParseMeasuredPoints, so a sheet obeys the rules of pasted
 * text. ReadWorkbookPoints opens the book read-only, selects the sheet, collects rows down to the
 * end of the points, settles the columns and then builds the text. UseSheet has to come before the
 * cell reads. Rows are kept from the sheet's first one on, so an index in the row list plus one is
 * the sheet's row number.
 */
#include "fit/WorkbookPoints.h"

#include "core/NumberText.h"
#include "files/FullName.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <variant>
#include <vector>

namespace {

// Rows read at a time, and how many columns are looked at for numbers.
constexpr int kChunkRows = 1000;
// Columns A to Z: numbers further right neither begin the points nor count when the columns are
// chosen, and a row filled only there passes for empty.
constexpr int kColumnsSeen = 26;

// An error cell gives empty text just as an empty one does, so the caller has to catch errors
// first.
std::string CellText(const office::CellValue& cell) {
    if (const auto* number = std::get_if<double>(&cell))
        return numtext::FormatGeneral(*number, '.');
    if (const auto* text = std::get_if<std::string>(&cell))
        return *text;
    return {};
}

// Numbers stored as text count too, so a column typed as "12,5" is recognised like one of real
// numbers.
bool IsNumber(const office::CellValue& cell) {
    if (std::holds_alternative<double>(cell))
        return true;
    const auto* text = std::get_if<std::string>(&cell);
    if (!text)
        return false;
    const auto value = numtext::ParseAnySeparator(*text);
    return value && std::isfinite(*value);
}

bool IsEmptyCell(const office::CellValue& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    return std::holds_alternative<std::monostate>(cell) || (text && text->empty());
}

bool IsEmptyRow(const std::vector<office::CellValue>& row) {
    return std::ranges::all_of(row, IsEmptyCell);
}

int NumbersIn(const std::vector<office::CellValue>& row) {
    return static_cast<int>(std::ranges::count_if(row, IsNumber));
}

// The rows of the sheet from the top down to the first empty row after the first row with
// two numbers (the points); the sheet's end ends them too.
Result<office::CellRows> RowsDownToThePointsEnd(office::Workbook& workbook) {
    office::CellRows rows;
    bool pointsBegun = false;
    for (int first = 1;; first += kChunkRows) {
        auto chunk = workbook.Values({0, first}, kChunkRows, kColumnsSeen);
        if (!chunk)
            return std::unexpected(chunk.error());
        bool allEmpty = true;
        for (auto& row : *chunk) {
            const bool empty = IsEmptyRow(row);
            allEmpty = allEmpty && empty;
            // Empty rows above the points are kept, because dropping one would shift the row
            // numbers given in refusals.
            if (empty && pointsBegun)
                return rows;
            // A heading row with a single number in it does not begin the points.
            pointsBegun = pointsBegun || NumbersIn(row) >= 2;
            rows.push_back(std::move(row));
        }
        // A whole chunk of empty rows before any point: the sheet holds no more.
        if (allEmpty && !pointsBegun)
            return rows;
    }
}

// The columns holding numbers from the first row with two numbers on.
std::set<int> NumberColumns(const office::CellRows& rows) {
    std::set<int> columns;
    bool pointsBegun = false;
    for (const auto& row : rows) {
        // The same test as in RowsDownToThePointsEnd, so a lone number above the points adds no
        // column.
        pointsBegun = pointsBegun || NumbersIn(row) >= 2;
        if (!pointsBegun)
            continue;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (IsNumber(row[c]))
                columns.insert(static_cast<int>(c));
        }
    }
    return columns;
}

Result<int> ChooseSheet(office::Workbook& workbook, const std::filesystem::path& file,
                        const std::optional<std::string>& name) {
    auto names = workbook.SheetNames();
    if (!names)
        return std::unexpected(names.error());
    if (!name)
        return 0;
    // The name has to match exactly, case included.
    const auto found = std::ranges::find(*names, *name);
    if (found != names->end())
        return static_cast<int>(found - names->begin());
    std::string list;
    for (const std::string& sheet : *names)
        list += (list.empty() ? "«" : ", «") + sheet + "»";
    return Refuse(rs::Id::SheetNotFound, {FullName(file), *name, list});
}

} // namespace

Result<WorkbookPoints> ReadTextFilePoints(const std::filesystem::path& file) {
    auto points = ReadMeasuredPoints(file);
    if (!points)
        return std::unexpected(points.error());
    WorkbookPoints read;
    read.points = std::move(*points);
    return read;
}

// Letters act as digits 1 to 26 with no zero, hence n - 1 in each step. Column 27 starts with n =
// 28: 27 % 26 = 1 is 'B', then n = 27 / 26 = 1 gives 'A', so "AB".
std::string ColumnName(int column) {
    std::string name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::optional<std::pair<int, int>> ParseColumnPair(const std::string& text) {
    std::vector<int> columns;
    int column = -1;
    // The added comma closes the second name the same way as the first.
    for (const char c : text + ",") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            // -1 stands for no letter yet. "AA" goes from -1 to 0 * 26 + 0 = 0, then to 1 * 26 + 0
            // = 26.
            column = (column + 1) * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A');
            // Checked after each letter, which also keeps a long run of letters from overflowing
            // the int.
            if (column > 16383) // XFD, the last column a sheet has
                return std::nullopt;
        } else if (c == ',') {
            if (column < 0)
                return std::nullopt;
            columns.push_back(column);
            column = -1;
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    // The order is kept: "C,B" puts the level in C and the volume in B.
    if (columns.size() != 2 || columns[0] == columns[1])
        return std::nullopt;
    return std::pair{columns[0], columns[1]};
}

Result<WorkbookPoints> ReadWorkbookPoints(office::Office& office, const std::filesystem::path& file,
                                          const PointsSheetChoice& choice) {
    auto workbook = office.OpenWorkbook(file, office::OpenMode::ReadOnly);
    if (!workbook)
        return Refuse(rs::Id::WorkbookNotOpened, {}, workbook.error().message);
    const auto sheetIndex = ChooseSheet(**workbook, file, choice.sheet);
    if (!sheetIndex)
        return std::unexpected(sheetIndex.error());
    if (auto used = (*workbook)->UseSheet(*sheetIndex); !used)
        return Refuse(rs::Id::WorkbookNotOpened, {}, used.error().message);
    WorkbookPoints read;
    // A sheet name that cannot be read does not stop the reading; the messages then carry an empty
    // name.
    read.sheet = (*workbook)->SheetName().value_or(std::string());
    const auto fault = [&](const std::string& cause) {
        return Refuse(rs::Id::WorkbookPointsFault, {FullName(file), read.sheet, cause});
    };

    auto rows = RowsDownToThePointsEnd(**workbook);
    if (!rows)
        return Refuse(rs::Id::WorkbookNotOpened, {}, rows.error().message);
    // One column given without the other is ignored, and both are looked for.
    if (choice.levelColumn && choice.volumeColumn) {
        read.levelColumn = *choice.levelColumn;
        read.volumeColumn = *choice.volumeColumn;
    } else {
        const std::set<int> numbers = NumberColumns(*rows);
        if (numbers.size() > 2) {
            std::string names;
            for (const int column : numbers)
                names += (names.empty() ? "" : ", ") + ColumnName(column);
            return Refuse(rs::Id::PointColumnsAmbiguous, {FullName(file), read.sheet, names});
        }
        // The set is sorted, so the left column is the level and the right one the volume. With
        // fewer than two number columns the defaults A and B stay, and the parser decides what to
        // make of their text.
        if (numbers.size() == 2) {
            read.levelColumn = *numbers.begin();
            read.volumeColumn = *numbers.rbegin();
        }
    }

    // Named columns past those looked at for numbers are fetched on their own.
    const int widest = std::max(read.levelColumn, read.volumeColumn);
    if (widest >= kColumnsSeen) {
        // Asks for the same number of rows, so the end found above still holds. Columns count from
        // 0, hence the + 1: AB is 27 and needs 28 columns.
        auto named = (*workbook)->Values({0, 1}, static_cast<int>(rows->size()), widest + 1);
        if (!named)
            return Refuse(rs::Id::WorkbookNotOpened, {}, named.error().message);
        rows = std::move(named);
    }
    std::string text;
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const auto& row = (*rows)[r];
        std::string line;
        for (const int column : {read.levelColumn, read.volumeColumn}) {
            const auto& cell = row[static_cast<std::size_t>(column)];
            // Applies to heading rows as well, since the parser has not yet sorted them out.
            if (const auto* error = std::get_if<office::CellError>(&cell))
                return Refuse(rs::Id::WorkbookCellFault,
                              {FullName(file), read.sheet,
                               office::CellAddress{column, static_cast<int>(r) + 1}.Name(),
                               rs::Format(rs::Id::CellHoldsError, {error->text})});
            // An empty level cell adds no tab, so a volume alone makes a line of one field, which
            // is not a point.
            line += (line.empty() ? "" : "\t") + CellText(cell);
        }
        // Empty rows add a line too, which keeps the parser's line numbers in step with the
        // sheet's rows.
        text += line + '\n';
    }
    auto points = ParseMeasuredPoints(text);
    if (!points)
        return fault(points.error().message);
    read.points = std::move(*points);
    return read;
}

#pragma once
// Measured points from a workbook: the first sheet unless one is named, and two columns of
// it, read as the text of a pasted range (headings skipped, either decimal separator) down to
// the first empty row after the points. Without named columns the points are in the only two
// columns that hold numbers where the points are (A and B of a plain sheet, B and C of the
// program's own books); a sheet with numbers in more columns is refused, naming them, since
// which two are the level and the volume cannot be known. An error cell is refused with its
// cell. Line numbers in a refusal are the sheet's row numbers.

#include "fit/MeasuredPoints.h"
#include "platform/office/Office.h"

#include <optional>
#include <string>

struct PointsSheetChoice {
    std::optional<std::string> sheet; // by name; the first sheet when empty
    std::optional<int> levelColumn;   // 0 is "A"; both columns or neither
    std::optional<int> volumeColumn;
};

struct WorkbookPoints {
    std::vector<MeasuredPoint> points;
    std::string sheet; // the sheet read
    int levelColumn = 0;
    int volumeColumn = 1;
};

Result<WorkbookPoints> ReadWorkbookPoints(office::Office& office, const std::filesystem::path& file,
                                          const PointsSheetChoice& choice = {});

// The points of a text file in the same form (no sheet): ReadMeasuredPoints.
Result<WorkbookPoints> ReadTextFilePoints(const std::filesystem::path& file);

// "B" for 1, "AA" for 26.
std::string ColumnName(int column);

// "B,C" (either case, spaces allowed) as two column numbers; nothing for anything else.
std::optional<std::pair<int, int>> ParseColumnPair(const std::string& text);

#pragma once
// Turns the points of an opened file (a level in whole mm and the volume at it, at any
// levels) into rows of the calibration table at one step: checks that the points rise, lays
// a grid of levels at the step from the first point's level, interpolates the volume at every
// grid level and appends the rows (level, volume, K, percentage) and `volumes`.
//
// Call Start once, AddPoint for every further point in file order, Finish once; stop at the
// first error. Rows added before an error stay in the table: the reader removes them.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "core/RowTexts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text reader keeps the percentage with the header's full volume and adds a final row
// only at a multiple of the step; the workbook reader always adds it, reserves the last
// index for it, and fills the percentages afterwards (FillWorkbookPercentages).
enum class ResampleProfile { Text, Workbook };

class TableResampler {
public:
    TableResampler(CalibrationTable& table, TableTextStyle style);

    // Removes the table's rows, sets `startLevel` and takes the first point.
    // `percentBase` is used by the text profile only. Levels and volumes below zero, and
    // volumes that are not finite or too large for the table, are refused here and in
    // AddPoint.
    Result<> Start(std::int32_t step, std::int32_t firstLevel, double firstVolume,
                   ResampleProfile profile, double percentBase);

    // Every point must rise above the one before (its volume may stay the same).
    // A step below 1 given to Start is refused here with the too-many-points text.
    Result<> AddPoint(std::int32_t level, double volume);

    // Adds the final row and publishes `tableRows` and `levelSteps`.
    Result<> Finish();

private:
    struct Point {
        std::int32_t level = 0;
        double volume = 0.0;
    };

    std::vector<rs::FormatArg> PointArgs(std::int32_t level, double volume) const;
    Result<> CheckHoldable(std::int32_t level, double volume) const;
    Result<> AddGridRow(std::int64_t level, double volume);
    Result<> AddFinalRow(std::int32_t level, double volume, long double k);
    void AppendRow(std::int64_t level, double volume, long double k);

    CalibrationTable& table_;
    TableTextStyle style_;
    ResampleProfile profile_ = ResampleProfile::Text;
    std::int32_t step_ = 1;
    std::int32_t firstLevel_ = 0;
    double percentBase_ = 0.0;
    Point previous_;
    Point lastRow_;
};

// Workbook profile, once the reader has set the full-volume text: every row's percentage
// becomes its volume cell * 100 / the full volume. A full volume of 0 leaves them empty.
void FillWorkbookPercentages(CalibrationTable& table, std::string_view fullVolumeText,
                             char decimalSeparator);

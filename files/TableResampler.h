#pragma once
// Turns the points of an opened file (a level in whole mm and the volume at it, at any
// levels) into rows of the calibration table at one step: checks that the points rise, lays
// a grid of levels at the step from the first point's level, interpolates the volume at every
// grid level and keeps the rows (level and volume) for the reader to build its table from.
//
// Call Start once, AddPoint for every further point in file order, Finish once; stop at the
// first error, after which the rows are of no use.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"

#include <cstdint>
#include <string>
#include <vector>

// The text reader adds a final row only at a multiple of the step; the workbook reader always
// adds it, reserves the last index for it, and keeps the cells' own numbers at the points'
// own levels.
enum class ResampleProfile { Text, Workbook };

class TableResampler {
public:
    // `decimalSeparator` writes the numbers of a refused point.
    explicit TableResampler(char decimalSeparator);

    // Removes the rows and takes the first point. Levels and volumes below zero, and volumes
    // that are not finite or too large for a gauge's single precision, are refused here and
    // in AddPoint.
    Result<> Start(std::int32_t step, std::int32_t firstLevel, double firstVolume,
                   ResampleProfile profile);

    // Every point must rise above the one before (its volume may stay the same).
    // A step below 1 given to Start is refused here with the too-many-points text.
    Result<> AddPoint(std::int32_t level, double volume);

    // Adds the final row.
    Result<> Finish();

    // The rows at the step, levels rising, at most CalibrationTable::kMaxPoints.
    const std::vector<TablePoint>& Rows() const { return rows_; }

private:
    struct Point {
        std::int32_t level = 0;
        double volume = 0.0;
    };

    std::vector<rs::FormatArg> PointArgs(std::int32_t level, double volume) const;
    Result<> CheckHoldable(std::int32_t level, double volume) const;
    Result<> AddGridRow(std::int64_t level, double volume);
    Result<> AddFinalRow(std::int32_t level, double volume);

    char decimalSeparator_;
    ResampleProfile profile_ = ResampleProfile::Text;
    std::int32_t step_ = 1;
    std::int32_t firstLevel_ = 0;
    Point previous_;
    std::vector<TablePoint> rows_;
};

// A table of `header` with `rows` (as a resampler gives them).
CalibrationTable TableOfRows(TableHeader header, const std::vector<TablePoint>& rows);

#pragma once
// Checking a table written into an "ОРИН" gauge: the table read back is compared with the
// table on show point by point, at the precision the gauge keeps (Float24). A point differs
// when its volume, or its level counted from the first point, is not what was sent, or when
// only one of the tables has it.

#include "core/CalibrationTable.h"

#include <string>
#include <vector>

namespace gauge {

// Differing points named in the result text; the rest are counted only.
inline constexpr int kListedDifferences = 5;

struct ReadBackComparison {
    std::vector<int> differingPoints; // point numbers as the "№" column shows them

    bool Same() const { return differingPoints.empty(); }
};

ReadBackComparison CompareReadBack(const CalibrationTable& shown, const CalibrationTable& readBack,
                                   char decimalSeparator);

// "no differences", or "N points differ: a, b, c, …".
std::string ReadBackText(const ReadBackComparison& comparison);

} // namespace gauge

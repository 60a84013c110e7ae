#pragma once
// Checking a table written into an "ОРИН" gauge: the table read back is compared with the
// table on show point by point, and its header with the header sent, at the precision the
// gauge keeps (Float24). A point differs when its volume, or its level counted from the first
// point, is not what was sent, or when only one of the tables has it; a header field differs
// when its Float24 is not the one sent.

#include "core/CalibrationTable.h"
#include "gauge/TableAreaHeader.h"

#include <string>
#include <vector>

namespace gauge {

// Differing points named in the result text; the rest are counted only.
inline constexpr int kListedDifferences = 5;

struct ReadBackComparison {
    std::vector<HeaderField> differingHeaderFields; // in header order
    std::vector<int> differingPoints;               // point numbers as the "№" column shows them

    bool Same() const { return differingHeaderFields.empty() && differingPoints.empty(); }
};

// The points only.
ReadBackComparison CompareReadBack(const CalibrationTable& shown, const CalibrationTable& readBack);
// The header and the points.
ReadBackComparison CompareReadBack(const CalibrationTable& shown, const TableAreaHeader& sentHeader,
                                   const CalibrationTable& readBack,
                                   const TableAreaHeader& readHeader);

// "no differences", or "the header differs: height, …" and "N points differ: a, b, c, …",
// each when it applies.
std::string ReadBackText(const ReadBackComparison& comparison);

} // namespace gauge

/*
 * Reads the second table at each level of the first that it covers and keeps the signed volume
 * difference that is largest in size. One iterator into the second table only moves forward from
 * row to row, so both tables need their levels in rising order.
 */
#include "core/TableComparison.h"

#include "core/Interpolate.h"

#include <algorithm>
#include <cmath>

std::optional<TableDifference> CompareTables(const CalibrationTable& first,
                                             const CalibrationTable& second) {
    const std::vector<TablePoint>& a = first.Points();
    const std::vector<TablePoint>& b = second.Points();
    if (a.empty() || b.empty())
        return std::nullopt;
    TableDifference difference;
    auto above = b.begin();
    for (const TablePoint& point : a) {
        if (point.level < b.front().level || point.level > b.back().level)
            continue;
        above = std::lower_bound(above, b.end(), point.level,
                                 [](const TablePoint& p, double level) { return p.level < level; });
        // When the search stops at the first row, the level equals that row's, since lower levels
        // were skipped; the equal case then applies and no earlier row is needed.
        const auto below = above == b.begin() ? above : above - 1;
        const double volume =
            above->level == point.level
                ? above->volume
                : LinearAt(point.level, below->level, below->volume, above->level, above->volume);
        const double delta = volume - point.volume;
        // The first compared row is taken even at zero difference, so that level is set; on a tie
        // the earlier row stays.
        if (difference.comparedLevels == 0 || std::abs(delta) > std::abs(difference.largest)) {
            difference.largest = delta;
            difference.level = point.level;
        }
        ++difference.comparedLevels;
    }
    if (difference.comparedLevels == 0)
        return std::nullopt;
    const double full = std::max_element(a.begin(), a.end(), [](const auto& x, const auto& y) {
                            return x.volume < y.volume;
                        })->volume;
    difference.percentOfFull = full > 0 ? std::abs(difference.largest) * 100.0 / full : 0.0;
    return difference;
}

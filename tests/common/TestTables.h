#pragma once
// Tables made by hand for tests: a header and the rows (level, volume).

#include "core/CalibrationTable.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

inline CalibrationTable TableOfPoints(const std::vector<TablePoint>& points,
                                      TableHeader header = {}) {
    CalibrationTable table(std::move(header));
    for (const TablePoint& point : points)
        EXPECT_TRUE(table.Append(point.level, point.volume)) << "level " << point.level;
    return table;
}

// `rows` points `step` mm apart from 0, point i holding volume(i) m³; the last point is the
// full tank, and the percentages are of it.
inline CalibrationTable TableOfSteps(int rows, float step,
                                     const std::function<double(int)>& volume) {
    TableHeader header;
    header.step = step;
    header.maxLevel = step * static_cast<float>(rows - 1);
    header.fullVolume = static_cast<float>(volume(rows - 1));
    header.percentBase = volume(rows - 1);
    std::vector<TablePoint> points;
    for (int i = 0; i < rows; ++i)
        points.push_back({static_cast<double>(step) * i, volume(i)});
    return TableOfPoints(points, std::move(header));
}

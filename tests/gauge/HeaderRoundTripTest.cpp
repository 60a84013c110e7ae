// The tank height and the step that a write puts into an "ОРИН" table header come back from
// a read as the same whole millimetres, over every level a table can reach.

#include "gauge/TableAreaHeader.h"
#include "gauge/TableFromGauge.h"
#include "gauge/WriteFrames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gauge {
namespace {

// The highest level of a table of 25005 points by 1 mm.
constexpr std::int32_t kHighestLevel = 25004;
// Where the header starts in a TableHeader frame: after the start byte, address, length,
// command, area and the 16-bit memory address.
constexpr std::size_t kHeaderInFrame = 7;

TEST(HeaderRoundTrip, EveryHeightAndStepUpToTheHighestLevelComesBackWhole) {
    CalibrationTable table;
    TableFromGauge fill(table, 6, ',');
    int whole = 0;
    std::vector<std::int32_t> lost;
    for (std::int32_t mm = 1; mm <= kHighestLevel; ++mm) {
        WritePreparation data;
        data.height = mm;
        data.heightMm = mm;
        data.stepMm = mm;
        data.fullVolume = 12.5f;
        const Bytes frame = TableHeaderFrame(1, data);
        TankHeader tank;
        ASSERT_TRUE(
            fill.AcceptHeader(ByteView(frame).subspan(kHeaderInFrame, kTableHeaderBytes), tank))
            << mm;
        const std::string text = std::to_string(mm);
        if (tank.heightText == text && tank.radius * 2 == mm &&
            table.Header().maxLevel == static_cast<float>(mm) && tank.stepText == text &&
            table.StepMm() == mm) {
            ++whole;
        } else if (lost.size() < 5) {
            lost.push_back(mm);
        }
    }
    std::string firstLost;
    for (const std::int32_t mm : lost) {
        firstLost += " " + std::to_string(mm);
    }
    EXPECT_EQ(whole, kHighestLevel) << "first lost:" << firstLost;
}

} // namespace
} // namespace gauge

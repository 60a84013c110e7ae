// Turning the table on show into what the four gauge types are sent.

#include "core/Rs.h"
#include "gauge/WriteLimits.h"
#include "tests/common/TestTables.h"
#include "tests/gauge/GaugeTestSupport.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

using test::MakeTable;

// Each level takes two bytes, high byte first, so level 10 is read from bytes 20 and 21. There is
// no bounds check here: callers must keep level from 0 to kImageLevels - 1.
std::uint16_t ImageWord(const WritePreparation& data, int level) {
    return static_cast<std::uint16_t>((data.millimetreImage[2 * level] << 8) |
                                      data.millimetreImage[2 * level + 1]);
}

TEST(WritePreparation, InformationPageAndFloat24Volumes) {
    const auto table = MakeTable(3, 10, [](int i) { return 1.5 * i; });
    const auto data = test::Prepare(table, "2000", "3,75", 3.75);
    EXPECT_EQ(data.stepText, "10");
    EXPECT_EQ(data.pointsText, "3");
    EXPECT_EQ(data.pointCount, 3);
    EXPECT_EQ(data.heightText, "2000");
    EXPECT_EQ(data.fullVolumeText, "3,75");
    // ASSERT rather than EXPECT, because the next line reads element 2 and must not run on a
    // shorter vector. That element is the last point, 1.5 * 2 = 3 m³.
    ASSERT_EQ(data.pointVolumes24.size(), 3u);
    EXPECT_EQ(data.pointVolumes24[2], EncodeFloat24(3.0f));
}

// One full volume text and the scale expected from it: scaledFull is the volume times ten to the
// power of decimals. The same power must then be applied to the table's points, which pointVolume
// and scaledPoint check.
struct ScaleCase {
    const char* fullVolume;
    int decimals;
    int scaledFull;
    double pointVolume;
    int scaledPoint;
};

class VolumeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(VolumeScale, LargestPowerOfTenKeepingTheFullVolumeWithin9999) {
    const auto& c = GetParam();
    // The first point stays 0 and the second carries the case's volume, so index 1 below is the
    // value under test.
    const auto table = MakeTable(2, 10, [&](int i) { return i == 0 ? 0.0 : c.pointVolume; });
    // The tank volume is 1.0 in all cases, so the different scales can only come from the full
    // volume text.
    const auto data = test::Prepare(table, "1000", c.fullVolume, 1.0);
    EXPECT_EQ(data.volumeDecimals, c.decimals);
    EXPECT_EQ(data.scaledFullVolume, c.scaledFull);
    EXPECT_EQ(data.pointVolumes16[1], c.scaledPoint);
}

// For "12,5" three decimals would give 12500, above 9999, so two are kept: 1250, and the point
// 12.3456 becomes 1234.56, cut to 1234. For "999,9" one decimal gives 9999, which still fits,
// while two would give 99990. "0,5" would fit with four decimals as 5000, but three is the most
// that is used.
INSTANTIATE_TEST_SUITE_P(
    FullVolumes, VolumeScale,
    testing::Values(ScaleCase{"0,5", 3, 500, 0.4567, 456},     // below 1: always thousandths
                    ScaleCase{"12,5", 2, 1250, 12.3456, 1234}, // truncated, not rounded
                    ScaleCase{"1,5", 3, 1500, 1.2345, 1234},   // at most 1000
                    ScaleCase{"999,9", 1, 9999, 999.9, 9999},  // stops on 9999 exactly
                    ScaleCase{"5000", 0, 5000, 4999.9, 4999},
                    ScaleCase{"9999", 0, 9999, 9999.0, 9999}));

// 10000 is too large even with no decimals, so no scale is left. The refusal carries a message and
// its kind in place of data.
TEST(WritePreparation, FullVolumeAbove9999IsRefused) {
    const auto table = MakeTable(2, 10, [](int i) { return i; });
    const auto result = PrepareWrite({table, "1000", "10000", 10000.0, ','});
    EXPECT_FALSE(result.data);
    EXPECT_EQ(result.kind, MessageKind::Plain);
    EXPECT_EQ(result.message, rs::Text(rs::Id::VolumeOver9999));
}

TEST(WritePreparation, NoRowsAsksForATable) {
    const CalibrationTable empty;
    // The height and the volumes are valid here, so the empty table alone causes the refusal.
    const auto result = PrepareWrite({empty, "1000", "1", 1.0, ','});
    EXPECT_FALSE(result.data);
    EXPECT_EQ(result.kind, MessageKind::Warning);
    EXPECT_EQ(result.message, rs::Text(rs::Id::CreateTableFirst));
}

TEST(WritePreparation, TextsThatAreNotNumbersStopIt) {
    const auto table = MakeTable(2, 10, [](int i) { return i; });
    // The height and the full volume are spoiled in turn, each with the other one valid. "12a"
    // begins with digits, so reading only a numeric prefix would wrongly accept it.
    EXPECT_FALSE(PrepareWrite({table, "12a", "1", 1.0, ','}).data);
    EXPECT_FALSE(PrepareWrite({table, "1000", "x", 1.0, ','}).data);
    // A level the gauge's 32-bit level cannot hold.
    const auto tooHigh = TableOfPoints({{0, 0}, {3e9, 1.5}});
    // 3e9 is above 2147483647, the largest signed 32-bit value. The message has to show the level
    // in plain digits, not in exponent form, for the user to recognise it.
    const auto result = PrepareWrite({tooHigh, "1000", "1", 1.0, ','});
    EXPECT_FALSE(result.data);
    EXPECT_EQ(result.kind, MessageKind::Error);
    EXPECT_NE(result.message.find("3000000000"), std::string::npos) << result.message;
}

TEST(WritePreparation, ValuesBeyondEveryFieldArePreparedAndRefusedByEveryType) {
    // Levels 2^32 − 1 mm apart, volumes beyond the singles, a height at the 32-bit limit.
    const CalibrationTable table = TableOfPoints({{-2147483648.0, 1e39}, {2147483647, -3e38}});
    // Preparation and gauge limits are separate stages: these values must pass the first and be
    // refused by the second. The step is 2147483647 + 2147483648 = 4294967295, which a signed
    // 32-bit integer cannot hold.
    const auto result = PrepareWrite({table, "2147483647", "-1E39", 1e300, ','});
    ASSERT_TRUE(result.data) << result.message;
    EXPECT_EQ(result.data->stepMm, 4294967295);
    EXPECT_EQ(result.data->stepText, "4294967295");
    EXPECT_EQ(result.data->firstLevel, -2147483648);
    for (const GaugeType type : kGaugeTypes) {
        EXPECT_FALSE(CheckGaugeLimits(type, *result.data, ',')) << GaugeTypeName(type);
    }
}

TEST(MillimetreImage, InterpolatesEveryMillimetreBetweenPoints) {
    // The points are 0, 1 and 2 m³ at 0, 10 and 20 mm, and the image holds hundredths of a cubic
    // metre. Level 17 lies 7/10 of the way from 1 to 2 m³: 1.7 m³, stored as 170.
    const auto table = MakeTable(3, 10, [](int i) { return 1.0 * i; });
    const auto data = test::Prepare(table, "2000", "5", 5.0);
    EXPECT_EQ(ImageWord(data, 0), 0);
    EXPECT_EQ(ImageWord(data, 5), 50);
    EXPECT_EQ(ImageWord(data, 10), 100);
    EXPECT_EQ(ImageWord(data, 17), 170);
    EXPECT_EQ(ImageWord(data, 20), 200);
    // From the pair after the last level to the last pair (bytes 12030..12031): full volume.
    EXPECT_EQ(ImageWord(data, 21), 500);
    EXPECT_EQ(ImageWord(data, kImageLevels - 1), 500);
}

TEST(MillimetreImage, StartsFromZeroBelowTheFirstPoint) {
    // The first point is 1 m³ at 100 mm. Below it the volume rises in a straight line from 0 at
    // level 0, so 50 mm gives 0.5 m³, stored as 50.
    const auto table = MakeTable(
        2, 10, [](int i) { return 1.0 + i; }, 100);
    const auto data = test::Prepare(table, "2000", "3", 3.0);
    EXPECT_EQ(ImageWord(data, 0), 0);
    EXPECT_EQ(ImageWord(data, 50), 50);
    EXPECT_EQ(ImageWord(data, 100), 100);
    EXPECT_EQ(ImageWord(data, 110), 200);
    EXPECT_EQ(ImageWord(data, 111), 300);
}

// Both values are needed to pin the rule: rounding halves up would give 13 for the first, and
// rounding them down would give 37 for the second.
TEST(MillimetreImage, RoundsHalvesToEven) {
    // 0.125 m³ is 12.5 hundredths (exact in binary) → 12; 0.375 → 37.5 → 38.
    const auto table = MakeTable(2, 10, [](int i) { return 0.125 * i; });
    const auto data = test::Prepare(table, "2000", "0,375", 0.375);
    EXPECT_EQ(ImageWord(data, 10), 12);
    EXPECT_EQ(ImageWord(data, 11), 38);
}

struct ImageCondition {
    const char* height;
    double tankVolume;
    bool built;
};

class MillimetreImageCondition : public testing::TestWithParam<ImageCondition> {};

// Either condition is enough, so the image stays zero only when both fail, as with 6001 mm and 100
// m³, which is 10000 hundredths. The full volume text is "100" in each case; the tank volume
// number is what changes the outcome at 6001 mm.
TEST_P(MillimetreImageCondition, BuiltWhenHeightAtMost6000OrVolumeAtMost9999Hundredths) {
    const auto& c = GetParam();
    const auto table = MakeTable(3, 10, [](int i) { return 1.0 * i; });
    const auto data = test::Prepare(table, c.height, "100", c.tankVolume);
    // An image that was not built is recognised by its bytes all being zero. The table reaches 2
    // m³, so a built one has nonzero words.
    const bool allZero = std::all_of(data.millimetreImage.begin(), data.millimetreImage.end(),
                                     [](std::uint8_t b) { return b == 0; });
    EXPECT_EQ(!allZero, c.built);
}

INSTANTIATE_TEST_SUITE_P(HeightAndVolume, MillimetreImageCondition,
                         testing::Values(ImageCondition{"6001", 100.0, false},
                                         ImageCondition{"6000", 100.0, true},
                                         ImageCondition{"6001", 99.99, true},
                                         ImageCondition{"9000", 500.0, false}));

} // namespace
} // namespace gauge

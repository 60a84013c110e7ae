// Comparing a table read back from a gauge with the table on show.

#include "gauge/ReadBackCheck.h"

#include "core/RowTexts.h"
#include "core/Rs.h"
#include "gauge/TableFromGauge.h"
#include "tests/common/TestTables.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/ReadTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace gauge {
namespace {

// The table on show: `points` rows by 10 mm, 0.0123457 m³ per point.
CalibrationTable Shown(int points, int startLevel = 0) {
    return test::MakeTable(
        points, 10, [](int i) { return 0.0123457 * i; }, startLevel);
}

// What a gauge holding `volumes` gives back through a read (step 10 mm).
CalibrationTable ReadBack(const std::vector<float>& volumes) {
    // The calls on fill keep the order of a read: Begin, point count, header, points. It fills
    // table through a reference, so table is complete once AddPoints returns.
    CalibrationTable table;
    TableFromGauge fill(table, 6, ',');
    fill.Begin(1);
    // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
    EXPECT_TRUE(fill.AcceptPointCount(static_cast<float>(volumes.size())));
    // The step is in metres, so levels come out 10 mm apart whatever step the table on show has.
    // The first 12 bytes are the header and the points start right after them.
    const Bytes area = test::TableArea(0.01f, 2.0f, 5.0f, volumes);
    TankHeader tank;
    EXPECT_TRUE(fill.AcceptHeader(ByteView(area).first(12), tank));
    fill.AddPoints(ByteView(area).subspan(12));
    return table;
}

// The volumes a write of `shown` sends: each row's volume as shown, as a single.
std::vector<float> Sent(const CalibrationTable& shown) {
    std::vector<float> volumes;
    for (const TableRow& row : rowtext::Rows(shown)) {
        // Parses the row's text instead of taking the stored double, so the rounding of the
        // display is in the value before it narrows to a single. Each text must parse with a
        // comma, since the optional is dereferenced directly.
        volumes.push_back(static_cast<float>(*numtext::ParseFloat(row.volume, ',')));
    }
    return volumes;
}

TEST(ReadBackCheck, TheTableAsWrittenHasNoDifferences) {
    const CalibrationTable shown = Shown(40);
    const ReadBackComparison result = CompareReadBack(shown, ReadBack(Sent(shown)));
    EXPECT_TRUE(result.Same());
    EXPECT_EQ(ReadBackText(result), "Таблица в датчике совпадает с таблицей на экране.");
}

TEST(ReadBackCheck, ATableStartingAboveZeroComparesLevelsFromItsFirstPoint) {
    const CalibrationTable shown = Shown(12, 300);
    // ReadBack is given no start level, so a match needs offsets from the first point: the last of
    // the 12 rows is at 410 mm, and 410 - 300 = 110.
    EXPECT_TRUE(CompareReadBack(shown, ReadBack(Sent(shown))).Same());
}

TEST(ReadBackCheck, VolumesBeyondTheGaugesPrecisionAreNotDifferences) {
    const CalibrationTable shown = Shown(5);
    std::vector<float> volumes = Sent(shown);
    // 1 + 2^-20 keeps the upper three bytes of 1.0: the gauge cannot tell them apart.
    volumes[4] = 1.0f;
    // As a single, 1.000001 is 1 + 2^-20, bytes 3F 80 00 08, while 1.0 is 3F 80 00 00. They part
    // only in the lowest byte, the one the gauge does not store.
    std::vector<TablePoint> points = shown.Points();
    points[4].volume = 1.000001;
    EXPECT_TRUE(CompareReadBack(TableOfPoints(points), ReadBack(volumes)).Same());
}

TEST(ReadBackCheck, ChangedPointsAreNamedInOrder) {
    const CalibrationTable shown = Shown(30);
    std::vector<float> volumes = Sent(shown);
    volumes[3] += 0.5f;
    // Far above every later volume, so the table falls again at point 18. Only point 17 may be
    // reported for it, not the points after.
    volumes[17] = 9999999.0f;
    const ReadBackComparison result = CompareReadBack(shown, ReadBack(volumes));
    EXPECT_EQ(result.differingPoints, (std::vector<int>{3, 17}));
    EXPECT_EQ(ReadBackText(result),
              "Таблица в датчике отличается от таблицы на экране в 2 точках: 3, 17.");
}

TEST(ReadBackCheck, OnlyTheFirstFiveDifferencesAreListed) {
    const CalibrationTable shown = Shown(30);
    std::vector<float> volumes = Sent(shown);
    for (const int i : {2, 4, 6, 8, 10, 12, 14}) {
        volumes[static_cast<std::size_t>(i)] += 1.0f;
    }
    const ReadBackComparison result = CompareReadBack(shown, ReadBack(volumes));
    // The list of differences keeps all seven; the limit of five applies to the text, which still
    // gives the full count.
    EXPECT_EQ(result.differingPoints.size(), 7u);
    EXPECT_EQ(ReadBackText(result),
              "Таблица в датчике отличается от таблицы на экране в 7 точках: 2, 4, 6, 8, 10, ….");
}

TEST(ReadBackCheck, PointsOnlyOneTableHasDiffer) {
    const CalibrationTable shown = Shown(10);
    std::vector<float> volumes = Sent(shown);
    volumes.resize(8);
    // Points 0 to 7 agree, so the two rows that only the table on show has are all that differ.
    // The check below turns this round: 7 rows on show against 8 read.
    EXPECT_EQ(CompareReadBack(shown, ReadBack(volumes)).differingPoints, (std::vector<int>{8, 9}));
    const CalibrationTable shorter = Shown(7);
    EXPECT_EQ(CompareReadBack(shorter, ReadBack(volumes)).differingPoints, (std::vector<int>{7}));
}

TEST(ReadBackCheck, ADifferentStepMakesEveryLaterLevelDiffer) {
    const CalibrationTable shown = test::MakeTable(4, 20, [](int i) { return 0.5 * i; });
    // Points are paired by index: 0, 20, 40, 60 mm on show against 0, 10, 20, 30 mm read. The
    // volumes agree, so the levels alone make points 1 to 3 differ, and point 0 matches.
    const ReadBackComparison result = CompareReadBack(shown, ReadBack(Sent(shown)));
    EXPECT_EQ(result.differingPoints, (std::vector<int>{1, 2, 3}));
}

// The header a write of a 2395 mm tank by 10 mm sends, and what the gauge keeps of it.
constexpr TableAreaHeader kSentHeader{0.0f, 0.01f, 2.395f, 20.5f};

// Sends a value through the three-byte form and back, which loses the lowest byte of the single.
float Kept(float value) {
    return DecodeFloat24(EncodeFloat24(value));
}

TableAreaHeader KeptHeader() {
    return {Kept(kSentHeader.startLevel), Kept(kSentHeader.step), Kept(kSentHeader.height),
            Kept(kSentHeader.fullVolume)};
}

struct HeaderCase {
    const char* name;
    TableAreaHeader read;
    std::vector<HeaderField> differing;
    std::string text;
};

// The expected fields are compared as a vector, so their order counts as well as their presence.
class ReadBackHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(ReadBackHeader, HeaderFieldsTheGaugeDoesNotHoldAsSentAreNamed) {
    const HeaderCase& c = GetParam();
    const CalibrationTable shown = Shown(10);
    // The table from ReadBack was filled with a height of 2.0 m and a full volume of 5.0, unlike
    // kSentHeader. The AsKept case can therefore only match if the fields compared come from
    // c.read.
    const ReadBackComparison result =
        CompareReadBack(shown, kSentHeader, ReadBack(Sent(shown)), c.read);
    EXPECT_EQ(result.differingHeaderFields, c.differing);
    EXPECT_TRUE(result.differingPoints.empty());
    EXPECT_EQ(ReadBackText(result), c.text);
}

// The other three fields stay as the gauge keeps them, so a case differs in the chosen field
// alone. The value goes in as given, without passing through Kept.
TableAreaHeader With(float TableAreaHeader::*field, float value) {
    TableAreaHeader header = KeptHeader();
    header.*field = value;
    return header;
}

// Near 2.395 m neighbouring three-byte values are 2^-14 m apart, about 0.06 mm, so a height one
// millimetre short is well outside what the format loses.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadBackHeader,
    testing::Values(
        HeaderCase{"AsKept", KeptHeader(), {}, "Таблица в датчике совпадает с таблицей на экране."},
        // The next single up differs only in the byte a Float24 drops.
        HeaderCase{"BeyondTheGaugesPrecision",
                   With(&TableAreaHeader::height, std::nextafter(Kept(kSentHeader.height), 3.0f)),
                   {},
                   "Таблица в датчике совпадает с таблицей на экране."},
        HeaderCase{"HeightAMillimetreShort",
                   With(&TableAreaHeader::height, 2.394f),
                   {HeaderField::Height},
                   "Заголовок таблицы в датчике отличается от записанного: высота."},
        HeaderCase{"StartLevel",
                   With(&TableAreaHeader::startLevel, 0.3f),
                   {HeaderField::StartLevel},
                   "Заголовок таблицы в датчике отличается от записанного: начальный уровень."},
        HeaderCase{"StepAndFullVolume",
                   {0.0f, 0.02f, Kept(2.395f), 2.05f},
                   {HeaderField::Step, HeaderField::FullVolume},
                   "Заголовок таблицы в датчике отличается от записанного: шаг, полный объем."}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ReadBackCheck, AHeaderAndPointsThatDifferAreBothNamed) {
    const CalibrationTable shown = Shown(10);
    std::vector<float> volumes = Sent(shown);
    volumes[3] += 0.5f;
    // Both kinds of difference are collected in one comparison, and the text puts the header
    // sentence before the points.
    const ReadBackComparison result = CompareReadBack(shown, kSentHeader, ReadBack(volumes),
                                                      With(&TableAreaHeader::height, 8.0f));
    EXPECT_EQ(result.differingHeaderFields, std::vector<HeaderField>{HeaderField::Height});
    EXPECT_EQ(result.differingPoints, std::vector<int>{3});
    EXPECT_EQ(ReadBackText(result),
              "Заголовок таблицы в датчике отличается от записанного: высота. Таблица в датчике "
              "отличается от таблицы на экране в 1 точках: 3.");
}

} // namespace
} // namespace gauge

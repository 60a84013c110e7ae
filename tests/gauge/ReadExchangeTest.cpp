// The table read as a state machine, against scripted gauge replies.

#include "gauge/ReadExchange.h"

#include "core/RowTexts.h"
#include "core/Rs.h"
#include "tests/common/TestTables.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/ReadTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace gauge {
namespace {

using test::AnswerReadMemory;
using test::FramesOf;
using test::MemoryBlockReply;
using test::MessagesOf;
using test::PointCountReply;

// Plays a table read by hand: scripted replies go in through BytesArrived, time passes through
// TimerTick, and the returned Actions are checked together with the table, link state and
// recording target. ReadRun owns these objects and lends them to the exchange, so tests see its
// effects in their members. A read goes Start, a tick that writes the count request, the count
// reply, then a tick and a reply for each block, and a finishing tick that reports the outcome.
constexpr std::uint8_t kAddress = 1;
// The values differ from one another and from the 20 ms wait, so the number in a SetTimerInterval
// tells which stage set it; Ending() depends on this.
constexpr ExchangeTimings kTimings{3000, 500, 5000};

struct ReadRun {
    explicit ReadRun(char separator = ',')
        : exchange(kAddress, link, table, target, 6, separator, kTimings) {}

    // The tick that ends the 20 ms wait writes the request.
    Bytes WriteDue() {
        const Actions tick = exchange.TimerTick();
        const auto frames = FramesOf(tick);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. On failure
        // empty bytes are returned, which ReadAll takes as the sign to stop.
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? Bytes{} : frames.front();
    }

    // Starts, answers the count and every block from `area`; returns the requests
    // written. Stops before the finishing tick.
    std::vector<Bytes> ReadAll(float count, const Bytes& area) {
        std::vector<Bytes> requests;
        exchange.Start();
        requests.push_back(WriteDue());
        // These actions are not kept in `last`, so on a new run Ending() is still false and at
        // least one block is asked for, even with a count of 0.
        exchange.BytesArrived(PointCountReply(kAddress, count));
        while (!Ending()) {
            requests.push_back(WriteDue());
            // Without this stop AnswerReadMemory would look for an offset in an empty request, and
            // the loop might have no end.
            if (requests.back().empty()) {
                break;
            }
            last = exchange.BytesArrived(AnswerReadMemory(kAddress, requests.back(), area));
        }
        return requests;
    }

    // The ending shows in the last block reply as a timer set to the finishing interval. For other
    // kinds of action get_if gives null and they are passed over.
    bool Ending() const {
        return std::any_of(last.begin(), last.end(), [](const Action& a) {
            const auto* interval = std::get_if<SetTimerInterval>(&a);
            return interval && interval->milliseconds == kTimings.finishingTickMs;
        });
    }

    // Declared before `exchange`, since members are built in order of declaration and its
    // constructor is given these three; they also outlive it.
    LinkState link;
    CalibrationTable table;
    test::RecordingTarget target;
    ReadExchange exchange;
    Actions last;
};

std::vector<float> Volumes(int count) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(0.25f * static_cast<float>(i));
    }
    return v;
}

TEST(Read, EachRequestIsWrittenTwentyMillisecondsAfterTheTimerStarts) {
    ReadRun run;
    const Actions start = run.exchange.Start();
    EXPECT_TRUE(FramesOf(start).empty());
    const int interval = test::IndexOf<SetTimerInterval>(start);
    ASSERT_GE(interval, 0);
    EXPECT_EQ(std::get<SetTimerInterval>(start[interval]).milliseconds, 20);
    // The interval has to be set before the timer starts for the first wait to be 20 ms. As
    // `interval` is at least 0, this also proves StartTimer is there.
    EXPECT_GT(test::IndexOf<StartTimer>(start), interval);

    const Actions tick = run.exchange.TimerTick();
    ASSERT_EQ(FramesOf(tick).size(), 1u);
    // B5, address, n = 1, ReadParameter, the point-count parameter, checksum 1+1+0F+27.
    EXPECT_EQ(FramesOf(tick)[0], (Bytes{0xB5, 0x01, 0x01, 0x0F, 0x27, 0x38}));
    const int period = test::IndexOf<SetTimerInterval>(tick);
    ASSERT_GE(period, 0);
    EXPECT_EQ(std::get<SetTimerInterval>(tick[period]).milliseconds, kTimings.exchangePeriodMs);
    // The link keeps what was asked for. The gauge's reply to 0x0F carries 0x8F, the same code
    // with the top bit set, and repeats 0x27.
    EXPECT_EQ(run.link.pendingCommand, 0x0F);
    EXPECT_EQ(run.link.pendingSelector, 0x27);
}

struct BlockCase {
    int points;
    std::vector<std::pair<int, int>> blocks; // offset, byte count
};

class ReadBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(ReadBlocks, TheTableAreaIsAskedForInBlocksOfUpTo54Bytes) {
    const auto& c = GetParam();
    ReadRun run;
    const Bytes area = test::TableArea(0.01f, 2.0f, 5.0f, Volumes(c.points));
    const auto requests = run.ReadAll(static_cast<float>(c.points), area);
    ASSERT_EQ(requests.size(), c.blocks.size() + 1);
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
        const Bytes& r = requests[i + 1];
        // Ten bytes: B5, address, n, command 0x0A, then 0xA0, two bytes of offset, two of length,
        // and the checksum. Both numbers have the low byte first.
        ASSERT_EQ(r.size(), 10u);
        EXPECT_EQ(r[3], 0x0A);
        EXPECT_EQ(r[4], 0xA0);
        EXPECT_EQ(ReadLittleEndian16(r, 5), c.blocks[i].first) << i;
        EXPECT_EQ(ReadLittleEndian16(r, 7), c.blocks[i].second) << i;
    }
    EXPECT_EQ(run.table.RowCount(), c.points);
    EXPECT_EQ(run.table.IsPresent(), c.points > 0);
    ASSERT_TRUE(run.target.header.has_value());

    const Actions finish = run.exchange.TimerTick();
    const auto messages = MessagesOf(finish);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeTableRead));
    EXPECT_TRUE(test::Contains<ClosePort>(finish));
    EXPECT_TRUE(test::Contains<HideProgress>(finish));
    EXPECT_EQ(
        std::get<SetTimerInterval>(finish[test::IndexOf<SetTimerInterval>(finish)]).milliseconds,
        kTimings.afterFinishMs);
    EXPECT_EQ(test::Completion(finish), true);
    EXPECT_TRUE(run.exchange.Finished());
}

// The area is 12 header bytes and 3 a point. 14 points make 12 + 42 = 54, exactly one block; 15
// make 57, so 3 bytes are left for a second. 32 points fill two blocks, and no empty third one may
// follow.
INSTANTIATE_TEST_SUITE_P(PointCounts, ReadBlocks,
                         testing::Values(BlockCase{0, {{0, 12}}}, BlockCase{1, {{0, 15}}},
                                         BlockCase{14, {{0, 54}}},
                                         BlockCase{15, {{0, 54}, {54, 3}}},
                                         BlockCase{32, {{0, 54}, {54, 54}}},
                                         BlockCase{33, {{0, 54}, {54, 54}, {108, 3}}}));

// The area holds metres, the results millimetres: 0.01 m gives step 10, and 2.5 m gives height
// 2500 and radius 1250, half of it. The volume stays 12.5 and is written with three decimals and
// the default comma.
TEST(Read, HeaderGivesTheTankFieldsAndTheStep) {
    ReadRun run;
    run.ReadAll(0, test::TableArea(0.01f, 2.5f, 12.5f, {}));
    ASSERT_TRUE(run.target.header.has_value());
    EXPECT_DOUBLE_EQ(run.target.header->radius, 1250);
    EXPECT_EQ(run.target.header->heightText, "2500");
    EXPECT_EQ(run.target.header->stepText, "10");
    EXPECT_EQ(run.target.header->fullVolumeText, "12,500");
    EXPECT_FLOAT_EQ(run.target.header->tankVolume, 12.5f);
    EXPECT_FLOAT_EQ(run.table.Header().step, 10);
    EXPECT_EQ(run.table.StepMm(), 10);
    EXPECT_FLOAT_EQ(run.table.Header().fullVolume, 12.5f);
    EXPECT_FLOAT_EQ(run.table.Header().maxLevel, 2500);
    EXPECT_EQ(run.table.StartLevel(), 0);
    EXPECT_EQ(run.table.RowCount(), 0);
    EXPECT_FALSE(run.table.IsPresent());
}

class ReadHeight : public testing::TestWithParam<std::int32_t> {};

// The header holds the height as a write sends it: the millimetres in metres as a single, cut
// to a Float24, which may fall a little short of the value.
TEST_P(ReadHeight, TheHeightIsTheNearestWholeMillimetre) {
    const std::int32_t mm = GetParam();
    ReadRun run;
    // 2397 goes in as 2.397 m. If the cut value comes back slightly lower, dropping the fraction
    // would give 2396, so the reader has to round.
    run.ReadAll(0, test::TableArea(0.01f, static_cast<float>(mm * 0.001), 12.5f, {}));
    ASSERT_TRUE(run.target.header.has_value());
    EXPECT_EQ(run.target.header->heightText, std::to_string(mm));
    EXPECT_DOUBLE_EQ(run.target.header->radius, mm / 2.0);
    EXPECT_EQ(run.table.Header().maxLevel, static_cast<float>(mm));
}

INSTANTIATE_TEST_SUITE_P(Heights, ReadHeight, testing::Values(2395, 2397, 3333, 2500, 1, 25004));

struct RowCase {
    char separator;
    std::vector<TableRow> rows;
};

class ReadRows : public testing::TestWithParam<RowCase> {};

TEST_P(ReadRows, RowsCarryLevelVolumeKAndPercentInTheLocale) {
    ReadRun run(GetParam().separator);
    Bytes area = test::TableArea(0.02f, 2.0f, 5.0f, {0.0f, 0.25f, 0.75f, 0.0f});
    // The last point's bytes are FF FF FF: the gauge's "no value".
    std::fill(area.end() - 3, area.end(), 0xFF);
    run.ReadAll(4, area);
    EXPECT_EQ(rowtext::Rows(run.table).size(), GetParam().rows.size());
    for (std::size_t i = 0; i < GetParam().rows.size(); ++i) {
        const TableRow got = rowtext::Row(run.table, static_cast<int>(i));
        const TableRow& want = GetParam().rows[i];
        EXPECT_EQ(got.level, want.level) << i;
        EXPECT_EQ(got.volume, want.volume) << i;
        EXPECT_EQ(got.k, want.k) << i;
        EXPECT_EQ(got.percent, want.percent) << i;
    }
    EXPECT_EQ(run.table.Volume(1), 0.25);
    EXPECT_EQ(run.table.Volume(3), 9999999.0);
}

// K is the rise in volume since the row before, divided by the step: (0.75 - 0.25) / 20 = 0.025,
// and 0 in the first row. Percent is of the full volume, 5: 0.75 gives 15. The "no value" point
// goes through the same sums as 9999999: (9999999 - 0.75) / 20 = 499999.9125.
INSTANTIATE_TEST_SUITE_P(
    Separators, ReadRows,
    testing::Values(RowCase{',',
                            {{"0", "0,000000", "0,000000", "0,0"},
                             {"20", "0,250000", "0,012500", "5,0"},
                             {"40", "0,750000", "0,025000", "15,0"},
                             {"60", "9999999,000000", "499999,912500", "199999980,0"}}},
                    RowCase{'.',
                            {{"0", "0.000000", "0.000000", "0.0"},
                             {"20", "0.250000", "0.012500", "5.0"},
                             {"40", "0.750000", "0.025000", "15.0"},
                             {"60", "9999999.000000", "499999.912500", "199999980.0"}}}));

TEST(Read, RowsAreAnnouncedBlockByBlockAfterTheTableIsBegun) {
    ReadRun run;
    // The table is begun ahead of Start here, and Start must then not begin it a second time.
    run.exchange.BeginTable();
    EXPECT_EQ(run.target.begun, 1);
    run.ReadAll(33, test::TableArea(0.01f, 2.0f, 5.0f, Volumes(33)));
    EXPECT_EQ(run.target.begun, 1);
    // The first block has room for (54 - 12) / 3 = 14 points after the header, a full block for 54
    // / 3 = 18, and the third brings the last one. As 12 and 54 are multiples of 3, no point is
    // split between blocks.
    EXPECT_EQ(run.target.added, (std::vector<std::pair<int, int>>{{0, 14}, {14, 18}, {32, 1}}));
}

TEST(Read, StartEmptiesTheTableOnShow) {
    ReadRun run;
    run.table = TableOfPoints({{0, 1}});
    run.exchange.Start();
    EXPECT_EQ(run.target.begun, 1);
    EXPECT_EQ(run.table.RowCount(), 0);
}

// Brings a read of 33 points to the point where the block at offset 54 has been asked for.
Bytes ReadUpToSecondBlock(ReadRun& run, const Bytes& area) {
    run.exchange.Start();
    run.WriteDue();
    run.exchange.BytesArrived(PointCountReply(kAddress, 33.0f));
    const Bytes first = run.WriteDue();
    run.exchange.BytesArrived(AnswerReadMemory(kAddress, first, area));
    return run.WriteDue();
}

TEST(Read, RepeatedAndMismatchedRepliesAreIgnored) {
    ReadRun run;
    const Bytes area = test::TableArea(0.01f, 2.0f, 5.0f, Volumes(33));
    const Bytes second = ReadUpToSecondBlock(run, area);
    ASSERT_EQ(ReadLittleEndian16(second, 5), 54);
    EXPECT_EQ(run.table.RowCount(), 14);

    Bytes badChecksum = AnswerReadMemory(kAddress, second, area);
    badChecksum.back() ^= 0x01;
    // Apart from the damaged one, these are well-formed frames that are wrong in offset, length,
    // address or command. Offset 108 is a real block of this table, but not the one being waited
    // for.
    const std::vector<std::pair<const char*, Bytes>> ignored{
        {"repeat of the first block", MemoryBlockReply(kAddress, 0, ByteView(area).first(54))},
        {"another offset", MemoryBlockReply(kAddress, 108, ByteView(area).subspan(108, 3))},
        {"block cut short", MemoryBlockReply(kAddress, 54, ByteView(area).subspan(54, 30))},
        {"another gauge", AnswerReadMemory(2, second, area)},
        {"damaged", badChecksum},
        {"count reply", PointCountReply(kAddress, 33.0f)},
    };
    for (const auto& [name, reply] : ignored) {
        // No actions at all means the timer runs on: a wrong reply neither ends the wait nor
        // starts it afresh.
        EXPECT_TRUE(run.exchange.BytesArrived(reply).empty()) << name;
        EXPECT_EQ(run.table.RowCount(), 14) << name;
    }
    const Actions accepted = run.exchange.BytesArrived(AnswerReadMemory(kAddress, second, area));
    EXPECT_TRUE(test::Contains<StopTimer>(accepted));
    EXPECT_EQ(run.table.RowCount(), 32);
    EXPECT_EQ(run.link.lastAckedAddress, 54);
}

TEST(Read, ARequestIsResentThreeTimesThenTheGaugeDoesNotAnswer) {
    ReadRun run;
    const Bytes area = test::TableArea(0.01f, 2.0f, 5.0f, Volumes(33));
    const Bytes second = ReadUpToSecondBlock(run, area);
    // ReadUpToSecondBlock has written the request once, so these three make four in all, each with
    // the same bytes.
    for (int resend = 1; resend <= 3; ++resend) {
        const auto frames = FramesOf(run.exchange.TimerTick());
        ASSERT_EQ(frames.size(), 1u) << resend;
        EXPECT_EQ(frames[0], second) << resend;
    }
    // The fourth unanswered tick ends the read by itself: message, port closing and completion
    // come together, without a finishing tick.
    const Actions fail = run.exchange.TimerTick();
    EXPECT_TRUE(FramesOf(fail).empty());
    const auto messages = MessagesOf(fail);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeNotAnswering));
    EXPECT_TRUE(test::Contains<ClosePort>(fail));
    EXPECT_EQ(test::Completion(fail), false);
    EXPECT_TRUE(run.exchange.Finished());
    // The rows read so far stay.
    EXPECT_EQ(run.table.RowCount(), 14);
}

TEST(Read, ASilentGaugeFailsOnTheCountRequest) {
    ReadRun run;
    // A table was on show before the read.
    run.table = TableOfPoints({{0, 0}, {10, 1}});
    // Start empties the table before the gauge has answered, so a failed read does not bring the
    // old one back.
    run.exchange.Start();
    run.WriteDue();
    for (int resend = 0; resend < 3; ++resend) {
        EXPECT_EQ(FramesOf(run.exchange.TimerTick()).size(), 1u);
    }
    const auto messages = MessagesOf(run.exchange.TimerTick());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeNotAnswering));
    // Nothing is left of that table: no rows, and it is not present either.
    EXPECT_EQ(run.table.RowCount(), 0);
    EXPECT_FALSE(run.table.IsPresent());
}

// The count is held as raw Float24 bytes, so that a case can also send FF FF FF.
struct CountRefusal {
    const char* name;
    Float24 count;
};

class ReadRefusesCount : public testing::TestWithParam<CountRefusal> {};

TEST_P(ReadRefusesCount, NothingIsReadAndNoTableIsLeft) {
    ReadRun run;
    run.table = TableOfPoints({{0, 0}, {10, 1}}); // a table was on show before the read
    run.exchange.Start();
    run.WriteDue();
    // The count is refused on this reply, but the error waits for the next tick, the one that
    // would otherwise write the first block request.
    const Actions reply =
        run.exchange.BytesArrived(test::PointCountReply(kAddress, GetParam().count));
    EXPECT_TRUE(FramesOf(reply).empty());
    EXPECT_FALSE(run.table.IsPresent());
    EXPECT_EQ(run.table.RowCount(), 0);
    const Actions finish = run.exchange.TimerTick();
    EXPECT_TRUE(FramesOf(finish).empty());
    const auto messages = MessagesOf(finish);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    const std::string expectedStart = "Датчик сообщил недопустимое число точек таблицы:";
    EXPECT_EQ(messages[0].text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(messages[0].text.find("21841"), std::string::npos);
    EXPECT_EQ(test::Completion(finish), false);
    EXPECT_TRUE(run.exchange.Finished());
}

// Offsets in a block request have 16 bits. 21841 points take 21841 * 3 + 12 = 65535 bytes, and one
// point more makes 65538, past that range. The message names 21841 in all these cases, also where
// the count is refused for its sign or fraction.
INSTANTIATE_TEST_SUITE_P(Counts, ReadRefusesCount,
                         testing::Values(CountRefusal{"AboveTheTable", EncodeFloat24(25006.0f)},
                                         CountRefusal{"BeyondTheAddresses",
                                                      EncodeFloat24(21842.0f)},
                                         CountRefusal{"NoValue", Float24{0xFF, 0xFF, 0xFF}},
                                         CountRefusal{"Negative", EncodeFloat24(-1.0f)},
                                         CountRefusal{"NotWhole", EncodeFloat24(2.5f)}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Read, TheLargestAddressableCountIsRead) {
    ReadRun run;
    run.exchange.Start();
    run.WriteDue();
    const Actions accepted = run.exchange.BytesArrived(PointCountReply(kAddress, 21841.0f));
    // The largest count gives 65535 bytes and 1 for the finish, so the progress maximum is 65536,
    // which itself no longer fits 16 bits.
    const int progress = test::IndexOf<ShowProgress>(accepted);
    ASSERT_GE(progress, 0);
    // Three bytes a point after the 12 header bytes, and the finish.
    EXPECT_EQ(std::get<ShowProgress>(accepted[std::size_t(progress)]).maximum, 21841 * 3 + 12 + 1);
    const Bytes first = run.WriteDue();
    EXPECT_EQ(ReadLittleEndian16(first, 7), 54);
}

TEST(Read, AHeaderStepOfZeroIsRefusedBeforeAnyRow) {
    ReadRun run;
    // The first block brings the header and 14 points in one reply. The step has to be checked
    // before either is passed on: no row is added and the target hears of no header.
    const Bytes area = test::TableArea(0.0f, 2.0f, 5.0f, Volumes(20));
    run.exchange.Start();
    run.WriteDue();
    run.exchange.BytesArrived(PointCountReply(kAddress, 20.0f));
    const Bytes first = run.WriteDue();
    const Actions reply = run.exchange.BytesArrived(AnswerReadMemory(kAddress, first, area));
    EXPECT_TRUE(FramesOf(reply).empty());
    EXPECT_EQ(run.table.RowCount(), 0);
    EXPECT_FALSE(run.table.IsPresent());
    EXPECT_FALSE(run.target.header.has_value());
    const auto messages = MessagesOf(run.exchange.TimerTick());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, rs::Format(rs::Id::GaugeBadStep, {std::string("0")}));
}

} // namespace
} // namespace gauge

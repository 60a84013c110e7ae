// The table write as a state machine, against scripted gauge replies.

#include "gauge/WriteExchange.h"

#include "core/Rs.h"
#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/WriteFrames.h"
#include "tests/common/TestTables.h"
#include "tests/gauge/GaugeTestSupport.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

using test::CountReply;
using test::FramesOf;
using test::MemoryReply;
using test::MessagesOf;
using test::TableWriteReply;

// Drives the table write by hand and checks what it asks for. Start, BytesArrived and TimerTick
// each return a list of actions (frames to send, timer changes, messages, closing the port), so a
// test plays both the gauge and the timer. LinkState is owned by the test and outlives the
// exchange, which records there which reply it awaits. The order is Start, then one reply for each
// frame, then a last TimerTick that closes the port and reports the result. Frames are checked
// byte by byte, because each gauge type has its own layout, reply rules and value limits.
constexpr std::uint8_t kAddress = 1;

// Builds write data whose rows are 10 mm apart, with row i holding 0.01 * i m³. Points(25)
// therefore ends at 240 mm and 0.24 m³. The full volume is passed both as text with a decimal
// comma and as a number, so the two agree.
WritePreparation Points(int count, const char* height = "2000", double fullVolume = 5.0) {
    const auto table = test::MakeTable(count, 10, [](int i) { return 0.01 * i; });
    return test::Prepare(table, height, numtext::FormatGeneral(fullVolume, ','), fullVolume);
}

// Unwraps the single frame a step is expected to send. EXPECT does not stop the test, so an empty
// list has to give back empty Bytes: calling front() on it would be undefined. Callers that index
// the result check its size first where the length matters.
Bytes Only(const Actions& actions) {
    const auto frames = FramesOf(actions);
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? Bytes{} : frames.front();
}

// An error box is modal and the finishing tick may come while it is open: the box is the
// last thing an ending asks for, after the timer has been set for that tick.
std::vector<ShowMessage> ErrorBoxLast(const Actions& actions) {
    EXPECT_FALSE(actions.empty());
    // The failed EXPECT above lets the function run on, and back() on an empty list is undefined,
    // hence the guard.
    if (!actions.empty()) {
        EXPECT_TRUE(std::holds_alternative<ShowMessage>(actions.back()));
        const int start = test::IndexOf<StartTimer>(actions);
        // A missing StartTimer shows as a negative index, and one in last place would come after
        // the box. With four actions the accepted positions are 0 to 2. The size is cast to int so
        // that the comparison stays signed.
        EXPECT_TRUE(start >= 0 && start < static_cast<int>(actions.size()) - 1);
    }
    return MessagesOf(actions);
}

// Ends an exchange that has stored its closing message: the finishing tick.
void ExpectFinishingTick(WriteExchange& exchange, const std::string& message) {
    // This tick stands for the timer event that follows an ending. The exchange must have asked
    // for its ending already; otherwise the same call would resend the pending frame instead of
    // closing the port.
    const Actions tick = exchange.TimerTick();
    EXPECT_TRUE(test::Contains<ClosePort>(tick));
    // Only the write's own result is a completed write.
    EXPECT_EQ(test::Completion(tick), message == rs::Text(rs::Id::GaugeWriteDone));
    const auto messages = MessagesOf(tick);
    // An empty message means the ending has already shown its error box, so the tick must close
    // silently rather than report a second time.
    if (message.empty()) {
        EXPECT_TRUE(messages.empty());
    } else {
        // ASSERT guards the indexing below. In a helper it returns from the helper alone, so the
        // calling test goes on after a failure here.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Information);
        EXPECT_EQ(messages[0].text, message);
    }
    EXPECT_TRUE(exchange.Finished());
}

// Follows a whole "ОРИН" write: the count is set to zero, the header and points go to gauge
// memory, and the real count goes last. Until that last frame is accepted the gauge has a count of
// 0, not a count that covers half-written points.
TEST(OrinWrite, TwentyFivePointsGoAsTenTenAndFiveThenTheCount) {
    LinkState link;
    const WritePreparation data = Points(25);
    WriteExchange exchange(data, GaugeType::Orin, kAddress, link, {});

    const Actions start = exchange.Start();
    // Clears the count: command 0x11, selector 0x27 and a Float24 zero. The length 0x04 covers the
    // selector and three data bytes, and the last byte is the sum of those after 0xB5: 0x01 + 0x04
    // + 0x11 + 0x27 = 0x3D.
    EXPECT_EQ(Only(start), (Bytes{0xB5, 0x01, 0x04, 0x11, 0x27, 0x00, 0x00, 0x00, 0x3D}));
    EXPECT_EQ(link.pendingCommand, 0x11);
    EXPECT_EQ(link.pendingSelector, 0x27);

    const Bytes header = Only(exchange.BytesArrived(CountReply(kAddress)));
    // Five leading bytes, a two-byte memory address, four Float24 values of three bytes and the
    // checksum: 5 + 2 + 12 + 1 = 20.
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[3], 0x1A);
    EXPECT_EQ(header[4], 0xA0);
    EXPECT_EQ(ReadLittleEndian16(header, 5), 0);
    // The header values are in metres and cubic metres: first level 0, step 10 mm as 0.01, height
    // 2000 mm as 2.0, full volume 5.0. Expected values that a Float24 may round are passed through
    // the same encoding, so that rounding does not fail the comparison.
    EXPECT_FLOAT_EQ(DecodeFloat24(header, 7), 0.0f);
    EXPECT_FLOAT_EQ(DecodeFloat24(header, 10), DecodeFloat24(EncodeFloat24(0.01f)));
    EXPECT_FLOAT_EQ(DecodeFloat24(header, 13), DecodeFloat24(EncodeFloat24(2.0f)));
    EXPECT_FLOAT_EQ(DecodeFloat24(header, 16), 5.0f);
    EXPECT_EQ(link.pendingCommand, 0x1A);
    // Memory address 0 is a real one, the header's own, so "nothing acknowledged yet" has to be
    // -1.
    EXPECT_EQ(link.lastAckedAddress, -1);

    // The points start after the 12 header bytes and take three bytes each, so a frame's address
    // is 12 + 3 * firstPoint: 12, 42 and 72 for points 0, 10 and 20.
    struct Expected {
        int address;
        int points;
        int firstPoint;
    };
    // Each memory reply repeats the address of the frame it answers. The first one answers the
    // header at address 0, and the loop then carries the address of the frame just checked.
    std::uint16_t echoed = 0;
    for (const Expected e : {Expected{12, 10, 0}, Expected{42, 10, 10}, Expected{72, 5, 20}}) {
        // The reply claims one byte written, although 12 or 30 were sent, and the write still goes
        // on: a non-zero count is enough to be accepted.
        const Bytes frame = Only(exchange.BytesArrived(MemoryReply(kAddress, echoed, 1)));
        ASSERT_EQ(frame.size(), 8u + 3u * e.points) << e.address;
        EXPECT_EQ(ReadLittleEndian16(frame, 5), e.address);
        EXPECT_EQ((Float24{frame[7], frame[8], frame[9]}), data.pointVolumes24[e.firstPoint]);
        echoed = static_cast<std::uint16_t>(e.address);
    }
    // The last five points are 15 bytes at address 72. Their acknowledgement brings the closing
    // frame, which carries the count of 25 under selector 0x27 and then 2.0 under selector 0x24,
    // the value the header holds at offset 13.
    const Bytes close = Only(exchange.BytesArrived(MemoryReply(kAddress, 72, 15)));
    EXPECT_EQ(close.size(), 13u);
    EXPECT_EQ(close[3], 0x11);
    EXPECT_EQ(close[4], 0x27);
    EXPECT_FLOAT_EQ(DecodeFloat24(close, 5), 25.0f);
    EXPECT_EQ(close[8], 0x24);
    EXPECT_FLOAT_EQ(DecodeFloat24(close, 9), 2.0f);

    // Accepting the count ends the exchange without another frame. The pending command is cleared
    // at once, but the success message and the closing of the port wait for the finishing tick.
    const Actions end = exchange.BytesArrived(CountReply(kAddress));
    EXPECT_TRUE(FramesOf(end).empty());
    EXPECT_TRUE(test::Contains<HideProgress>(end));
    EXPECT_EQ(link.pendingCommand, 0);
    ExpectFinishingTick(exchange, rs::Text(rs::Id::GaugeWriteDone));
}

// A table that exactly fills one data frame must not be followed by an empty one. Ten points give
// 8 + 3 * 10 = 38 bytes, and the next frame is already the closing 0x11.
TEST(OrinWrite, TenPointsGoInOneDataFrame) {
    LinkState link;
    WriteExchange exchange(Points(10), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    exchange.BytesArrived(CountReply(kAddress));
    const Bytes points = Only(exchange.BytesArrived(MemoryReply(kAddress, 0, 12)));
    EXPECT_EQ(points.size(), 38u);
    EXPECT_EQ(Only(exchange.BytesArrived(MemoryReply(kAddress, 12, 30)))[3], 0x11);
}

// The header goes out on the timer started for the clearing request, while frames that follow a
// memory reply stop the timer, send and start it again. The order matters: the new frame gets a
// whole interval for its answer, counted from its own sending.
TEST(OrinWrite, TimerRunsOnForTheHeaderAndRestartsForMemoryFrames) {
    LinkState link;
    WriteExchange exchange(Points(25), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    const Actions header = exchange.BytesArrived(CountReply(kAddress));
    EXPECT_FALSE(test::Contains<StopTimer>(header));
    EXPECT_FALSE(test::Contains<StartTimer>(header));
    const Actions points = exchange.BytesArrived(MemoryReply(kAddress, 0, 12));
    const int stop = test::IndexOf<StopTimer>(points);
    const int send = test::IndexOf<SendFrame>(points);
    const int start = test::IndexOf<StartTimer>(points);
    EXPECT_TRUE(stop >= 0 && stop < send && send < start);
}

// A late duplicate of the reply already accepted must neither send the next frame early nor count
// as a wrong address. The frame at 42 after the duplicate shows that ten points were stepped over
// once, not twice.
TEST(OrinWrite, RepeatedReplyIsIgnoredAndDoesNotAdvance) {
    LinkState link;
    WriteExchange exchange(Points(25), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    exchange.BytesArrived(CountReply(kAddress));
    exchange.BytesArrived(MemoryReply(kAddress, 0, 12));
    EXPECT_TRUE(exchange.BytesArrived(MemoryReply(kAddress, 0, 12)).empty());
    const Bytes next = Only(exchange.BytesArrived(MemoryReply(kAddress, 12, 30)));
    EXPECT_EQ(ReadLittleEndian16(next, 5), 42);
    EXPECT_TRUE(exchange.BytesArrived(MemoryReply(kAddress, 12, 30)).empty());
    // A repeated count reply during the memory phase does not match the pending command.
    EXPECT_TRUE(exchange.BytesArrived(CountReply(kAddress)).empty());
}

// Replies from address 2, or to a command that is not pending, leave the state as it was: the
// right reply still brings exactly one frame afterwards.
TEST(OrinWrite, ForeignAddressAndUnexpectedCommandAreIgnored) {
    LinkState link;
    WriteExchange exchange(Points(5), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    EXPECT_TRUE(exchange.BytesArrived(CountReply(2)).empty());
    EXPECT_TRUE(exchange.BytesArrived(MemoryReply(kAddress, 0, 12)).empty());
    EXPECT_EQ(FramesOf(exchange.BytesArrived(CountReply(kAddress))).size(), 1u);
}

// Address 0x30 is neither the pending 0 nor a repeat of an accepted one, so the user is told. The
// write is not ended by this: no frame goes out at once, and the next tick sends the same header
// again.
TEST(OrinWrite, WrongEchoedAddressIsReportedAndResentByTheTimer) {
    LinkState link;
    WriteExchange exchange(Points(25), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    const Bytes header = Only(exchange.BytesArrived(CountReply(kAddress)));
    const Actions wrong = exchange.BytesArrived(MemoryReply(kAddress, 0x30, 12));
    const auto messages = MessagesOf(wrong);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeAddressError));
    EXPECT_TRUE(FramesOf(wrong).empty());
    EXPECT_EQ(Only(exchange.TimerTick()), header);
}

// Zero bytes written is a refusal, not something to resend. The message names the frame that
// failed, here address 12 as hexadecimal 000C and its 30 bytes of points.
TEST(OrinWrite, ZeroBytesWrittenStopsWithTheAddressAndByteCount) {
    LinkState link;
    WriteExchange exchange(Points(25), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    exchange.BytesArrived(CountReply(kAddress));
    exchange.BytesArrived(MemoryReply(kAddress, 0, 12));
    const auto messages = ErrorBoxLast(exchange.BytesArrived(MemoryReply(kAddress, 12, 0)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text,
              rs::Format(rs::Id::GaugeWriteRefused, {std::string("000C"), std::int64_t{30}}));
    ExpectFinishingTick(exchange, "");
}

// The byte count in the message is that of the refused frame: 12 for the header, not the 15 bytes
// the five points would take.
TEST(OrinWrite, HeaderWrittenAsZeroBytesNamesTwelveBytes) {
    LinkState link;
    WriteExchange exchange(Points(5), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    exchange.BytesArrived(CountReply(kAddress));
    const auto messages = MessagesOf(exchange.BytesArrived(MemoryReply(kAddress, 0, 0)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("0x0000 12"), std::string::npos);
}

// The count is sent twice, as zero at the start and as the real number at the end. A refusal has
// to end the write in both places, so each reply is tried in both.
struct CountRefusal {
    int acceptedMemoryFrames; // 0: refused at clearing; 2: refused at closing (5 points)
    Bytes reply;
};

class OrinCountRefused : public testing::TestWithParam<CountRefusal> {};

TEST_P(OrinCountRefused, EndsWithTheLockMessage) {
    LinkState link;
    WriteExchange exchange(Points(5), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    // The number serves as a switch: a positive value runs the fixed path for five points, with
    // the header of 12 bytes and one data frame of 15. After it the closing count is pending.
    if (GetParam().acceptedMemoryFrames > 0) {
        exchange.BytesArrived(CountReply(kAddress));
        exchange.BytesArrived(MemoryReply(kAddress, 0, 12));
        exchange.BytesArrived(MemoryReply(kAddress, 12, 15));
    }
    const Actions refused = exchange.BytesArrived(GetParam().reply);
    EXPECT_TRUE(FramesOf(refused).empty());
    // Both halves of the pending request are cleared, so a late count reply has nothing left to
    // match. The message is kept for the finishing tick.
    EXPECT_EQ(link.pendingCommand, 0);
    EXPECT_EQ(link.pendingSelector, 0);
    ExpectFinishingTick(exchange, rs::Text(rs::Id::GaugeTableNotWritten));
}

// A count reply without data does not accept the count either.
INSTANTIATE_TEST_SUITE_P(Phases, OrinCountRefused,
                         testing::Values(CountRefusal{0, CountReply(kAddress, 0x00)},
                                         CountRefusal{2, CountReply(kAddress, 0x00)},
                                         CountRefusal{0, StandardRequest(kAddress, 0x91, Bytes{})},
                                         CountRefusal{2,
                                                      StandardRequest(kAddress, 0x91, Bytes{})}));

TEST(OrinWrite, ChecksumMismatchEndsAfterAnErrorBox) {
    LinkState link;
    WriteExchange exchange(Points(5), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    Bytes corrupted = CountReply(kAddress);
    // Flips the bits of the checksum alone. Address and command stay right, so the reply fails for
    // its checksum and not because it is foreign.
    corrupted.back() ^= 0xFF;
    const auto messages = ErrorBoxLast(exchange.BytesArrived(corrupted));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeChecksumError));
    // No resend follows: the next tick finishes.
    ExpectFinishingTick(exchange, "");
}

// Start writes the request once and three ticks repeat it, which makes four writings. The fourth
// tick gives up and closes the port in the same step, with no separate finishing tick, and later
// ticks do nothing. The rule is the same for each gauge type.
TEST(WriteRequestCycle, FourWritingsThenNoAnswer) {
    for (const GaugeType type : kGaugeTypes) {
        LinkState link;
        WriteExchange exchange(Points(25), type, kAddress, link, {});
        const Bytes first = Only(exchange.Start());
        for (int resend = 1; resend <= 3; ++resend) {
            EXPECT_EQ(Only(exchange.TimerTick()), first) << GaugeTypeName(type);
        }
        const Actions failed = exchange.TimerTick();
        EXPECT_TRUE(FramesOf(failed).empty());
        EXPECT_TRUE(test::Contains<ClosePort>(failed));
        EXPECT_EQ(test::Completion(failed), false);
        const auto messages = MessagesOf(failed);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeNotAnswering));
        EXPECT_TRUE(exchange.Finished());
        EXPECT_TRUE(exchange.TimerTick().empty());
    }
}

// An ending shortens the interval to 500 ms so that the finishing tick comes soon. That tick must
// set 5000 ms again, or the dialog's timer would keep the short interval.
TEST(WriteEnding, FinishingTickAfter500ThenTheDialogKeeps5000) {
    LinkState link;
    WriteExchange exchange(Points(5), GaugeType::Orin, kAddress, link, {});
    exchange.Start();
    const Actions refused = exchange.BytesArrived(CountReply(kAddress, 0x00));
    const auto interval = std::find_if(refused.begin(), refused.end(), [](const Action& a) {
        return std::holds_alternative<SetTimerInterval>(a);
    });
    // Stops the test before end() is dereferenced if no interval was set.
    ASSERT_NE(interval, refused.end());
    EXPECT_EQ(std::get<SetTimerInterval>(*interval).milliseconds, 500);
    const Actions tick = exchange.TimerTick();
    const auto after = std::find_if(tick.begin(), tick.end(), [](const Action& a) {
        return std::holds_alternative<SetTimerInterval>(a);
    });
    ASSERT_NE(after, tick.end());
    EXPECT_EQ(std::get<SetTimerInterval>(*after).milliseconds, 5000);
}

// Expected frames for one table size. The two lists run in parallel, one entry for each data
// frame. A frame is 7 bytes plus 2 for each point: 20 points give 47, one point gives 9.
struct ScaledRun {
    int points;
    std::vector<int> frameFirstIndexes;
    std::vector<int> frameLengths;
};

class Uzk310Write : public testing::TestWithParam<ScaledRun> {};

// The УЗК-310 types have no clearing or closing step. Start sends the header, each accepted reply
// brings the next run of up to 20 points, and the reply to the last run ends the write. With 21
// points the second run starts at index 20 and holds a single point.
TEST_P(Uzk310Write, HeaderThenRunsOfTwenty) {
    for (const GaugeType type : {GaugeType::Uzk310B204, GaugeType::Uzk310B211}) {
        LinkState link;
        const auto& run = GetParam();
        const WritePreparation data = Points(run.points);
        WriteExchange exchange(data, type, 0, link, {});
        const Bytes header = Only(exchange.Start());
        ASSERT_EQ(header.size(), 16u);
        EXPECT_EQ(header[3], 0x34);
        // Header fields are 16-bit little-endian integers: height in mm, full volume scaled by a
        // power of ten, step in mm and the row count. The byte at offset 10 tells how many
        // decimals the scaled volumes have.
        EXPECT_EQ(ReadLittleEndian16(header, 6), 2000);
        EXPECT_EQ(ReadLittleEndian16(header, 8), data.scaledFullVolume);
        EXPECT_EQ(header[10], data.volumeDecimals);
        // A single row has no step: 0 is sent.
        EXPECT_EQ(ReadLittleEndian16(header, 11), run.points > 1 ? 10 : 0);
        EXPECT_EQ(ReadLittleEndian16(header, 13), run.points);
        for (std::size_t f = 0; f < run.frameFirstIndexes.size(); ++f) {
            const Bytes frame = Only(exchange.BytesArrived(TableWriteReply(0x07, 0x5A)));
            ASSERT_EQ(static_cast<int>(frame.size()), run.frameLengths[f]);
            EXPECT_EQ(ReadLittleEndian16(frame, 4), run.frameFirstIndexes[f]);
            EXPECT_EQ(ReadLittleEndian16(frame, 6),
                      data.pointVolumes16[static_cast<std::size_t>(run.frameFirstIndexes[f])]);
        }
        // No frame may follow the last run, since the count has already gone in the header.
        EXPECT_TRUE(FramesOf(exchange.BytesArrived(TableWriteReply(0x07, 0x5A))).empty());
        ExpectFinishingTick(exchange, rs::Text(rs::Id::GaugeWriteDone));
    }
}

INSTANTIATE_TEST_SUITE_P(PointCounts, Uzk310Write,
                         testing::Values(ScaledRun{20, {0}, {47}}, ScaledRun{21, {0, 20}, {47, 9}},
                                         ScaledRun{1, {0}, {9}}));

// With acceptedBefore 0 the refusal answers the header. With 2, the header and the first run are
// accepted and the refusal answers the second run.
struct PointLimitCase {
    GaugeType type;
    int acceptedBefore;
};

class Uzk310PointLimit : public testing::TestWithParam<PointLimitCase> {};

TEST_P(Uzk310PointLimit, StatusFFEndsAfterAnErrorBox) {
    LinkState link;
    // 45 points need three runs (20, 20 and 5), so the refusal after two accepted replies still
    // falls in the middle of the table.
    WriteExchange exchange(Points(45), GetParam().type, 0, link, {});
    exchange.Start();
    for (int i = 0; i < GetParam().acceptedBefore; ++i) {
        exchange.BytesArrived(TableWriteReply(0, 0x5A));
    }
    const auto messages = ErrorBoxLast(exchange.BytesArrived(TableWriteReply(0, 0xFF)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeMaxPoints));
    ExpectFinishingTick(exchange, "");
}

INSTANTIATE_TEST_SUITE_P(Phases, Uzk310PointLimit,
                         testing::Values(PointLimitCase{GaugeType::Uzk310B204, 0},
                                         PointLimitCase{GaugeType::Uzk310B211, 0},
                                         PointLimitCase{GaugeType::Uzk310B204, 2},
                                         PointLimitCase{GaugeType::Uzk310B211, 2}));

// The two types share frames but not timing. The loop covers both kinds of step, the reply to the
// header and the reply to a data run, and 45 points leave a frame to send after each.
TEST(Uzk310Write, B211RestartsTheTimerAndB204LetsItRunOn) {
    for (const GaugeType type : {GaugeType::Uzk310B204, GaugeType::Uzk310B211}) {
        LinkState link;
        WriteExchange exchange(Points(45), type, 0, link, {});
        exchange.Start();
        for (int step = 0; step < 2; ++step) {
            const Actions next = exchange.BytesArrived(TableWriteReply(0, 0x5A));
            ASSERT_EQ(FramesOf(next).size(), 1u);
            const bool restarted = type == GaugeType::Uzk310B211;
            EXPECT_EQ(test::Contains<StopTimer>(next), restarted);
            EXPECT_EQ(test::Contains<StartTimer>(next), restarted);
        }
    }
}

// For B211 the header's reply may carry status 0x00, but a data run answered with 0x33 is not
// taken as written. Nothing is sent at once; the run is repeated by three ticks, and the fourth
// reports that the gauge does not answer.
TEST(Uzk310Write, B211OtherDataStatusIsResentThenFails) {
    LinkState link;
    WriteExchange exchange(Points(45), GaugeType::Uzk310B211, 0, link, {});
    exchange.Start();
    const Bytes points = Only(exchange.BytesArrived(TableWriteReply(0, 0x00)));
    EXPECT_TRUE(exchange.BytesArrived(TableWriteReply(0, 0x33)).empty());
    for (int resend = 0; resend < 3; ++resend) {
        EXPECT_EQ(Only(exchange.TimerTick()), points);
    }
    const auto messages = MessagesOf(exchange.TimerTick());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, rs::Text(rs::Id::GaugeNotAnswering));
}

// The same 0x33 that B211 leaves waiting moves B204 on: the next run starts at point 20.
TEST(Uzk310Write, B204TakesAnyStatusButFF) {
    LinkState link;
    WriteExchange exchange(Points(45), GaugeType::Uzk310B204, 0, link, {});
    exchange.Start();
    exchange.BytesArrived(TableWriteReply(0, 0x00));
    const Bytes second = Only(exchange.BytesArrived(TableWriteReply(0, 0x33)));
    EXPECT_EQ(ReadLittleEndian16(second, 4), 20);
}

// УЗК-400 gets a fixed image with a volume for each millimetre instead of the table's rows, so 25
// points and 6016 take the same number of blocks. The image is 188 * 64 = 12032 bytes, two for
// each level from 0 to 6015 mm.
TEST(Uzk400Write, SendsTheImageAs188BlocksThenTheFinish) {
    LinkState link;
    const WritePreparation data = Points(25, "250", 0.24);
    WriteExchange exchange(data, GaugeType::Uzk400, 3, link, {});
    // This is the offset of the last block, 187 * 64, not the size of the image.
    EXPECT_EQ(exchange.ProgressMaximum(), 11968);
    Bytes frame = Only(exchange.Start());
    const Bytes answer{0xB5, 0x04, 0x00};
    int blocks = 0;
    while (frame[2] == command::WriteBlock) {
        // Six leading bytes, 64 of image and a checksum make 71. The length byte counts the
        // address, the offset and the image: 1 + 2 + 64 = 67. Unlike the other types, the command
        // stands before the address and the offset is big-endian.
        ASSERT_EQ(frame.size(), 71u);
        EXPECT_EQ(frame[1], 67);
        EXPECT_EQ(frame[3], 3);
        const int offset = ReadBigEndian16(frame, 4);
        EXPECT_EQ(offset, blocks * 64);
        EXPECT_TRUE(std::equal(frame.begin() + 6, frame.begin() + 70,
                               data.millimetreImage.begin() + offset));
        ++blocks;
        frame = Only(exchange.BytesArrived(answer));
    }
    EXPECT_EQ(blocks, 188);
    // The finish carries the height in tenths of a millimetre and the full volume in hundredths of
    // a cubic metre: 250 mm is 2500 or 0x09C4, and 0.24 m³ is 24 or 0x0018.
    EXPECT_EQ(frame, BlockRequest(command::FinishTable, 3, Bytes{0x09, 0xC4, 0x00, 0x18}));
    EXPECT_TRUE(FramesOf(exchange.BytesArrived(answer)).empty());
    ExpectFinishingTick(exchange, rs::Text(rs::Id::GaugeWriteDone));
}

// An answer with another second byte does not end the write. It is passed over, and the block is
// repeated by the timer until the tries run out.
TEST(Uzk400Write, AnswerOtherThanAcceptedIsResentThenFails) {
    LinkState link;
    WriteExchange exchange(Points(5, "250", 0.24), GaugeType::Uzk400, 1, link, {});
    const Bytes first = Only(exchange.Start());
    EXPECT_TRUE(exchange.BytesArrived(Bytes{0xB5, 0x15, 0x00}).empty());
    for (int resend = 0; resend < 3; ++resend) {
        EXPECT_EQ(Only(exchange.TimerTick()), first);
    }
    EXPECT_EQ(MessagesOf(exchange.TimerTick())[0].text, rs::Text(rs::Id::GaugeNotAnswering));
}

// Serial data may arrive in pieces and after stray bytes. The exchange has to keep what came
// before: here a leading 0x00 is skipped, the three answer bytes come in three chunks, and the
// block at offset 64 follows the last of them.
TEST(Uzk400Write, AnswerSplitOverChunksIsFound) {
    LinkState link;
    WriteExchange exchange(Points(5, "250", 0.24), GaugeType::Uzk400, 1, link, {});
    exchange.Start();
    EXPECT_TRUE(exchange.BytesArrived(Bytes{0x00, 0xB5}).empty());
    EXPECT_TRUE(exchange.BytesArrived(Bytes{0x04}).empty());
    EXPECT_EQ(ReadBigEndian16(Only(exchange.BytesArrived(Bytes{0x00})), 4), 64);
}

struct LimitCase {
    GaugeType type;
    int points;
    int step;
    double volumeStep;
    bool refused;
};

class GaugeLimits : public testing::TestWithParam<LimitCase> {};

// CheckRequest and Start must agree on a table. A refused one ends inside Start with a message
// naming the gauge type, no frame, and the exchange already finished.
TEST_P(GaugeLimits, TablesBeyondTheGaugeAreRefusedBeforeSending) {
    const auto& c = GetParam();
    const auto table = test::MakeTable(c.points, c.step, [&](int i) { return c.volumeStep * i; });
    const WritePreparation data = test::Prepare(table, "6000", "100", 100.0);
    LinkState link;
    WriteExchange exchange(data, c.type, 1, link, {});
    EXPECT_EQ(exchange.CheckRequest().has_value(), !c.refused);
    const Actions start = exchange.Start();
    EXPECT_EQ(FramesOf(start).empty(), c.refused);
    if (c.refused) {
        ASSERT_EQ(MessagesOf(start).size(), 1u);
        EXPECT_NE(MessagesOf(start)[0].text.find(GaugeTypeName(c.type)), std::string::npos);
        EXPECT_TRUE(exchange.Finished());
    }
}

// "ОРИН" addresses memory with 16 bits: 12 + 3 * 21841 = 65535 fits, one more point does not. The
// УЗК-400 image ends at level 6015, so a table from 0 in steps of 1 mm may have 6016 rows. Its
// volumes are 16-bit hundredths: 100 * 6.5536 = 655.36 m³ would need 65536.
INSTANTIATE_TEST_SUITE_P(
    Types, GaugeLimits,
    testing::Values(LimitCase{GaugeType::Orin, 21841, 1, 0.001, false},
                    LimitCase{GaugeType::Orin, 21842, 1, 0.001, true},
                    LimitCase{GaugeType::Uzk310B211, 25005, 1, 0.001, false},
                    LimitCase{GaugeType::Uzk400, 6016, 1, 0.001, false}, // top level 6015
                    LimitCase{GaugeType::Uzk400, 6017, 1, 0.001, true},
                    LimitCase{GaugeType::Uzk400, 101, 10, 6.5536, true})); // 655.36 m³

// One table with the height and full volume as text, the way PrepareWrite takes them. levels and
// volumes are paired by index and need the same length. name becomes part of the test's name, so
// it must be unique and fit for an identifier.
struct ValueCase {
    const char* name;
    GaugeType type;
    std::vector<int> levels;
    std::vector<double> volumes;
    const char* height;
    const char* fullVolume;
    double tankVolume;
    // Empty: the table is written; otherwise the limit the refusal names.
    std::string limit;
};

class GaugeValueLimits : public testing::TestWithParam<ValueCase> {};

// Values a gauge's fields cannot hold were cut to 16 bits and sent; they are refused before
// anything is sent, with the limit named, and values at the limits are taken.
TEST_P(GaugeValueLimits, ValuesTheGaugeCannotHoldAreRefusedNamingTheLimit) {
    const ValueCase& c = GetParam();
    // The rows as a file reader leaves them: each level its own, the start level cut to 16 bits.
    std::vector<TablePoint> points;
    for (std::size_t i = 0; i < c.levels.size(); ++i)
        points.push_back({double(c.levels[i]), c.volumes[i]});
    const CalibrationTable table = TableOfPoints(points);
    const PreparationResult prepared =
        PrepareWrite({table, c.height, c.fullVolume, c.tankVolume, ','});
    // Preparation must succeed even for values that are refused later: it does not know the gauge
    // type, and the limits belong to the type given to the exchange.
    ASSERT_TRUE(prepared.data) << prepared.message;
    LinkState link;
    WriteExchange exchange(*prepared.data, c.type, 1, link, {});
    const Result<> check = exchange.CheckRequest();
    if (c.limit.empty()) {
        EXPECT_TRUE(check) << check.error().message;
        EXPECT_EQ(FramesOf(exchange.Start()).size(), 1u);
        return;
    }
    ASSERT_FALSE(check);
    EXPECT_NE(check.error().message.find(c.limit), std::string::npos) << check.error().message;
    // Start refuses by itself too, so no frame leaves even when a caller ignores the check.
    EXPECT_TRUE(FramesOf(exchange.Start()).empty());
}

// Cases stand on both sides of a limit. The limit is looked for as the message prints it, with a
// decimal comma: 65,535 for thousandths, 655,35 for hundredths, 65535 for whole millimetres. For
// "ОРИН" a height of 80000 mm passes, as it goes in metres as a Float24, while its first level is
// still held to 65535.
INSTANTIATE_TEST_SUITE_P(
    Fields, GaugeValueLimits,
    testing::Values(
        // УЗК-310: a full volume of 1 m³ scales by 1000, so a point holds 65.535 m³ at most.
        ValueCase{"ScaledPointAboveItsScale",
                  GaugeType::Uzk310B211,
                  {0, 10},
                  {0, 100},
                  "2000",
                  "1",
                  1.0,
                  "65,535"},
        ValueCase{"ScaledPointWithinALargerFullVolume",
                  GaugeType::Uzk310B211,
                  {0, 10},
                  {0, 100},
                  "2000",
                  "100",
                  100.0,
                  ""},
        ValueCase{"ScaledPointAtItsScale",
                  GaugeType::Uzk310B204,
                  {0, 10},
                  {0, 65.535},
                  "2000",
                  "1",
                  1.0,
                  ""},
        ValueCase{"ScaledPointFarBeyondAnyScale",
                  GaugeType::Uzk310B204,
                  {0, 10},
                  {0, 3e38},
                  "2000",
                  "9999",
                  9999.0,
                  "65535"},
        ValueCase{"ScaledNegativePoint",
                  GaugeType::Uzk310B211,
                  {0, 10},
                  {-1, 0},
                  "2000",
                  "5",
                  5.0,
                  "65,535"},
        ValueCase{"ScaledNegativeFullVolume",
                  GaugeType::Uzk310B211,
                  {0, 10},
                  {0, 1},
                  "2000",
                  "-5",
                  -5.0,
                  "-5"},
        ValueCase{"ScaledHeightAbove16Bits",
                  GaugeType::Uzk310B211,
                  {0, 10},
                  {0, 1},
                  "65536",
                  "5",
                  5.0,
                  "65535"},
        ValueCase{"ScaledNegativeHeight",
                  GaugeType::Uzk310B204,
                  {0, 10},
                  {0, 1},
                  "-1",
                  "5",
                  5.0,
                  "65535"},
        ValueCase{
            "ScaledHeightAt16Bits", GaugeType::Uzk310B211, {0, 10}, {0, 1}, "65535", "5", 5.0, ""},
        ValueCase{"ScaledStepAbove16Bits",
                  GaugeType::Uzk310B211,
                  {0, 65536},
                  {0, 1},
                  "65535",
                  "5",
                  5.0,
                  "65535"},
        // УЗК-400: the height goes in tenths of a millimetre in 16 bits.
        ValueCase{
            "ImageHeightAboveTenths", GaugeType::Uzk400, {0, 10}, {0, 1}, "7000", "5", 5.0, "6553"},
        ValueCase{"ImageHeightAtTenths", GaugeType::Uzk400, {0, 10}, {0, 1}, "6553", "5", 5.0, ""},
        ValueCase{
            "ImageNegativeHeight", GaugeType::Uzk400, {0, 10}, {0, 1}, "-10", "5", 5.0, "6553"},
        ValueCase{
            "ImageNegativeVolume", GaugeType::Uzk400, {0, 10}, {-1, 1}, "2000", "5", 5.0, "655,35"},
        // Every type: the table's first level is a 16-bit count of millimetres.
        ValueCase{"FirstLevelAbove16Bits",
                  GaugeType::Orin,
                  {70000, 70010},
                  {0, 1},
                  "80000",
                  "5",
                  5.0,
                  "65535"},
        ValueCase{
            "NegativeFirstLevel", GaugeType::Orin, {-5, 5}, {0, 1}, "2000", "5", 5.0, "65535"},
        ValueCase{
            "FirstLevelAt16Bits", GaugeType::Orin, {65535, 65545}, {0, 1}, "80000", "5", 5.0, ""},
        ValueCase{"ScaledFirstLevelAbove16Bits",
                  GaugeType::Uzk310B211,
                  {70000, 70010},
                  {0, 1},
                  "2000",
                  "5",
                  5.0,
                  "65535"},
        // "ОРИН": a Float24 holds every single, and nothing beyond.
        ValueCase{"OrinLargestSingle", GaugeType::Orin, {0, 10}, {0, 3e38}, "2000", "5", 5.0, ""},
        ValueCase{"OrinBeyondASingle",
                  GaugeType::Orin,
                  {0, 10},
                  {0, 1e39},
                  "2000",
                  "5",
                  5.0,
                  "3,40282346638529E+38"},
        ValueCase{"OrinFullVolumeBeyondASingle",
                  GaugeType::Orin,
                  {0, 10},
                  {0, 1},
                  "2000",
                  "-1e39",
                  5.0,
                  "3,40282346638529E+38"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Looks at the prepared values and built frames directly, without an exchange: a value at its
// limit must arrive uncut, not merely pass the check.
TEST(GaugeValueLimits, ValuesAtTheLimitsAreSentWhole) {
    LinkState link;
    // УЗК-400: 6553 mm is 65530 tenths.
    const auto image = test::MakeTable(2, 10, [](int i) { return 1.0 * i; });
    const WritePreparation tall = test::Prepare(image, "6553", "5", 5.0);
    // 65530 is 0xFFFA, and the full volume of 5 m³ is 500 hundredths, 0x01F4.
    EXPECT_EQ(ImageFinishFrame(1, tall),
              BlockRequest(command::FinishTable, 1, Bytes{0xFF, 0xFA, 0x01, 0xF4}));
    // "ОРИН": the first level of 65535 mm goes as 65.535 m.
    const auto high = test::MakeTable(
        2, 10, [](int i) { return 1.0 * i; }, 65535);
    const Bytes header = TableHeaderFrame(1, test::Prepare(high, "80000", "5", 5.0));
    EXPECT_EQ(DecodeFloat24(header, 7), DecodeFloat24(EncodeFloat24(65.535f)));
    // УЗК-310: 65.535 m³ under a full volume of 1 m³ is 65535 thousandths.
    const auto scaled = test::MakeTable(2, 10, [](int i) { return 65.535 * i; });
    EXPECT_EQ(test::Prepare(scaled, "2000", "1", 1.0).pointVolumes16[1], 65535);
}

// A fitted tank's height, or a file's, has decimals: every type takes it at its own precision.
TEST(GaugeValueLimits, AHeightWithDecimalsIsSentAtEachTypesPrecision) {
    const auto table = test::MakeTable(2, 10, [](int i) { return 1.0 * i; });
    const WritePreparation data = test::Prepare(table, "2395,2", "5", 5.0);
    EXPECT_EQ(data.heightMm, 2395); // УЗК-310: whole mm
    EXPECT_EQ(DecodeFloat24(TableHeaderFrame(1, data), 13),
              DecodeFloat24(EncodeFloat24(2.3952f))); // "ОРИН": metres
    // 2395.2 mm is 23952 tenths, 0x5D90; rounding to whole millimetres first would send 23950.
    EXPECT_EQ(ImageFinishFrame(1, data),              // УЗК-400: tenths of a mm
              BlockRequest(command::FinishTable, 1, Bytes{0x5D, 0x90, 0x01, 0xF4}));
    // Shows that whole millimetres are rounded to the nearest, not cut: 2395,6 becomes 2396, while
    // 2395,2 above stays 2395.
    EXPECT_EQ(test::Prepare(table, "2395,6", "5", 5.0).heightMm, 2396);
}

} // namespace
} // namespace gauge

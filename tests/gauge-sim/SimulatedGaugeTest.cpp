// The simulator's gauge model: request framing, answers per gauge type, kept memory,
// line faults and the command line.

#include "tools/gauge-sim/SimulatedGauge.h"

#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/Frames.h"
#include "tools/gauge-sim/ReplyFaults.h"
#include "tools/gauge-sim/SimOptions.h"

#include <gtest/gtest.h>

namespace gaugesim {
namespace {

using gauge::Bytes;

// Builds requests and, since standard replies share the layout, the expected replies too, checksum
// included; comparing with its result checks a whole answer at once. Tests pass such frames to
// SimulatedGauge::Receive and then look at the replies, the table area or the dump.
// RequestSplitter and ReplyFaults are tried on their own, on the byte stream before a gauge and on
// the reply after it, and ParseOptions is checked for the settings it fills in for both.
Bytes Request(std::uint8_t address, std::uint8_t command, Bytes data) {
    return gauge::StandardRequest(address, command, data);
}

// The offset goes low byte first: 0x0140 is sent as 40 01, right after the area byte.
Bytes WriteMemory(std::uint8_t address, std::uint16_t at, Bytes bytes) {
    Bytes data{gauge::kTableArea};
    gauge::AppendLittleEndian16(data, at);
    data.insert(data.end(), bytes.begin(), bytes.end());
    return Request(address, gauge::command::WriteMemory, data);
}

GaugeBehaviour Behaviour(gauge::GaugeType type, std::uint8_t address) {
    GaugeBehaviour behaviour;
    behaviour.type = type;
    behaviour.address = address;
    return behaviour;
}

// Takes a pointer to member so that a table row can name the one integer option it sets; the rest
// keep their defaults.
FaultOptions Fault(int FaultOptions::*member, int value) {
    FaultOptions options;
    options.*member = value;
    return options;
}

TEST(RequestSplitter, FindsFramesAcrossChunksAndSkipsDamagedOnes) {
    RequestSplitter splitter(gauge::FrameLayout::Standard);
    // Six bytes long: start, address, length, command, one data byte and the checksum.
    const Bytes frame = Request(1, 0x0F, {0x27});
    Bytes damaged = frame;
    // Changing the last byte leaves a frame of the right length whose checksum no longer fits.
    damaged.back() ^= 1;
    // The first chunk holds two stray bytes, a complete damaged frame and three bytes of a good
    // one. Nothing may come out yet, but the three bytes have to be kept for the next Feed.
    Bytes stream{0x00, 0x13};
    stream.insert(stream.end(), damaged.begin(), damaged.end());
    stream.insert(stream.end(), frame.begin(), frame.begin() + 3);
    EXPECT_TRUE(splitter.Feed(stream).empty());
    // Only the remaining three bytes are sent, so the frame is complete only if the splitter
    // joined both chunks.
    const auto frames = splitter.Feed(gauge::ByteView(frame).subspan(3));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], frame);
}

TEST(SimulatedOrin, KeepsWhatIsWrittenAndReadsItBack) {
    SimulatedGauge gauge(Behaviour(gauge::GaugeType::Orin, 4));
    Bytes count{gauge::kPointCountParameter};
    gauge::AppendFloat24(count, 25.0f);
    auto replies = gauge.Receive(Request(4, gauge::command::WriteParameters, count));
    ASSERT_EQ(replies.size(), 1u);
    // An accepted parameter write is answered with 0x91 and the number of the parameter.
    EXPECT_EQ(replies[0], Request(4, 0x91, {0x27}));

    replies = gauge.Receive(WriteMemory(4, 0x0140, {0xAA, 0xBB, 0xCC}));
    ASSERT_EQ(replies.size(), 1u);
    // The answer repeats area and offset and ends with the number of bytes taken, here 3.
    EXPECT_EQ(replies[0], Request(4, 0x9A, {0xA0, 0x40, 0x01, 0x03}));
    // The area reaches to the last byte written, 0x0140 + 3 = 0x0143, although nothing was written
    // below 0x0140.
    EXPECT_EQ(gauge.TableArea().size(), 0x0143u);

    // Starts one byte into the earlier write and asks for two, so 0xAA must be missing from the
    // answer.
    replies = gauge.Receive(Request(4, gauge::command::ReadMemory, {0xA0, 0x41, 0x01, 0x02, 0x00}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], Request(4, 0x8A, {0xA0, 0x41, 0x01, 0xBB, 0xCC}));

    replies = gauge.Receive(Request(4, gauge::command::ReadParameter, {0x27}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FLOAT_EQ(gauge::DecodeFloat24(replies[0], 5), 25.0f);
}

// On a shared line another gauge may own the address, so silence is required here, not a refusal.
TEST(SimulatedOrin, AnswersOnlyItsOwnAddress) {
    SimulatedGauge gauge(Behaviour(gauge::GaugeType::Orin, 4));
    EXPECT_TRUE(gauge.Receive(Request(5, gauge::command::ReadParameter, {0x27})).empty());
}

TEST(SimulatedOrin, RefusalsOnRequest) {
    GaugeBehaviour refusal = Behaviour(gauge::GaugeType::Orin, 1);
    // A refused point count is answered with 0x00 in place of 0x27, and the parameter must stay
    // unset.
    refusal.refusePointCount = true;
    SimulatedGauge refusing(refusal);
    EXPECT_EQ(refusing.Receive(Request(1, 0x11, {0x27, 0, 0, 0}))[0], Request(1, 0x91, {0x00}));
    EXPECT_FALSE(refusing.Parameter(0x27));
    GaugeBehaviour zero = Behaviour(gauge::GaugeType::Orin, 1);
    // The write is answered in the usual form but with a count of zero, and in step with that the
    // table area stays empty.
    zero.reportZeroWritten = true;
    SimulatedGauge full(zero);
    EXPECT_EQ(full.Receive(WriteMemory(1, 12, {1, 2, 3}))[0], Request(1, 0x9A, {0xA0, 12, 0, 0}));
    EXPECT_EQ(full.TableArea().size(), 0u);
}

TEST(SimulatedUzk310, PointLimitAnswersFF) {
    GaugeBehaviour limited = Behaviour(gauge::GaugeType::Uzk310B211, 0);
    limited.pointLimit = 20;
    SimulatedGauge gauge(limited);
    // Byte 9 of this 11-byte header carries the point count that the limit is held against. The
    // limit itself is allowed: 21 gives 0xFF, 20 gives 0x5A.
    Bytes header(11, 0);
    header[9] = 21;
    EXPECT_EQ(gauge.Receive(Request(0, 0x34, header))[0], Request(0, 0x35, {0xFF}));
    header[9] = 20;
    EXPECT_EQ(gauge.Receive(Request(0, 0x34, header))[0], Request(0, 0x35, {0x5A}));
    // A shorter request under the same command is accepted as well, and the dump afterwards still
    // shows the 20 points of the accepted header.
    EXPECT_EQ(gauge.Receive(Request(0, 0x34, {0x13, 0x00, 0x07, 0x00}))[0],
              Request(0, 0x35, {0x5A}));
    EXPECT_NE(gauge.Dump().find("points=20"), std::string::npos);
}

TEST(SimulatedUzk400, StoresBlocksAndAnswersWithoutChecksum) {
    SimulatedGauge gauge(Behaviour(gauge::GaugeType::Uzk400, 2));
    // The first two bytes are the block's address, high byte first, so 0x00 0x40 is 0x40. Resizing
    // to 66 adds 64 data bytes of 0x11.
    Bytes block{0x00, 0x40};
    block.resize(66, 0x11);
    const auto replies = gauge.Receive(gauge::BlockRequest(gauge::command::WriteBlock, 2, block));
    ASSERT_EQ(replies.size(), 1u);
    // Only three bytes come back, with no checksum behind them.
    EXPECT_EQ(replies[0], (Bytes{0xB5, 0x04, 0x00}));
    // The image is printed as two hex digits per byte. Position 126 is byte 0x3F, so the six
    // characters cover 0x3F to 0x41: an untouched 00 and then the first two block bytes. A block
    // stored one byte too early or too late would show here.
    const std::string dump = gauge.Dump();
    // Bytes 0x40..0x7F hold the block: hex position 128.
    EXPECT_EQ(dump.substr(dump.find("image ") + 6 + 126, 6), "001111");
    EXPECT_TRUE(gauge.Receive(gauge::BlockRequest(gauge::command::WriteBlock, 3, block)).empty());
}

// Zero pieces stand for a dropped reply, one for a reply left whole, two for a repeated or split
// one.
struct FaultCase {
    FaultOptions options;
    std::vector<std::size_t> piecesPerReply; // for replies 1..4
};

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, ShapeTheReplies) {
    // One object serves all replies of a row, because "every n-th" depends on how many came
    // before.
    ReplyFaults faults(GetParam().options);
    for (std::size_t i = 0; i < GetParam().piecesPerReply.size(); ++i) {
        EXPECT_EQ(faults.Plan(Bytes(6, 0xB5)).size(), GetParam().piecesPerReply[i]) << i;
    }
}

// Counting starts at one: dropEvery 2 loses replies 2 and 4, and repeatEvery 3 doubles only reply
// 3. splitBytes 4 turns each six-byte reply into two pieces.
INSTANTIATE_TEST_SUITE_P(
    Options, Faults,
    testing::Values(FaultCase{{}, {1, 1, 1, 1}},
                    FaultCase{Fault(&FaultOptions::dropEvery, 1), {0, 0, 0, 0}},
                    FaultCase{Fault(&FaultOptions::dropEvery, 2), {1, 0, 1, 0}},
                    FaultCase{Fault(&FaultOptions::repeatEvery, 3), {1, 1, 2, 1}},
                    FaultCase{Fault(&FaultOptions::splitBytes, 4), {2, 2, 2, 2}}));

TEST(Faults, SilentNeverAnswers) {
    FaultOptions options;
    options.silent = true;
    ReplyFaults faults(options);
    EXPECT_TRUE(faults.Plan(Bytes(6, 0xB5)).empty());
}

TEST(Faults, CorruptionDamagesTheLastByteAndDelayPostpones) {
    // With 1 every reply is damaged, so a single Plan call is enough. The delay is set as well, to
    // show that both faults apply to the same piece.
    FaultOptions options = Fault(&FaultOptions::corruptEvery, 1);
    options.delayMs = 70;
    ReplyFaults faults(options);
    const auto pieces = faults.Plan(Bytes{0xB5, 0x01, 0x00, 0x91, 0x92});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].afterMs, 70);
    EXPECT_NE(pieces[0].bytes.back(), 0x92);
}

TEST(SimOptions, ParsesTypeAddressAndFaults) {
    const char* argv[] = {"gauge-sim",    "--type", "УЗК-310-Б211", "--address", "7",
                          "--drop-every", "2",      "--status",     "0x33"};
    const auto parsed = ParseOptions(9, argv);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.gauge.type, gauge::GaugeType::Uzk310B211);
    EXPECT_EQ(parsed.options.gauge.address, 7);
    EXPECT_EQ(parsed.options.faults.dropEvery, 2);
    EXPECT_EQ(parsed.options.gauge.dataStatus, 0x33);
}

// With no --address given, the address follows the type: 0 for b204 and 1 for the default gauge.
TEST(SimOptions, DefaultAddressIsTheOnePreselectedForTheType) {
    const char* b204[] = {"gauge-sim", "--type", "b204"};
    EXPECT_EQ(ParseOptions(3, b204).options.gauge.address, 0);
    const char* orin[] = {"gauge-sim"};
    EXPECT_EQ(ParseOptions(1, orin).options.gauge.address, 1);
}

TEST(SimOptions, MistakesAreNamed) {
    const char* unknown[] = {"gauge-sim", "--loud"};
    EXPECT_NE(ParseOptions(2, unknown).error.find("--loud"), std::string::npos);
    // The argument count ends right after --delay, so the parser has to notice the absent value
    // without reading on.
    const char* missing[] = {"gauge-sim", "--delay"};
    EXPECT_FALSE(ParseOptions(2, missing).error.empty());
    const char* badType[] = {"gauge-sim", "--type", "УЗК-500"};
    EXPECT_FALSE(ParseOptions(3, badType).error.empty());
}

// Each row gives three spellings of one type, the last in Cyrillic letters; all of them must parse
// without an error.
TEST(SimOptions, TypesByShortNameEnglishNameOrTheMarkingOnTheDevice) {
    const struct {
        const char* names[3];
        gauge::GaugeType type;
    } cases[] = {
        {{"orin", "ORIN", "ОРИН"}, gauge::GaugeType::Orin},
        {{"b204", "UZK-310-B204", "УЗК-310-Б204"}, gauge::GaugeType::Uzk310B204},
        {{"uzk400", "UZK-400", "УЗК-400"}, gauge::GaugeType::Uzk400},
        {{"b211", "UZK-310-B211", "УЗК-310-Б211"}, gauge::GaugeType::Uzk310B211},
    };
    for (const auto& c : cases) {
        for (const char* name : c.names) {
            const char* argv[] = {"gauge-sim", "--type", name};
            const auto parsed = ParseOptions(3, argv);
            EXPECT_TRUE(parsed.error.empty()) << name << ": " << parsed.error;
            EXPECT_EQ(parsed.options.gauge.type, c.type) << name;
        }
    }
}

TEST(SimOptions, TheHelpIsEnglishThroughout) {
    const std::string help = HelpText();
    // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3.
    for (const char c : help) {
        // A plain char may be signed, and then a byte such as 0xD0 would be negative and never
        // fall in the range.
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_FALSE(byte >= 0xD0 && byte <= 0xD3) << help;
    }
    for (const char* name : {"ORIN", "UZK-310-B204", "UZK-400", "UZK-310-B211", "Cyrillic"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

} // namespace
} // namespace gaugesim

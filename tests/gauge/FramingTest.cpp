// Checksum, Float24, byte orders and the two frame layouts, on the gauge's own examples.

#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/FrameChecksum.h"
#include "gauge/Frames.h"
#include "gauge/ReplyRecognition.h"

#include <cmath>
#include <gtest/gtest.h>

namespace gauge {
namespace {

// 01 + 01 + 0F + 27 = 0x38.
TEST(FrameChecksum, SumsEveryByteAfterTheStartByte) {
    const Bytes request{0xB5, 0x01, 0x01, 0x0F, 0x27};
    EXPECT_EQ(FrameChecksum(request), 0x38);
    // The start byte never counts, whatever its value.
    const Bytes otherStart{0x00, 0x01, 0x01, 0x0F, 0x27};
    EXPECT_EQ(FrameChecksum(otherStart), 0x38);
}

// FF + 02 + 80 + 80 = 0x201, of which only the low byte 0x01 is kept.
TEST(FrameChecksum, WrapsModulo256) {
    const Bytes frame{0xB5, 0xFF, 0x02, 0x80, 0x80};
    EXPECT_EQ(FrameChecksum(frame), 0x01);
}

// Order of a standard frame: start byte, address, number of data bytes, command, data, checksum.
// The length leaves out the address and the command.
TEST(StandardRequest, ReadParameterExample) {
    const Bytes data{0x27};
    EXPECT_EQ(StandardRequest(0x01, command::ReadParameter, data),
              (Bytes{0xB5, 0x01, 0x01, 0x0F, 0x27, 0x38}));
}

// The extra bit is set before the checksum is taken, so the sum covers 0x3E and not the plain
// code.
TEST(StandardRequest, AccessLevelGoesOutWithBitFiveSet) {
    const Bytes data{0xE6};
    const Bytes frame = StandardRequest(0x01, command::SetAccessLevel, data);
    ASSERT_EQ(frame.size(), 6u);
    EXPECT_EQ(frame[3], 0x3E);
    EXPECT_EQ(frame[5], static_cast<std::uint8_t>(0x01 + 0x01 + 0x3E + 0xE6));
}

struct Float24Case {
    float value;
    Float24 bytes;
};

class Float24Encoding : public testing::TestWithParam<Float24Case> {};

// 12.5 is 0x41480000 as a single: the lowest byte is dropped and the rest goes out reversed, as 00
// 48 41.
TEST_P(Float24Encoding, EncodesUpperThreeBytesLeastSignificantFirst) {
    EXPECT_EQ(EncodeFloat24(GetParam().value), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Examples, Float24Encoding,
                         testing::Values(Float24Case{1.0f, {0x00, 0x80, 0x3F}},
                                         Float24Case{2.0f, {0x00, 0x00, 0x40}},
                                         Float24Case{12.5f, {0x00, 0x48, 0x41}},
                                         Float24Case{0.0f, {0x00, 0x00, 0x00}},
                                         Float24Case{0.001f, {0x12, 0x83, 0x3A}},
                                         Float24Case{-2.0f, {0x00, 0x00, 0xC0}}));

TEST(Float24, DropsTheLowestByteWithoutRounding) {
    // 0.001 is 3A83126F: the 6F goes, it is not rounded up.
    EXPECT_FLOAT_EQ(DecodeFloat24(EncodeFloat24(0.001f)), 0.00099998713f);
    // 1 + 255 * 2^-23 only differs from 1.0 in the dropped byte.
    EXPECT_EQ(DecodeFloat24(EncodeFloat24(1.0f + 255.0f / 8388608.0f)), 1.0f);
}

// The bytes FF FF FF would themselves decode to a NaN, so this pattern has to be recognised before
// the ordinary conversion.
TEST(Float24, AllOnesReadsAsNoValueNumber) {
    EXPECT_EQ(DecodeFloat24(Float24{0xFF, 0xFF, 0xFF}), 9999999.0f);
    // Any other all-ones exponent stays the NaN it is.
    EXPECT_TRUE(std::isnan(DecodeFloat24(Float24{0xFE, 0xFF, 0xFF})));
}

// The value follows the start byte, address, length, command and parameter number, hence offset 5.
// Only three bytes are read from there; the frame here has no checksum and needs none.
TEST(Float24, DecodesFromAnOffsetInAFrame) {
    const Bytes frame{0xB5, 0x01, 0x04, 0x8F, 0x27, 0x00, 0x48, 0x41};
    EXPECT_EQ(DecodeFloat24(frame, 5), 12.5f);
}

TEST(ByteOrder, StandardFramesLeastSignificantFirstBlockFramesMostSignificantFirst) {
    Bytes standard;
    AppendLittleEndian16(standard, 0x0140);
    EXPECT_EQ(standard, (Bytes{0x40, 0x01}));
    Bytes block;
    AppendBigEndian16(block, 0x0140);
    EXPECT_EQ(block, (Bytes{0x01, 0x40}));
    EXPECT_EQ(ReadLittleEndian16(standard, 0), 0x0140);
    EXPECT_EQ(ReadBigEndian16(block, 0), 0x0140);
}

// A block frame puts the length right after the start byte and the address after the command. The
// length 4 is one address byte plus three data bytes; unlike in a standard frame, the address is
// counted.
TEST(BlockRequest, LengthCountsAddressAndDataAndChecksumCoversThem) {
    const Bytes data{0x01, 0x40, 0xAA};
    const Bytes frame = BlockRequest(command::WriteBlock, 0x05, data);
    EXPECT_EQ(frame, (Bytes{0xB5, 0x04, 0x01, 0x05, 0x01, 0x40, 0xAA,
                            static_cast<std::uint8_t>(0x04 + 0x01 + 0x05 + 0x01 + 0x40 + 0xAA)}));
}

// One request and reply pair with the verdict expected from each of the two recognition rules.
struct RecognitionCase {
    std::uint8_t request;
    std::uint8_t reply;
    bool orin;
    bool uzk310;
};

class ReplyRecognition : public testing::TestWithParam<RecognitionCase> {};

// Both rules see every pair, so a code valid for one gauge family is also shown to be rejected by
// the other. For "ОРИН" the reply needs the top bit and the same low five bits: 0x1A sent back
// unchanged fails for lack of the top bit, and 0x8A differs from 0x0F in the low bits.
TEST_P(ReplyRecognition, PairsReplyWithRequest) {
    const auto& c = GetParam();
    EXPECT_EQ(IsOrinReplyTo(c.request, c.reply), c.orin);
    EXPECT_EQ(IsUzk310ReplyTo(c.request, c.reply), c.uzk310);
}

INSTANTIATE_TEST_SUITE_P(Codes, ReplyRecognition,
                         testing::Values(RecognitionCase{0x11, 0x91, true, false},
                                         // bits 5 and 6 are not compared for "ОРИН"
                                         RecognitionCase{0x1E, 0xBE, true, false},
                                         RecognitionCase{0x1A, 0xDA, true, false},
                                         RecognitionCase{0x1A, 0x1A, false, false},
                                         RecognitionCase{0x0F, 0x8A, false, false},
                                         // the УЗК-310 models compare the whole byte
                                         RecognitionCase{0x34, 0x35, false, true},
                                         RecognitionCase{0x34, 0x75, false, false}));

// An answer is the start byte and two more, and the scanner reports the first of those two once
// the second arrives. Its position is kept between calls, so an answer may come in pieces. The B5
// after 07 drops the unfinished answer, and 04 is reported only when the next call brings its
// third byte. One call can report several answers.
TEST(BlockAnswerScanner, EveryStartByteBeginsAnAnswerAfresh) {
    BlockAnswerScanner scanner;
    EXPECT_TRUE(scanner.Feed(Bytes{0x00, 0xB5}).empty());
    EXPECT_TRUE(scanner.Feed(Bytes{0x07, 0xB5, 0x04}).empty()); // restarted before completing
    EXPECT_EQ(scanner.Feed(Bytes{0x00}), (std::vector<std::uint8_t>{0x04}));
    EXPECT_EQ(scanner.Feed(Bytes{0xB5, 0x04, 0x00, 0xB5, 0x03, 0x11}),
              (std::vector<std::uint8_t>{0x04, 0x03}));
}

} // namespace
} // namespace gauge

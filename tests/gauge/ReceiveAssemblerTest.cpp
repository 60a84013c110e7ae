// Assembly of standard reply frames from the chunks the port delivers.

#include "gauge/ReceiveAssembler.h"

#include "gauge/Frames.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

// Feeds pieces of a frame to a ReceiveAssembler and checks when Feed returns a frame and how many
// bytes Collected says are held. Bytes stay from one Feed to the next until the frame is complete,
// so the order of chunks matters and each case starts with its own assembler. The shared reply has
// n = 4 and is n + 5 = 9 bytes long.
const Bytes kReply = StandardRequest(0x01, 0x9A, Bytes{0xA0, 0x0C, 0x00, 0x1E});

TEST(ReceiveAssembler, WholeFrameInOneChunk) {
    ReceiveAssembler assembler;
    const auto frame = assembler.Feed(kReply);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bytes, kReply);
    EXPECT_TRUE(frame->checksumMatches);
    EXPECT_EQ(frame->Command(), 0x9A);
    EXPECT_EQ(frame->Data().size(), 4u);
    EXPECT_EQ(assembler.Collected(), 0);
}

TEST(ReceiveAssembler, FrameSplitAtEveryPossiblePlace) {
    for (std::size_t cut1 = 1; cut1 < kReply.size(); ++cut1) {
        // cut2 starts at cut1, so the middle chunk can be empty; that must neither complete nor
        // spoil the frame.
        for (std::size_t cut2 = cut1; cut2 < kReply.size(); ++cut2) {
            ReceiveAssembler assembler;
            const ByteView all(kReply);
            EXPECT_FALSE(assembler.Feed(all.subspan(0, cut1)));
            const auto middle = assembler.Feed(all.subspan(cut1, cut2 - cut1));
            EXPECT_FALSE(middle);
            const auto frame = assembler.Feed(all.subspan(cut2));
            ASSERT_TRUE(frame) << cut1 << " " << cut2;
            EXPECT_EQ(frame->bytes, kReply);
            EXPECT_TRUE(frame->checksumMatches);
        }
    }
}

TEST(ReceiveAssembler, ChunkNotStartingAFrameIsDropped) {
    ReceiveAssembler assembler;
    // A whole frame follows the 0x00, but with nothing collected a chunk is judged by its first
    // byte and B5 is not searched for further in.
    Bytes shifted{0x00};
    shifted.insert(shifted.end(), kReply.begin(), kReply.end());
    EXPECT_FALSE(assembler.Feed(shifted));
    EXPECT_EQ(assembler.Collected(), 0);
    // The tail of a lost frame is dropped too; the next frame is found again.
    EXPECT_FALSE(assembler.Feed(ByteView(kReply).subspan(2)));
    EXPECT_TRUE(assembler.Feed(kReply));
}

TEST(ReceiveAssembler, OversizedChunkIsThrownAwayWithFrameUnderCollection) {
    ReceiveAssembler assembler;
    EXPECT_FALSE(assembler.Feed(ByteView(kReply).first(4)));
    // The chunk begins with the 5 bytes still missing, so taking it would complete the frame.
    // Instead the 4 bytes already held are lost with it.
    Bytes big(257, 0xB5);
    std::copy(kReply.begin() + 4, kReply.end(), big.begin());
    EXPECT_FALSE(assembler.Feed(big));
    EXPECT_EQ(assembler.Collected(), 0);
    // A chunk of exactly 256 bytes is still taken.
    Bytes exact(256, 0x00);
    std::copy(kReply.begin(), kReply.end(), exact.begin());
    EXPECT_TRUE(assembler.Feed(exact));
}

TEST(ReceiveAssembler, LengthByteOf247OrMoreDropsTheFrame) {
    for (const int length : {246, 247, 255}) {
        ReceiveAssembler assembler;
        Bytes frame{0xB5, 0x01, static_cast<std::uint8_t>(length), 0x8A};
        frame.resize(static_cast<std::size_t>(length) + 5, 0x00);
        // The length is the third byte, so three are enough to decide. 246 means a frame of 251
        // bytes and collection goes on; 247 would mean 252.
        const auto head = assembler.Feed(ByteView(frame).first(3));
        EXPECT_FALSE(head);
        EXPECT_EQ(assembler.Collected(), length >= 247 ? 0 : 3) << length;
    }
}

TEST(ReceiveAssembler, BytesAfterACompleteFrameGoWithIt) {
    ReceiveAssembler assembler;
    Bytes twoFrames = kReply;
    twoFrames.insert(twoFrames.end(), kReply.begin(), kReply.end());
    // The second frame is discarded with the rest of the chunk, so a later Feed cannot bring it
    // out.
    const auto frame = assembler.Feed(twoFrames);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->bytes, kReply);
    EXPECT_EQ(assembler.Collected(), 0);
}

TEST(ReceiveAssembler, ChecksumMismatchIsReportedNotHidden) {
    ReceiveAssembler assembler;
    Bytes corrupted = kReply;
    corrupted.back() ^= 0x01;
    // The frame is still returned, and it is left to the caller to turn it down by the flag.
    const auto frame = assembler.Feed(corrupted);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->checksumMatches);
}

TEST(ReceiveAssembler, WaitsForMoreThanThreeBytesEvenWhenLengthSaysLess) {
    // n = 0 gives an expected length of 5; three bytes are never a frame.
    ReceiveAssembler assembler;
    const Bytes empty = StandardRequest(0x01, 0x91, Bytes{});
    EXPECT_FALSE(assembler.Feed(ByteView(empty).first(3)));
    const auto frame = assembler.Feed(ByteView(empty).subspan(3));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->checksumMatches);
}

} // namespace
} // namespace gauge

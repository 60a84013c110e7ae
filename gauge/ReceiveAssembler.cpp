/*
 * Gathers serial chunks in one fixed buffer until the length byte says a whole frame is there,
 * then hands it out. collected_ carries the state between calls: at zero, the next chunk must open
 * with the start byte.
 */
#include "gauge/ReceiveAssembler.h"

#include "gauge/Commands.h"
#include "gauge/FrameChecksum.h"
#include "gauge/Frames.h"

#include <algorithm>

namespace gauge {

std::optional<StandardFrame> ReceiveAssembler::Feed(ByteView chunk) {
    if (chunk.size() > kMaxChunk) {
        collected_ = 0;
        return std::nullopt;
    }
    if (chunk.empty()) {
        return std::nullopt;
    }
    if (collected_ == 0) {
        if (chunk[0] != kStartByte) {
            return std::nullopt;
        }
        buffer_.fill(0);
    }
    // What is left from earlier calls is shorter than the longest frame accepted, so a chunk of up
    // to kMaxChunk still fits the buffer.
    std::copy(chunk.begin(), chunk.end(), buffer_.begin() + collected_);
    collected_ += static_cast<int>(chunk.size());

    if (collected_ < 3) {
        return std::nullopt;
    }
    const int expected = buffer_[2] + kStandardOverhead;
    if (expected > kMaxReceivedFrame) {
        collected_ = 0;
        return std::nullopt;
    }
    if (collected_ < expected || collected_ <= 3) {
        return std::nullopt;
    }
    collected_ = 0;
    StandardFrame frame;
    frame.bytes.assign(buffer_.begin(), buffer_.begin() + expected);
    frame.checksumMatches =
        FrameChecksum(ByteView(frame.bytes).first(expected - 1)) == frame.bytes[expected - 1];
    return frame;
}

} // namespace gauge

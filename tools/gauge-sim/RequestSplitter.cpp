/*
 * Gathers bytes in buffer_ across calls and returns the complete frames with a matching checksum,
 * in the order received. An unfinished frame stays in buffer_ for the next call.
 */
#include "tools/gauge-sim/RequestSplitter.h"

#include "gauge/Commands.h"
#include "gauge/FrameChecksum.h"

#include <algorithm>

namespace gaugesim {

std::vector<gauge::Bytes> RequestSplitter::Feed(gauge::ByteView bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    std::vector<gauge::Bytes> frames;
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), gauge::kStartByte);
        buffer_.erase(buffer_.begin(), start);
        // Both layouts have their length byte within the first three bytes, so it has arrived once
        // this check passes.
        if (buffer_.size() < 3) {
            return frames;
        }
        // In the standard layout n counts only the data, so n = 5 gives 10 bytes; in the other it
        // counts the address as well, so n = 5 gives 9.
        const std::size_t length = layout_ == gauge::FrameLayout::Standard
                                       ? std::size_t{buffer_[2]} + 5
                                       : std::size_t{buffer_[1]} + 4;
        if (buffer_.size() < length) {
            return frames;
        }
        gauge::Bytes frame(buffer_.begin(), buffer_.begin() + static_cast<long>(length));
        if (gauge::FrameChecksum(gauge::ByteView(frame).first(length - 1)) == frame.back()) {
            frames.push_back(std::move(frame));
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(length));
        } else {
            // Only the start byte goes, as a real frame may begin among the bytes that a false
            // length covered.
            buffer_.erase(buffer_.begin()); // resynchronise on the next start byte
        }
    }
}

} // namespace gaugesim

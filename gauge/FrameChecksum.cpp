/*
 * Sums modulo 256 from index 1: B5 01 02 FF gives 0x102, kept as 02.
 */
#include "gauge/FrameChecksum.h"

namespace gauge {

std::uint8_t FrameChecksum(ByteView frameWithoutChecksum) {
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < frameWithoutChecksum.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + frameWithoutChecksum[i]);
    }
    return sum;
}

} // namespace gauge

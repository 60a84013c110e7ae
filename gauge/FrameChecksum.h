#pragma once
// The frame checksum: the 8-bit sum of every byte after the start byte. Callers pass the
// frame without its checksum byte; receivers pass the whole frame less its last byte.

#include "gauge/Bytes.h"

namespace gauge {

std::uint8_t FrameChecksum(ByteView frameWithoutChecksum);

} // namespace gauge

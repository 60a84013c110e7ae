#pragma once
// Building request frames in the two layouts.
//   standard: B5, address, n, command, n data bytes, checksum  (n + 5 bytes)
//   block:    B5, n, command, address, further data, checksum  (n counts address and data)

#include "gauge/Bytes.h"

namespace gauge {

// Longest standard frame accepted from a gauge (n at most 246).
inline constexpr int kMaxReceivedFrame = 251;
inline constexpr int kStandardOverhead = 5;

// SetAccessLevel goes out with bit 5 of its command byte set; every other code unchanged.
Bytes StandardRequest(std::uint8_t address, std::uint8_t command, ByteView data);
Bytes BlockRequest(std::uint8_t command, std::uint8_t address, ByteView data);

} // namespace gauge

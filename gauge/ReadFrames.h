#pragma once
// The requests of a table read from an "ОРИН" gauge and the layout of its table area.

#include "gauge/Bytes.h"
#include "gauge/TableAreaHeader.h"

namespace gauge {

// The table area: the header (TableAreaHeader.h) followed by a Float24 volume per point.
inline constexpr int kPointBytes = 3;
// The most a ReadMemory request asks for: the header and 14 points, or 18 points.
inline constexpr int kReadBlockBytes = 54;

Bytes ReadPointCountFrame(std::uint8_t address);
Bytes ReadMemoryFrame(std::uint8_t address, std::uint16_t offset, std::uint16_t count);

} // namespace gauge

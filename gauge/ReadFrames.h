#pragma once
// The requests of a table read from an "ОРИН" gauge and the layout of its table area.

#include "gauge/Bytes.h"

namespace gauge {

// The table area: a 12-byte header (start level, step, height in metres, full volume in m³)
// followed by a Float24 volume per point.
inline constexpr int kTableHeaderBytes = 12;
inline constexpr int kHeaderStepAt = 3;
inline constexpr int kHeaderHeightAt = 6;
inline constexpr int kHeaderVolumeAt = 9;
inline constexpr int kPointBytes = 3;
// The most a ReadMemory request asks for: the header and 14 points, or 18 points.
inline constexpr int kReadBlockBytes = 54;

Bytes ReadPointCountFrame(std::uint8_t address);
Bytes ReadMemoryFrame(std::uint8_t address, std::uint16_t offset, std::uint16_t count);

} // namespace gauge

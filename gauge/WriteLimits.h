#pragma once
// What each gauge type can hold. A table beyond these limits is refused before anything is
// sent, because the gauge would store it cut off or wrapped round.

#include "core/Refusal.h"
#include "gauge/GaugeType.h"
#include "gauge/WritePreparation.h"

#include <limits>

namespace gauge {

// Every type: the table's first level is its start level, a 16-bit count of millimetres.
inline constexpr std::int32_t kMaxFirstLevelMm = std::numeric_limits<std::uint16_t>::max();

// "ОРИН": the 16-bit memory address reaches point 21841 at most (12 + 3 × 21841 = 65535).
// Volumes go as Float24, which holds every finite single.
inline constexpr int kOrinMaxPoints = 21841;
inline constexpr double kOrinMaxVolume = std::numeric_limits<float>::max();

// УЗК-310 models: the header's height and step and every scaled volume are 16-bit fields.
inline constexpr int kUzk310MaxPoints = 65535;
inline constexpr std::int32_t kUzk310MaxField = std::numeric_limits<std::uint16_t>::max();

// УЗК-400: the image covers levels up to 6015 mm in 16-bit hundredths of m³; the closing
// frame holds the height in tenths of a millimetre in 16 bits.
inline constexpr int kUzk400MaxLevelMm = kImageLevels - 1;
inline constexpr double kUzk400MaxVolume = 655.35;
inline constexpr std::int32_t kUzk400MaxHeightMm = std::numeric_limits<std::uint16_t>::max() / 10;

// Refused when the gauge type cannot take the table.
Result<> CheckGaugeLimits(GaugeType type, const WritePreparation& data, char decimalSeparator);

} // namespace gauge

#pragma once
// What each gauge type can hold. A table beyond these limits is refused before anything is
// sent, because the gauge would store it cut off or wrapped round.

#include "GaugeType.h"
#include "WritePreparation.h"

namespace gauge {

// "ОРИН": the 16-bit memory address reaches point 21841 at most (12 + 3 × 21841 = 65535).
inline constexpr int kOrinMaxPoints = 21841;
inline constexpr int kUzk310MaxPoints = 65535;
inline constexpr int kUzk400MaxLevelMm = kImageLevels - 1;
inline constexpr double kUzk400MaxVolume = 655.35;

// The refusal message, or nothing when the gauge type takes the table.
std::optional<std::string> CheckGaugeLimits(GaugeType type, const WritePreparation& data,
                                            char decimalSeparator);

} // namespace gauge

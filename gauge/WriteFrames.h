#pragma once
// The frames of a table write, built from the prepared data.

#include "gauge/TableAreaHeader.h"
#include "gauge/WritePreparation.h"

namespace gauge {

inline constexpr int kPointsPerMemoryFrame = 10;
inline constexpr int kPointsPerScaledFrame = 20;
inline constexpr int kImageBlockSize = 64;
inline constexpr int kLastImageBlockOffset = kImageBytes - kImageBlockSize; // 11968
inline constexpr std::uint16_t kFirstPointAddress = 12;

// "ОРИН"
// The header values TableHeader sends, before they are cut to Float24.
TableAreaHeader OrinTableHeader(const WritePreparation& data);
Bytes ClearCountFrame(std::uint8_t address);
Bytes TableHeaderFrame(std::uint8_t address, const WritePreparation& data);
Bytes TablePointsFrame(std::uint8_t address, std::uint16_t memoryAddress,
                       const WritePreparation& data, int firstPoint, int pointsInFrame);
Bytes CloseCountFrame(std::uint8_t address, const WritePreparation& data);

// УЗК-310 models
Bytes ScaledHeaderFrame(std::uint8_t address, const WritePreparation& data);
Bytes ScaledPointsFrame(std::uint8_t address, const WritePreparation& data, int firstPoint,
                        int pointsInFrame);

// УЗК-400
Bytes ImageBlockFrame(std::uint8_t address, const WritePreparation& data, int blockOffset);
Bytes ImageFinishFrame(std::uint8_t address, const WritePreparation& data);

} // namespace gauge

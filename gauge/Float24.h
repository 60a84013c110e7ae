#pragma once
// The gauge's three-byte number: the upper three bytes of an IEEE single, least significant
// first. The lowest significand byte is dropped without rounding.

#include "gauge/Bytes.h"

#include <array>

namespace gauge {

using Float24 = std::array<std::uint8_t, 3>;

// FF FF FF is the gauge's "no value" and reads as this number instead of a NaN.
inline constexpr float kFloat24NoValue = 9999999.0f;

Float24 EncodeFloat24(float value);
float DecodeFloat24(const Float24& bytes);
float DecodeFloat24(ByteView bytes, std::size_t at);
void AppendFloat24(Bytes& out, float value);

} // namespace gauge

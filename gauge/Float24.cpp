/*
 * Converts singles to and from the three-byte form by moving bits, without arithmetic.
 */
#include "gauge/Float24.h"

#include <bit>

namespace gauge {

Float24 EncodeFloat24(float value) {
    // 2.3 is 0x40133333 and becomes 33 13 40, which decodes to about 2.29999.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 24)};
}

float DecodeFloat24(const Float24& bytes) {
    // Tested before the bits are rebuilt, as 0xFFFFFF00 would be a NaN, unequal even to itself.
    if (bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF) {
        return kFloat24NoValue;
    }
    const std::uint32_t bits = (std::uint32_t{bytes[0]} << 8) | (std::uint32_t{bytes[1]} << 16) |
                               (std::uint32_t{bytes[2]} << 24);
    return std::bit_cast<float>(bits);
}

float DecodeFloat24(ByteView bytes, std::size_t at) {
    // The caller makes sure that at + 2 lies inside the view.
    return DecodeFloat24(Float24{bytes[at], bytes[at + 1], bytes[at + 2]});
}

void AppendFloat24(Bytes& out, float value) {
    const Float24 encoded = EncodeFloat24(value);
    out.insert(out.end(), encoded.begin(), encoded.end());
}

} // namespace gauge

/*
 * Lays out the data bytes of the two requests a table read sends and leaves the framing to
 * StandardRequest; the 16-bit fields go low byte first, offset before count.
 */
#include "gauge/ReadFrames.h"

#include "gauge/Commands.h"
#include "gauge/Frames.h"

namespace gauge {

Bytes ReadPointCountFrame(std::uint8_t address) {
    const Bytes data{kPointCountParameter};
    return StandardRequest(address, command::ReadParameter, data);
}

Bytes ReadMemoryFrame(std::uint8_t address, std::uint16_t offset, std::uint16_t count) {
    Bytes data{kTableArea};
    AppendLittleEndian16(data, offset);
    AppendLittleEndian16(data, count);
    return StandardRequest(address, command::ReadMemory, data);
}

} // namespace gauge

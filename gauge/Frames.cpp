/*
 * Assembles request frames field by field, with the checksum appended last because it covers
 * everything before it except the start byte.
 */
#include "gauge/Frames.h"

#include "gauge/Commands.h"
#include "gauge/FrameChecksum.h"

namespace gauge {

Bytes StandardRequest(std::uint8_t address, std::uint8_t command, ByteView data) {
    // 0x1E goes out as 0x3E; callers still pass the plain code.
    const std::uint8_t wireCommand =
        command == command::SetAccessLevel ? command | kAccessLevelWireFlag : command;
    Bytes frame{kStartByte, address, static_cast<std::uint8_t>(data.size()), wireCommand};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(FrameChecksum(frame));
    return frame;
}

Bytes BlockRequest(std::uint8_t command, std::uint8_t address, ByteView data) {
    // The count is one byte, so data may hold at most 254 bytes.
    Bytes frame{kStartByte, static_cast<std::uint8_t>(data.size() + 1), command, address};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(FrameChecksum(frame));
    return frame;
}

} // namespace gauge

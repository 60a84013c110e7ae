#pragma once
// Collects standard reply frames from the chunks the serial port delivers. It keeps the
// gauge's rules: an oversized chunk is thrown away with whatever was being collected, a
// chunk that does not start a frame is dropped, a frame longer than 251 bytes is dropped,
// and bytes after a completed frame in the same chunk go with it.

#include "gauge/ReplyRecognition.h"

#include <array>
#include <optional>

namespace gauge {

class ReceiveAssembler {
public:
    static constexpr std::size_t kMaxChunk = 256;

    // At most one frame per chunk; its checksum is judged, not acted upon.
    std::optional<StandardFrame> Feed(ByteView chunk);
    void Reset() { collected_ = 0; }
    int Collected() const { return collected_; }

private:
    // A partly collected frame of up to 250 bytes followed by a chunk of up to 256.
    std::array<std::uint8_t, 512> buffer_{};
    int collected_ = 0;
};

} // namespace gauge

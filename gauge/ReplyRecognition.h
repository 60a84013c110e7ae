#pragma once
// How a reply is paired with the request that asked for it, per gauge type. The further
// checks (address, link state, echoed fields) belong to each exchange.

#include "gauge/Bytes.h"

#include <optional>

namespace gauge {

// A standard frame as received: start, address, n, command, data, checksum.
struct StandardFrame {
    Bytes bytes;
    bool checksumMatches = false;

    std::uint8_t Address() const { return bytes[1]; }
    std::uint8_t Command() const { return bytes[3]; }
    ByteView Data() const { return ByteView(bytes).subspan(4, bytes[2]); }
};

// "ОРИН": the command byte with bits 5 and 6 cleared equals the request code + 0x80.
bool IsOrinReplyTo(std::uint8_t requestCode, std::uint8_t replyCommand);

// УЗК-310 models: exactly the request code + 1, compared as a whole byte.
bool IsUzk310ReplyTo(std::uint8_t requestCode, std::uint8_t replyCommand);

// The three-byte answer to a block frame: B5, result byte, one byte not examined. Every
// 0xB5 starts an answer afresh, so the scanner keeps its place across chunks.
class BlockAnswerScanner {
public:
    // Result bytes of the answers completed by this chunk, in order.
    std::vector<std::uint8_t> Feed(ByteView chunk);
    void Reset() { position_ = 0; }

private:
    int position_ = 0; // 0: waiting for B5, 1: result byte next, 2: last byte next
    std::uint8_t result_ = 0;
};

} // namespace gauge

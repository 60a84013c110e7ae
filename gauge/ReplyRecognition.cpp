/*
 * Matches reply command bytes to request codes and picks the result bytes out of block answers.
 */
#include "gauge/ReplyRecognition.h"

#include "gauge/Commands.h"

namespace gauge {

bool IsOrinReplyTo(std::uint8_t requestCode, std::uint8_t replyCommand) {
    // Request 0x03 is answered by 0x83, and equally by 0xA3, 0xC3 or 0xE3.
    return (replyCommand & kOrinReplyMask) == ((requestCode + kOrinReplyFlag) & 0xFF);
}

bool IsUzk310ReplyTo(std::uint8_t requestCode, std::uint8_t replyCommand) {
    return replyCommand == ((requestCode + 1) & 0xFF);
}

std::vector<std::uint8_t> BlockAnswerScanner::Feed(ByteView chunk) {
    std::vector<std::uint8_t> results;
    for (const std::uint8_t byte : chunk) {
        if (byte == kStartByte) {
            position_ = 1;
        } else if (position_ == 1) {
            result_ = byte;
            position_ = 2;
        } else if (position_ == 2) {
            // Reported only now, so an answer cut short before its third byte yields nothing.
            results.push_back(result_);
            position_ = 0;
        }
    }
    return results;
}

} // namespace gauge

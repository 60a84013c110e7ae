#include "tools/gauge-sim/RequestLog.h"

#include "gauge/Commands.h"

#include <cstdio>

namespace gaugesim {
namespace {

// B5, address, n = 5, 0x3E, level, identifier, the code's three bytes, checksum.
constexpr std::size_t kCodedRequestSize = 10;
constexpr std::size_t kCodeAt = 6;
// The checksum is masked too, as the code could be worked back from it.
constexpr std::size_t kMaskedBytes = 4;

// Replies, block answers and pieces of a split reply are shorter than a request with a
// code: the size is judged before any byte is looked at.
bool CarriesAccessCode(gauge::ByteView frame) {
    if (frame.size() != kCodedRequestSize) {
        return false;
    }
    const auto code = static_cast<std::uint8_t>(frame[3] & ~gauge::kAccessLevelWireFlag);
    return frame[2] == 5 && code == gauge::command::SetAccessLevel;
}

} // namespace

std::string LoggedFrame(gauge::ByteView frame) {
    const bool masked = CarriesAccessCode(frame);
    std::string text;
    char hex[4];
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (masked && i >= kCodeAt && i < kCodeAt + kMaskedBytes) {
            text += "** ";
        } else {
            std::snprintf(hex, sizeof hex, "%02X ", frame[i]);
            text += hex;
        }
    }
    return text;
}

} // namespace gaugesim

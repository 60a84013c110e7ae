#pragma once
// Pairs "ОРИН" replies with requests across the write, read and access-level exchanges.
// The main window owns one and hands it to every exchange it starts.

#include <cstdint>

namespace gauge {

struct LinkState {
    std::uint8_t pendingCommand = 0;    // code of the last request, without the 0x20 flag; 0 = none
    std::uint8_t pendingSelector = 0;   // parameter number, memory area, or the code again
    std::int32_t lastAckedAddress = -1; // memory address of the last accepted memory reply
};

} // namespace gauge

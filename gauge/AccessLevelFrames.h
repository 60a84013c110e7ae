#pragma once
// The SetAccessLevel requests (0x3E on the wire): the user level alone, the administrator
// level with the access code, and the code the gauge asked for.

#include "gauge/Bytes.h"

namespace gauge {

enum class AccessLevel { Administrator, User };

std::uint8_t LevelCode(AccessLevel level);

// User: the level code alone (6 bytes); administrator: level code, 0x01, the code as a
// Float24 (10 bytes).
Bytes AccessLevelFrame(std::uint8_t address, AccessLevel level, float accessCode);
// The answer to the gauge's request 0xF5: level code, 0xF5, the code as a Float24.
Bytes AskedAccessCodeFrame(std::uint8_t address, AccessLevel level, float accessCode);

} // namespace gauge

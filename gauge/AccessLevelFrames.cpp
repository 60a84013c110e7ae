/*
 * Composes the data field of SetAccessLevel requests and leaves address, length, command flag and
 * checksum to StandardRequest; both requests that carry a code share one helper and differ in the
 * identifier byte alone.
 */
#include "gauge/AccessLevelFrames.h"

#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/Frames.h"

namespace gauge {
namespace {

Bytes WithCode(std::uint8_t address, AccessLevel level, std::uint8_t identifier, float code) {
    Bytes data{LevelCode(level), identifier};
    AppendFloat24(data, code);
    return StandardRequest(address, command::SetAccessLevel, data);
}

} // namespace

std::uint8_t LevelCode(AccessLevel level) {
    return level == AccessLevel::Administrator ? kLevelAdministrator : kLevelUser;
}

Bytes AccessLevelFrame(std::uint8_t address, AccessLevel level, float accessCode) {
    // The user level needs no code, so accessCode is ignored here.
    if (level == AccessLevel::User) {
        const Bytes data{kLevelUser};
        return StandardRequest(address, command::SetAccessLevel, data);
    }
    return WithCode(address, level, kValueAccessCode, accessCode);
}

Bytes AskedAccessCodeFrame(std::uint8_t address, AccessLevel level, float accessCode) {
    return WithCode(address, level, kValueAskedAccessCode, accessCode);
}

} // namespace gauge

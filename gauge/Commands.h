#pragma once
// Command codes and the values carried in their data fields.

#include <cstdint>

namespace gauge {

namespace command {
inline constexpr std::uint8_t ReadParameter = 0x0F;
inline constexpr std::uint8_t ReadMemory = 0x0A;
inline constexpr std::uint8_t WriteParameters = 0x11;
inline constexpr std::uint8_t WriteMemory = 0x1A;
inline constexpr std::uint8_t SetAccessLevel = 0x1E;
inline constexpr std::uint8_t TableWrite = 0x34;
inline constexpr std::uint8_t WriteBlock = 0x01;
inline constexpr std::uint8_t FinishTable = 0x02;
} // namespace command

// Reply codes: "ОРИН" replies carry request + 0x80 (bits 5 and 6 not compared), the УЗК-310
// models reply with the request code + 1.
inline constexpr std::uint8_t kOrinReplyFlag = 0x80;
inline constexpr std::uint8_t kOrinReplyMask = 0x9F;
inline constexpr std::uint8_t kAccessLevelWireFlag = 0x20;
inline constexpr std::uint8_t kTableWriteReply = command::TableWrite + 1;

inline constexpr std::uint8_t kStartByte = 0xB5;
inline constexpr std::uint8_t kTableArea = 0xA0;
inline constexpr std::uint8_t kPointCountParameter = 0x27;
inline constexpr std::uint8_t kTableDoneParameter = 0x24;
inline constexpr std::uint8_t kLevelAdministrator = 0xE7;
inline constexpr std::uint8_t kLevelUser = 0xE6;
inline constexpr std::uint8_t kValueAccessCode = 0x01;
inline constexpr std::uint8_t kValueAskedAccessCode = 0xF5;
inline constexpr std::uint8_t kStatusDone = 0x5A;
inline constexpr std::uint8_t kStatusRefused = 0x00;
inline constexpr std::uint8_t kStatusValueNeeded = 0x20;
inline constexpr std::uint8_t kStatusPointLimit = 0xFF;
inline constexpr std::uint8_t kBlockAccepted = 0x04;

} // namespace gauge

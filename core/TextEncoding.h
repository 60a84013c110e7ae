#pragma once
// Conversions between UTF-8 (the program's internal text) and the encodings of files made
// by the Windows program: the Russian ANSI code page (Windows-1251) and UTF-16.

#include <string>
#include <string_view>

namespace textenc {

bool IsValidUtf8(std::string_view bytes);

// Windows-1251 bytes to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1251; characters the code page lacks become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// UTF-16 code units (little or big endian, no byte-order mark) to UTF-8.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// Decodes a text file's bytes: a UTF-8 or UTF-16 byte-order mark decides, else valid UTF-8
// is taken as UTF-8 when `acceptUtf8` is set, else the bytes are Windows-1251.
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1251 };
struct DecodedText {
    std::string utf8;
    Encoding encoding = Encoding::Utf8;
};
DecodedText Decode(std::string_view bytes, bool acceptUtf8);

// Encodes UTF-8 text into the given encoding (with its byte-order mark where it has one).
std::string Encode(std::string_view utf8, Encoding encoding);

} // namespace textenc

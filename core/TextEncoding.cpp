/*
 * Converts text by way of Unicode code points: a reader takes them from UTF-8, Windows-1251 or
 * UTF-16 bytes, and a writer puts them out in the target encoding. Decode picks the reader from
 * the first bytes and returns the encoding it found beside the text, so that Encode can later
 * write the text back in the same form. Input that has no counterpart is replaced by U+FFFD or '?'
 * and does not stop a conversion; IsValidUtf8 is the strict check, and Decode uses it to tell
 * UTF-8 from Windows-1251.
 */
#include "core/TextEncoding.h"

#include <array>
#include <cstdint>

namespace textenc {
namespace {

// Unicode code points of Windows-1251 bytes 0x80 to 0xBF; 0xC0-0xFF map to U+0410-U+044F.
constexpr std::array<char16_t, 64> kCp1251High{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Splits the code point into groups of six bits, lowest last, behind a lead byte that tells the
// length. U+0416 takes two bytes: 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Next code point of valid UTF-8 starting at i (advances i); U+FFFD for a broken sequence.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80)
        return b0;
    // The lead byte gives the number of continuation bytes; -1 marks a continuation byte (0x80 to
    // 0xBF) standing where a character should start.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes.
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so the next call starts with it and a
        // valid character after a cut one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra;
        std::uint32_t min;
        if (b0 < 0x80) {
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence is at i + extra, so a character cut off by the end of the
        // text is refused before it is read.
        if (i + static_cast<std::size_t>(extra) >= s.size())
            return false;
        std::uint32_t cp = b0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // The minimum refuses overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 a two-byte
        // form must reach. Surrogates and values past the end of Unicode are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (b < 0xC0)
            AppendUtf8(out, kCp1251High[b - 0x80]);
        else
            AppendUtf8(out, 0x0410u + (b - 0xC0u));
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp >= 0x0410 && cp <= 0x044F) {
            // The inverse of the straight run in Cp1251ToUtf8: U+0416 becomes 0xC0 + 6 = 0xC6.
            out += static_cast<char>(0xC0 + (cp - 0x0410));
        } else {
            char mapped = '?';
            for (std::size_t k = 0; k < kCp1251High.size(); ++k) {
                // U+FFFD is also the filler of the table's unassigned slot; without this test a
                // broken sequence would be written as byte 0x98 and not as '?'.
                if (kCp1251High[k] == cp && cp != 0xFFFD) {
                    mapped = static_cast<char>(0x80 + k);
                    break;
                }
            }
            out += mapped;
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t at) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    // Only whole pairs are read, so an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins a surrogate pair, ten bits from each unit: 0xD83D 0xDE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600. The extra step of i skips the low unit.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Only the high unit is replaced; the unit after it is read afresh in the next
                // round, as it may be a character of its own.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

DecodedText Decode(std::string_view bytes, bool acceptUtf8) {
    // A mark is obeyed even when acceptUtf8 is false, and it is cut off here because Encode puts
    // it back.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {std::string(bytes.substr(3)), Encoding::Utf8Bom};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return {Utf16ToUtf8(bytes.substr(2), false), Encoding::Utf16LE};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return {Utf16ToUtf8(bytes.substr(2), true), Encoding::Utf16BE};
    // Plain ASCII and empty input count as valid UTF-8, so with acceptUtf8 set they are reported
    // as Utf8, not Cp1251.
    if (acceptUtf8 && IsValidUtf8(bytes))
        return {std::string(bytes), Encoding::Utf8};
    return {Cp1251ToUtf8(bytes), Encoding::Cp1251};
}

std::string Encode(std::string_view utf8, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return std::string(utf8);
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + std::string(utf8);
    case Encoding::Cp1251:
        return Utf8ToCp1251(utf8);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool be = encoding == Encoding::Utf16BE;
        std::string out = be ? "\xFE\xFF" : "\xFF\xFE";
        std::size_t i = 0;
        auto put = [&](std::uint32_t u) {
            const char hi = static_cast<char>(u >> 8);
            const char lo = static_cast<char>(u & 0xFF);
            out += be ? hi : lo;
            out += be ? lo : hi;
        };
        while (i < utf8.size()) {
            std::uint32_t cp = NextCodePoint(utf8, i);
            if (cp >= 0x10000) {
                // Splits a code point above U+FFFF into two units: 0x1F600 less 0x10000 is 0xF600,
                // whose upper ten bits give 0xD83D and lower ten 0xDE00.
                cp -= 0x10000;
                put(0xD800 + (cp >> 10));
                put(0xDC00 + (cp & 0x3FF));
            } else {
                put(cp);
            }
        }
        return out;
    }
    }
    // Reached only with a value outside the enumeration, since each named encoding returns above.
    return std::string(utf8);
}

} // namespace textenc

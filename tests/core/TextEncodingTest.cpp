/*
 * Checks the conversion between UTF-8, UTF-16 and Windows-1251, and how Decode picks the encoding
 * of raw bytes.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

using namespace textenc;

TEST(TextEncoding, Cp1251RoundTripsRussianAndSymbols) {
    const std::string utf8 = "Ёлка ёж АЯ ая №5 «x» — €";
    const std::string cp = Utf8ToCp1251(utf8);
    EXPECT_EQ(cp.size(), 24u); // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xA8);
    EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
    // A character that Windows-1251 lacks becomes one question mark, not one for each of its
    // bytes.
    EXPECT_EQ(Utf8ToCp1251("日"), "?");
}

TEST(TextEncoding, DetectsByteOrderMarksThenUtf8ThenAnsi) {
    EXPECT_EQ(Decode("\xEF\xBB\xBFябл", true).encoding, Encoding::Utf8Bom);
    EXPECT_EQ(Decode("\xEF\xBB\xBFябл", true).utf8, "ябл");
    // The length is given because the zero byte would end the string early; я is U+044F, so its
    // low byte 4F comes first here.
    const auto le = Decode(std::string("\xFF\xFE\x4F\x04\x31\x00", 6), true);
    EXPECT_EQ(le.encoding, Encoding::Utf16LE);
    EXPECT_EQ(le.utf8, "я1");
    const auto be = Decode(std::string("\xFE\xFF\x04\x4F\x00\x31", 6), true);
    EXPECT_EQ(be.utf8, "я1");
    EXPECT_EQ(Decode("тест", true).encoding, Encoding::Utf8);
    // The same bytes as above: the flag decides whether UTF-8 without a mark is considered.
    EXPECT_EQ(Decode("тест", false).encoding, Encoding::Cp1251);
    // F2 opens a four-byte UTF-8 sequence, but E5 cannot continue one.
    const auto ansi = Decode("\xF2\xE5\xF1\xF2", true); // "тест" in Windows-1251
    EXPECT_EQ(ansi.encoding, Encoding::Cp1251);
    EXPECT_EQ(ansi.utf8, "тест");
}

TEST(TextEncoding, EncodeIsTheInverseOfDecode) {
    const std::string text = "Уровень\t1,5\r\n";
    for (auto e : {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE,
                   Encoding::Cp1251}) {
        const auto decoded = Decode(Encode(text, e), true);
        EXPECT_EQ(decoded.utf8, text);
        EXPECT_EQ(decoded.encoding, e);
    }
}

TEST(TextEncoding, RejectsBrokenUtf8) {
    EXPECT_TRUE(IsValidUtf8("abc я"));
    EXPECT_FALSE(IsValidUtf8("\xD1"));         // cut sequence
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}

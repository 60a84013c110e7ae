/*
 * Checks how raw bytes become lines: first the splitter alone on text in memory, then the file
 * reader, which adds the choice of encoding and the refusal of paths it cannot read.
 */
#include "files/TextLines.h"

#include "tests/files/TestFiles.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsAtEveryKindOfLineEnd) {
    // A line end closes a line instead of opening one, so "\r\n" gives one empty line, "a\nb\n"
    // gives two lines and not three, and empty text gives none.
    const std::pair<const char*, Lines> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR is two line ends
        {"a\tb\r\n-", {"a\tb", "-"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines) << ::testing::PrintToString(std::string(text));
}

TEST(TextLines, ByteOrderMarkDecidesTheEncodingElseWindows1251) {
    // The UTF-16 texts hold zero bytes, so their length is given: 2 for the mark, 14 for seven
    // letters and 6 for CR, LF and "1" make 22.
    const std::pair<const char*, std::string> files[] = {
        {"ansi", "\xD3\xF0\xEE\xE2\xE5\xED\xFC\r\n1"},
        {"utf8", "\xEF\xBB\xBF\xD0\xA3\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C\r\n1"},
        {"utf16le", std::string("\xFF\xFE\x23\x04\x40\x04\x3E\x04\x32\x04\x35\x04\x3D\x04\x4C\x04"
                                "\r\0\n\0001\0",
                                22)},
        {"utf16be", std::string("\xFE\xFF\x04\x23\x04\x40\x04\x3E\x04\x32\x04\x35\x04\x3D\x04\x4C"
                                "\0\r\0\n\0001",
                                22)},
    };
    ScratchDir dir;
    for (const auto& [name, bytes] : files) {
        WriteBytes(dir / name, bytes);
        const auto lines = ReadTextFileLines(dir / name);
        ASSERT_TRUE(lines) << name;
        EXPECT_EQ(*lines, (Lines{"Уровень", "1"})) << name;
    }
}

TEST(TextLines, UnreadableFileGivesNothing) {
    ScratchDir dir;
    EXPECT_FALSE(ReadTextFileLines(dir / "missing.txt"));
    EXPECT_FALSE(ReadTextFileLines(dir.Path())); // a folder
}

/*
 * Compares the built PDF manual of each language with its Markdown source. The source supplies the
 * expected headings and picture references; the PDF is read through the command-line tools
 * pdftotext, pdfimages and pdfinfo, which must be installed. Both texts have their white space
 * squeezed before they are compared, so line breaks in the PDF do not matter. The PDFs must be
 * built before the test runs.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects only standard output and ignores the exit status. A command that cannot run therefore
// shows up as empty text, which the caller's expectations then reject.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// A file that cannot be opened gives an empty string, so a missing source fails later on the
// number of headings.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with every run of white space made one space.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The form feed counts as white space because pdftotext puts one between pages. Leading
        // white space is dropped, but one trailing space can remain.
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// Takes second-level headings only: a line starting with "### " has a third # where the space is
// expected, so it does not match.
std::vector<std::string> Headings(const std::string& markdown) {
    std::vector<std::string> headings;
    std::istringstream lines(markdown);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("## "))
            headings.push_back(Squeezed(line.substr(3)));
    }
    return headings;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Checking single bytes is enough, since UTF-8 continuation bytes run from 0x80 to 0xBF and cannot
// be mistaken for these lead bytes.
bool HasCyrillic(const std::string& utf8) {
    // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3.
    for (unsigned char c : utf8)
        if (c >= 0xD0 && c <= 0xD3)
            return true;
    return false;
}

class Manual : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(Manual, HasEveryChapterAndPictureInItsLanguage) {
    const std::string code = GetParam();
    const std::filesystem::path pdf =
        std::filesystem::path(LIVEX_BIN_DIR) / "doc" / (code + "_manual.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
    const std::string source =
        ReadFile(std::filesystem::path(LIVEX_MANUAL_SOURCE_DIR) / (code + "_manual.md"));
    const std::string text = Squeezed(Output("pdftotext -enc UTF-8 '" + pdf.string() + "' -"));

    const std::vector<std::string> headings = Headings(source);
    EXPECT_GE(headings.size(), 15u);
    for (const std::string& heading : headings)
        EXPECT_NE(text.find(heading), std::string::npos) << heading;

    // The pictures of twelve windows and of five tank types the source names, all drawn into
    // the PDF.
    const std::string images = Output("pdfimages -list '" + pdf.string() + "'");
    // Each Markdown picture starts with "![", so this total of 17 also catches a picture taken
    // from some other folder than the two counted below.
    const std::size_t pictures = Count(source, "![");
    EXPECT_EQ(Count(source, "](pictures/" + code + "/"), 12u);
    EXPECT_EQ(Count(source, "](pictures/types/"), 5u);
    EXPECT_EQ(pictures, 17u);
    EXPECT_GE(Count(images, " image "), pictures) << images;

    // std::stoi stops at the space left after the number. If pdfinfo prints no page count it
    // throws, which fails the test.
    EXPECT_GE(
        std::stoi(Squeezed(Output("pdfinfo '" + pdf.string() + "' | sed -n 's/^Pages: *//p'"))),
        10);
    if (code == "EN")
        EXPECT_FALSE(HasCyrillic(text));
    else
        EXPECT_TRUE(HasCyrillic(text));
}

INSTANTIATE_TEST_SUITE_P(Languages, Manual, testing::Values("RU", "EN"));

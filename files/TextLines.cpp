/*
 * Loads a whole file as bytes, decodes them to UTF-8 and only then cuts them into lines, since in
 * UTF-16 a line-end byte can be half of another character.
 */
#include "files/TextLines.h"

#include "core/TextEncoding.h"

#include <cstdio>
#include <memory>

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end;
        // CR is tested before LF, so CR LF is passed as one line end, while LF LF leaves an empty
        // line: "a", LF, LF, "b" gives three lines.
        if (begin < text.size() && text[begin] == '\r')
            ++begin;
        if (begin < text.size() && text[begin] == '\n')
            ++begin;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTextFileLines(const std::filesystem::path& file,
                                                          TextFileProblem* problem,
                                                          std::size_t maxBytes) {
    const auto fail = [&](TextFileProblem why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (problem)
        *problem = TextFileProblem::None;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
        std::fopen(file.string().c_str(), "rb"), &std::fclose);
    if (!stream)
        return fail(TextFileProblem::Unreadable);
    std::string bytes;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
        // Tested before the append, so a file of exactly maxBytes still passes.
        if (bytes.size() + count > maxBytes)
            return fail(TextFileProblem::TooLarge);
        bytes.append(buffer, count);
    }
    // fread returns 0 at the end and on an error alike; without this a half-read file would pass
    // as complete.
    if (std::ferror(stream.get()))
        return fail(TextFileProblem::Unreadable);
    return SplitLines(textenc::Decode(bytes, false).utf8);
}

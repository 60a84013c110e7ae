#pragma once
// Lines of a text file as the readers see them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits at CR LF, LF or CR; a line end at the very end of the text adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// The most a text table file can take: 25005 points and a header, written generously wide,
// in UTF-16. Reading stops there, so a huge file or a device such as /dev/zero ends quickly.
constexpr std::size_t kMaxTextFileBytes = 8 * 1024 * 1024;

enum class TextFileProblem { None, Unreadable, TooLarge };

// Reads a whole file into UTF-8 lines: UTF-8 or UTF-16 when the file starts with its
// byte-order mark, else Windows-1251. Nothing when the file cannot be read or holds more than
// `maxBytes`; `problem` then says which.
std::optional<std::vector<std::string>> ReadTextFileLines(const std::filesystem::path& file,
                                                          TextFileProblem* problem = nullptr,
                                                          std::size_t maxBytes = kMaxTextFileBytes);

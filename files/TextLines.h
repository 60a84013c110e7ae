#pragma once
// Lines of a text file as the readers see them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits at CR LF, LF or CR; a line end at the very end of the text adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Reads a whole file into UTF-8 lines: UTF-8 or UTF-16 when the file starts with its
// byte-order mark, else Windows-1251. Nothing when the file cannot be read.
std::optional<std::vector<std::string>> ReadTextFileLines(const std::filesystem::path& file);

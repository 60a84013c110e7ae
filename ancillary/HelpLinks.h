#pragma once
// What the help commands hand to the desktop: the manual of the interface language and the
// address of a new message to the maker's support.

#include <filesystem>
#include <string>
#include <string_view>

// doc/<CODE>_manual.pdf beside the program, for the language code in any case.
std::filesystem::path ManualFile(const std::filesystem::path& programDir,
                                 std::string_view languageCode);

// "mailto:<address>?subject=<subject>", the subject of the interface language percent-encoded.
std::string SupportMessageAddress(std::string_view supportEmail);

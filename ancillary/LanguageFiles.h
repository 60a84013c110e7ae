#pragma once
// Where the language of the interface comes from: localization/<CODE>/<CODE>_table.lng
// beside the program, a UTF-8 ini file. Its section [ResourceStrings] translates the
// program's messages by their keys (_STR_004, _EXT_…); the windows' sections are the
// localizer's; [TOther] holds the few list entries the program sets itself.

#include "platform/IniFile.h"

#include <filesystem>
#include <string_view>

// localization/<CODE> beside the program, the code upper-cased.
std::filesystem::path LanguageFolder(const std::filesystem::path& programDir,
                                     std::string_view languageCode);

// <CODE>_table.lng in the language folder.
std::filesystem::path LanguageFilePath(const std::filesystem::path& programDir,
                                       std::string_view languageCode);

// The messages in the language of `file`: every resource string its [ResourceStrings] names
// takes that text, every other one its built-in (Russian) text. Unknown keys are passed over.
void ApplyResourceStrings(const IniFile& file);

// Reads the language file of `languageCode` and applies its resource strings; with no
// language folder the built-in texts stay.
void ApplyResourceStringsOf(const std::filesystem::path& programDir, std::string_view languageCode);

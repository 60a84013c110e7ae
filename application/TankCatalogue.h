#pragma once
// The catalogue of tank types in table.ini beside the program, as the type list shows it:
// each entry's name, geometry code, picture, description and report words, in the
// interface language.

#include "platform/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One entry of the type list.
struct TankType {
    std::int16_t code = 0;  // geometry code 0..30
    std::string name;       // shown in the type list
    std::string bitmapPath; // picture of the type
    std::string description;
    std::string shapeText;  // words for the tank's form in reports
    std::string bottomText; // words for the form of the ends in reports
};

inline constexpr int kMaxTankTypes = 255;

// "RU" when the user's language is Russian, else "EN".
std::string DefaultLanguageCode(bool userLanguageIsRussian);

// Types n = 1, 2, ... as long as [Strings] has LANG_TXTn or TXTn, at most 255. Pictures are
// looked up in the folder "images" of `programDir`.
std::vector<TankType> ReadTankTypes(const IniFile& settings, std::string_view languageCode,
                                    const std::filesystem::path& programDir);

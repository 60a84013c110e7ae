#pragma once
// The settings file table.ini beside the program: the interface language, the general
// settings and the catalogue of tank types shown in the type list.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

// One entry of the type list.
struct TANK {
    std::int16_t type = 0;  // geometry code 0..18
    std::string name;       // shown in the type list
    std::string bitmapPath; // picture of the type
    std::string description;
    std::string shapeText;  // words for the tank's form in reports
    std::string bottomText; // words for the form of the ends in reports
};

// The most decimals a number text of the table can show (15 significant digits).
inline constexpr std::int32_t kMaxKPrecision = 15;

struct GeneralSettings {
    std::int64_t timeInterval = 7000; // gauge exchange period, ms
    std::int32_t kPrecision = 6;      // decimals of the volume and K columns
};

inline constexpr int kMaxTankTypes = 255;

// "RU" when the user's language is Russian, else "EN".
std::string DefaultLanguageCode(bool userLanguageIsRussian);

// The interface language from [General] LANGUAGE: "RU" or "EN" in any case; an empty value
// is replaced in the file by the default code; any other value is ignored (and kept).
std::string ChooseLanguageCode(IniFile& settings, std::string_view defaultCode);

// Types n = 1, 2, ... as long as [Strings] has LANG_TXTn or TXTn, at most 255. Pictures are
// looked up in the folder "images" of `programDir`.
std::vector<TANK> ReadTankTypes(const IniFile& settings, std::string_view languageCode,
                                const std::filesystem::path& programDir);

// The numbers of [General]; a value outside its range (the period dialog's for the exchange
// period) gives the default.
GeneralSettings ReadGeneralSettings(const IniFile& settings);

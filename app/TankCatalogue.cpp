/*
 * Reads the interface language, the catalogue of tank types and the general settings out of an INI
 * file. The chosen language code becomes the key prefix for the catalogue's texts, so it has to be
 * settled before ReadTankTypes is called. ChooseLanguageCode is the one function here that may
 * also write to the file.
 */
#include "app/TankCatalogue.h"

#include "gauge/ExchangePeriod.h"
#include "platform/IniFile.h"

namespace {

// Changes only a to z, whatever the locale; other bytes, those of UTF-8 letters included, stay as
// they are.
std::string UpperAscii(std::string text) {
    for (auto& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// LANG_TXTn when the section has that key (even with an empty value), else TXTn.
std::string ReadLocalized(const IniFile& settings, std::string_view section,
                          const std::string& prefix, int n) {
    const std::string plain = "TXT" + std::to_string(n);
    const std::string localized = prefix + plain;
    if (settings.ValueExists(section, localized))
        return settings.ReadString(section, localized, "");
    return settings.ReadString(section, plain, "");
}

} // namespace

std::string DefaultLanguageCode(bool userLanguageIsRussian) {
    return userLanguageIsRussian ? "RU" : "EN";
}

std::string ChooseLanguageCode(IniFile& settings, std::string_view defaultCode) {
    const std::string value = UpperAscii(settings.ReadString("General", "LANGUAGE", ""));
    if (value.empty()) {
        // A settings folder that cannot be written to only loses this default.
        settings.WriteString("General", "LANGUAGE", defaultCode);
        return std::string(defaultCode);
    }
    if (value == "EN" || value == "RU")
        return value;
    return std::string(defaultCode);
}

std::vector<TANK> ReadTankTypes(const IniFile& settings, std::string_view languageCode,
                                const std::filesystem::path& programDir) {
    const std::string prefix = std::string(languageCode) + "_";
    int count = 0;
    // The first number with neither key ends the list: with TXT1, TXT2 and TXT4 the count is 2,
    // and entry 4 is not read.
    while (count < kMaxTankTypes) {
        const std::string key = "TXT" + std::to_string(count + 1);
        if (!settings.ValueExists("Strings", prefix + key) && !settings.ValueExists("Strings", key))
            break;
        ++count;
    }
    std::vector<TANK> types;
    types.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        TANK tank;
        const std::string number = std::to_string(n);
        // The low 16 bits are taken as a signed number, so 65535 gives -1; a missing key gives 0.
        tank.type =
            static_cast<std::int16_t>(settings.ReadInteger("Index", "IDX" + number, 0) & 0xFFFF);
        tank.name = ReadLocalized(settings, "Strings", prefix, n);
        // Without a BMP key the path names the images folder itself, not a picture.
        tank.bitmapPath =
            (programDir / "images" / settings.ReadString("Bitmap", "BMP" + number, "")).string();
        tank.description = ReadLocalized(settings, "Desc", prefix, n);
        tank.shapeText = ReadLocalized(settings, "StringsType", prefix, n);
        tank.bottomText = ReadLocalized(settings, "StringsDno", prefix, n);
        types.push_back(std::move(tank));
    }
    return types;
}

GeneralSettings ReadGeneralSettings(const IniFile& settings) {
    // A value out of its range (a hand-edited file) falls back to the default.
    GeneralSettings general;
    general.timeInterval = gauge::SettingsTimeInterval(
        settings.ReadInteger("General", "TIME_INTERVAL",
                             static_cast<std::int32_t>(general.timeInterval)),
        general.timeInterval);
    const std::int32_t precision =
        settings.ReadInteger("General", "KPrecision", general.kPrecision);
    // Both ends are allowed: 0 and 15 are taken, while -1 or 16 leaves the default of 6.
    if (precision >= 0 && precision <= kMaxKPrecision)
        general.kPrecision = precision;
    return general;
}

/*
 * Builds the list of tank types in two passes, first counting the numbered names up to a gap, then
 * filling an entry per number, with the language chosen for each text separately.
 */
#include "application/TankCatalogue.h"

namespace {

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

std::vector<TankType> ReadTankTypes(const IniFile& settings, std::string_view languageCode,
                                    const std::filesystem::path& programDir) {
    const std::string prefix = std::string(languageCode) + "_";
    int count = 0;
    // Counting stops at the first gap: with TXT1, TXT2 and TXT4 the count is 2 and the fourth is
    // not read. A key in either form is enough, even with an empty value.
    while (count < kMaxTankTypes) {
        const std::string key = "TXT" + std::to_string(count + 1);
        if (!settings.ValueExists("Strings", prefix + key) && !settings.ValueExists("Strings", key))
            break;
        ++count;
    }
    std::vector<TankType> types;
    types.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        TankType tank;
        const std::string number = std::to_string(n);
        // Keeps the low 16 bits, so 65535 becomes -1; a missing index gives 0.
        tank.code =
            static_cast<std::int16_t>(settings.ReadInteger("Index", "IDX" + number, 0) & 0xFFFF);
        tank.name = ReadLocalized(settings, "Strings", prefix, n);
        // Without a BMP key this is the images folder itself, not an empty path.
        tank.bitmapPath =
            (programDir / "images" / settings.ReadString("Bitmap", "BMP" + number, "")).string();
        tank.description = ReadLocalized(settings, "Desc", prefix, n);
        tank.shapeText = ReadLocalized(settings, "StringsType", prefix, n);
        tank.bottomText = ReadLocalized(settings, "StringsDno", prefix, n);
        types.push_back(std::move(tank));
    }
    return types;
}

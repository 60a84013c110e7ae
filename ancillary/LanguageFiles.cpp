/*
 * Maps a language code to a folder and a file under the program's directory and loads that file's
 * message texts into the shared table behind rs. Both loading functions lead to a reset of that
 * table first, so the outcome does not depend on the language used before.
 */
#include "ancillary/LanguageFiles.h"

#include "core/Rs.h"

#include <cctype>
#include <string>

namespace {

constexpr std::string_view kResourceStrings = "ResourceStrings";

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

std::filesystem::path LanguageFolder(const std::filesystem::path& programDir,
                                     std::string_view languageCode) {
    return programDir / "localization" / UpperAscii(languageCode);
}

std::filesystem::path LanguageFilePath(const std::filesystem::path& programDir,
                                       std::string_view languageCode) {
    return LanguageFolder(programDir, languageCode) / (UpperAscii(languageCode) + "_table.lng");
}

void ApplyResourceStrings(const IniFile& file) {
    // Without this, a key absent from the new file would keep the previous language's text.
    rs::ResetTexts();
    for (const auto& [key, text] : file.ReadSection(kResourceStrings)) {
        rs::Id id{};
        if (rs::FindByKey(key, id))
            rs::SetText(id, text);
    }
}

void ApplyResourceStringsOf(const std::filesystem::path& programDir,
                            std::string_view languageCode) {
    // With the error code given, a failed query does not throw and counts as no folder.
    std::error_code error;
    if (!std::filesystem::is_directory(LanguageFolder(programDir, languageCode), error)) {
        rs::ResetTexts();
        return;
    }
    ApplyResourceStrings(IniFile(LanguageFilePath(programDir, languageCode)));
}

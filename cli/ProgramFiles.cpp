/*
 * Locates the program's folder through /proc/self/exe, or the current folder if that link cannot
 * be read, loads the settings from there and settles the language code. A --lang choice lives in
 * one static string, so ChooseCliLanguage must run before CliLanguageCode is asked.
 */
#include "cli/ProgramFiles.h"

#include "application/TankCatalogue.h"
#include "platform/SettingsLocation.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

std::filesystem::path CliProgramDir() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

Settings CliSettings() {
    return Settings(ExistingSettingsFile(CliProgramDir()));
}

namespace {

std::string& ChosenLanguage() {
    static std::string code;
    return code;
}

} // namespace

bool ChooseCliLanguage(std::string_view code) {
    std::string upper(code);
    // toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "RU" && upper != "EN")
        return false;
    ChosenLanguage() = upper;
    return true;
}

std::string CliLanguageCode() {
    if (!ChosenLanguage().empty())
        return ChosenLanguage();
    if (auto stored = CliSettings().StoredLanguage())
        return *stored;
    const char* language = std::getenv("LANG");
    return DefaultLanguageCode(language && std::string_view(language).starts_with("ru"));
}

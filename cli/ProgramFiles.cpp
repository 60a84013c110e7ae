#include "cli/ProgramFiles.h"

#include "application/TankCatalogue.h"
#include "platform/SettingsLocation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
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

std::optional<TankType> CatalogueTypeOfCode(int code) {
    const auto types = ReadTankTypes(IniFile(ShippedSettingsFile(CliProgramDir())),
                                     CliLanguageCode(), CliProgramDir());
    const auto type =
        std::find_if(types.begin(), types.end(), [&](const TankType& t) { return t.code == code; });
    if (type == types.end())
        return std::nullopt;
    return *type;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

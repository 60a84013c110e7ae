#include "cli/ProgramFiles.h"

#include <cstdlib>
#include <string_view>

std::filesystem::path CliProgramDir() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

Settings CliSettings() {
    return Settings(CliProgramDir() / "table.ini");
}

std::string CliLanguageCode() {
    Settings settings = CliSettings();
    const char* language = std::getenv("LANG");
    return settings.ChooseLanguage(language && std::string_view(language).starts_with("ru") ? "RU"
                                                                                            : "EN");
}

#include "platform/office/uno/OfficeSetup.h"

#include <cstdlib>
#include <functional>
#include <string_view>
#include <unistd.h>

namespace office::uno {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path SearchPath(std::string_view program) {
    std::string_view path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    while (!path.empty()) {
        const auto colon = path.find(':');
        const auto dir = path.substr(0, colon);
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        path = colon == std::string_view::npos ? std::string_view{} : path.substr(colon + 1);
    }
    return {};
}

std::filesystem::path CacheDir() {
    if (const std::string cache = Environment("XDG_CACHE_HOME"); !cache.empty())
        return cache;
    if (const std::string home = Environment("HOME"); !home.empty())
        return std::filesystem::path(home) / ".cache";
    return std::filesystem::temp_directory_path();
}

} // namespace

OfficeSetup DefaultOfficeSetup(const std::string& sofficeSetting) {
    OfficeSetup setup;
    if (const std::string fromEnvironment = Environment("LIVEX_SOFFICE"); !fromEnvironment.empty())
        setup.soffice = fromEnvironment;
    else if (!sofficeSetting.empty())
        setup.soffice = sofficeSetting;
    else if (auto found = SearchPath("soffice"); !found.empty())
        setup.soffice = found;
    else
        setup.soffice = "/usr/lib/libreoffice/program/soffice";

    setup.headless = Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty();
    // An office started without a display can never show a document: one started with a
    // display has a profile (and so a pipe) of its own, so that it never attaches to a
    // headless one. Two offices cannot share a profile.
    setup.profileDir = CacheDir() / "livex" / (setup.headless ? "office-headless" : "office");
    // A test or a second user on the machine has a profile of its own and so a pipe of its
    // own; one user's program always finds the office it started before.
    const auto profileHash = std::hash<std::string>{}(setup.profileDir.string());
    setup.pipeName =
        "livex-" + std::to_string(::getuid()) + "-" + std::to_string(profileHash % 1000000007);
    return setup;
}

Result<> FindOffice(const OfficeSetup& setup) {
    std::error_code error;
    const auto program = std::filesystem::canonical(setup.soffice, error);
    if (error || ::access(program.c_str(), X_OK) != 0)
        return Refuse("LibreOffice not found: " + setup.soffice.string() + " is not a program");
    const auto programDir = program.parent_path();
    for (const char* needed : {"fundamentalrc", "types.rdb"}) {
        if (!std::filesystem::exists(programDir / needed, error))
            return Refuse("LibreOffice at " + programDir.string() + " is incomplete: " + needed +
                          " is missing");
    }
    return {};
}

} // namespace office::uno

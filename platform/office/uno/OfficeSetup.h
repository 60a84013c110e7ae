#pragma once
// Where the program's LibreOffice is and how it is reached: the office program, the private
// profile it runs with, the per-user pipe it listens on, and whether it may show windows.

#include "core/Refusal.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace office::uno {

struct OfficeSetup {
    std::filesystem::path soffice;              // the office program (a link to it is followed)
    std::filesystem::path profileDir;           // the office's private user profile
    std::string pipeName;                       // the office listens here; one per user and profile
    bool headless = true;                       // no display: documents cannot be shown
    std::chrono::milliseconds startWait{60000}; // bound on starting and answering
};

// The program's office: `sofficeSetting` (the settings' path, may be empty) or the
// environment variable LIVEX_SOFFICE, else "soffice" on the search path or LibreOffice's
// usual folder; headless where there is no display; the profile in the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache), one for a headless office and one for an office with a
// display; the pipe named after the user and the profile.
OfficeSetup DefaultOfficeSetup(const std::string& sofficeSetting);

// Whether a usable LibreOffice is installed where the setup points (its program and the
// bootstrap files of its UNO runtime), found without starting it. The refusal says what is
// missing.
Result<> FindOffice(const OfficeSetup& setup);

} // namespace office::uno

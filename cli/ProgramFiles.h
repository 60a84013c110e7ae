#pragma once
// What livex-cli takes from beside the program, as the main window does: table.ini, the
// language it names, and the data folders.

#include "platform/Settings.h"

#include <filesystem>
#include <string>

std::filesystem::path CliProgramDir();
Settings CliSettings();
// The language of table.ini, else the user's (LANG starting with "ru": Russian).
std::string CliLanguageCode();

#pragma once
// What livex-cli takes from beside the program, as the main window does: table.ini, the
// language it names, and the data folders. The command line only reads the settings: the
// interface language is chosen by the window's first start and its language menu, and the
// user's copy of table.ini is made by the window too.

#include "platform/Settings.h"

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path CliProgramDir();
Settings CliSettings();
// The language given by --lang, else that of table.ini, else the user's (LANG starting with
// "ru": Russian), which is not stored.
std::string CliLanguageCode();
// The language --lang asks for ("RU" or "EN", in any case); false for any other.
bool ChooseCliLanguage(std::string_view code);

#pragma once
// What livex-cli takes from beside the program, as the main window does: table.ini, the
// language it names, and the data folders. The command line only reads the settings: the
// interface language is chosen by the window's first start and its language menu, and the
// user's copy of table.ini is made by the window too.

#include "application/TankCatalogue.h"
#include "platform/Settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

std::filesystem::path CliProgramDir();
Settings CliSettings();
// The language given by --lang, else that of table.ini, else the user's (LANG starting with
// "ru": Russian), which is not stored.
std::string CliLanguageCode();
// The first entry of the shipped catalogue with the geometry code, in the language chosen;
// nothing when no entry has it.
std::optional<TankType> CatalogueTypeOfCode(int code);
// Today's date as the documents write it: "16.12.2026".
std::string TodayText();
// The language --lang asks for ("RU" or "EN", in any case); false for any other.
bool ChooseCliLanguage(std::string_view code);

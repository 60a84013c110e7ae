#pragma once
// Where the file dialogs of the table commands open at the start.

#include "platform/Settings.h"

#include <filesystem>

// The folder last used (kept in the settings) while it exists; else "tables" beside a program
// that keeps its settings there; else, for an installed program whose folders belong to the
// system, the user's documents (`documentsDir`, the system's documents folder when empty),
// and the home folder when there is none.
std::filesystem::path FirstTableFolder(const Settings& settings,
                                       const std::filesystem::path& programDir,
                                       std::filesystem::path documentsDir);

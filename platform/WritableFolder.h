#pragma once
// Whether the program may make files in a folder.

#include <filesystem>

// A file can be made in `dir`: the one test that holds for every way a folder may be closed
// (permissions, a read-only mount, a system folder).
bool CanWriteIn(const std::filesystem::path& dir);

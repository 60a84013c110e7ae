#pragma once
// Where the program keeps table.ini. The file beside the program is the shipped one, with
// the catalogue of tank types. A program in a folder it may write to (copied or built by the
// user) keeps its settings there too; an installed program, whose folder belongs to the
// system, keeps them in the user's configuration folder, in a copy of the shipped file made
// at the first start.

#include <filesystem>

// table.ini beside the program: the catalogue, and the settings of a program that owns its
// folder.
std::filesystem::path ShippedSettingsFile(const std::filesystem::path& programDir);

// The table.ini the settings are read from and written to, made in the user's configuration
// folder when the program's folder cannot be written to. When that copy cannot be made
// either, the shipped file is used as it is (and a change of a setting reports why it was not
// saved).
std::filesystem::path SettingsFile(const std::filesystem::path& programDir);

// The table.ini a program that only reads the settings takes them from: the one SettingsFile
// names when it exists, else the shipped file. Nothing is made, so a program that never
// writes the settings (the command line) leaves the user's copy to the window's first start.
std::filesystem::path ExistingSettingsFile(const std::filesystem::path& programDir);

// The rule behind SettingsFile, given whether the program's folder can be written to and the
// configuration folder to use otherwise (<configDir>/livex/table.ini).
std::filesystem::path ChooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programDirWritable,
                                         const std::filesystem::path& configDir);

// The rule behind ExistingSettingsFile, given the same as ChooseSettingsFile.
std::filesystem::path ChooseExistingSettingsFile(const std::filesystem::path& programDir,
                                                 bool programDirWritable,
                                                 const std::filesystem::path& configDir);

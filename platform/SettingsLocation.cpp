/*
 * Decides which table.ini is used, from whether the program's folder is writable and where the
 * user's configuration folder is. SettingsFile and ExistingSettingsFile find out these two facts
 * and pass them to the Choose functions, which hold the rule. ChooseSettingsFile asks the
 * read-only rule first and makes a copy only when that finds none.
 */
#include "platform/SettingsLocation.h"

#include "platform/WritableFolder.h"

#include <QStandardPaths>
#include <QString>

namespace {

std::filesystem::path UserSettingsFile(const std::filesystem::path& configDir) {
    return configDir / "livex" / "table.ini";
}

// The generic location carries no program name, which is why UserSettingsFile adds a folder of its
// own.
QString ConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

std::filesystem::path ShippedSettingsFile(const std::filesystem::path& programDir) {
    return programDir / "table.ini";
}

std::filesystem::path ChooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programDirWritable,
                                         const std::filesystem::path& configDir) {
    const std::filesystem::path shipped = ShippedSettingsFile(programDir);
    const std::filesystem::path existing =
        ChooseExistingSettingsFile(programDir, programDirWritable, configDir);
    // A result other than the shipped file means the user's copy already exists, so it is never
    // copied over.
    if (existing != shipped || programDirWritable || configDir.empty())
        return existing;
    const std::filesystem::path own = UserSettingsFile(configDir);
    // With an error code the filesystem calls report failure without throwing, and each failure to
    // make the copy falls back to the shipped file.
    std::error_code error;
    std::filesystem::create_directories(own.parent_path(), error);
    if (error)
        return shipped;
    if (std::filesystem::exists(shipped, error)) {
        std::filesystem::copy_file(shipped, own, error);
        if (error)
            return shipped;
    }
    return own; // no shipped file: the settings start from their defaults there
}

std::filesystem::path SettingsFile(const std::filesystem::path& programDir) {
    return ChooseSettingsFile(programDir, CanWriteIn(programDir), ConfigDir().toStdString());
}

std::filesystem::path ChooseExistingSettingsFile(const std::filesystem::path& programDir,
                                                 bool programDirWritable,
                                                 const std::filesystem::path& configDir) {
    const std::filesystem::path shipped = ShippedSettingsFile(programDir);
    if (programDirWritable || configDir.empty())
        return shipped;
    const std::filesystem::path own = UserSettingsFile(configDir);
    std::error_code error;
    // A check that fails counts as not there and gives the shipped file.
    return std::filesystem::exists(own, error) ? own : shipped;
}

std::filesystem::path ExistingSettingsFile(const std::filesystem::path& programDir) {
    return ChooseExistingSettingsFile(programDir, CanWriteIn(programDir),
                                      ConfigDir().toStdString());
}

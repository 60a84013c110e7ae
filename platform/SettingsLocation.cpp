#include "platform/SettingsLocation.h"

#include "platform/WritableFolder.h"

#include <QStandardPaths>
#include <QString>

std::filesystem::path ShippedSettingsFile(const std::filesystem::path& programDir) {
    return programDir / "table.ini";
}

std::filesystem::path ChooseSettingsFile(const std::filesystem::path& programDir,
                                         bool programDirWritable,
                                         const std::filesystem::path& configDir) {
    const std::filesystem::path shipped = ShippedSettingsFile(programDir);
    if (programDirWritable || configDir.empty())
        return shipped;
    const std::filesystem::path own = configDir / "livex" / "table.ini";
    std::error_code error;
    if (std::filesystem::exists(own, error))
        return own;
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
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return ChooseSettingsFile(programDir, CanWriteIn(programDir), config.toStdString());
}

/*
 * Tries candidate folders in a fixed order and returns the first that fits, with the home folder
 * closing the list.
 */
#include "application/TableFolder.h"

#include "platform/SettingsLocation.h"

#include <QDir>
#include <QStandardPaths>

std::filesystem::path FirstTableFolder(const Settings& settings,
                                       const std::filesystem::path& programDir,
                                       std::filesystem::path documentsDir) {
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code error;
    if (const auto& last = settings.tableFolder();
        !last.empty() && std::filesystem::is_directory(last, error))
        return last;
    // Returned without checking that it exists.
    if (settings.file().Path() == ShippedSettingsFile(programDir))
        return programDir / "tables";
    if (documentsDir.empty())
        documentsDir =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    if (!documentsDir.empty() && std::filesystem::is_directory(documentsDir, error))
        return documentsDir;
    return QDir::homePath().toStdString();
}

/*
 * Works out where the registry is and who is using it, then opens it with both. OpenRegistry
 * passes on a refused location without trying to open anything.
 */
#include "application/RegistryAccess.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QtGlobal>

std::filesystem::path DefaultRegistryFile() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdString()) / "livex" / "registry.sqlite";
}

Result<registry::Location> RegistryLocationOf(const Settings& settings) {
    // An unset variable arrives here as an empty string, beside the configured place and the
    // default file.
    return registry::ChooseLocation(settings.registryPlace(),
                                    qEnvironmentVariable("LIVEX_REGISTRY").toStdString(),
                                    DefaultRegistryFile());
}

std::string LoginName() {
    // The first non-empty variable wins, so USER set to an empty string falls through to LOGNAME.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name.toStdString();
    }
    // Services and containers may set none of them; the home folder is named after the user.
    return QDir::home().dirName().toStdString();
}

Result<std::unique_ptr<registry::Registry>> OpenRegistry(const Settings& settings) {
    const auto location = RegistryLocationOf(settings);
    if (!location)
        return std::unexpected(location.error());
    return registry::Registry::Open(*location, LoginName());
}

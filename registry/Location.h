#pragma once
// Where the registry is kept: an SQLite file on this machine, or a database on a team's
// PostgreSQL server. The place comes from table.ini, unless the environment variable
// LIVEX_REGISTRY names another for one run. A password is never part of it: the server's
// client library takes it from PGPASSWORD or ~/.pgpass.

#include "core/Refusal.h"
#include "platform/Settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace registry {

struct Location {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    std::filesystem::path file; // SQLite
    // PostgreSQL: a host name, or the folder of the server's Unix socket (starts with "/").
    std::string host;
    int port = 5432;
    std::string database;
    std::string user; // empty: the login name

    // How messages name the place: the file, or user@host:port/database.
    std::string Describe() const;
};

// The place of an address as LIVEX_REGISTRY gives it: an SQLite file path, or
// postgresql://user@host:port/database (the host may be a percent-encoded socket folder, or
// given as ?host=/folder). An address with a password is refused without repeating it.
Result<Location> LocationOfAddress(std::string_view address);

// The place `override` names when it is not empty, else the one of the settings' section;
// `defaultFile` is the SQLite file when the settings name none.
Result<Location> ChooseLocation(const Settings::RegistryPlace& place, std::string_view override,
                                const std::filesystem::path& defaultFile);

} // namespace registry

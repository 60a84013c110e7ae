#pragma once
// Reaching the registry of sites, tanks, tables and gauges from the program: where it is
// (table.ini's [Registry], unless LIVEX_REGISTRY names another place for this run; by default
// an SQLite file in the user's data folder) and who is working (the login name).

#include "core/Refusal.h"
#include "platform/Settings.h"
#include "registry/Location.h"
#include "registry/Registry.h"

#include <filesystem>
#include <memory>
#include <string>

// $XDG_DATA_HOME/livex/registry.sqlite (the system's data folder elsewhere).
std::filesystem::path DefaultRegistryFile();

Result<registry::Location> RegistryLocationOf(const Settings& settings);

// The name the user logged in with (the home folder's name when the environment does not tell).
std::string LoginName();

Result<std::unique_ptr<registry::Registry>> OpenRegistry(const Settings& settings);

#pragma once
// The registry's tables, one schema for SQLite and PostgreSQL. The schema carries its version
// in registry_info; a registry of an older version is brought up to this one in one
// transaction, a newer one is refused untouched.

#include <string>
#include <vector>

namespace registry {

inline constexpr int kSchemaVersion = 2;

enum class Dialect { SQLite, PostgreSQL };

// The statements that take a registry of schema `fromVersion` (0: empty) to kSchemaVersion.
std::vector<std::string> UpgradeStatements(int fromVersion, Dialect dialect);

} // namespace registry

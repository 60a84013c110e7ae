/*
 * Builds the SQL statements that bring a registry's tables up to the current schema. Each version
 * has its own list, written once with the placeholders @ID and @BLOB, and UpgradeStatements joins
 * the lists the registry still lacks, after InDialect has put in the database's own types. The
 * order within a list matters: a table is created before those that reference it. The statements
 * are only returned here; running them and recording the new version are left to the caller.
 */
#include "registry/Schema.h"

#include <string_view>

namespace registry {

namespace {

// Version 1. Names are stored twice: as written, and case-folded for the search
// (SQLite's lower() knows only ASCII). Times are UTC ISO 8601 texts, which sort as times.
constexpr std::string_view kVersion1[] = {
    "CREATE TABLE registry_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE sites (id @ID, name TEXT NOT NULL UNIQUE, name_key TEXT NOT NULL, "
    "address TEXT NOT NULL, customer TEXT NOT NULL, created_at TEXT NOT NULL)",
    "CREATE TABLE tanks (id @ID, site_id BIGINT NOT NULL REFERENCES sites(id), "
    "name TEXT NOT NULL, name_key TEXT NOT NULL, type_code INTEGER, "
    "height DOUBLE PRECISION NOT NULL, shell_length DOUBLE PRECISION NOT NULL, "
    "head_length DOUBLE PRECISION NOT NULL, step INTEGER NOT NULL, "
    "full_volume DOUBLE PRECISION NOT NULL, tilt_deg DOUBLE PRECISION NOT NULL, "
    "vessel_count INTEGER NOT NULL, exact_method INTEGER NOT NULL, created_at TEXT NOT NULL, "
    "UNIQUE (site_id, name))",
    "CREATE INDEX tanks_by_key ON tanks (name_key)",
    "CREATE TABLE gauges (id @ID, tank_id BIGINT NOT NULL REFERENCES tanks(id), "
    "gauge_type INTEGER NOT NULL, address INTEGER NOT NULL, line TEXT NOT NULL, "
    "serial_number TEXT NOT NULL, created_at TEXT NOT NULL)",
    "CREATE INDEX gauges_by_tank ON gauges (tank_id)",
    "CREATE TABLE revisions (id @ID, tank_id BIGINT NOT NULL REFERENCES tanks(id), "
    "number INTEGER NOT NULL, created_at TEXT NOT NULL, created_by TEXT NOT NULL, "
    "note TEXT NOT NULL, source TEXT NOT NULL, source_name TEXT NOT NULL, origin TEXT NOT NULL, "
    "details TEXT NOT NULL, step DOUBLE PRECISION NOT NULL, "
    "full_volume DOUBLE PRECISION NOT NULL, max_level DOUBLE PRECISION NOT NULL, "
    "vessel_count INTEGER NOT NULL, percent_base DOUBLE PRECISION, k_precision INTEGER NOT NULL, "
    "row_count INTEGER NOT NULL, row_data @BLOB NOT NULL, uncertainties @BLOB NOT NULL, "
    "checksum TEXT NOT NULL, withdrawn INTEGER NOT NULL, UNIQUE (tank_id, number))",
    "CREATE TABLE events (id @ID, at TEXT NOT NULL, by_user TEXT NOT NULL, kind TEXT NOT NULL, "
    "tank_id BIGINT NOT NULL REFERENCES tanks(id), gauge_id BIGINT REFERENCES gauges(id), "
    "revision_id BIGINT REFERENCES revisions(id), succeeded INTEGER, message TEXT NOT NULL, "
    "file_name TEXT NOT NULL)",
    "CREATE INDEX events_by_tank ON events (tank_id, id)",
};

// Version 2: the heads of the later tank kinds (a custom head's radii, a vertical tank's
// bottom and top), empty for the others.
constexpr std::string_view kVersion2[] = {
    "ALTER TABLE tanks ADD COLUMN heads TEXT NOT NULL DEFAULT ''",
};

// Replaces the placeholders by plain text search, so neither may appear in a statement with
// another meaning. For PostgreSQL "id @ID" becomes "id BIGSERIAL PRIMARY KEY".
std::string InDialect(std::string_view statement, Dialect dialect) {
    std::string text(statement);
    const auto replace = [&](std::string_view name, std::string_view sqlite,
                             std::string_view postgres) {
        // The search resumes where the replacement begins, not after it. This ends only because no
        // replacement contains its own placeholder: "BLOB" has no @ and is not found again.
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), dialect == Dialect::SQLite ? sqlite : postgres);
    };
    // SQLite numbers new rows by itself only for a column declared exactly INTEGER PRIMARY KEY;
    // BIGSERIAL does the same from a sequence.
    replace("@ID", "INTEGER PRIMARY KEY", "BIGSERIAL PRIMARY KEY");
    replace("@BLOB", "BLOB", "BYTEA");
    return text;
}

} // namespace

std::vector<std::string> UpgradeStatements(int fromVersion, Dialect dialect) {
    std::vector<std::string> statements;
    // The tests are separate, not alternatives, so the steps add up in order: version 0 gets both
    // lists, version 1 only the second, version 2 nothing. A registry that already has a version
    // never runs that list again, so a change to the schema needs a new list and test here and a
    // higher kSchemaVersion.
    if (fromVersion < 1) {
        for (const std::string_view statement : kVersion1)
            statements.push_back(InDialect(statement, dialect));
    }
    if (fromVersion < 2) {
        for (const std::string_view statement : kVersion2)
            statements.push_back(InDialect(statement, dialect));
    }
    return statements;
}

} // namespace registry

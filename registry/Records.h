#pragma once
// What the registry holds: sites, their tanks with every input of the tank's table, the
// gauges fitted to the tanks, the tables as append-only revisions, and the events of a
// table's life (written into a gauge, read, printed, exported as a certificate).

#include "calc/TankInput.h"

#include <cstdint>
#include <optional>
#include <string>

namespace registry {

struct Site {
    std::int64_t id = 0;
    std::string name;
    std::string address;
    std::string customer;
};

// The inputs of a tank's computed table, as the main window's fields and the generation
// options take them; a tank known only by its tables has no type.
struct TankSetup {
    std::optional<int> typeCode;
    TankInputs inputs;
    bool exactMethod = false;
};

struct Tank {
    std::int64_t id = 0;
    std::int64_t siteId = 0;
    std::string name; // a name or a number, unique on its site
    TankSetup setup;
};

struct Gauge {
    std::int64_t id = 0;
    std::int64_t tankId = 0;
    int gaugeType = 0; // the gauge type's code, as the gauge commands take it
    int address = 0;
    std::string line; // the port or the name of the line the gauge hangs on
    std::string serialNumber;
};

// How a revision's table was made.
enum class RevisionSource { Computed, TextFile, Workbook, Gauge, Fitted };

// A table revision without its rows. Numbers run 1, 2, ... per tank; a revision is never
// changed, only marked withdrawn.
struct Revision {
    std::int64_t id = 0;
    std::int64_t tankId = 0;
    int number = 0;
    std::string createdAt; // UTC, ISO 8601
    std::string createdBy; // login name
    std::string note;
    RevisionSource source = RevisionSource::Computed;
    std::string sourceName; // the file a table was opened from
    std::string details;    // JSON: what made the table beyond its origin (a fit's points)
    int rowCount = 0;
    std::string checksum; // SHA-256 of the rows, hexadecimal
    bool withdrawn = false;
};

enum class EventKind { Written, Read, Printed, Certificate, Withdrawn };

struct Event {
    std::int64_t id = 0;
    std::string at; // UTC, ISO 8601
    std::string user;
    EventKind kind = EventKind::Written;
    std::int64_t tankId = 0;
    std::optional<std::int64_t> gaugeId;
    std::optional<std::int64_t> revisionId;
    std::optional<bool> succeeded; // a write: whether the check after writing passed
    std::string message;
    std::string fileName; // a certificate's or a printed file's name
};

} // namespace registry

#pragma once
// One PostgreSQL server for a whole test program, made with initdb in a scratch folder and
// started with pg_ctl, listening on a Unix socket in that folder only (no TCP). Run as root,
// the server runs as the unprivileged user "nobody" (PostgreSQL refuses root). Stopped when
// the program ends. Tests fail, never skip, where the server cannot be made.

#include "registry/Location.h"

#include <string>

namespace pgtest {

// A new empty database on the server (started on first use) and the place that names it;
// a failure stops the test program with the reason.
registry::Location FreshDatabase();

} // namespace pgtest

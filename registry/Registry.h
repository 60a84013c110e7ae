#pragma once
// The registry of sites, tanks, gauges, table revisions and events, in an SQLite file or a
// PostgreSQL database. Every change is one transaction, so a program killed in the middle
// leaves the registry as it was before or after; revisions are only ever added (or marked
// withdrawn), never changed or deleted. Several programs may use one registry at once: each
// holds its own connection, and writers wait for one another. A registry is used from the
// thread that opened it.

#include "core/CalibrationTable.h"
#include "core/Refusal.h"
#include "registry/Location.h"
#include "registry/Records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class Registry {
public:
    // Opens the registry at `location`, making it on first use and bringing an older schema
    // up to date. `user` is the login name its changes are recorded under.
    static Result<std::unique_ptr<Registry>> Open(const Location& location, std::string user);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const Location& location() const;
    const std::string& user() const;

    // --- Sites. `search`: the names holding these letters, in any case; empty for all.
    Result<Site> AddSite(const Site& site);
    Result<std::vector<Site>> Sites(std::string_view search = {});
    Result<Site> FindSite(std::string_view name);

    // --- Tanks, by name within their site.
    Result<Tank> AddTank(const Tank& tank);
    Result<std::vector<Tank>> Tanks(std::int64_t siteId, std::string_view search = {});
    // The tanks of every site whose names hold `search`.
    Result<std::vector<Tank>> SearchTanks(std::string_view search);
    Result<Tank> FindTank(const Site& site, std::string_view name);

    // --- Gauges. An address is taken once on a line of a site.
    Result<Gauge> AddGauge(const Gauge& gauge);
    Result<std::vector<Gauge>> Gauges(std::int64_t tankId);

    // --- Revisions. The table's rows are stored as numbers, with a checksum.
    struct NewRevision {
        std::string note;
        std::string details; // JSON: what made the table beyond its origin (a fit's points)
        // How the table was made, when its origin does not tell it all (a table computed from
        // fitted dimensions is fitted).
        std::optional<RevisionSource> source = std::nullopt;
    };
    Result<Revision> SaveRevision(const Tank& tank, const CalibrationTable& table,
                                  const NewRevision& revision);
    // Newest first.
    Result<std::vector<Revision>> Revisions(std::int64_t tankId);
    // The newest revision not withdrawn; refused when there is none.
    Result<Revision> CurrentRevision(const Tank& tank);
    Result<Revision> FindRevision(const Tank& tank, int number);
    // The revision's table (the decimal separator '.', the precision it was saved with);
    // refused when its rows do not match their checksum.
    Result<CalibrationTable> RevisionTable(const Tank& tank, const Revision& revision);
    // Marks the revision withdrawn and records it as an event.
    Result<> WithdrawRevision(const Tank& tank, const Revision& revision);

    // Runs `changes` (calls of this registry) as one transaction: every change they make is
    // kept when they succeed, none when they are refused; what they read sees what they have
    // written so far. On SQLite other writers wait meanwhile.
    Result<> AllOrNothing(const std::function<Result<>()>& changes);

    // --- Events: the time and the user are filled in. Newest first.
    Result<Event> RecordEvent(const Event& event);
    Result<std::vector<Event>> Events(std::int64_t tankId);

private:
    struct Connection;
    explicit Registry(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

} // namespace registry

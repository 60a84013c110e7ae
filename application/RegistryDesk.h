#pragma once
// The registry as the windows work with it: the sites and their tanks to browse and search,
// a tank's revisions, events and gauges, a revision made the table on show (with the fields
// of a computed tank), the table on show saved as a new revision, two revisions compared,
// and the events of the table on show (written into a gauge, read, printed, exported as a
// certificate) recorded when it belongs to a registry tank.

#include "application/Application.h"
#include "core/Refusal.h"
#include "core/TableComparison.h"
#include "registry/Registry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields the main window shows with a revision's table: a computed revision of a tank
// with a type shows that type and the tank's inputs, any other is a loaded table (no type;
// its height and full volume in `separator`).
TankFields RevisionFields(const Application& app, const registry::Tank& tank,
                          const registry::Revision& revision, const CalibrationTable& table,
                          char separator);

class RegistryDesk {
public:
    explicit RegistryDesk(Application& app);
    ~RegistryDesk();

    // The registry, opened at the first call and kept open; refused with the reason.
    Result<registry::Registry*> Registry();

    struct SiteTanks {
        registry::Site site;
        std::vector<registry::Tank> tanks;
    };
    // The sites with their tanks, by name; with `search`, the tanks whose names hold it and
    // every tank of a site whose name holds it.
    Result<std::vector<SiteTanks>> Browse(std::string_view search);

    // The name of the tank's type in the catalogue; empty for a tank without one.
    std::string TypeNameOf(const registry::Tank& tank) const;

    struct TankHistory {
        std::vector<registry::Revision> revisions; // newest first
        std::vector<registry::Event> events;       // newest first
        std::vector<registry::Gauge> gauges;
    };
    Result<TankHistory> History(const registry::Tank& tank);

    // The revision's table in the program's separator and precision, and the fields the main
    // window shows with it: a computed revision of a tank with a type shows that type and the
    // tank's inputs, any other is a loaded table (no type; its height and full volume).
    struct RevisionOnShow {
        CalibrationTable table;
        TankFields fields;
    };
    Result<RevisionOnShow> LoadRevision(const registry::Tank& tank,
                                        const registry::Revision& revision);

    // The table on show saved as the next revision of the tank `tankName` of the site
    // `siteName`; a site or tank not yet in the registry is made (a new tank keeps the inputs
    // of the fields when the table on show was computed from them). The table on show then
    // belongs to that revision.
    Result<registry::Revision> SaveTableOnShow(const std::string& siteName,
                                               const std::string& tankName, const std::string& note,
                                               const TankFields& fields);

    // The second revision against the first (see CompareTables), and that said in words.
    struct Comparison {
        CalibrationTable first;
        CalibrationTable second;
        TableDifference difference;
        std::string summary;
    };
    Result<Comparison> Compare(const registry::Tank& tank, const registry::Revision& first,
                               const registry::Revision& second);

    // What happened to the table on show, recorded on its tank when it belongs to one (nothing
    // is done otherwise). A gauge is named by its line and address, found among the tank's.
    struct Happening {
        registry::EventKind kind = registry::EventKind::Printed;
        std::optional<int> gaugeAddress;
        std::string line;
        std::optional<bool> succeeded;
        std::string message;
        std::string fileName;
    };
    Result<> RecordForTableOnShow(const Happening& happening);
    // The same for a tank named in `place` (a read replaces the table it was started for).
    Result<> Record(const TableInRegistry& place, const Happening& happening);

private:
    Application& app_;
    std::unique_ptr<registry::Registry> registry_;
};

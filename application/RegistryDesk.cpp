/*
 * Carries out the windows' registry work on a connection that is opened on demand and then reused.
 * Methods that need the registry obtain it through Registry() and hand its refusal on unchanged.
 * Saving a table also tells the application which site, tank and revision it now belongs to, and
 * RecordForTableOnShow later relies on that link to place events.
 */
#include "application/RegistryDesk.h"

#include "application/RegistryAccess.h"
#include "core/NumberText.h"

#include <algorithm>

TankFields RevisionFields(const Application& app, const registry::Tank& tank,
                          const registry::Revision& revision, const CalibrationTable& table,
                          char separator) {
    TankFields fields;
    // The index is -1 for a tank without a type, and a negative index from the catalogue lookup is
    // treated the same way. Either case leads to the loaded-table fields below.
    const int typeIndex = tank.setup.typeCode ? app.TypeIndexOfCode(*tank.setup.typeCode) : -1;
    // The tank's inputs describe a table just when it was computed; a fitted revision of a typed
    // tank therefore takes its figures from the table header.
    if (typeIndex >= 0 && revision.source == registry::RevisionSource::Computed) {
        fields.typeIndex = typeIndex;
        fields.typeName = app.tankTypes()[std::size_t(typeIndex)].name;
        fields.texts = app.CheckTank(*tank.setup.typeCode, tank.setup.inputs).shown;
    } else {
        const TableHeader& header = table.Header();
        fields.typeName = rs::Text(rs::Id::UnknownTypeShown);
        fields.texts.height = numtext::FormatGeneral(header.maxLevel, separator);
        fields.texts.fullVolume = numtext::FormatFixed(header.fullVolume, 3, separator);
        fields.texts.step = std::to_string(table.StepMm());
    }
    return fields;
}

RegistryDesk::RegistryDesk(Application& app) : app_(app) {}

RegistryDesk::~RegistryDesk() = default;

Result<registry::Registry*> RegistryDesk::Registry() {
    // A failed opening leaves registry_ empty, so the next call tries again. The pointer returned
    // stays owned by the desk.
    if (!registry_) {
        auto opened = OpenRegistry(app_.settings());
        if (!opened)
            return std::unexpected(opened.error());
        registry_ = std::move(*opened);
    }
    return registry_.get();
}

Result<std::vector<RegistryDesk::SiteTanks>> RegistryDesk::Browse(std::string_view search) {
    auto registry = Registry();
    if (!registry)
        return std::unexpected(registry.error());
    const auto sites = (*registry)->Sites();
    if (!sites)
        return std::unexpected(sites.error());
    const auto found = (*registry)->SearchTanks(search);
    if (!found)
        return std::unexpected(found.error());
    // Three queries are combined: all sites set the order of the result, the tank search gives
    // matching tanks, and this one gives the sites that match by their own name.
    const auto named = (*registry)->Sites(search);
    if (!named)
        return std::unexpected(named.error());
    std::vector<SiteTanks> browsed;
    for (const registry::Site& site : *sites) {
        // A search for "north" lists all tanks of a site "north yard", but just the tank "north-1"
        // of a site "south". An empty search names no site, so its tanks come from the tank
        // search.
        const bool siteNamed = !search.empty() && std::ranges::any_of(*named, [&](const auto& s) {
            return s.id == site.id;
        });
        std::vector<registry::Tank> tanks;
        if (siteNamed) {
            auto all = (*registry)->Tanks(site.id);
            if (!all)
                return std::unexpected(all.error());
            tanks = std::move(*all);
        } else {
            std::ranges::copy_if(
                *found, std::back_inserter(tanks),
                [&](const registry::Tank& tank) { return tank.siteId == site.id; });
        }
        // Sites without tanks stay in the unfiltered list; during a search they stay if their own
        // name matched.
        if (search.empty() || siteNamed || !tanks.empty())
            browsed.push_back({site, std::move(tanks)});
    }
    return browsed;
}

std::string RegistryDesk::TypeNameOf(const registry::Tank& tank) const {
    const int index = tank.setup.typeCode ? app_.TypeIndexOfCode(*tank.setup.typeCode) : -1;
    return index >= 0 ? app_.tankTypes()[std::size_t(index)].name : std::string();
}

// The three lists are read one after another, and the first refusal drops what was read before it,
// so a partial history is not returned.
Result<RegistryDesk::TankHistory> RegistryDesk::History(const registry::Tank& tank) {
    auto registry = Registry();
    if (!registry)
        return std::unexpected(registry.error());
    auto revisions = (*registry)->Revisions(tank.id);
    if (!revisions)
        return std::unexpected(revisions.error());
    auto events = (*registry)->Events(tank.id);
    if (!events)
        return std::unexpected(events.error());
    auto gauges = (*registry)->Gauges(tank.id);
    if (!gauges)
        return std::unexpected(gauges.error());
    TankHistory history{std::move(*revisions), std::move(*events), std::move(*gauges)};
    return history;
}

Result<RegistryDesk::RevisionOnShow>
RegistryDesk::LoadRevision(const registry::Tank& tank, const registry::Revision& revision) {
    auto registry = Registry();
    if (!registry)
        return std::unexpected(registry.error());
    auto table = (*registry)->RevisionTable(tank, revision);
    if (!table)
        return std::unexpected(table.error());
    const char separator = app_.decimalSeparator();
    // The style is set before the table is handed out, so that it follows the program's present
    // separator and precision.
    table->SetStyle({separator, app_.settings().kPrecision()});
    RevisionOnShow shown{std::move(*table), {}};
    // The table has been moved into shown by now, so the fields must be built from shown.table and
    // not from the local one.
    shown.fields = RevisionFields(app_, tank, revision, shown.table, separator);
    return shown;
}

Result<registry::Revision> RegistryDesk::SaveTableOnShow(const std::string& siteName,
                                                         const std::string& tankName,
                                                         const std::string& note,
                                                         const TankFields& fields) {
    if (!app_.table().IsPresent())
        return Refuse(rs::Id::CreateTableFirst);
    auto registry = Registry();
    if (!registry)
        return std::unexpected(registry.error());
    registry::Registry& r = **registry;
    auto site = r.FindSite(siteName);
    // A missing site is the one error that leads to creating it. Other errors, such as a failed
    // query, are returned, so they cannot cause a second site of that name. The id 0 is a
    // placeholder; the record returned by AddSite replaces it.
    if (!site && site.error().id == rs::Id::RegistrySiteMissing)
        site = r.AddSite({0, siteName, "", ""});
    if (!site)
        return std::unexpected(site.error());
    auto tank = r.FindTank(*site, tankName);
    if (!tank && tank.error().id == rs::Id::RegistryTankMissing) {
        registry::Tank made{0, site->id, tankName, {}};
        const TableOrigin& origin = app_.table().Header().origin;
        // The inputs are stored if the table was computed, a type is chosen and the fields pass
        // CheckTank. Otherwise the new tank is added without a setup. A tank that already exists
        // keeps the setup it has.
        if (origin.source == TableOrigin::Source::Computed && fields.typeIndex >= 0) {
            const int code = app_.tankTypes()[std::size_t(fields.typeIndex)].code;
            if (const auto inputs = app_.CheckTank(fields).inputs) {
                made.setup.typeCode = code;
                made.setup.inputs = *inputs;
                made.setup.exactMethod = origin.exactMethod;
            }
        }
        tank = r.AddTank(made);
    }
    if (!tank)
        return std::unexpected(tank.error());
    // A fit record marks the revision as Fitted. Without one the source is left unset for
    // SaveRevision.
    registry::Registry::NewRevision record{note, app_.fitRecordOfTable(), std::nullopt};
    if (!record.details.empty())
        record.source = registry::RevisionSource::Fitted;
    auto revision = r.SaveRevision(*tank, app_.table(), record);
    if (!revision)
        return std::unexpected(revision.error());
    // Done after a successful save, so a refused save leaves the earlier link in place.
    app_.SetTableInRegistry({*site, *tank, *revision});
    return revision;
}

Result<RegistryDesk::Comparison> RegistryDesk::Compare(const registry::Tank& tank,
                                                       const registry::Revision& first,
                                                       const registry::Revision& second) {
    auto a = LoadRevision(tank, first);
    if (!a)
        return std::unexpected(a.error());
    auto b = LoadRevision(tank, second);
    if (!b)
        return std::unexpected(b.error());
    // Both tables come through LoadRevision, hence in the same style. No difference at all means
    // that the tables share no levels to compare.
    const auto difference = CompareTables(a->table, b->table);
    if (!difference)
        return Refuse(rs::Id::RegistryNoCommonLevels);
    const char separator = app_.decimalSeparator();
    // The second revision's number goes first because it is the one judged against the other:
    // comparing first 3 with second 5 passes 5, then 3.
    std::string summary = rs::Format(rs::Id::RegistryDifference,
                                     {std::int64_t(second.number), std::int64_t(first.number),
                                      numtext::FormatFixed(difference->largest, 6, separator),
                                      numtext::FormatFixed(difference->percentOfFull, 4, separator),
                                      numtext::FormatGeneral(difference->level, separator)});
    return Comparison{std::move(a->table), std::move(b->table), *difference, std::move(summary)};
}

Result<> RegistryDesk::RecordForTableOnShow(const Happening& happening) {
    // A table with no place in the registry is a success with nothing done, so callers need not
    // check beforehand.
    if (!app_.tableInRegistry())
        return {};
    return Record(*app_.tableInRegistry(), happening);
}

Result<> RegistryDesk::Record(const TableInRegistry& place, const Happening& happening) {
    auto registry = Registry();
    if (!registry)
        return std::unexpected(registry.error());
    registry::Event event;
    event.kind = happening.kind;
    event.tankId = place.tank.id;
    if (place.revision)
        event.revisionId = place.revision->id;
    event.succeeded = happening.succeeded;
    event.message = happening.message;
    event.fileName = happening.fileName;
    if (happening.gaugeAddress) {
        const auto gauges = (*registry)->Gauges(place.tank.id);
        if (!gauges)
            return std::unexpected(gauges.error());
        // An address is matched together with its line, since address 3 may occur on two lines of
        // the same tank.
        const auto gauge = std::ranges::find_if(*gauges, [&](const registry::Gauge& g) {
            return g.address == *happening.gaugeAddress && g.line == happening.line;
        });
        // When no gauge matches, gaugeId stays unset and the line and address go into the message,
        // ahead of the caller's text on a line of its own.
        if (gauge != gauges->end())
            event.gaugeId = gauge->id;
        else // a gauge the registry does not know yet: named in the record all the same
            event.message = rs::Format(rs::Id::RegistryUnknownGauge,
                                       {std::int64_t(*happening.gaugeAddress), happening.line}) +
                            (event.message.empty() ? "" : "\n" + event.message);
    }
    const auto recorded = (*registry)->RecordEvent(event);
    if (!recorded)
        return std::unexpected(recorded.error());
    return {};
}

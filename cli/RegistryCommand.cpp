// livex-cli registry: the registry of sites, tanks, gauges, table revisions and events, as
// the window's "Реестр" keeps it.

#include "application/Application.h"
#include "application/RegistryAccess.h"
#include "application/RegistryDesk.h"
#include "application/SiteExchange.h"
#include "cli/Command.h"
#include "cli/Generation.h"
#include "cli/JsonOutput.h"
#include "cli/Options.h"
#include "core/NumberText.h"
#include "registry/HeadsRecord.h"
#include "registry/OriginRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iostream>

namespace {

using registry::Registry;

// The sub-commands described here and the rows of SubCommands are kept in step by hand: a new one
// needs both.
void Help(std::ostream& out) {
    out << "livex-cli registry SUBCOMMAND ... [--json]\n"
           "\n"
           "  add-site SITE [--address A] [--customer C]\n"
           "  add-tank SITE TANK [--type CODE --height H ... --step S]\n"
           "                     with the options of generate: the tank's inputs are kept,\n"
           "                     and its computed table becomes revision 1\n"
           "  add-gauge SITE TANK --type GAUGE --address N [--line NAME] [--serial S]\n"
           "                     GAUGE is the gauge type's code as gauge write takes it; an\n"
           "                     address is taken once on a line of a site\n"
           "  save SITE TANK FILE [--step S] [--from-row N] [--note TEXT]\n"
           "                     a text table file or a workbook, read as open reads it at\n"
           "                     step S (default 1 mm), becomes the tank's next revision\n"
           "  withdraw SITE TANK --revision R\n"
           "                     marks revision R withdrawn; the newest other one is in force\n"
           "  sites [--search TEXT]\n"
           "  tanks SITE [--search TEXT]\n"
           "  gauges SITE\n"
           "  history SITE TANK  revisions and events, newest first\n"
           "  show SITE TANK [--revision R] [-o FILE]\n"
           "                     the revision in force (or R), printed as generate prints it,\n"
           "                     or written to FILE (a workbook for .xls, .xlsx, .ods)\n"
           "  export SITE FOLDER [--workbooks] [--certificates]\n"
           "                     the site written into FOLDER for another registry:\n"
           "                     site.json (the site; its tanks with their inputs and\n"
           "                     gauges; every revision with its exact rows, checksum\n"
           "                     and withdrawal; the events) and one text table file per\n"
           "                     revision, as show -o writes it. --workbooks adds each\n"
           "                     tank's table in force as a workbook (.xlsx),\n"
           "                     --certificates its certificate (.doc). A FOLDER that is\n"
           "                     not empty is refused unless it holds an earlier export\n"
           "                     of the same site, which is then replaced as a whole\n"
           "  import SITE FOLDER the export in FOLDER taken into the site SITE (made when\n"
           "                     missing): tanks and gauges made when missing, each\n"
           "                     revision added as its tank's next one (its note names\n"
           "                     the export and the revision it came from; a withdrawn\n"
           "                     one is withdrawn again) unless the tank holds the same\n"
           "                     rows already, so a second import adds nothing. The\n"
           "                     events stay in site.json: none is recorded anew. The\n"
           "                     folder is checked whole first and written in one\n"
           "                     transaction: a damaged manifest, a file missing or\n"
           "                     changed is refused naming the file, and nothing is\n"
           "                     imported\n"
           "\n"
           "Names are matched in any case. Lines are tab-separated; --json prints one JSON\n"
           "object instead. The registry is the one of table.ini's [Registry] (an SQLite file\n"
           "in the user's data folder by default); LIVEX_REGISTRY names another for one run:\n"
           "an SQLite file, or postgresql://user@host:port/database (the password comes from\n"
           "PGPASSWORD or ~/.pgpass, never from the address).\n";
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// One sub-command's command line: its leading names, then options.
struct Call {
    std::vector<std::string> names;
    // Already checked against the sub-command's declared and required options when the call is
    // run.
    Options options;
    bool json = false;
    const CliContext* context = nullptr;
    // Borrowed from the handle Run holds open; valid only while the sub-command runs.
    Registry* registry = nullptr;
};

// For failures reported by the registry or the site exchange. With --json the refusal goes to
// standard output as an object, so a script still gets JSON, and the message goes to ExitRefused
// in both modes. Mistakes in the command line go through UsageError instead and print no JSON.
int Refused(const Call& call, const Refusal& refusal) {
    if (call.json)
        PrintJson(JsonRefusal(refusal.message), std::cout);
    return ExitRefused(refusal.message);
}

// Exactly one of the two forms is printed. The text form is written as it stands, so the caller
// supplies its line ends.
void Print(const Call& call, const QJsonObject& object, const std::string& line) {
    if (call.json)
        PrintJson(object, std::cout);
    else
        std::cout << line;
}

QJsonObject SiteJson(const registry::Site& site) {
    return {{"name", Q(site.name)}, {"address", Q(site.address)}, {"customer", Q(site.customer)}};
}

// Shared by add-tank, save, show and history, so a renamed key changes the JSON of them all.
QJsonObject RevisionJson(const registry::Revision& revision) {
    return {{"number", revision.number},
            {"created_at", Q(revision.createdAt)},
            {"created_by", Q(revision.createdBy)},
            {"note", Q(revision.note)},
            {"source", Q(std::string(registry::SourceWord(revision.source)))},
            {"source_name", Q(revision.sourceName)},
            {"rows", revision.rowCount},
            {"checksum", Q(revision.checksum)},
            {"withdrawn", revision.withdrawn}};
}

// Five columns are fixed: time, user, revision, source with its name, rows. "withdrawn" and the
// note follow only when they apply, so the sixth column may be either. Revision 3 with 120 rows
// and the note "check" ends in "120 rows", a tab and "check"; once withdrawn, "withdrawn" comes
// between them.
std::string RevisionLine(const registry::Revision& revision) {
    return revision.createdAt + "\t" + revision.createdBy + "\trevision " +
           std::to_string(revision.number) + "\t" +
           std::string(registry::SourceWord(revision.source)) +
           (revision.sourceName.empty() ? "" : " " + revision.sourceName) + "\t" +
           std::to_string(revision.rowCount) + " rows" + (revision.withdrawn ? "\twithdrawn" : "") +
           (revision.note.empty() ? "" : "\t" + revision.note) + "\n";
}

QJsonObject TankJson(const registry::Tank& tank) {
    QJsonObject object{{"name", Q(tank.name)}};
    // A tank added without --type has no inputs worth showing, so its object holds the name alone
    // and a script must expect "type" and "inputs" to be absent.
    if (tank.setup.typeCode) {
        const TankInputs& in = tank.setup.inputs;
        object.insert("type", *tank.setup.typeCode);
        // HeadsText gives JSON as text; it is parsed back so that "heads" nests as an object and
        // not as a quoted string. Text that did not parse to an object would come out as an empty
        // one.
        object.insert(
            "inputs",
            QJsonObject{{"height", in.height},
                        {"length", in.shellLength},
                        {"end", in.headLength},
                        {"volume", in.fullVolume},
                        {"tilt", in.tiltDeg},
                        {"vessels", in.vesselCount},
                        {"step", in.step},
                        {"method", tank.setup.exactMethod ? "exact" : "specified"},
                        {"heads", QJsonDocument::fromJson(
                                      QByteArray::fromStdString(registry::HeadsText(in.details)))
                                      .object()}});
    }
    return object;
}

// The tank SITE TANK of the call's first two names.
Result<registry::Tank> NamedTank(const Call& call) {
    // Reads names[0] and names[1] unchecked, so only sub-commands whose row in SubCommands asks
    // for at least two names may call it. A site that is not found ends the search with the site's
    // own refusal, before the tank is looked up.
    const auto site = call.registry->FindSite(call.names[0]);
    if (!site)
        return std::unexpected(site.error());
    return call.registry->FindTank(*site, call.names[1]);
}

int AddSite(const Call& call) {
    const auto site = call.registry->AddSite(
        {0, call.names[0], call.options.Get("--address"), call.options.Get("--customer")});
    if (!site)
        return Refused(call, site.error());
    // The printed values come from the site the registry returned, not from the arguments.
    Print(call, SiteJson(*site), site->name + "\n");
    return kExitOk;
}

// The order matters: the site is found, the table computed, and only then the tank added. Wrong
// geometry options therefore fail before anything is written to the registry.
int AddTank(const Call& call) {
    const auto site = call.registry->FindSite(call.names[0]);
    if (!site)
        return Refused(call, site.error());
    registry::Tank tank{0, site->id, call.names[1], {}};
    std::optional<GeneratedTable> generated;
    if (call.options.Has("--type")) {
        // The error here is already an exit status, not a Refusal, so it is returned as it is.
        auto made = GenerateFromOptions("registry add-tank", call.options, *call.context);
        if (!made)
            return made.error();
        generated = std::move(*made);
        tank.setup.typeCode = generated->typeCode;
        tank.setup.inputs = generated->inputs;
        // The method is taken from the header of the table just computed, so the stored setup
        // agrees with the rows saved as its first revision.
        tank.setup.exactMethod = generated->table.Header().origin.exactMethod;
    }
    const auto added = call.registry->AddTank(tank);
    if (!added)
        return Refused(call, added.error());
    QJsonObject object = TankJson(*added);
    std::string line = added->name + "\n";
    if (generated) {
        // A tank and its first table are two changes; a failure of the second leaves the
        // tank, and says so.
        const auto revision = call.registry->SaveRevision(*added, generated->table, {});
        if (!revision)
            return Refused(call, revision.error());
        // Here "revision" is a whole object, while the tanks listing gives only a number under the
        // same key.
        object.insert("revision", RevisionJson(*revision));
        line += RevisionLine(*revision);
    }
    Print(call, object, line);
    return kExitOk;
}

// The tank is looked up before the numbers are read, so an unknown tank is reported ahead of a bad
// address. Whether the address is free on its line is left to the registry's AddGauge, whose
// refusal is passed on.
int AddGauge(const Call& call) {
    const auto tank = NamedTank(call);
    if (!tank)
        return Refused(call, tank.error());
    const auto type = numtext::ParseInt(call.options.Get("--type"));
    const auto address = numtext::ParseInt(call.options.Get("--address"));
    // Options::Parse accepts "-5" as a value, so negative numbers have to be stopped here. Zero is
    // allowed for both. The presence tests come first because an optional without a number must
    // not be dereferenced.
    if (!type || *type < 0 || !address || *address < 0)
        return UsageError("registry add-gauge", "--type and --address take whole numbers");
    const auto gauge = call.registry->AddGauge(
        {0, tank->id, *type, *address, call.options.Get("--line"), call.options.Get("--serial")});
    if (!gauge)
        return Refused(call, gauge.error());
    Print(call,
          {{"tank", Q(tank->name)},
           {"type", gauge->gaugeType},
           {"address", gauge->address},
           {"line", Q(gauge->line)},
           {"serial", Q(gauge->serialNumber)}},
          tank->name + "\t" + std::to_string(gauge->gaugeType) + "\t" + gauge->line + "\t" +
              std::to_string(gauge->address) + "\n");
    return kExitOk;
}

// The file is read in full before SaveRevision is called, so a file that fails to load adds no
// revision.
int Save(const Call& call) {
    const auto tank = NamedTank(call);
    if (!tank)
        return Refused(call, tank.error());
    // Without --step the text "1" takes the same path as a typed value, which gives rows 1 mm
    // apart.
    const auto step = numtext::ParseInt(call.options.Get("--step", "1"));
    if (!step || *step < 1)
        return UsageError("registry save", "--step takes a whole number of at least 1");
    TableFileArgs file{call.names[2], *step, call.options};
    if (!TakeFromRow("registry save", file))
        return kExitUsage;
    CalibrationTable table;
    // The precision comes from the settings, as save has no --precision option of its own, unlike
    // open.
    if (!LoadTableFile(file, *call.context, call.context->app->settings().kPrecision(), table))
        return kExitFailure;
    const auto revision =
        call.registry->SaveRevision(*tank, table, {call.options.Get("--note"), "", std::nullopt});
    if (!revision)
        return Refused(call, revision.error());
    Print(call, RevisionJson(*revision), RevisionLine(*revision));
    return kExitOk;
}

// Serves show, where the number is optional, and withdraw, where it is required. Text that is not
// a number becomes 0, so "--revision abc" is answered by FindRevision for revision 0 and not by a
// usage error.
Result<registry::Revision> ChosenRevision(const Call& call, const registry::Tank& tank) {
    if (!call.options.Has("--revision"))
        return call.registry->CurrentRevision(tank);
    const auto number = numtext::ParseInt(call.options.Get("--revision"));
    return call.registry->FindRevision(tank, number.value_or(0));
}

int Withdraw(const Call& call) {
    const auto tank = NamedTank(call);
    if (!tank)
        return Refused(call, tank.error());
    // --revision is required in this sub-command's row, so ChosenRevision cannot fall back to the
    // revision in force. Dropping that requirement would let a bare withdraw hit the current
    // table.
    const auto revision = ChosenRevision(call, *tank);
    if (!revision)
        return Refused(call, revision.error());
    if (const auto withdrawn = call.registry->WithdrawRevision(*tank, *revision); !withdrawn)
        return Refused(call, withdrawn.error());
    Print(call, RevisionJson(*revision), "");
    return kExitOk;
}

int Sites(const Call& call) {
    const auto sites = call.registry->Sites(call.options.Get("--search"));
    if (!sites)
        return Refused(call, sites.error());
    // The JSON list and the text lines are filled in the same pass, so both forms hold the same
    // sites in the same order; Print then picks one.
    QJsonArray list;
    std::string lines;
    for (const registry::Site& site : *sites) {
        list.append(SiteJson(site));
        lines += site.name + "\t" + site.address + "\t" + site.customer + "\n";
    }
    Print(call, {{"sites", list}}, lines);
    return kExitOk;
}

int Tanks(const Call& call) {
    const auto site = call.registry->FindSite(call.names[0]);
    if (!site)
        return Refused(call, site.error());
    const auto tanks = call.registry->Tanks(site->id, call.options.Get("--search"));
    if (!tanks)
        return Refused(call, tanks.error());
    QJsonArray list;
    std::string lines;
    for (const registry::Tank& tank : *tanks) {
        QJsonObject object = TankJson(tank);
        // A tank without a type shows "-" to keep the column in place. A typed tank with a current
        // revision might read "T1", "3", "revision 2", and an untyped one without a revision "T2",
        // "-".
        std::string line =
            tank.name + "\t" + (tank.setup.typeCode ? std::to_string(*tank.setup.typeCode) : "-");
        // A tank for which no current revision comes back is still listed, without the revision
        // column and key; the listing goes on.
        if (const auto current = call.registry->CurrentRevision(tank)) {
            object.insert("revision", current->number);
            line += "\trevision " + std::to_string(current->number);
        }
        list.append(object);
        lines += line + "\n";
    }
    Print(call, {{"site", Q(site->name)}, {"tanks", list}}, lines);
    return kExitOk;
}

int Gauges(const Call& call) {
    const auto site = call.registry->FindSite(call.names[0]);
    if (!site)
        return Refused(call, site.error());
    const auto tanks = call.registry->Tanks(site->id);
    if (!tanks)
        return Refused(call, tanks.error());
    QJsonArray list;
    std::string lines;
    // The registry is asked for gauges tank by tank. Output is gathered first and printed at the
    // end, so a refusal at a later tank leaves no half-finished list before it.
    for (const registry::Tank& tank : *tanks) {
        const auto gauges = call.registry->Gauges(tank.id);
        if (!gauges)
            return Refused(call, gauges.error());
        for (const registry::Gauge& gauge : *gauges) {
            list.append(QJsonObject{{"tank", Q(tank.name)},
                                    {"type", gauge.gaugeType},
                                    {"address", gauge.address},
                                    {"line", Q(gauge.line)},
                                    {"serial", Q(gauge.serialNumber)}});
            // The serial number comes last, so a gauge without one ends its line in a tab and the
            // other columns stay where they are.
            lines += tank.name + "\t" + std::to_string(gauge.gaugeType) + "\t" + gauge.line + "\t" +
                     std::to_string(gauge.address) + "\t" + gauge.serialNumber + "\n";
        }
    }
    Print(call, {{"site", Q(site->name)}, {"gauges", list}}, lines);
    return kExitOk;
}

// Gathers revisions and events into one list of entries, each with its time, JSON and text ready,
// then sorts and prints it. Both queries must succeed before anything is printed.
int History(const Call& call) {
    const auto tank = NamedTank(call);
    if (!tank)
        return Refused(call, tank.error());
    const auto revisions = call.registry->Revisions(tank->id);
    if (!revisions)
        return Refused(call, revisions.error());
    const auto events = call.registry->Events(tank->id);
    if (!events)
        return Refused(call, events.error());
    // Events refer to a revision by its registry id, while users know it by its number within the
    // tank: an id of 57 may be revision 2. An event without an id, or with one not among this
    // tank's revisions, gives no number, and the caller then leaves the revision out.
    const auto numberOf = [&](std::optional<std::int64_t> id) -> std::optional<int> {
        for (const registry::Revision& revision : *revisions) {
            if (id && revision.id == *id)
                return revision.number;
        }
        return std::nullopt;
    };
    // Both lists are newest first; merged by time, an event after the revision it names.
    struct Entry {
        std::string at;
        QJsonObject json;
        std::string line;
    };
    std::vector<Entry> entries;
    // Revisions go in before events; the stable sort below relies on this to settle equal times.
    for (const registry::Revision& revision : *revisions) {
        QJsonObject object = RevisionJson(revision);
        object.insert("what", "revision");
        entries.push_back({revision.createdAt, object, RevisionLine(revision)});
    }
    for (const registry::Event& event : *events) {
        const std::string kind(registry::EventWord(event.kind));
        QJsonObject object{{"what", Q(kind)}, {"at", Q(event.at)}, {"by", Q(event.user)}};
        std::string line = event.at + "\t" + event.user + "\t" + kind;
        if (const auto number = numberOf(event.revisionId)) {
            object.insert("revision", *number);
            line += "\trevision " + std::to_string(*number);
        }
        // Three states: an event with no outcome recorded adds nothing, true adds "checked" and
        // false "failed". The outer test asks whether an outcome exists, the inner one what it
        // was.
        if (event.succeeded) {
            object.insert("succeeded", *event.succeeded);
            line += *event.succeeded ? "\tchecked" : "\tfailed";
        }
        // The pairs hold pointers to the event's texts, so nothing is copied. An empty text is
        // skipped altogether, so the columns after the event's kind depend on what it carries.
        for (const auto& [key, text] :
             {std::pair{"message", &event.message}, std::pair{"file", &event.fileName}}) {
            if (!text->empty()) {
                object.insert(key, Q(*text));
                line += "\t" + *text;
            }
        }
        entries.push_back({event.at, object, line + "\n"});
    }
    // Times are compared as text, so this is newest first only while their text sorts the way the
    // times do. Entries with equal times keep their insertion order: a revision and an event both
    // stamped 10:00 print with the revision first. An unstable sort could swap them.
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) { return a.at > b.at; });
    QJsonArray list;
    std::string lines;
    for (const Entry& entry : entries) {
        list.append(entry.json);
        lines += entry.line;
    }
    Print(call, {{"tank", Q(tank->name)}, {"history", list}}, lines);
    return kExitOk;
}

// Loads the stored rows of one revision, dresses them as a generated table and sends them through
// the same printing and writing functions as other tables.
int Show(const Call& call) {
    const auto tank = NamedTank(call);
    if (!tank)
        return Refused(call, tank.error());
    const auto revision = ChosenRevision(call, *tank);
    if (!revision)
        return Refused(call, revision.error());
    auto table = call.registry->RevisionTable(*tank, *revision);
    if (!table)
        return Refused(call, table.error());
    // Takes the decimal separator of this run but keeps the K precision stored with the table. It
    // must come before the table is moved into shown below.
    table->SetStyle({call.context->decimalSeparator, table->Header().style.kPrecision});
    Application& app = *call.context->app;
    // A type of -1 marks a tank with no type code. The fields start empty because RevisionFields
    // needs the table in its final place inside shown.
    GeneratedTable shown{
        tank->setup.typeCode.value_or(-1), {}, std::move(*table), tank->setup.inputs};
    // A computed tank's fields as the window fills them; else a table of no type.
    shown.fields =
        RevisionFields(app, *tank, *revision, shown.table, call.context->decimalSeparator);
    // --json and -o are independent: with both, the object is printed and the file written too.
    // With -o alone no rows are printed, and with neither the rows go to standard output.
    if (call.json) {
        QJsonObject object = TableJson(shown.table);
        object.insert("tank", Q(tank->name));
        object.insert("revision", RevisionJson(*revision));
        PrintJson(object, std::cout);
    } else if (!call.options.Has("-o")) {
        PrintRows(shown.table, std::cout, call.context->decimalSeparator);
    }
    if (!call.options.Has("-o"))
        return kExitOk;
    return WriteGeneratedTable(call.options.Get("-o"), shown, *call.context);
}

int Export(const Call& call) {
    const SiteExportChoice choice{call.options.Has("--workbooks"),
                                  call.options.Has("--certificates"),
                                  call.context->decimalSeparator};
    // The site is passed by name and not looked up here; finding it and judging the folder is
    // ExportSite's work. names[1] is the folder, not a tank as in most two-name sub-commands.
    const auto exported =
        ExportSite(*call.context->app, *call.registry, call.names[0], call.names[1], choice);
    if (!exported)
        return Refused(call, exported.error());
    Print(call,
          {{"tanks", exported->tanks},
           {"revisions", exported->revisions},
           {"workbooks", exported->workbooks},
           {"certificates", exported->certificates}},
          std::to_string(exported->tanks) + " tanks\t" + std::to_string(exported->revisions) +
              " revisions\t" + std::to_string(exported->workbooks) + " workbooks\t" +
              std::to_string(exported->certificates) + " certificates\n");
    return kExitOk;
}

int Import(const Call& call) {
    // There is no FindSite first, since a missing site is not an error for import: it gets made.
    const auto imported = ImportSite(*call.registry, call.names[0], call.names[1]);
    if (!imported)
        return Refused(call, imported.error());
    // The "site added" column appears only when the site was made, so the counts shift by one
    // column. Importing a folder of three revisions a second time would print 0 revisions added
    // and 3 revisions held already.
    Print(call,
          {{"site_added", imported->siteAdded},
           {"tanks_added", imported->tanksAdded},
           {"gauges_added", imported->gaugesAdded},
           {"revisions_added", imported->revisionsAdded},
           {"revisions_known", imported->revisionsKnown}},
          std::string(imported->siteAdded ? "site added\t" : "") +
              std::to_string(imported->tanksAdded) + " tanks added\t" +
              std::to_string(imported->gaugesAdded) + " gauges added\t" +
              std::to_string(imported->revisionsAdded) + " revisions added\t" +
              std::to_string(imported->revisionsKnown) + " revisions held already\n");
    return kExitOk;
}

// One row of the dispatch table. The run function indexes Call::names without checking, so the
// count of names in its row must cover the highest index it uses: Save reads names[2] and
// therefore needs 3.
struct SubCommand {
    const char* name;
    std::size_t names; // SITE, TANK, FILE ... before the options
    std::vector<CommandOption> options;
    // Each name here must be among the options too; Parse stores only declared options, so an
    // undeclared one could never be satisfied.
    std::vector<std::string> required;
    int (*run)(const Call& call);
};

// Built once, on first use. Run keeps an iterator into this vector while the sub-command runs,
// which holds because the vector is constant.
const std::vector<SubCommand>& SubCommands() {
    static const std::vector<SubCommand> commands = {
        {"add-site", 1, {"--address", "--customer"}, {}, AddSite},
        {"add-tank", 2, GenerateOptionNames({}), {}, AddTank},
        {"add-gauge",
         2,
         {"--type", "--address", "--line", "--serial"},
         {"--type", "--address"},
         AddGauge},
        {"save", 3, {"--step", "--from-row", "--note"}, {}, Save},
        {"withdraw", 2, {"--revision"}, {"--revision"}, Withdraw},
        {"sites", 0, {"--search"}, {}, Sites},
        {"tanks", 1, {"--search"}, {}, Tanks},
        {"gauges", 1, {}, {}, Gauges},
        {"history", 2, {}, {}, History},
        {"show", 2, {"--revision", "-o"}, {}, Show},
        {"export",
         2,
         {{"--workbooks", CommandOption::Kind::Switch},
          {"--certificates", CommandOption::Kind::Switch}},
         {},
         Export},
        {"import", 2, {}, {}, Import},
    };
    return commands;
}

// Finds the sub-command, splits its leading names from its options, parses the options, opens the
// registry and hands over. Mistakes in the names or in option syntax are thus reported without
// opening the registry.
int Run(const std::vector<std::string>& args, const CliContext& context) {
    // Help is printed in both cases, but a bare "registry" counts as a usage error while asking
    // for help succeeds. The empty case must be caught here because args[0] is read next.
    if (args.empty() || WantsHelp(args)) {
        Help(std::cout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    const auto sub = std::ranges::find_if(
        SubCommands(), [&](const SubCommand& command) { return args[0] == command.name; });
    if (sub == SubCommands().end())
        return UsageError("registry", "unknown sub-command " + args[0]);
    const std::string name = std::string("registry ") + sub->name;
    const auto namesEnd = args.begin() + 1 + std::ptrdiff_t(sub->names);
    // The length is tested first, so the scan never runs past the end. In "save S T FILE --step 5"
    // there are 6 arguments and at least 4 are needed; the scan covers S, T and FILE, and namesEnd
    // stands at --step. "save S T --step 5" is long enough, but --step falls among the names and
    // is refused.
    if (args.size() < 1 + sub->names ||
        std::any_of(args.begin() + 1, namesEnd,
                    [](const std::string& arg) { return arg.starts_with("-"); }))
        return UsageError(name, "the names come first");
    // A copy, because the table is shared and constant. --json is added here for every
    // sub-command, so the rows do not list it.
    std::vector<CommandOption> known = sub->options;
    known.push_back({"--json", CommandOption::Kind::Switch});
    std::string error;
    // Parsing starts after the names, so a surplus name is left as a stray word and refused by
    // Parse.
    auto options = Options::Parse({namesEnd, args.end()}, known, error, sub->required);
    if (!options)
        return UsageError(name, error);
    Call call{{args.begin() + 1, namesEnd}, std::move(*options), false, &context, nullptr};
    call.json = call.options.Has("--json");
    // This handle owns the registry and Call only borrows the pointer, so it must stay in scope
    // until the sub-command returns. Call is already filled at this point because Refused needs
    // its json flag if opening fails.
    auto opened = OpenRegistry(context.app->settings());
    if (!opened)
        return Refused(call, opened.error());
    call.registry = opened->get();
    return sub->run(call);
}

} // namespace

const Command& RegistryCommand() {
    static const Command command = {"registry", "sites, tanks, gauges and table revisions", Help,
                                    Run};
    return command;
}

/*
 * Writes one site of a registry into a folder as a JSON manifest with table files beside it, and
 * reads such a folder back into a registry. An export builds the whole folder in a temporary
 * place, tank by tank through one shared run, writes the manifest last and then renames the folder
 * into position. An import first reads and checks the folder into plain structures in memory, then
 * writes those into the registry inside one transaction. The functions that write and read JSON
 * work in pairs, so a key changed on one side must change on the other.
 */
#include "application/SiteExchange.h"

#include "application/RegistryDesk.h"
#include "files/FileProgress.h"
#include "registry/HeadsRecord.h"
#include "registry/OriginRecord.h"
#include "registry/RowData.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using registry::Registry;

// Written into the manifest and looked for twice: by ReadExport before an import, and by
// FolderTakes to recognise a folder that may be replaced. Changing it makes earlier exports
// unknown to both.
constexpr const char* kFormatWord = "livex-registry-export";
// ReadExport compares it for equality, so a lower or higher number is refused alike, and a
// manifest without a version reads as 0 and is refused too.
constexpr int kFormatVersion = 1;

// The size is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A value that is missing or not a string gives an empty string, so callers test for emptiness and
// not for the JSON type.
std::string S(const QJsonValue& value) {
    return value.toString().toStdString();
}

// Goes through UTF-16 so that names outside ASCII do not depend on the narrow encoding of the
// platform; PathOf is the way back.
QString PathText(const fs::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::string PathString(const fs::path& path) {
    return PathText(path).toStdString();
}

fs::path PathOf(const QString& text) {
    return fs::path(text.toStdU16String());
}

// Names are compared as the registry compares them: trimmed and case-folded.
bool SameName(std::string_view a, std::string_view b) {
    return Q(a).trimmed().toCaseFolded() == Q(b).trimmed().toCaseFolded();
}

// Lower-case hex digits. ReadExport compares the result as text with the manifest, so the letter
// case is part of the format.
std::string Sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Nothing is returned when the file cannot be opened; an empty file gives an empty array and
// counts as present.
std::optional<QByteArray> ReadWhole(const fs::path& file) {
    QFile in(PathText(file));
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

// A number padded with zeros to `width` digits, so that names sort as numbers.
std::string Padded(std::int64_t number, int width) {
    // A number longer than the width is kept whole: 7 at width 3 gives "007", 1234 at width 3
    // gives "1234".
    return QString::number(number).rightJustified(width, '0').toStdString();
}

// Three digits at least, more when the largest number needs them: 12 gives 3, 1000 gives 4, so
// that "0999" still sorts before "1000".
int WidthFor(std::int64_t largest) {
    return std::max(3, int(QString::number(largest).size()));
}

// --- The manifest.

QJsonObject InputsJson(const registry::TankSetup& setup) {
    // The keys are those InputsOfJson reads. The type and the exact method are not here but beside
    // "inputs", in the object of the tank.
    const TankInputs& in = setup.inputs;
    QJsonObject inputs{{"height", in.height},           {"shell_length", in.shellLength},
                       {"head_length", in.headLength},  {"step", in.step},
                       {"full_volume", in.fullVolume},  {"tilt_deg", in.tiltDeg},
                       {"vessel_count", in.vesselCount}};
    // The heads text is JSON itself, so it goes in as an object and not as a quoted string. When
    // it is empty the key is left out, and the reader keeps the default details.
    if (const std::string heads = registry::HeadsText(in.details); !heads.empty())
        inputs.insert("heads", QJsonDocument::fromJson(QByteArray::fromStdString(heads)).object());
    return inputs;
}

registry::TankSetup InputsOfJson(const QJsonObject& tank) {
    registry::TankSetup setup;
    // A tank without a type is exported as null. Testing for a number keeps the type unset here,
    // where toInt alone would turn null into type 0.
    if (tank.value("type").isDouble())
        setup.typeCode = tank.value("type").toInt();
    const QJsonObject in = tank.value("inputs").toObject();
    // The values are assigned by position, so their order must follow the fields of TankInputs. A
    // missing number reads as 0, a missing vessel count as 1.
    setup.inputs = {in.value("height").toDouble(),      in.value("shell_length").toDouble(),
                    in.value("head_length").toDouble(), in.value("step").toInt(),
                    in.value("full_volume").toDouble(), in.value("tilt_deg").toDouble(),
                    in.value("vessel_count").toInt(1)};
    setup.exactMethod = tank.value("exact_method").toBool();
    const QJsonObject heads = in.value("heads").toObject();
    // HeadsOfText takes text, so the object is turned back into compact JSON. Heads it cannot read
    // fall back to default details and do not refuse the import.
    if (!heads.isEmpty())
        setup.inputs.details =
            registry::HeadsOfText(QJsonDocument(heads).toJson(QJsonDocument::Compact).toStdString())
                .value_or(ShapeDetails{});
    return setup;
}

// Floats are widened to double, which is exact, so the cast back in HeaderOfJson gives the same
// float. The decimal separator is not recorded.
QJsonObject HeaderJson(const TableHeader& header) {
    QJsonObject object{{"step", double(header.step)},
                       {"full_volume", double(header.fullVolume)},
                       {"max_level", double(header.maxLevel)},
                       {"vessel_count", header.vesselCount},
                       {"k_precision", header.style.kPrecision},
                       {"origin", QJsonDocument::fromJson(QByteArray::fromStdString(
                                                              registry::OriginJson(header.origin)))
                                      .object()}};
    // Null stands for no percent base. The reader tells the two apart by type, so a base of 0
    // remains a value.
    object.insert("percent_base", header.percentBase ? QJsonValue(*header.percentBase)
                                                     : QJsonValue(QJsonValue::Null));
    return object;
}

// Nothing is returned when the origin cannot be read, and ReadExport then refuses the manifest.
// Missing numbers do not refuse: they read as 0, or as 1 for the vessel count.
std::optional<TableHeader> HeaderOfJson(const QJsonObject& object) {
    TableHeader header;
    header.step = float(object.value("step").toDouble());
    header.fullVolume = float(object.value("full_volume").toDouble());
    header.maxLevel = float(object.value("max_level").toDouble());
    header.vesselCount = object.value("vessel_count").toInt(1);
    if (object.value("percent_base").isDouble())
        header.percentBase = object.value("percent_base").toDouble();
    // The separator is set to a point because the manifest holds none; the precision is the
    // exported one, or the default when the key is missing.
    header.style = {'.', object.value("k_precision").toInt(TableTextStyle::kDefaultKPrecision)};
    const auto origin = registry::OriginOfJson(QJsonDocument(object.value("origin").toObject())
                                                   .toJson(QJsonDocument::Compact)
                                                   .toStdString());
    if (!origin)
        return std::nullopt;
    header.origin = *origin;
    return header;
}

// JSON numbers are doubles, so integers are exact up to 2 to the power 53, far beyond the revision
// numbers passed here.
QJsonValue NullOr(const std::optional<std::int64_t>& value) {
    return value ? QJsonValue(double(*value)) : QJsonValue(QJsonValue::Null);
}

// --- The export.

Result<> WriteBytes(const fs::path& file, const QByteArray& bytes) {
    QFile out(PathText(file));
    // QFile buffers its writes, so the flush is needed to see a full disk here; an error at the
    // closing in the destructor would reach nobody. A short write counts as a failure too.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() ||
        !out.flush())
        return Refuse(rs::Id::RegistryExportNotWritten,
                      {PathString(file), out.errorString().toStdString()});
    return {};
}

// An existing folder may take the export when it is empty or holds an export of this site.
Result<bool> FolderTakes(const fs::path& folder, const registry::Site& site) {
    // False means that nothing is there yet, true that the folder exists and may be replaced;
    // otherwise it is a refusal. The overloads with an error code are used so that file system
    // trouble does not throw.
    std::error_code error;
    if (!fs::exists(folder, error))
        return false;
    if (!fs::is_directory(folder, error))
        return Refuse(rs::Id::RegistryExportFolderTaken, {PathString(folder), site.name});
    if (fs::is_empty(folder, error))
        return true;
    const auto manifest = ReadWhole(folder / kSiteManifestName);
    // A manifest that does not parse gives an empty object, whose format word is empty, so the
    // folder is refused. The version is not compared: an export of the same site in another format
    // version may be replaced.
    if (manifest) {
        const QJsonObject root = QJsonDocument::fromJson(*manifest).object();
        if (root.value("format").toString() == kFormatWord &&
            SameName(S(root.value("site").toObject().value("name")), site.name))
            return true;
    }
    return Refuse(rs::Id::RegistryExportFolderTaken, {PathString(folder), site.name});
}

// The new export in `written` takes the place of `folder` (which may hold an old one).
Result<> PutInPlace(const fs::path& written, const fs::path& folder) {
    // Three steps: the old folder is moved aside, the new one renamed to its name, the old one
    // deleted. Deleting comes last so that the old export can still be put back when the second
    // rename fails.
    std::error_code error;
    // For a folder written as "x/export" this is "x/export.old". It therefore lies in the scratch
    // folder of ExportSite and disappears with it at the latest.
    const fs::path old = fs::path(written).concat(".old");
    const bool hadOld = fs::exists(folder, error);
    if (hadOld)
        fs::rename(folder, old, error);
    // Skipped when moving the old folder failed, so the error of the first rename is the one
    // reported below.
    if (!error)
        fs::rename(written, folder, error);
    if (error) {
        // A second error code keeps the reason of the failure for the refusal. The old folder is
        // moved back when its place is empty, that is when the first rename worked and the second
        // did not.
        std::error_code ignored;
        if (hadOld && !fs::exists(folder, ignored))
            fs::rename(old, folder, ignored);
        return Refuse(rs::Id::RegistryExportNotWritten, {PathString(folder), error.message()});
    }
    if (hadOld)
        fs::remove_all(old, error); // the new export is in place; a leftover is only litter
    return {};
}

// State shared by the tanks of one export. The tables pass through the application, whose current
// table is replaced along the way, so tanks have to be written one after the other. ExportSite
// creates the run, calls Tank for each tank and ends the certificate export.
struct ExportRun {
    Application& app;
    Registry& registry;
    const SiteExportChoice& choice;
    fs::path dir; // the folder written into
    // Counted while writing; it reaches the caller only when the whole export is in place.
    SiteExportSummary summary;
    // Begun with the first certificate and then used for the tanks that follow, so it stays empty
    // when no certificate is asked for or no tank has a revision in force.
    std::unique_ptr<CertificateExport> certificate;

    // Writes the table as `registry show -o` writes it; the file's SHA-256.
    Result<std::string> WriteTextTable(const std::string& name, CalibrationTable table,
                                       const TankFields& fields) {
        // SaveTextTable is passed no table, so the one to write must be handed to the application
        // first.
        app.AcceptGeneratedTable(std::move(table));
        FileProgress quiet;
        if (auto saved = app.SaveTextTable(dir / name, fields, quiet); !saved)
            return std::unexpected(saved.error());
        // The hash is taken from the file as it lies on disk, because ReadExport hashes the file's
        // bytes again and refuses the import when they differ.
        const auto bytes = ReadWhole(dir / name);
        if (!bytes)
            return Refuse(rs::Id::RegistryExportNotWritten, {PathString(dir / name), ""});
        return Sha256Hex(*bytes);
    }

    // The workbook and the certificate of the revision in force, as the choice asks.
    Result<> WriteInForce(const std::string& stem, QJsonObject& tankJson,
                          const registry::Revision& revision, const CalibrationTable& table,
                          const TankFields& fields) {
        // The names are entered in the manifest after the file is written. An import does not read
        // them: workbooks and certificates are there for people.
        if (choice.workbooks) {
            const std::string name = stem + ".xlsx";
            // A copy is handed over, because the certificate below and the caller still use the
            // table.
            app.AcceptGeneratedTable(CalibrationTable(table));
            FileProgress quiet;
            if (auto saved = app.SaveWorkbook(dir / name, office::SpreadsheetFormat::Excel2007,
                                              fields, quiet);
                !saved)
                return std::unexpected(saved.error());
            tankJson.insert("workbook", Q(name));
            ++summary.workbooks;
        }
        if (choice.certificates) {
            if (!certificate) {
                auto begun = app.BeginCertificate();
                if (!begun)
                    return std::unexpected(begun.error());
                certificate = std::move(*begun);
            }
            const std::string name = stem + ".doc";
            // The test excludes two sources and does not list the others, so a source added to the
            // enum later counts as provided unless it is named here.
            const bool provided = revision.source != registry::RevisionSource::Computed &&
                                  revision.source != registry::RevisionSource::Fitted;
            FileProgress quiet;
            if (auto written =
                    certificate->Write(app.CertificateFieldsFor(fields, provided), table,
                                       dir / name, office::DocumentFormat::Word97, quiet);
                !written)
                return std::unexpected(written.error());
            tankJson.insert("certificate", Q(name));
            ++summary.certificates;
        }
        return {};
    }

    // Writes the files of one tank and returns its manifest object. The stem begins the name of
    // every file: "001_North" with revision 2 gives "001_North_r002.txt". The first error ends the
    // tank, and with it the export.
    Result<QJsonObject> Tank(const registry::Tank& tank, const std::string& stem) {
        QJsonObject object{{"name", Q(tank.name)},
                           {"type", tank.setup.typeCode ? QJsonValue(*tank.setup.typeCode)
                                                        : QJsonValue(QJsonValue::Null)},
                           {"inputs", InputsJson(tank.setup)},
                           {"exact_method", tank.setup.exactMethod}};
        // Registry ids are left out, since they mean nothing in another registry. The list is kept
        // for the events below, which name a gauge by line and address.
        const auto gauges = registry.Gauges(tank.id);
        if (!gauges)
            return std::unexpected(gauges.error());
        QJsonArray gaugeList;
        for (const registry::Gauge& gauge : *gauges)
            gaugeList.append(QJsonObject{{"type", gauge.gaugeType},
                                         {"address", gauge.address},
                                         {"line", Q(gauge.line)},
                                         {"serial", Q(gauge.serialNumber)}});
        object.insert("gauges", gaugeList);

        auto revisions = registry.Revisions(tank.id);
        if (!revisions)
            return std::unexpected(revisions.error());
        std::ranges::reverse(*revisions); // oldest first, as they are imported
        // After the reversal the last revision has the highest number, which sets the width of the
        // revision numbers in this tank's file names: up to 999 gives "r007", 1200 gives "r0007".
        const int width = WidthFor(revisions->empty() ? 0 : revisions->back().number);
        std::optional<std::size_t> inForce;
        QJsonArray revisionList;
        std::vector<CalibrationTable> tables;
        for (const registry::Revision& revision : *revisions) {
            auto table = registry.RevisionTable(tank, revision);
            if (!table)
                return std::unexpected(table.error());
            // Packed before the style is changed, so from the table as the registry gave it. On
            // import the checksum over these two strings must equal the checksum of the revision.
            const std::string rows = registry::PackRows(*table);
            const std::string uncertainties = registry::PackUncertainties(*table);
            // The chosen separator replaces that of the table for the files written; its precision
            // is kept.
            table->SetStyle({choice.decimalSeparator, table->Header().style.kPrecision});
            const TankFields fields =
                RevisionFields(app, tank, revision, *table, choice.decimalSeparator);
            const std::string name = stem + "_r" + Padded(revision.number, width) + ".txt";
            const auto sha = WriteTextTable(name, *table, fields);
            if (!sha)
                return std::unexpected(sha.error());
            // The import takes the figures from "rows" and "uncertainties", not from the text
            // file. The creation time, the creator, the source name and the row count are recorded
            // for readers and not imported.
            QJsonObject entry{
                {"number", revision.number},
                {"created_at", Q(revision.createdAt)},
                {"created_by", Q(revision.createdBy)},
                {"note", Q(revision.note)},
                {"source", Q(registry::SourceWord(revision.source))},
                {"source_name", Q(revision.sourceName)},
                {"details", Q(revision.details)},
                {"row_count", revision.rowCount},
                {"checksum", Q(revision.checksum)},
                {"withdrawn", revision.withdrawn},
                {"file", Q(name)},
                {"file_sha256", Q(*sha)},
                {"header", HeaderJson(table->Header())},
                {"rows", QString::fromLatin1(QByteArray::fromStdString(rows).toBase64())},
                {"uncertainties",
                 QString::fromLatin1(QByteArray::fromStdString(uncertainties).toBase64())}};
            revisionList.append(entry);
            // A later revision overwrites an earlier one: of 1, 2 and 3 with 3 withdrawn, index 1
            // remains, which is revision 2. The index is taken before the table is added, and
            // withdrawn tables are added too, so that tables and revisions keep the same indices.
            if (!revision.withdrawn)
                inForce = tables.size();
            tables.push_back(std::move(*table));
            ++summary.revisions;
        }
        object.insert("revisions", revisionList);
        // Without a revision in force, be it that there is none or that all are withdrawn, the
        // tank gets neither workbook nor certificate, whatever the choice says.
        if (inForce) {
            const registry::Revision& revision = (*revisions)[*inForce];
            const TankFields fields =
                RevisionFields(app, tank, revision, tables[*inForce], choice.decimalSeparator);
            const std::string inForceStem = stem + "_r" + Padded(revision.number, width);
            if (auto written =
                    WriteInForce(inForceStem, object, revision, tables[*inForce], fields);
                !written)
                return std::unexpected(written.error());
        }

        const auto events = registry.Events(tank.id);
        if (!events)
            return std::unexpected(events.error());
        QJsonArray eventList;
        // Events go out in the reverse of the order the registry gives them. They are a record for
        // readers; ReadExport does not take them up.
        for (auto event = events->rbegin(); event != events->rend(); ++event) {
            QJsonObject entry{{"at", Q(event->at)},
                              {"user", Q(event->user)},
                              {"kind", Q(registry::EventWord(event->kind))},
                              {"message", Q(event->message)},
                              {"file", Q(event->fileName)}};
            // The event holds a registry id, so it is translated into the revision's number. An
            // event without a revision, or with one not in the list, gets null.
            std::optional<std::int64_t> number;
            for (const registry::Revision& revision : *revisions) {
                if (event->revisionId && revision.id == *event->revisionId)
                    number = revision.number;
            }
            entry.insert("revision", NullOr(number));
            // Null as well when the event names no gauge or one the tank no longer lists.
            QJsonValue gaugeJson(QJsonValue::Null);
            for (const registry::Gauge& gauge : *gauges) {
                if (event->gaugeId && gauge.id == *event->gaugeId)
                    gaugeJson = QJsonObject{{"line", Q(gauge.line)}, {"address", gauge.address}};
            }
            entry.insert("gauge", gaugeJson);
            // Three states are kept: true, false, and null for an event that records neither
            // success nor failure.
            entry.insert("succeeded", event->succeeded ? QJsonValue(*event->succeeded)
                                                       : QJsonValue(QJsonValue::Null));
            eventList.append(entry);
        }
        object.insert("events", eventList);
        ++summary.tanks;
        return object;
    }
};

} // namespace

// Runs of other characters become one underscore, none at the start or the end: "Tank 3 / North"
// gives "Tank_3_North". Different names may give the same stem; the tank's position, put in front
// by ExportSite, keeps the file names apart.
std::string SafeFileStem(std::string_view name) {
    constexpr qsizetype kMost = 40;
    QString stem;
    bool gap = false;
    for (const QChar c : Q(name)) {
        if (c.isLetterOrNumber() || c == '-') {
            if (gap && !stem.isEmpty())
                stem += '_';
            // The underscore is written when the next kept character comes, which is why a gap at
            // the end of the name leaves no trace.
            gap = false;
            stem += c;
        } else {
            gap = true;
        }
        if (stem.size() >= kMost)
            break;
    }
    // One round may add an underscore and a character, so a stem of 39 can grow to 41 before the
    // loop stops; this cuts it back to 40.
    stem.truncate(kMost);
    return stem.isEmpty() ? "tank" : stem.toStdString();
}

// The target folder is left as it was until PutInPlace at the end, so an export that fails on the
// way leaves an earlier one standing.
Result<SiteExportSummary> ExportSite(Application& app, registry::Registry& registry,
                                     std::string_view siteName, const fs::path& folder,
                                     const SiteExportChoice& choice) {
    const auto site = registry.FindSite(siteName);
    if (!site)
        return std::unexpected(site.error());
    const auto tanks = registry.Tanks(site->id);
    if (!tanks)
        return std::unexpected(tanks.error());
    std::error_code error;
    fs::path target = fs::absolute(folder, error).lexically_normal();
    if (!target.has_filename()) // "out/": the folder "out"
        target = target.parent_path();
    // The root of a drive or file system is refused: it has no name to rename to and no place
    // beside it for the scratch folder.
    if (error || !target.has_filename() || target == target.root_path())
        return Refuse(rs::Id::RegistryExportNotWritten, {PathString(folder), error.message()});
    // Asked before any table is written, so an unsuitable folder is refused at once and not after
    // the whole export.
    if (auto takes = FolderTakes(target, *site); !takes)
        return std::unexpected(takes.error());
    // The scratch folder is created in the parent, so the parent has to exist first.
    fs::create_directories(target.parent_path(), error);
    if (error)
        return Refuse(rs::Id::RegistryExportNotWritten, {PathString(target), error.message()});
    // Written beside the folder and renamed into place only when whole.
    QTemporaryDir scratch(PathText(target.parent_path() / ("." + PathString(target.filename()))) +
                          ".export-XXXXXX");
    // Lying beside the target, the scratch folder is on the same file system in the ordinary case,
    // which a rename of a folder needs. It deletes itself with its content when the function
    // returns, so a failed export leaves no half-written files.
    if (!scratch.isValid())
        return Refuse(rs::Id::RegistryExportNotWritten,
                      {PathString(target), scratch.errorString().toStdString()});

    // Made inside the scratch folder, so that it has the permissions of any new folder.
    const fs::path written = PathOf(scratch.path()) / "export";
    fs::create_directory(written, error);
    if (error)
        return Refuse(rs::Id::RegistryExportNotWritten, {PathString(target), error.message()});
    ExportRun run{app, registry, choice, written, {}, nullptr};
    QJsonArray tankList;
    const int width = WidthFor(std::int64_t(tanks->size()));
    for (std::size_t i = 0; i < tanks->size(); ++i) {
        const registry::Tank& tank = (*tanks)[i];
        // Tanks are numbered from 1 in the order the registry gives them: the first tank "North"
        // gets "001_North".
        const std::string stem = Padded(std::int64_t(i + 1), width) + "_" + SafeFileStem(tank.name);
        auto object = run.Tank(tank, stem);
        // One failing tank gives up the whole export. The certificate export is ended first, and
        // its own result is dropped so that the caller sees the error of the tank.
        if (!object) {
            if (run.certificate)
                (void)run.certificate->Finish(false);
            return std::unexpected(object.error());
        }
        tankList.append(*object);
    }
    // Ended before the folder it wrote into is renamed.
    if (run.certificate)
        (void)run.certificate->Finish(false);
    const QJsonObject root{
        {"format", kFormatWord},
        {"version", kFormatVersion},
        {"exported_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {"exported_by", Q(registry.user())},
        {"site", QJsonObject{{"name", Q(site->name)},
                             {"address", Q(site->address)},
                             {"customer", Q(site->customer)}}},
        {"tanks", tankList}};
    // Written after the tables, since it holds their names and hashes.
    if (auto manifest = WriteBytes(run.dir / kSiteManifestName, QJsonDocument(root).toJson());
        !manifest)
        return std::unexpected(manifest.error());
    if (auto placed = PutInPlace(run.dir, target); !placed)
        return std::unexpected(placed.error());
    return run.summary; // the scratch folder, empty now, goes with `scratch`
}

// --- The import.

namespace {

// The number is the one of the registry exported. It sorts the revisions and appears in the note,
// but is not passed on when the revision is saved.
struct ImportedRevision {
    int number = 0;
    // Compared with the checksums of the tank in the registry to skip rows it already has.
    std::string checksum;
    bool withdrawn = false;
    std::string note;
    CalibrationTable table;
    std::optional<registry::RevisionSource> source; // as it was in the registry exported
    std::string details;                            // a fit's points and values
};

struct ImportedTank {
    std::string name;
    // Used when the tank has to be added; a tank the registry already has keeps its own type and
    // inputs.
    registry::TankSetup setup;           // the type and the inputs
    std::vector<registry::Gauge> gauges; // without ids
    std::vector<ImportedRevision> revisions;
};

struct ImportedSite {
    // The name here is the exported one and goes into the notes; a new site is added under the
    // name given to ImportSite.
    registry::Site site;
    std::string exportedAt;
    std::vector<ImportedTank> tanks;
};

// A file name the manifest gives: a plain name inside the folder, nothing more.
bool PlainFileName(const std::string& name) {
    // Separators of both kinds and the colon are refused on any platform, since the name is joined
    // to the folder: "001_North_r001.txt" passes, "../a.txt" and "C:a.txt" do not.
    if (name.empty() || name == "." || name == ".." || name.starts_with('.'))
        return false;
    return std::ranges::none_of(name, [](char c) { return c == '/' || c == '\\' || c == ':'; });
}

// Reads and checks the whole export: every file present and unchanged, every row matching
// its checksum. Nothing is written.
Result<ImportedSite> ReadExport(const fs::path& folder) {
    const fs::path manifestFile = folder / kSiteManifestName;
    const std::string manifestName = PathString(manifestFile);
    // Refusals about the content of the manifest go through here; the reason names the part that
    // did not fit, such as "format" or a tank with its revision.
    const auto bad = [&](const std::string& why) {
        return Refuse(rs::Id::RegistryImportManifestBad, {manifestName, why});
    };
    const auto bytes = ReadWhole(manifestFile);
    if (!bytes)
        return Refuse(rs::Id::RegistryImportFileMissing, {manifestName});
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    // Valid JSON that is not an object passes here, but gives an empty object and is refused by
    // the format test.
    if (document.isNull())
        return bad(parseError.errorString().toStdString());
    const QJsonObject root = document.object();
    if (root.value("format").toString() != kFormatWord)
        return bad("format");
    if (root.value("version").toInt() != kFormatVersion)
        return bad("version " + std::to_string(root.value("version").toInt()));
    ImportedSite imported;
    const QJsonObject site = root.value("site").toObject();
    // The id stays 0; the one used later comes from the registry, with the site it finds or adds.
    imported.site = {0, S(site.value("name")), S(site.value("address")), S(site.value("customer"))};
    imported.exportedAt = S(root.value("exported_at"));
    if (imported.site.name.empty())
        return bad("site");
    std::set<std::string> tankNames;
    for (const QJsonValue& tankValue : root.value("tanks").toArray()) {
        const QJsonObject tank = tankValue.toObject();
        ImportedTank made{S(tank.value("name")), InputsOfJson(tank), {}, {}};
        // Names are folded before they are compared, so "Tank 1" and "tank 1 " in one manifest are
        // refused as duplicates. The registry would take them for the same tank.
        if (made.name.empty() ||
            !tankNames.insert(Q(made.name).trimmed().toCaseFolded().toStdString()).second)
            return bad("tank " + made.name);
        for (const QJsonValue& gaugeValue : tank.value("gauges").toArray()) {
            const QJsonObject gauge = gaugeValue.toObject();
            // Both ids are 0 here; WriteImport sets the tank's id before it adds the gauge.
            made.gauges.push_back({0, 0, gauge.value("type").toInt(),
                                   gauge.value("address").toInt(), S(gauge.value("line")),
                                   S(gauge.value("serial"))});
        }
        for (const QJsonValue& revisionValue : tank.value("revisions").toArray()) {
            const QJsonObject revision = revisionValue.toObject();
            const int number = revision.value("number").toInt();
            const std::string what = made.name + ", revision " + std::to_string(number);
            const std::string fileName = S(revision.value("file"));
            if (!PlainFileName(fileName))
                return bad(what + ": file " + fileName);
            const fs::path file = folder / PathOf(Q(fileName));
            const auto fileBytes = ReadWhole(file);
            if (!fileBytes)
                return Refuse(rs::Id::RegistryImportFileMissing, {PathString(file)});
            // The text file is hashed and not parsed. A changed file refuses the import even
            // though the rows come from the manifest.
            if (Sha256Hex(*fileBytes) != S(revision.value("file_sha256")))
                return Refuse(rs::Id::RegistryImportFileChanged, {PathString(file)});
            const auto header = HeaderOfJson(revision.value("header").toObject());
            if (!header)
                return bad(what + ": header");
            const std::string rows =
                QByteArray::fromBase64(revision.value("rows").toString().toLatin1()).toStdString();
            const std::string uncertainties =
                QByteArray::fromBase64(revision.value("uncertainties").toString().toLatin1())
                    .toStdString();
            const std::string checksum = S(revision.value("checksum"));
            // The rows lie in the manifest itself, so the manifest is named as the changed file.
            // Damaged or missing Base64 text shows up here as well.
            if (registry::RowsChecksum(rows, uncertainties) != checksum)
                return Refuse(rs::Id::RegistryImportFileChanged, {manifestName});
            auto table = registry::UnpackRows(*header, rows, uncertainties);
            if (!table || !table->IsPresent())
                return bad(what + ": rows");
            made.revisions.push_back({number, checksum, revision.value("withdrawn").toBool(),
                                      S(revision.value("note")), std::move(*table),
                                      registry::SourceOfWord(S(revision.value("source"))),
                                      S(revision.value("details"))});
        }
        // WriteImport saves in this order, so the oldest revision goes in first whatever the order
        // in the manifest.
        std::ranges::sort(made.revisions, {}, &ImportedRevision::number);
        imported.tanks.push_back(std::move(made));
    }
    return imported;
}

} // namespace

namespace {

// The checked export written into the registry.
Result<SiteImportSummary> WriteImport(registry::Registry& registry, std::string_view siteName,
                                      const ImportedSite& imported) {
    // What the registry holds already, read before anything is written.
    auto site = registry.FindSite(siteName);
    // A missing site is no failure: it is added further down. Other errors end the import.
    if (!site && site.error().id != rs::Id::RegistrySiteMissing)
        return std::unexpected(site.error());
    // Keyed by the name exactly as exported, because the loop that writes looks tanks up by that
    // same string. A tank not found here is one to add.
    std::map<std::string, registry::Tank> existing; // by the exported tank's name
    std::map<std::string, std::set<std::string>> knownRows;
    if (site) {
        const auto tanks = registry.Tanks(site->id);
        if (!tanks)
            return std::unexpected(tanks.error());
        // A gauge address is held once on a line of a site.
        std::map<std::pair<std::string, int>, std::string> holders;
        // The tanks of the whole site are gathered, not just those in the export, since an address
        // may be held by a tank the export does not know.
        for (const registry::Tank& tank : *tanks) {
            const auto gauges = registry.Gauges(tank.id);
            if (!gauges)
                return std::unexpected(gauges.error());
            for (const registry::Gauge& gauge : *gauges)
                holders[{gauge.line, gauge.address}] = tank.name;
        }
        for (const ImportedTank& tank : imported.tanks) {
            for (const registry::Gauge& gauge : tank.gauges) {
                const auto holder = holders.find({gauge.line, gauge.address});
                // The tank of the same name may hold the address already, as when an export is
                // imported again. With address 3 on a line held by "Tank 2", an exported "Tank 2"
                // passes and an exported "Tank 5" is refused.
                if (holder != holders.end() && !SameName(holder->second, tank.name))
                    return Refuse(rs::Id::RegistryImportGaugeTaken,
                                  {std::int64_t(gauge.address), gauge.line, site->name,
                                   holder->second, tank.name});
            }
            const auto found = registry.FindTank(*site, tank.name);
            if (!found) {
                if (found.error().id != rs::Id::RegistryTankMissing)
                    return std::unexpected(found.error());
                continue;
            }
            existing.emplace(tank.name, *found);
            const auto revisions = registry.Revisions(found->id);
            if (!revisions)
                return std::unexpected(revisions.error());
            for (const registry::Revision& revision : *revisions)
                knownRows[tank.name].insert(revision.checksum);
        }
    }

    SiteImportSummary summary;
    // The address and the customer come from the export, the name from the caller. A site that
    // exists already keeps its own address and customer.
    if (!site) {
        registry::Site made = imported.site;
        made.name = std::string(siteName);
        site = registry.AddSite(made);
        if (!site)
            return std::unexpected(site.error());
        summary.siteAdded = true;
    }
    for (const ImportedTank& tank : imported.tanks) {
        registry::Tank target;
        if (const auto found = existing.find(tank.name); found != existing.end()) {
            target = found->second;
        } else {
            auto added = registry.AddTank({0, site->id, tank.name, tank.setup});
            if (!added)
                return std::unexpected(added.error());
            target = *added;
            ++summary.tanksAdded;
        }
        const auto gauges = registry.Gauges(target.id);
        if (!gauges)
            return std::unexpected(gauges.error());
        // Taken as a copy because the tank's id is filled in below. A gauge already at the same
        // line and address is left as it is, including its type and serial number.
        for (registry::Gauge gauge : tank.gauges) {
            const bool fitted = std::ranges::any_of(*gauges, [&](const registry::Gauge& g) {
                return g.line == gauge.line && g.address == gauge.address;
            });
            if (fitted)
                continue;
            gauge.tankId = target.id;
            if (auto added = registry.AddGauge(gauge); !added)
                return std::unexpected(added.error());
            ++summary.gaugesAdded;
        }
        // For a tank that is new this lookup creates an empty set, so all its revisions are saved.
        // The set is not extended in the loop: two exported revisions with equal rows are both
        // added when the registry had neither.
        const std::set<std::string>& known = knownRows[tank.name];
        for (const ImportedRevision& revision : tank.revisions) {
            // Makes a repeated import harmless: the second time the rows are found and counted as
            // known, and no revision is added. The note and the withdrawn state of the known
            // revision are not changed.
            if (known.contains(revision.checksum)) {
                ++summary.revisionsKnown;
                continue;
            }
            // Keeps where the revision came from: its number there, the exported site's name and
            // the time of the export. An original note follows after a colon.
            std::string note =
                rs::Format(rs::Id::RegistryImportNote, {std::int64_t(revision.number),
                                                        imported.site.name, imported.exportedAt});
            if (!revision.note.empty())
                note += ": " + revision.note;
            const auto saved = registry.SaveRevision(target, revision.table,
                                                     {note, revision.details, revision.source});
            if (!saved)
                return std::unexpected(saved.error());
            // Withdrawing needs the saved revision, so it is a second step. Without it a revision
            // withdrawn in the exported registry would come back as one in force.
            if (revision.withdrawn) {
                if (auto withdrawn = registry.WithdrawRevision(target, *saved); !withdrawn)
                    return std::unexpected(withdrawn.error());
            }
            ++summary.revisionsAdded;
        }
    }
    return summary;
}

} // namespace

Result<SiteImportSummary> ImportSite(registry::Registry& registry, std::string_view siteName,
                                     const fs::path& folder) {
    // Done before the transaction is opened, so a damaged or incomplete export is refused without
    // touching the registry.
    const auto imported = ReadExport(folder);
    if (!imported)
        return std::unexpected(imported.error());
    // One transaction: a registry that fails on the way keeps nothing of the import.
    SiteImportSummary summary;
    // Returning the error from the function passed in is what tells the registry to keep nothing.
    // The summary is copied out after all writes have succeeded.
    const auto done = registry.AllOrNothing([&]() -> Result<> {
        auto written = WriteImport(registry, siteName, *imported);
        if (!written)
            return std::unexpected(written.error());
        summary = *written;
        return {};
    });
    // Covers a refusal from WriteImport as well as a failure of the transaction itself, so counts
    // are not reported for an import that was not kept.
    if (!done)
        return std::unexpected(done.error());
    return summary;
}

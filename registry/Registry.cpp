/*
 * Keeps sites, tanks, gauges, table revisions and events in an SQLite or PostgreSQL database
 * through Qt's SQL classes. Open makes the connection and brings the schema up to date before it
 * hands out a registry. Changes to records run inside Connection::Write, which puts the checks and
 * the insert into one transaction and rolls back on a refusal. Lists and lookups go through
 * ReadAll and ReadOne, which build records from columns by position, so each column list and its
 * record function must agree. AllOrNothing joins several changes into one transaction by a counter
 * on the connection.
 */
#include "registry/Registry.h"

#include "registry/HeadsRecord.h"
#include "registry/OriginRecord.h"
#include "registry/RowData.h"
#include "registry/Schema.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <expected>
#include <system_error>

namespace registry {

namespace {

// The length comes from the view, which need not end in a zero byte.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string S(const QVariant& value) {
    return value.toString().toStdString();
}

// Taken as bytes and not as text, because a conversion through QString could alter bytes that are
// not valid UTF-8, and the checksum would no longer match.
std::string Bytes(const QVariant& value) {
    return value.toByteArray().toStdString();
}

QByteArray Blob(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The text has a fixed layout in UTC, so sorting it as text also sorts it by time.
std::string NowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Names are compared and searched case-folded, whatever the database knows of letters.
QString NameKey(std::string_view name) {
    return Q(name).trimmed().toCaseFolded();
}

// The name as it is stored and shown: it keeps its letter case, unlike NameKey. " Tank A " becomes
// "Tank A" here and "tank a" there.
std::string Trimmed(std::string_view name) {
    return Q(name).trimmed().toStdString();
}

// A LIKE pattern for names that contain the text anywhere; its statements must say ESCAPE '\'. An
// empty search gives "%%", which matches each name.
QString ContainsPattern(std::string_view search) {
    QString key = NameKey(search);
    // The backslash goes first, or the ones put before % and _ would be doubled in turn. A search
    // for "5%_A" becomes "%5\%\_a%", so the typed signs match only themselves.
    key.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return '%' + key + '%';
}

// An absent value becomes a null that still carries its type, so the column is bound as NULL and
// not as 0.
template <class T>
QVariant Nullable(const std::optional<T>& value) {
    if (value)
        return QVariant::fromValue(*value);
    return QVariant(QMetaType::fromType<T>());
}

// Used for any database error inside a change, also when the failing statement is only a lookup,
// as in AddSite: what failed for the caller is the write.
std::unexpected<Refusal> NotWritten(const QSqlError& error) {
    return Refuse(rs::Id::RegistryNotWritten, {error.text().toStdString()},
                  error.text().toStdString());
}

std::unexpected<Refusal> NotRead(const QSqlError& error) {
    return Refuse(rs::Id::RegistryNotRead, {error.text().toStdString()},
                  error.text().toStdString());
}

// A statement with its values bound in order, run; the database's error when it fails.
std::expected<QSqlQuery, QSqlError> Run(const QSqlDatabase& db, const QString& sql,
                                        const QVariantList& values = {}) {
    QSqlQuery query(db);
    // Must be set before the statement runs. It spares the driver from keeping rows already
    // passed, so callers can only step on with next().
    query.setForwardOnly(true);
    // Without values the statement runs as it is: PostgreSQL prepares no BEGIN or CREATE.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            return std::unexpected(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        return std::unexpected(query.lastError());
    // Values go to the question marks by position, so their order in the list has to follow the
    // statement.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return std::unexpected(query.lastError());
    return query;
}

// A statement that gives back the id of the row it made.
std::expected<std::int64_t, QSqlError> Insert(const QSqlDatabase& db, const QString& sql,
                                              const QVariantList& values) {
    // The clause is appended to the text, so `sql` must be an INSERT that has neither a RETURNING
    // of its own nor a semicolon at its end.
    auto query = Run(db, sql + " RETURNING id", values);
    if (!query)
        return std::unexpected(query.error());
    if (!query->next())
        return std::unexpected(query->lastError());
    return query->value(0).toLongLong();
}

// The order in each of these lists is the numbering that the matching function below uses in
// value(n). A new column is best put last, in the list and in the function; one put in the middle
// shifts the numbers after it.
constexpr const char* kSiteColumns = "id, name, address, customer";
constexpr const char* kTankColumns =
    "id, site_id, name, type_code, height, shell_length, head_length, step, full_volume, "
    "tilt_deg, vessel_count, exact_method, heads";
constexpr const char* kGaugeColumns = "id, tank_id, gauge_type, address, line, serial_number";
// Leaves out the packed rows and uncertainties, so listing revisions does not load whole tables;
// RevisionTable fetches those for one revision.
constexpr const char* kRevisionColumns =
    "id, tank_id, number, created_at, created_by, note, source, source_name, row_count, checksum, "
    "withdrawn, details";
constexpr const char* kEventColumns =
    "id, at, by_user, kind, tank_id, gauge_id, revision_id, succeeded, message, file_name";

Site SiteOf(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), S(q.value(1)), S(q.value(2)), S(q.value(3))};
}

// Positions follow kTankColumns.
Tank TankOf(const QSqlQuery& q) {
    Tank tank{q.value(0).toLongLong(), q.value(1).toLongLong(), S(q.value(2)), {}};
    // A null type stays an empty optional, since toInt would turn it into 0 and a tank without a
    // type would seem to have one.
    if (!q.value(3).isNull())
        tank.setup.typeCode = q.value(3).toInt();
    // Filled by position, so the values must stand in the order of the members of TankInputs. The
    // assignment replaces the whole struct, which is why the heads are set after it.
    tank.setup.inputs = {q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble(),
                         q.value(7).toInt(),    q.value(8).toDouble(), q.value(9).toDouble(),
                         q.value(10).toInt()};
    tank.setup.exactMethod = q.value(11).toInt() != 0;
    // Heads a later program wrote in words this one does not know read as none.
    tank.setup.inputs.details = HeadsOfText(S(q.value(12))).value_or(ShapeDetails{});
    return tank;
}

Gauge GaugeOf(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(),
            q.value(3).toInt(),      S(q.value(4)),           S(q.value(5))};
}

Revision RevisionOf(const QSqlQuery& q) {
    Revision revision;
    revision.id = q.value(0).toLongLong();
    revision.tankId = q.value(1).toLongLong();
    revision.number = q.value(2).toInt();
    revision.createdAt = S(q.value(3));
    revision.createdBy = S(q.value(4));
    revision.note = S(q.value(5));
    // An unknown word does not fail the read: the revision is listed as Computed, so one odd row
    // does not hide the rest.
    revision.source = SourceOfWord(S(q.value(6))).value_or(RevisionSource::Computed);
    revision.sourceName = S(q.value(7));
    revision.rowCount = q.value(8).toInt();
    revision.checksum = S(q.value(9));
    revision.withdrawn = q.value(10).toInt() != 0;
    // `details` is the last column of the list, though it stands further up in the struct.
    revision.details = S(q.value(11));
    return revision;
}

Event EventOf(const QSqlQuery& q) {
    Event event;
    event.id = q.value(0).toLongLong();
    event.at = S(q.value(1));
    event.user = S(q.value(2));
    // An unknown kind reads as Written, so the event stays in the list.
    event.kind = EventOfWord(S(q.value(3))).value_or(EventKind::Written);
    event.tankId = q.value(4).toLongLong();
    if (!q.value(5).isNull())
        event.gaugeId = q.value(5).toLongLong();
    if (!q.value(6).isNull())
        event.revisionId = q.value(6).toLongLong();
    // Three states are kept apart: null is no result, as in the events WithdrawRevision adds, 0 is
    // a failed check and 1 a passed one.
    if (!q.value(7).isNull())
        event.succeeded = q.value(7).toInt() != 0;
    event.message = S(q.value(8));
    event.fileName = S(q.value(9));
    return event;
}

// Every row of a query, made into records; the database's error as a read refusal.
template <class Record>
Result<std::vector<Record>> ReadAll(const QSqlDatabase& db, const QString& sql,
                                    const QVariantList& values, Record (*make)(const QSqlQuery&)) {
    auto query = Run(db, sql, values);
    if (!query)
        return NotRead(query.error());
    std::vector<Record> records;
    while (query->next())
        records.push_back(make(*query));
    // next() returns false at the end of the rows and also on an error. Without this test a read
    // broken off halfway would pass for a shorter, complete list.
    if (query->lastError().isValid())
        return NotRead(query->lastError());
    return records;
}

// The one record a query finds; `missing` when it finds none.
template <class Record>
Result<Record> ReadOne(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                       Record (*make)(const QSqlQuery&), std::unexpected<Refusal> missing) {
    // Reads all rows the query gives and keeps the first, so the statement itself must narrow the
    // result, by a key or by LIMIT 1.
    auto records = ReadAll(db, sql, values, make);
    // A failed read keeps its own refusal and is not reported as `missing`. The caller builds
    // `missing` beforehand, whether it is needed or not.
    if (!records)
        return std::unexpected(records.error());
    if (records->empty())
        return missing;
    return std::move(records->front());
}

} // namespace

// Keeps the connection's name and not a QSqlDatabase: Qt holds connections in a list by name, and
// a handle stored here would still be in use when the destructor removes the name.
struct Registry::Connection {
    Location location;
    std::string user;
    QString name;
    Dialect dialect = Dialect::SQLite;
    // Inside AllOrNothing: the changes join its transaction instead of making their own.
    int joined = 0;

    // The handle that closes the connection is a temporary and is gone by the next statement, so
    // the name is removed with no handle of this object left. It also runs when Open gives up
    // early, as Open's own handle is destroyed before the connection.
    ~Connection() {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

    // `false` keeps Qt from reopening a closed connection by itself; a reopened one would lack the
    // foreign key setting Open makes for SQLite.
    QSqlDatabase Db() const { return QSqlDatabase::database(name, false); }

    // Runs `work` in one transaction: committed when it succeeds, rolled back otherwise
    // (inside AllOrNothing, in that one). SQLite takes the write lock at the start, so that
    // writers wait for each other (up to the busy timeout) instead of failing when they meet.
    template <class T, class Work>
    Result<T> Write(Work&& work) {
        const QSqlDatabase db = Db();
        // The outer Write has begun and will commit or roll back, and SQLite refuses a BEGIN
        // inside a transaction. A refusal from `work` is only returned here; the undoing is left
        // to the outer call.
        if (joined > 0)
            return work(db);
        if (auto begun = Run(db, dialect == Dialect::SQLite ? "BEGIN IMMEDIATE" : "BEGIN"); !begun)
            return NotWritten(begun.error());
        Result<T> result = work(db);
        if (result) {
            // The commit can fail too. The result is then replaced by a refusal, so the caller
            // does not get a record whose row was not kept, and the code goes on to the rollback.
            auto committed = Run(db, "COMMIT");
            if (committed)
                return result;
            result = NotWritten(committed.error());
        }
        // Its own outcome is ignored, so the caller learns the first failure and not a later one.
        Run(db, "ROLLBACK");
        return result;
    }

    // 0 means that there is no schema yet: the info table is missing, or it holds no version.
    // PrepareSchema then starts from nothing.
    Result<int> SchemaVersion() const {
        const QSqlDatabase db = Db();
        if (!db.tables().contains("registry_info")) {
            // Tell an empty database from a file that is none: reading its tables fails.
            const QString probe = dialect == Dialect::SQLite
                                      ? "SELECT count(*) FROM sqlite_master"
                                      : "SELECT count(*) FROM pg_catalog.pg_tables";
            if (auto read = Run(db, probe); !read) {
                const std::string reason = read.error().text().toStdString();
                return Refuse(rs::Id::RegistryNotOpened, {location.Describe(), reason}, reason);
            }
            return 0;
        }
        auto query = Run(db, "SELECT value FROM registry_info WHERE name = 'schema_version'");
        if (!query)
            return NotRead(query.error());
        return query->next() ? query->value(0).toInt() : 0;
    }

    // Runs once from Open. The version is read first without a lock, which is enough to refuse a
    // newer schema or to find nothing to do; only an upgrade takes a transaction, and it reads the
    // version again.
    Result<> PrepareSchema() {
        const auto newer = [&](int version) {
            return Refuse(rs::Id::RegistryNewerSchema, {location.Describe(), std::int64_t(version),
                                                        std::int64_t(kSchemaVersion)});
        };
        const auto version = SchemaVersion();
        if (!version)
            return std::unexpected(version.error());
        // Stands before the journal mode and the upgrade, so a registry with a newer schema is
        // refused before anything in it is changed.
        if (*version > kSchemaVersion)
            return newer(*version);
        // SQLite cannot switch to this mode inside a transaction, so it is done before Write
        // begins one.
        if (dialect == Dialect::SQLite) {
            // Readers and one writer at once; set on the file once, kept by it.
            if (auto wal = Run(Db(), "PRAGMA journal_mode=WAL"); !wal)
                return NotWritten(wal.error());
        }
        // The usual case: a registry that is up to date opens without taking the write lock.
        if (*version == kSchemaVersion)
            return {};
        return Write<void>([&](const QSqlDatabase& db) -> Result<> {
            // SQLite needs no such lock, as BEGIN IMMEDIATE already lets in one writer at a time.
            // The number must be the same in all programs that share the database, and PostgreSQL
            // frees the lock when the transaction ends.
            if (dialect == Dialect::PostgreSQL) {
                // Two programs meeting an empty database: one makes the schema.
                if (auto locked = Run(db, "SELECT pg_advisory_xact_lock(4159327201)"); !locked)
                    return NotWritten(locked.error());
            }
            // If two programs both read 0 outside, the second waits for the first one's commit and
            // finds the new version here, so it does not start from an empty database again.
            const auto current = SchemaVersion(); // another program may have been first
            if (!current)
                return std::unexpected(current.error());
            if (*current > kSchemaVersion)
                return newer(*current);
            for (const std::string& statement : UpgradeStatements(*current, dialect)) {
                if (auto done = Run(db, Q(statement)); !done)
                    return NotWritten(done.error());
            }
            // Both statements take the value first and the name second, so one list of values fits
            // either of them.
            const QString record = *current == 0
                                       ? "INSERT INTO registry_info (value, name) VALUES (?, ?)"
                                       : "UPDATE registry_info SET value = ? WHERE name = ?";
            // Written in the same transaction as the upgrade, so a failure takes back both and the
            // stored version keeps matching the tables. It is stored as text, and SchemaVersion
            // turns it back into a number.
            if (auto done = Run(db, record, {QString::number(kSchemaVersion), "schema_version"});
                !done)
                return NotWritten(done.error());
            return {};
        });
    }
};

Registry::Registry(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// Defined here because destroying the unique_ptr needs the complete Connection, which only this
// file defines.
Registry::~Registry() = default;

const Location& Registry::location() const {
    return connection_->location;
}

const std::string& Registry::user() const {
    return connection_->user;
}

// Any early return destroys `connection`, or the registry that took it over, and with it the named
// Qt connection.
Result<std::unique_ptr<Registry>> Registry::Open(const Location& location, std::string user) {
    // Qt's connection names are shared by the whole process, and adding a name again replaces the
    // earlier connection. The counter gives each registry its own: "livex-registry-1", then
    // "livex-registry-2". It is atomic so that threads opening at once get different numbers.
    static std::atomic<int> opened{0};
    auto connection = std::make_unique<Connection>();
    connection->location = location;
    connection->user = std::move(user);
    connection->name = QString("livex-registry-%1").arg(++opened);
    const bool sqlite = location.kind == Location::Kind::SQLite;
    connection->dialect = sqlite ? Dialect::SQLite : Dialect::PostgreSQL;
    const auto notOpened = [&](const std::string& reason) {
        return Refuse(rs::Id::RegistryNotOpened, {location.Describe(), reason}, reason);
    };
    const QString driver = sqlite ? "QSQLITE" : "QPSQL";
    // Asked before the connection is added, so a missing driver gets its own message and not a
    // general failure of open().
    if (!QSqlDatabase::isDriverAvailable(driver))
        return notOpened(rs::Format(rs::Id::RegistryDriverMissing, {driver.toStdString()}));
    {
        // The handle lives only in this block; later code reaches the connection by its name, and
        // no handle is left over when that name is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection->name);
        if (sqlite) {
            std::error_code error;
            // A bare file name has no folder to make, and an empty path would give an error. A
            // folder that already exists is no error.
            if (location.file.has_parent_path())
                std::filesystem::create_directories(location.file.parent_path(), error);
            if (error)
                return notOpened(error.message());
            db.setDatabaseName(QString::fromStdString(location.file.string()));
            // In milliseconds: a writer waits up to 30 seconds for another one's lock before its
            // statement fails.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
        } else {
            // No password here: the client library reads PGPASSWORD or ~/.pgpass itself.
            if (!location.host.empty())
                db.setHostName(Q(location.host));
            db.setPort(location.port);
            db.setDatabaseName(Q(location.database));
            // This name only signs in to the server. Revisions and events are recorded under
            // connection->user, also when the location names another user.
            db.setUserName(Q(location.user.empty() ? connection->user : location.user));
            // In seconds, so a server that does not answer cannot hold up the opening for long.
            db.setConnectOptions("connect_timeout=10");
        }
        if (!db.open())
            return notOpened(db.lastError().text().toStdString());
        // SQLite checks foreign keys only when a connection asks for it, and ignores the request
        // inside a transaction, so it comes before the schema work. PostgreSQL checks them without
        // being asked.
        if (sqlite) {
            if (auto keys = Run(db, "PRAGMA foreign_keys = ON"); !keys)
                return notOpened(keys.error().text().toStdString());
        }
    }
    auto registry = std::unique_ptr<Registry>(new Registry(std::move(connection)));
    if (auto prepared = registry->connection_->PrepareSchema(); !prepared)
        return std::unexpected(prepared.error());
    return registry;
}

// --- Sites.

Result<Site> Registry::AddSite(const Site& site) {
    // A copy, which goes back to the caller with the trimmed name and the new id; the id passed in
    // is not used.
    Site made = site;
    made.name = Trimmed(site.name);
    // Tested after trimming, so a name of spaces only is refused as well, and no transaction is
    // begun for it.
    if (made.name.empty())
        return Refuse(rs::Id::RegistryNameEmpty);
    return connection_->Write<Site>([&](const QSqlDatabase& db) -> Result<Site> {
        // Compares keys, so "Plant A" and " plant a " count as the same site. The check shares the
        // transaction with the insert; on SQLite the write lock is already held, so no other
        // program can add the name in between.
        auto taken = Run(db, "SELECT id FROM sites WHERE name_key = ?", {NameKey(made.name)});
        if (!taken)
            return NotWritten(taken.error());
        if (taken->next())
            return Refuse(rs::Id::RegistrySiteExists, {made.name});
        const auto id = Insert(
            db,
            "INSERT INTO sites (name, name_key, address, customer, created_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {Q(made.name), NameKey(made.name), Q(made.address), Q(made.customer), Q(NowText())});
        if (!id)
            return NotWritten(id.error());
        made.id = *id;
        return made;
    });
}

// Sorted by the name as stored and not by its key, so where capitals fall depends on the
// database's collation.
Result<std::vector<Site>> Registry::Sites(std::string_view search) {
    return ReadAll(connection_->Db(),
                   QString("SELECT %1 FROM sites WHERE name_key LIKE ? ESCAPE '\\' ORDER BY name")
                       .arg(kSiteColumns),
                   {ContainsPattern(search)}, SiteOf);
}

// Needs the whole name, though letter case and outer spaces do not matter. No pattern is used, so
// a % in the name is an ordinary character.
Result<Site> Registry::FindSite(std::string_view name) {
    return ReadOne(connection_->Db(),
                   QString("SELECT %1 FROM sites WHERE name_key = ?").arg(kSiteColumns),
                   {NameKey(name)}, SiteOf, Refuse(rs::Id::RegistrySiteMissing, {Trimmed(name)}));
}

// --- Tanks.

Result<Tank> Registry::AddTank(const Tank& tank) {
    Tank made = tank;
    made.name = Trimmed(tank.name);
    if (made.name.empty())
        return Refuse(rs::Id::RegistryNameEmpty);
    return connection_->Write<Tank>([&](const QSqlDatabase& db) -> Result<Tank> {
        // Serves two ends: it shows that the site exists, and it gives the name for the refusal
        // below. When the site is missing, only its id can be told.
        auto site =
            Run(db, "SELECT name FROM sites WHERE id = ?", {QVariant::fromValue(made.siteId)});
        if (!site)
            return NotWritten(site.error());
        if (!site->next())
            return Refuse(rs::Id::RegistrySiteMissing, {std::to_string(made.siteId)});
        const std::string siteName = S(site->value(0));
        // Names are unique within a site only: two sites may each have a "Tank 1".
        auto taken = Run(db, "SELECT id FROM tanks WHERE site_id = ? AND name_key = ?",
                         {QVariant::fromValue(made.siteId), NameKey(made.name)});
        if (!taken)
            return NotWritten(taken.error());
        if (taken->next())
            return Refuse(rs::Id::RegistryTankExists, {made.name, siteName});
        const TankInputs& in = made.setup.inputs;
        // The values stand in the order of the columns named in the statement. exactMethod is
        // bound as 0 or 1, which TankOf reads back as a number.
        const auto id =
            Insert(db,
                   "INSERT INTO tanks (site_id, name, name_key, type_code, height, shell_length, "
                   "head_length, step, full_volume, tilt_deg, vessel_count, exact_method, heads, "
                   "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {QVariant::fromValue(made.siteId), Q(made.name), NameKey(made.name),
                    Nullable(made.setup.typeCode), in.height, in.shellLength, in.headLength,
                    in.step, in.fullVolume, in.tiltDeg, in.vesselCount, int(made.setup.exactMethod),
                    Q(HeadsText(in.details)), Q(NowText())});
        if (!id)
            return NotWritten(id.error());
        made.id = *id;
        return made;
    });
}

// An unknown site id gives an empty list and no refusal, just as a site without tanks does.
Result<std::vector<Tank>> Registry::Tanks(std::int64_t siteId, std::string_view search) {
    return ReadAll(connection_->Db(),
                   QString("SELECT %1 FROM tanks WHERE site_id = ? AND name_key LIKE ? "
                           "ESCAPE '\\' ORDER BY name")
                       .arg(kTankColumns),
                   {QVariant::fromValue(siteId), ContainsPattern(search)}, TankOf);
}

// Looks through the tanks of all sites, and the sort keeps those of one site together.
Result<std::vector<Tank>> Registry::SearchTanks(std::string_view search) {
    return ReadAll(connection_->Db(),
                   QString("SELECT %1 FROM tanks WHERE name_key LIKE ? ESCAPE '\\' "
                           "ORDER BY site_id, name")
                       .arg(kTankColumns),
                   {ContainsPattern(search)}, TankOf);
}

// The search uses only the site's id; its name serves the refusal.
Result<Tank> Registry::FindTank(const Site& site, std::string_view name) {
    return ReadOne(
        connection_->Db(),
        QString("SELECT %1 FROM tanks WHERE site_id = ? AND name_key = ?").arg(kTankColumns),
        {QVariant::fromValue(site.id), NameKey(name)}, TankOf,
        Refuse(rs::Id::RegistryTankMissing, {Trimmed(name), site.name}));
}

// --- Gauges.

Result<Gauge> Registry::AddGauge(const Gauge& gauge) {
    return connection_->Write<Gauge>([&](const QSqlDatabase& db) -> Result<Gauge> {
        // An address on a line can be taken once per site, not once per tank. The inner SELECT
        // finds the site of the new gauge's tank, and the join goes through the gauges of all
        // tanks there. If tank 1 has address 3 on line "A", tank 2 of the same site is refused it,
        // while a tank of another site may have it.
        auto holder = Run(db,
                          "SELECT t.name FROM gauges g JOIN tanks t ON g.tank_id = t.id "
                          "WHERE t.site_id = (SELECT site_id FROM tanks WHERE id = ?) "
                          "AND g.line = ? AND g.address = ?",
                          {QVariant::fromValue(gauge.tankId), Q(gauge.line), gauge.address});
        if (!holder)
            return NotWritten(holder.error());
        if (holder->next())
            return Refuse(rs::Id::RegistryGaugeAddressTaken,
                          {std::int64_t(gauge.address), gauge.line, S(holder->value(0))});
        const auto id = Insert(db,
                               "INSERT INTO gauges (tank_id, gauge_type, address, line, "
                               "serial_number, created_at) VALUES (?, ?, ?, ?, ?, ?)",
                               {QVariant::fromValue(gauge.tankId), gauge.gaugeType, gauge.address,
                                Q(gauge.line), Q(gauge.serialNumber), Q(NowText())});
        if (!id)
            return NotWritten(id.error());
        Gauge made = gauge;
        made.id = *id;
        return made;
    });
}

Result<std::vector<Gauge>> Registry::Gauges(std::int64_t tankId) {
    return ReadAll(connection_->Db(),
                   QString("SELECT %1 FROM gauges WHERE tank_id = ? ORDER BY line, address")
                       .arg(kGaugeColumns),
                   {QVariant::fromValue(tankId)}, GaugeOf);
}

// --- Revisions.

Result<Revision> Registry::SaveRevision(const Tank& tank, const CalibrationTable& table,
                                        const NewRevision& revision) {
    if (!table.IsPresent())
        return Refuse(rs::Id::RegistryTableEmpty);
    // Packing and the checksum come before the transaction, so the lock is not held while they are
    // worked out.
    const std::string rows = PackRows(table);
    const std::string uncertainties = PackUncertainties(table);
    Revision made;
    made.tankId = tank.id;
    made.createdAt = NowText();
    made.createdBy = connection_->user;
    made.note = revision.note;
    // A source given by the caller wins; otherwise it follows from the table's origin, where a
    // correction by measurements counts before the file or gauge.
    made.source = revision.source.value_or(SourceOf(table.Header().origin));
    made.sourceName = table.Header().origin.fileName;
    made.details = revision.details;
    made.rowCount = table.RowCount();
    // Made from the packed bytes as they are stored, so RevisionTable can repeat it without
    // unpacking. It covers the rows and the uncertainties, not the header's columns.
    made.checksum = RowsChecksum(rows, uncertainties);
    const TableHeader& header = table.Header();
    return connection_->Write<Revision>([&](const QSqlDatabase& db) -> Result<Revision> {
        // Revisions of one tank are numbered one after another, also when two programs save
        // at once: the tank's row is locked until the commit (SQLite locks the whole file).
        const QString lockTank = connection_->dialect == Dialect::PostgreSQL
                                     ? "SELECT id FROM tanks WHERE id = ? FOR UPDATE"
                                     : "SELECT id FROM tanks WHERE id = ?";
        auto locked = Run(db, lockTank, {QVariant::fromValue(tank.id)});
        if (!locked)
            return NotWritten(locked.error());
        // The locking statement also shows whether the tank exists, because there is no row to
        // lock without one.
        if (!locked->next())
            return Refuse(rs::Id::RegistryTankMissing, {tank.name, std::string()});
        // Withdrawn revisions count too, so their numbers are not given out again. For a tank
        // without revisions MAX gives one row holding null, which toInt reads as 0, and the first
        // number is 1; after 1, 2 and 3 comes 4.
        auto last = Run(db, "SELECT MAX(number) FROM revisions WHERE tank_id = ?",
                        {QVariant::fromValue(tank.id)});
        if (!last)
            return NotWritten(last.error());
        made.number = (last->next() ? last->value(0).toInt() : 0) + 1;
        // Nineteen values go to the question marks, and `withdrawn` starts as the fixed 0 at the
        // end. Widening the header's numbers to double loses nothing, so toFloat in RevisionTable
        // can give the same ones back.
        const auto id = Insert(
            db,
            "INSERT INTO revisions (tank_id, number, created_at, created_by, note, source, "
            "source_name, origin, details, step, full_volume, max_level, vessel_count, "
            "percent_base, k_precision, row_count, row_data, uncertainties, checksum, withdrawn) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {QVariant::fromValue(tank.id), made.number, Q(made.createdAt), Q(made.createdBy),
             Q(made.note), Q(SourceWord(made.source)), Q(made.sourceName),
             Q(OriginJson(header.origin)), Q(revision.details), double(header.step),
             double(header.fullVolume), double(header.maxLevel), header.vesselCount,
             Nullable(header.percentBase), header.style.kPrecision, made.rowCount, Blob(rows),
             Blob(uncertainties), Q(made.checksum)});
        if (!id)
            return NotWritten(id.error());
        made.id = *id;
        return made;
    });
}

Result<std::vector<Revision>> Registry::Revisions(std::int64_t tankId) {
    return ReadAll(connection_->Db(),
                   QString("SELECT %1 FROM revisions WHERE tank_id = ? ORDER BY number DESC")
                       .arg(kRevisionColumns),
                   {QVariant::fromValue(tankId)}, RevisionOf);
}

// The current revision is worked out and not stored. With 1, 2 and 3 saved and 3 withdrawn it is
// 2, so withdrawing the newest brings back the one before it. It is refused when there are no
// revisions or all are withdrawn.
Result<Revision> Registry::CurrentRevision(const Tank& tank) {
    return ReadOne(connection_->Db(),
                   QString("SELECT %1 FROM revisions WHERE tank_id = ? AND withdrawn = 0 "
                           "ORDER BY number DESC LIMIT 1")
                       .arg(kRevisionColumns),
                   {QVariant::fromValue(tank.id)}, RevisionOf,
                   Refuse(rs::Id::RegistryNoRevision, {tank.name}));
}

// Finds a withdrawn revision as well, so its table can still be looked at.
Result<Revision> Registry::FindRevision(const Tank& tank, int number) {
    return ReadOne(
        connection_->Db(),
        QString("SELECT %1 FROM revisions WHERE tank_id = ? AND number = ?").arg(kRevisionColumns),
        {QVariant::fromValue(tank.id), number}, RevisionOf,
        Refuse(rs::Id::RegistryRevisionMissing, {tank.name, std::int64_t(number)}));
}

// Reads the row again by the revision's id; the tank's name and the revision's number are used
// only in refusals. The table is built after the origin has parsed and the checksum has matched.
Result<CalibrationTable> Registry::RevisionTable(const Tank& tank, const Revision& revision) {
    auto query = Run(connection_->Db(),
                     "SELECT step, full_volume, max_level, vessel_count, percent_base, "
                     "k_precision, origin, row_data, uncertainties, checksum "
                     "FROM revisions WHERE id = ?",
                     {QVariant::fromValue(revision.id)});
    if (!query)
        return NotRead(query.error());
    if (!query->next())
        return Refuse(rs::Id::RegistryRevisionMissing, {tank.name, std::int64_t(revision.number)});
    const auto damaged = [&] {
        return Refuse(rs::Id::RegistryRevisionDamaged, {std::int64_t(revision.number), tank.name});
    };
    TableHeader header;
    header.step = query->value(0).toFloat();
    header.fullVolume = query->value(1).toFloat();
    header.maxLevel = query->value(2).toFloat();
    header.vesselCount = query->value(3).toInt();
    // Null means that the table has no percent base, which differs from a base of 0.
    if (!query->value(4).isNull())
        header.percentBase = query->value(4).toDouble();
    // Only the precision is stored. The first member is set to '.' whatever the saved table had
    // there.
    header.style = {'.', query->value(5).toInt()};
    const auto origin = OriginOfJson(S(query->value(6)));
    const std::string rows = Bytes(query->value(7));
    const std::string uncertainties = Bytes(query->value(8));
    // Compared before unpacking, so UnpackRows gets the bytes as they were saved. The same refusal
    // covers an origin that does not parse and rows that do not unpack.
    if (!origin || RowsChecksum(rows, uncertainties) != S(query->value(9)))
        return damaged();
    header.origin = *origin;
    auto table = UnpackRows(header, rows, uncertainties);
    if (!table)
        return damaged();
    return std::move(*table);
}

Result<> Registry::WithdrawRevision(const Tank& tank, const Revision& revision) {
    // The mark and its event share one transaction, so a revision is not withdrawn without a
    // record of who did it and when.
    return connection_->Write<void>([&](const QSqlDatabase& db) -> Result<> {
        if (auto done = Run(db, "UPDATE revisions SET withdrawn = 1 WHERE id = ?",
                            {QVariant::fromValue(revision.id)});
            !done)
            return NotWritten(done.error());
        // gauge_id and succeeded are left out, so EventOf finds them null and leaves both empty.
        const auto id =
            Insert(db,
                   "INSERT INTO events (at, by_user, kind, tank_id, revision_id, message, "
                   "file_name) VALUES (?, ?, ?, ?, ?, '', '')",
                   {Q(NowText()), Q(connection_->user), Q(EventWord(EventKind::Withdrawn)),
                    QVariant::fromValue(tank.id), QVariant::fromValue(revision.id)});
        if (!id)
            return NotWritten(id.error());
        return {};
    });
}

// The calls made inside `changes` write straight into this transaction. `changes` must hand on a
// refusal it gets from one of them: if it returns success all the same, what was done so far is
// committed.
Result<> Registry::AllOrNothing(const std::function<Result<>()>& changes) {
    // A call inside another one joins the outer transaction, and what it changed is committed or
    // undone with it.
    if (connection_->joined > 0)
        return changes();
    return connection_->Write<void>([&](const QSqlDatabase&) -> Result<> {
        // Raised only after BEGIN has succeeded and lowered before Write commits or rolls back, so
        // the next change on its own begins a transaction again.
        ++connection_->joined;
        Result<> done = changes();
        --connection_->joined;
        return done;
    });
}

// --- Events.

Result<Event> Registry::RecordEvent(const Event& event) {
    // Time and user are set here, so whatever the caller put into those two fields is replaced.
    Event made = event;
    made.at = NowText();
    made.user = connection_->user;
    return connection_->Write<Event>([&](const QSqlDatabase& db) -> Result<Event> {
        // Turned into a number first, because the column is read back as one; an event without a
        // result stays empty and is stored as null.
        std::optional<int> succeeded;
        if (made.succeeded)
            succeeded = *made.succeeded ? 1 : 0;
        const auto id = Insert(db,
                               "INSERT INTO events (at, by_user, kind, tank_id, gauge_id, "
                               "revision_id, succeeded, message, file_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {Q(made.at), Q(made.user), Q(EventWord(made.kind)),
                                QVariant::fromValue(made.tankId), Nullable(made.gaugeId),
                                Nullable(made.revisionId), Nullable(succeeded), Q(made.message),
                                Q(made.fileName)});
        if (!id)
            return NotWritten(id.error());
        made.id = *id;
        return made;
    });
}

// Newest first by id and not by time, so the order does not depend on the clocks of the machines
// that wrote the events.
Result<std::vector<Event>> Registry::Events(std::int64_t tankId) {
    return ReadAll(
        connection_->Db(),
        QString("SELECT %1 FROM events WHERE tank_id = ? ORDER BY id DESC").arg(kEventColumns),
        {QVariant::fromValue(tankId)}, EventOf);
}

} // namespace registry

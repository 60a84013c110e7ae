/*
 * Runs the registry on a real SQLite file and a real PostgreSQL database and checks that what is
 * stored comes back unchanged and that refusals carry the right error id. The fixture picks a
 * place for each test, Open connects to it, and opening the same place again stands for another
 * program. Rows hang together by id, so the tests add a site first, then a tank, then its gauges,
 * revisions and events. Tamper changes the database behind the registry's back to stage damage and
 * other schema versions. The tests at the end need a file and so run on SQLite alone.
 */
#include "registry/Registry.h"

#include "registry/Schema.h"
#include "tests/common/PostgresServer.h"
#include "tests/common/TestTables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

using registry::Event;
using registry::EventKind;
using registry::Location;
using registry::Registry;
using registry::Revision;
using registry::RevisionSource;

// The fixture and the name printer at the end of the suite treat whatever is not SQLite as
// PostgreSQL, so a third value would need a branch in each of them.
enum class Backend { SQLite, PostgreSQL };

// Each test gets a registry of its own: a new SQLite file, or a new database on the test
// program's PostgreSQL server.
class RegistryTest : public ::testing::TestWithParam<Backend> {
protected:
    // Just names the place; nothing is connected until a test calls Open.
    void SetUp() override {
        if (GetParam() == Backend::SQLite) {
            // The folder sub does not exist yet, so opening has to create it along with the file.
            place_.file =
                std::filesystem::path(scratch_.path().toStdString()) / "sub" / "registry.sqlite";
        } else {
            place_ = pgtest::FreshDatabase();
        }
    }

    // Opens the test's place as the given user, the name that later stands in revisions and
    // events. A failure is reported here and gives nullptr, so the caller has to check the pointer
    // before using it.
    std::unique_ptr<Registry> Open(const std::string& user = "ivanov") {
        auto opened = Registry::Open(place_, user);
        // The message is evaluated only when the check fails, so error() is not asked of a good
        // result.
        EXPECT_TRUE(opened) << opened.error().message;
        return opened ? std::move(*opened) : nullptr;
    }

    // A statement run beside the registry, as another program (or a broken disk) would.
    void Tamper(const QString& sql) {
        // Qt keeps connections in a list for the whole process, by name. A name of its own keeps
        // this one from replacing a connection of an open registry.
        const QString name = "tamper";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                GetParam() == Backend::SQLite ? "QSQLITE" : "QPSQL", name);
            if (GetParam() == Backend::SQLite) {
                db.setDatabaseName(QString::fromStdString(place_.file.string()));
            } else {
                db.setHostName(QString::fromStdString(place_.host));
                db.setPort(place_.port);
                db.setDatabaseName(QString::fromStdString(place_.database));
                db.setUserName(QString::fromStdString(place_.user));
            }
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        }
        // The inner block has destroyed the query and the database handle by now. Qt warns that a
        // connection is still in use when it is removed while such objects live.
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir scratch_;
    Location place_;
};

// A table whose numbers do not survive a trip through decimal texts.
CalibrationTable Irregular(int rows) {
    TableHeader header;
    header.step = 10;
    // The level of the last row: 3 rows with a step of 10 end at 20.
    header.maxLevel = 10.0f * static_cast<float>(rows - 1);
    header.fullVolume = 12.345678f;
    header.vesselCount = 2;
    header.percentBase = std::sqrt(150.0);
    header.style.kPrecision = 4;
    // SaveRevision takes the source and the source name of a revision from this origin.
    header.origin.source = TableOrigin::Source::Workbook;
    header.origin.fileName = "Резервуар 3.xlsx";
    header.origin.expandedUncertainty = TableOrigin::Uncertainty{0.0123, 0.1};
    std::vector<TablePoint> points;
    std::vector<double> uncertainties;
    for (int i = 0; i < rows; ++i) {
        // The small term sits far down in the digits: row 2 is at level 20 with about 0.9428 plus
        // 2e-13, which a text of a dozen digits would drop. The tests compare with ==, so one lost
        // bit is a failure.
        points.push_back({10.0 * i, std::pow(i, 1.5) / 3.0 + 1e-13 * i});
        // One value for each row, starting at 1/7; most of them have no exact binary or short
        // decimal form.
        uncertainties.push_back(1.0 / (i + 7));
    }
    CalibrationTable table = TableOfPoints(points, header);
    EXPECT_TRUE(table.SetUncertainties(uncertainties));
    return table;
}

TEST_P(RegistryTest, SitesTanksAndGaugesAreFoundByNameInAnyCase) {
    auto registry = Open();
    ASSERT_TRUE(registry);
    // The id is given as 0 because the registry assigns it. The returned site carries the real
    // one, which the tanks below need.
    const auto depot = registry->AddSite({0, "  Нефтебаза №2 ", "Тверь", "ООО «Топливо»"});
    ASSERT_TRUE(depot) << depot.error().message;
    // The spaces around the name are cut before it is stored.
    EXPECT_EQ(depot->name, "Нефтебаза №2");
    ASSERT_TRUE(registry->AddSite({0, "АЗС 14", "", ""}));

    // Names differing in case count as the same, Cyrillic letters included. SQLite's own
    // case-blind comparison folds just the ASCII letters, so it would not be enough here.
    EXPECT_EQ(registry->AddSite({0, "НЕФТЕБАЗА №2", "", ""}).error().id,
              rs::Id::RegistrySiteExists);
    // A name of spaces is empty once trimmed, and is refused as such.
    EXPECT_EQ(registry->AddSite({0, "  ", "", ""}).error().id, rs::Id::RegistryNameEmpty);
    EXPECT_EQ(registry->FindSite("нефтебаза №2")->id, depot->id);
    EXPECT_EQ(registry->FindSite("Склад").error().id, rs::Id::RegistrySiteMissing);
    // The search looks for a part of the name, again in any case: БАЗА is found inside Нефтебаза
    // №2.
    EXPECT_EQ(registry->Sites("БАЗА")->size(), 1u);
    EXPECT_EQ(registry->Sites()->size(), 2u);
    EXPECT_EQ(registry->Sites("100%")->size(), 0u); // the search's own wildcards are letters

    registry::Tank tank{0, depot->id, "Р-1", {}};
    tank.setup.typeCode = 3;
    tank.setup.inputs = {2000.5, 6000, 500, 10, 0, 1.25, 2};
    tank.setup.exactMethod = true;
    const auto added = registry->AddTank(tank);
    ASSERT_TRUE(added) << added.error().message;
    ASSERT_TRUE(registry->AddTank({0, depot->id, "Р-2", {}}));
    // A tank's name is taken within its site whatever its case: р-1 meets Р-1.
    EXPECT_EQ(registry->AddTank({0, depot->id, "р-1", {}}).error().id, rs::Id::RegistryTankExists);

    const auto found = registry->FindTank(*depot, "р-1");
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(found->setup.typeCode, 3);
    EXPECT_EQ(found->setup.inputs.height, 2000.5);
    EXPECT_EQ(found->setup.inputs.tiltDeg, 1.25);
    EXPECT_EQ(found->setup.inputs.vesselCount, 2);
    EXPECT_TRUE(found->setup.exactMethod);
    // This tank was added without a type, and that reads back as no type. It must not turn into 0,
    // which is a type code in its own right, used in the upgrade test below.
    EXPECT_FALSE(registry->FindTank(*depot, "Р-2")->setup.typeCode);
    EXPECT_EQ(registry->Tanks(depot->id)->size(), 2u);
    // Unlike Tanks, this search takes no site: it looks for a part of a tank's name.
    EXPECT_EQ(registry->SearchTanks("-2")->size(), 1u);

    ASSERT_TRUE(registry->AddGauge({0, found->id, 1, 5, "/dev/ttyUSB0", "SN-77"}));
    // The same numbers 1 and 5 on another line are a different address, and one tank may have
    // several gauges.
    ASSERT_TRUE(registry->AddGauge({0, found->id, 1, 5, "/dev/ttyUSB1", ""}));
    // The same line and the same numbers under another tank clash with the first gauge. The
    // refusal names the tank that holds the address, so that the user can find it.
    const auto twice =
        registry->AddGauge({0, registry->FindTank(*depot, "Р-2")->id, 1, 5, "/dev/ttyUSB0", ""});
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().id, rs::Id::RegistryGaugeAddressTaken);
    EXPECT_NE(twice.error().message.find("Р-1"), std::string::npos);
    const auto gauges = registry->Gauges(found->id);
    ASSERT_EQ(gauges->size(), 2u);
    EXPECT_EQ(gauges->front().serialNumber, "SN-77");
}

TEST_P(RegistryTest, RevisionsKeepEveryBitAndCountUp) {
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto site = registry->AddSite({0, "АЗС 14", "", ""});
    const auto tank = registry->AddTank({0, site->id, "3", {}});
    ASSERT_TRUE(tank);
    // A tank without revisions gives an error with its own id, not an empty revision.
    EXPECT_EQ(registry->CurrentRevision(*tank).error().id, rs::Id::RegistryNoRevision);

    const CalibrationTable table = Irregular(2001);
    const auto first = registry->SaveRevision(*tank, table, {"замер 2026", "", std::nullopt});
    ASSERT_TRUE(first) << first.error().message;
    // Revisions are numbered within the tank from 1, and a table of another size may follow: 2001
    // rows, then 3.
    const auto second = registry->SaveRevision(*tank, Irregular(3), {});
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    // No source was passed to SaveRevision; it comes from the origin in the table's header.
    EXPECT_EQ(first->source, RevisionSource::Workbook);
    EXPECT_EQ(first->sourceName, "Резервуар 3.xlsx");
    EXPECT_EQ(first->createdBy, "ivanov");
    EXPECT_EQ(first->checksum.size(), 64u);
    // An empty table is refused, and the refusal uses up no number and leaves no row: two
    // revisions are found below.
    EXPECT_EQ(registry->SaveRevision(*tank, CalibrationTable(), {}).error().id,
              rs::Id::RegistryTableEmpty);

    // Opened again, as another program would.
    registry = Open("petrov");
    // The newest revision comes first, so front() is number 2 and back() is number 1. The list
    // gives the description of each; the rows themselves are fetched by RevisionTable.
    const auto revisions = registry->Revisions(tank->id);
    ASSERT_EQ(revisions->size(), 2u);
    EXPECT_EQ(revisions->front().number, 2);
    const Revision& saved = revisions->back();
    EXPECT_EQ(saved.note, "замер 2026");
    EXPECT_EQ(saved.rowCount, 2001);
    const auto back = registry->RevisionTable(*tank, saved);
    ASSERT_TRUE(back) << back.error().message;
    // Exact comparison of all 2001 points, and then of their uncertainties: nothing may be rounded
    // on the way into the database or out of it.
    EXPECT_EQ(back->Points(), table.Points());
    EXPECT_EQ(back->Uncertainties(), table.Uncertainties());
    EXPECT_EQ(back->Header().origin, table.Header().origin);
    EXPECT_EQ(back->Header().percentBase, table.Header().percentBase);
    EXPECT_EQ(back->Header().step, table.Header().step);
    EXPECT_EQ(back->Header().fullVolume, table.Header().fullVolume);
    EXPECT_EQ(back->Header().vesselCount, 2);
    EXPECT_EQ(back->Header().style.kPrecision, 4);

    // The current revision is the highest one not withdrawn: 2 at first, then 1 once 2 is
    // withdrawn.
    EXPECT_EQ(registry->CurrentRevision(*tank)->number, 2);
    ASSERT_TRUE(registry->WithdrawRevision(*tank, *second));
    EXPECT_EQ(registry->CurrentRevision(*tank)->number, 1);
    // Withdrawing marks a revision and does not delete it, so it can still be found by its number.
    EXPECT_TRUE(registry->FindRevision(*tank, 2)->withdrawn);
    EXPECT_EQ(registry->FindRevision(*tank, 7).error().id, rs::Id::RegistryRevisionMissing);
    const auto events = registry->Events(tank->id);
    // Two revisions were saved, yet there is one event: saving records none, withdrawing does.
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ(events->front().kind, EventKind::Withdrawn);
    // The name given when this connection was opened, not that of the user who saved the revision.
    EXPECT_EQ(events->front().user, "petrov");
    EXPECT_EQ(events->front().revisionId, second->id);
}

TEST_P(RegistryTest, EventsRecordWhatHappenedToATable) {
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto site = registry->AddSite({0, "АЗС 14", "", ""});
    const auto tank = registry->AddTank({0, site->id, "1", {}});
    const auto gauge = registry->AddGauge({0, tank->id, 0, 3, "/dev/ttyS0", ""});
    const auto revision = registry->SaveRevision(*tank, Irregular(5), {});
    ASSERT_TRUE(gauge && revision);
    Event written;
    written.kind = EventKind::Written;
    written.tankId = tank->id;
    written.gaugeId = gauge->id;
    written.revisionId = revision->id;
    // A failed writing is an event too, kept with its reason.
    written.succeeded = false;
    written.message = "уровнемер не ответил";
    ASSERT_TRUE(registry->RecordEvent(written));
    Event certificate;
    certificate.kind = EventKind::Certificate;
    certificate.tankId = tank->id;
    certificate.revisionId = revision->id;
    certificate.fileName = "/tmp/свидетельство.doc";
    // The certificate has neither a gauge nor an outcome, and both stay unset.
    ASSERT_TRUE(registry->RecordEvent(certificate));

    const auto events = registry->Events(tank->id);
    ASSERT_EQ(events->size(), 2u);
    // The newest event comes first, so the certificate, recorded last, is at index 0.
    EXPECT_EQ(events->at(0).kind, EventKind::Certificate);
    EXPECT_FALSE(events->at(0).gaugeId);
    // The outcome is optional, and this checks that none is given. The writing below has one, and
    // it is false; the comparison with false there tells the two apart.
    EXPECT_FALSE(events->at(0).succeeded);
    EXPECT_EQ(events->at(0).fileName, "/tmp/свидетельство.doc");
    EXPECT_EQ(events->at(1).gaugeId, gauge->id);
    EXPECT_EQ(events->at(1).succeeded, false);
    EXPECT_EQ(events->at(1).message, "уровнемер не ответил");
    // The event was handed over without a user or a time; the registry fills in both.
    EXPECT_EQ(events->at(1).user, "ivanov");
    EXPECT_FALSE(events->at(1).at.empty());
}

// Changes made together are kept together: a site, its tank, a gauge and two revisions (one
// withdrawn), then the last step as each case has it (the refused ones first, each leaving the
// registry empty); the reads inside see the writes before them.
TEST_P(RegistryTest, ChangesMadeAllOrNothingAreKeptWholeOrNotAtAll) {
    auto registry = Open();
    ASSERT_TRUE(registry);
    // The kept case has to stay last. Its site would make the first AddSite of a following case a
    // duplicate, and the check for an empty registry would fail.
    const struct {
        const char* name;
        bool kept;
        // Runs as the final step inside the transaction, with the tank the earlier steps have
        // made. An error returned from it has to undo those steps as well.
        std::function<Result<>(Registry&, const registry::Tank&)> last;
    } cases[] = {
        {"refused by the registry", false,
         [](Registry& r, const registry::Tank&) -> Result<> {
             // The name is already taken by the site added earlier in this same transaction, so
             // the refusal also shows that the registry sees its own unfinished changes.
             if (auto twice = r.AddSite({0, "Нефтебаза", "", ""}); !twice)
                 return std::unexpected(twice.error());
             return {};
         }},
        {"refused by the database", false,
         [](Registry& r, const registry::Tank&) -> Result<> {
             // No such tank: the foreign key refuses the row.
             if (auto orphan = r.AddGauge({0, 987654, 1, 1, "L", ""}); !orphan)
                 return std::unexpected(orphan.error());
             return {};
         }},
        {"the last step done", true,
         [](Registry& r, const registry::Tank& tank) -> Result<> {
             // Nested, it joins the same transaction.
             return r.AllOrNothing([&]() -> Result<> {
                 if (auto event =
                         r.RecordEvent({0, "", "", registry::EventKind::Printed, tank.id,
                                        std::nullopt, std::nullopt, std::nullopt, "", "out.pdf"});
                     !event)
                     return std::unexpected(event.error());
                 return {};
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An error returned from this function undoes everything done in it. That is why each step
        // hands its error on instead of just reporting it.
        const auto done = registry->AllOrNothing([&]() -> Result<> {
            const auto site = registry->AddSite({0, "Нефтебаза", "", ""});
            if (!site)
                return std::unexpected(site.error());
            const auto tank = registry->AddTank({0, site->id, "Р-1", {}});
            if (!tank)
                return std::unexpected(tank.error());
            // Both lookups run before anything is committed and must still find the new site and
            // tank, here in another case.
            EXPECT_EQ(registry->FindTank(*registry->FindSite("нефтебаза"), "р-1")->id, tank->id);
            if (auto gauge = registry->AddGauge({0, tank->id, 1, 3, "L", ""}); !gauge)
                return std::unexpected(gauge.error());
            // These become revisions 1 and 2. Withdrawing number 2 next leaves 1 as the current
            // one, which is checked after the commit.
            for (int rows : {20, 30}) {
                if (auto saved = registry->SaveRevision(*tank, Irregular(rows), {}); !saved)
                    return std::unexpected(saved.error());
            }
            if (auto withdrawn =
                    registry->WithdrawRevision(*tank, *registry->FindRevision(*tank, 2));
                !withdrawn)
                return std::unexpected(withdrawn.error());
            return c.last(*registry, *tank);
        });
        EXPECT_EQ(bool(done), c.kept);
        const auto sites = registry->Sites();
        // After a rollback the same connection must still answer; an empty list counts for nothing
        // if the read itself failed.
        ASSERT_TRUE(sites) << sites.error().message;
        if (!c.kept) {
            EXPECT_TRUE(sites->empty());
            continue;
        }
        ASSERT_EQ(sites->size(), 1u);
        const auto tank = registry->FindTank(sites->front(), "Р-1");
        ASSERT_TRUE(tank);
        EXPECT_EQ(registry->Gauges(tank->id)->size(), 1u);
        EXPECT_EQ(registry->Revisions(tank->id)->size(), 2u);
        EXPECT_EQ(registry->CurrentRevision(*tank)->number, 1);
        EXPECT_EQ(registry->Events(tank->id)->size(), 2u); // withdrawn, printed
    }
}

TEST_P(RegistryTest, RowsThatNoLongerMatchTheirChecksumAreRefused) {
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto site = registry->AddSite({0, "АЗС 14", "", ""});
    const auto tank = registry->AddTank({0, site->id, "1", {}});
    const auto revision = registry->SaveRevision(*tank, Irregular(50), {});
    ASSERT_TRUE(revision);
    // Puts a letter before each stored checksum, so that it cannot match, and leaves the rows as
    // they are. The revision in hand still has the good checksum, so the refusal shows that the
    // stored one is read again.
    Tamper("UPDATE revisions SET checksum = 'x' || checksum");
    const auto read = registry->RevisionTable(*tank, *revision);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().id, rs::Id::RegistryRevisionDamaged);
}

TEST_P(RegistryTest, ANewerSchemaIsRefusedAndLeftAlone) {
    {
        // The inner block closes the registry before its version is changed from outside.
        auto registry = Open();
        ASSERT_TRUE(registry);
        ASSERT_TRUE(registry->AddSite({0, "АЗС 14", "", ""}));
    }
    // 99 stands for a version this program does not know. Opening has to stop before it changes
    // anything, and the message names the version found.
    Tamper("UPDATE registry_info SET value = '99' WHERE name = 'schema_version'");
    const auto opened = Registry::Open(place_, "ivanov");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().id, rs::Id::RegistryNewerSchema);
    EXPECT_NE(opened.error().message.find("99"), std::string::npos);
    // Still version 99 with its site: brought back, the registry opens as it was.
    Tamper(QString("UPDATE registry_info SET value = '%1' WHERE name = 'schema_version'")
               .arg(registry::kSchemaVersion));
    auto registry = Open();
    ASSERT_TRUE(registry);
    // The site is still there, so the refused opening has neither emptied nor rebuilt the
    // registry.
    EXPECT_EQ(registry->Sites()->size(), 1u);
}

// A registry made before tanks had heads: brought up to date on opening, its tanks kept, and
// a tank with heads keeps them to the last bit.
TEST_P(RegistryTest, AnOlderSchemaIsUpgradedAndTanksKeepTheirHeads) {
    // Kept outside the block, since the tanks below are added after the registry has been closed
    // and opened again.
    std::int64_t siteId = 0;
    {
        auto registry = Open();
        ASSERT_TRUE(registry);
        const auto site = registry->AddSite({0, "АЗС 14", "", ""});
        ASSERT_TRUE(site);
        siteId = site->id;
        registry::Tank old{0, siteId, "Р-1", {}};
        old.setup.typeCode = 0;
        old.setup.inputs = {2000, 6000, 0, 10, 0, 0, 1};
        ASSERT_TRUE(registry->AddTank(old));
    }
    // The two changes together make a version 1 registry: the column goes, and the number says so.
    // With just one of them the number and the columns would contradict each other.
    Tamper("ALTER TABLE tanks DROP COLUMN heads");
    Tamper("UPDATE registry_info SET value = '1' WHERE name = 'schema_version'");
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto site = registry->FindSite("АЗС 14");
    ASSERT_TRUE(site);
    const auto old = registry->FindTank(*site, "Р-1");
    ASSERT_TRUE(old) << old.error().message;
    EXPECT_EQ(old->setup.inputs.height, 2000);
    // A tank from before the upgrade reads back with default details, and its other inputs are
    // unchanged.
    EXPECT_EQ(old->setup.inputs.details, ShapeDetails{});

    // Values such as 1.0 / 3 and 0.1 + 1e-12 would show any rounding, as they are compared with ==
    // below.
    const ShapeDetails heads[] = {
        {0, 0, HeadChoice::Cone, HeadChoice::Din28013, 600.25, 0},
        {0, 0, HeadChoice::Sphere, HeadChoice::Ellipse, 1.0 / 3, 0.1},
        {0.9, 0.1 + 1e-12, HeadChoice::Flat, HeadChoice::Flat, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(heads); ++i) {
        registry::Tank tank{0, siteId, "В-" + std::to_string(i), {}};
        // The third entry has a crown fraction and gets type 25; the first two have none and get
        // 29.
        tank.setup.typeCode = heads[i].crownFraction != 0 ? 25 : 29;
        tank.setup.inputs = {2000, 3000, 0, 10, 0, 0, 1, heads[i]};
        ASSERT_TRUE(registry->AddTank(tank));
        const auto found = registry->FindTank(*site, tank.name);
        ASSERT_TRUE(found) << found.error().message;
        EXPECT_EQ(found->setup.inputs.details, heads[i]) << tank.name;
    }
}

// Two programs (here two threads, each with its own connection) saving revisions of one tank
// at the same time: every revision is kept, each with its own number.
TEST_P(RegistryTest, WritersAtOnceLoseNothing) {
    std::int64_t tankId = 0;
    {
        // This connection adds the tank and is closed before the threads start, so each of them
        // begins with a connection of its own.
        auto registry = Open();
        ASSERT_TRUE(registry);
        const auto site = registry->AddSite({0, "АЗС 14", "", ""});
        tankId = registry->AddTank({0, site->id, "1", {}})->id;
    }
    constexpr int kEach = 15;
    const CalibrationTable table = Irregular(400);
    // One place for each thread. They write to different elements and the vector is read after
    // both have ended, so no lock is needed.
    std::vector<std::string> failures(2);
    const auto saver = [&](int who) {
        // Opened inside the thread, because Qt allows a database connection to be used only from
        // the thread that created it.
        auto opened = Registry::Open(place_, "user" + std::to_string(who));
        if (!opened) {
            failures[std::size_t(who)] = opened.error().message;
            return;
        }
        for (int i = 0; i < kEach; ++i) {
            // The tank is put together by hand from its id. The site id 0 and the empty setup do
            // not matter for saving a revision.
            const auto saved = (*opened)->SaveRevision({tankId, 0, "1", {}}, table, {});
            if (!saved) {
                failures[std::size_t(who)] = saved.error().message;
                // A thread stops at its first failure, so the message kept is that of the first
                // refusal.
                return;
            }
        }
    };
    std::thread one(saver, 0), two(saver, 1);
    one.join();
    two.join();
    // Comparing the texts, not just a flag, prints the reason when a save was refused, for example
    // because the database was locked.
    EXPECT_EQ(failures, std::vector<std::string>(2));
    auto registry = Open();
    const auto revisions = registry->Revisions(tankId);
    ASSERT_EQ(revisions->size(), std::size_t(2 * kEach));
    std::set<int> numbers;
    for (const Revision& revision : *revisions)
        numbers.insert(revision.number);
    // The set drops repeated numbers, so 30 entries mean that no two saves got the same one. With
    // 30 as the largest and numbering from 1, there are no gaps either.
    EXPECT_EQ(numbers.size(), std::size_t(2 * kEach));
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

// Runs each test of the suite once for each backend. The function gives the ending of the test's
// name, so a report says SQLite or PostgreSQL instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Backends, RegistryTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& backend) {
                             return backend.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

// --- What only a file can suffer.

TEST(SqliteRegistry, AFileThatIsNoDatabaseIsRefusedUntouched) {
    QTemporaryDir scratch;
    Location place;
    place.file = std::filesystem::path(scratch.path().toStdString()) / "notes.txt";
    // SQLite opens a file without looking inside and reads its header when it is first used.
    // Registry::Open therefore has to touch the content before it can report success.
    const std::string text(5000, 'x');
    std::ofstream(place.file) << text;
    const auto opened = Registry::Open(place, "ivanov");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().id, rs::Id::RegistryNotOpened);
    std::ifstream in(place.file);
    // The refused file keeps its content to the byte: it may be somebody's document, chosen by
    // mistake.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

// A full disk, as SQLite meets it: the save is refused with the reason and the registry
// holds what it held.
TEST(SqliteRegistry, AFullDiskRefusesTheSaveAndKeepsTheRegistry) {
    QTemporaryDir scratch;
    Location place;
    place.file = std::filesystem::path(scratch.path().toStdString()) / "registry.sqlite";
    auto registry = Registry::Open(place, "ivanov");
    ASSERT_TRUE(registry);
    const auto site = (*registry)->AddSite({0, "АЗС 14", "", ""});
    const auto tank = (*registry)->AddTank({0, site->id, "1", {}});
    // Saved while there is still room, so that there is something to lose when the next save
    // fails.
    ASSERT_TRUE((*registry)->SaveRevision(*tank, Irregular(10), {}));
    // The registry's own connection is the only one that can be limited.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlQuery limit(QSqlDatabase::database(name));
        // SQLite does not go below the present size of the database: asking for 1 page sets the
        // limit to the pages already in use, so the file can no longer grow.
        ASSERT_TRUE(limit.exec("PRAGMA max_page_count = 1"));
    }
    // Large enough to need new pages. A small table could still fit into the free space of the
    // present ones and be saved.
    const auto saved = (*registry)->SaveRevision(*tank, Irregular(25005), {});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().id, rs::Id::RegistryNotWritten);
    // The reason given by SQLite has to reach the user's message, not just the general error id.
    EXPECT_NE(saved.error().message.find("full"), std::string::npos) << saved.error().message;
    const auto revisions = (*registry)->Revisions(tank->id);
    ASSERT_EQ(revisions->size(), 1u);
    // The earlier revision can still be read in full, which includes the check against its
    // checksum, so the failed save has left no half-written rows in it.
    EXPECT_TRUE((*registry)->RevisionTable(*tank, revisions->front()));
}

} // namespace

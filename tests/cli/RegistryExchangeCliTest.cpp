// livex-cli registry export and import between two registries (SQLite files, or databases of
// the test's own PostgreSQL server): a site comes back with the same revisions and the same
// rows to the last bit, a second import adds nothing, a damaged export is refused whole, and
// an export folder is only ever written as a whole.

#include "registry/OriginRecord.h"
#include "registry/Registry.h"
#include "tests/cli/CliProcess.h"
#include "tests/common/PostgresServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

namespace {

namespace fs = std::filesystem;
using clitest::RunCli;
using clitest::RunResult;

// Fills a source registry with MakeSite or a few commands, exports the site to a folder and
// imports it into a second, empty registry. Use decides which of the two the command line works
// on, so it has to be called between export and import; Open and Contents take the place as an
// argument and are not affected by it. Contents turns a registry into a list of plain values, and
// equal lists before and after mean that the revisions came through unchanged. The last two tests
// turn to what must be refused: damaged folders, and folders an export must not overwrite.
enum class Backend { SQLite, PostgreSQL };

constexpr const char* kSite = "АЗС 7";
constexpr const char* kComputed = "Р-1";
// A name that would lead out of the folder if it were taken as a path.
constexpr const char* kEscaping = "../../Р/2";

class RegistryExchange : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        source_ = MakePlace("source.sqlite");
        target_ = MakePlace("target.sqlite");
        Use(source_);
    }
    void TearDown() override { qunsetenv("LIVEX_REGISTRY"); }

    // Each call gives a new, empty registry. The file name matters only for SQLite; on PostgreSQL
    // every call gets a database of its own, so source and target stay apart.
    registry::Location MakePlace(const std::string& file) const {
        if (GetParam() == Backend::SQLite) {
            registry::Location place;
            place.file = Path(file);
            return place;
        }
        return pgtest::FreshDatabase();
    }

    // The registry livex-cli works on from now on.
    static void Use(const registry::Location& place) {
        // The variable belongs to the whole test process, so a call holds for all later commands
        // until the next call or TearDown.
        QString address;
        if (place.kind == registry::Location::Kind::SQLite)
            address = QString::fromStdString(place.file.string());
        else
            address = QString::fromStdString("postgresql://" + place.user + "@/" + place.database +
                                             "?port=" + std::to_string(place.port) + "&host=") +
                      QUrl::toPercentEncoding(QString::fromStdString(place.host));
        qputenv("LIVEX_REGISTRY", address.toUtf8());
    }

    fs::path Path(const std::string& name) const {
        return fs::path(scratch_.path().toStdString()) / name;
    }
    static QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

    // Records a failure but lets the test go on, since ASSERT cannot be used in a function that
    // returns a value.
    static RunResult Ok(const QStringList& arguments) {
        const RunResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 0) << arguments.join(' ').toStdString() << "\n"
                                    << result.err.toStdString();
        return result;
    }

    static std::unique_ptr<registry::Registry> Open(const registry::Location& place) {
        auto opened = registry::Registry::Open(place, "test");
        EXPECT_TRUE(opened) << opened.error().message;
        return opened ? std::move(*opened) : nullptr;
    }

    // Two tanks: one computed (three revisions, the second withdrawn, a gauge), one known
    // only by a table file, under a name full of path separators.
    void MakeSite() {
        Ok({"registry", "add-site", kSite, "--address", "Тверь", "--customer", "ООО Топливо"});
        // With its inputs given, the computed tank gets revision 1 at once.
        Ok({"registry", "add-tank", kSite, kComputed, "--type", "0", "--height", "2000", "--length",
            "6000", "--step", "10"});
        Ok({"registry", "add-gauge", kSite, kComputed, "--type", "0", "--address", "3", "--line",
            "/dev/ttyUSB0", "--serial", "A-17"});
        // Revisions 2 and 3: 2 is the table for length 5900, withdrawn below, and 3 the one for
        // 6100, which stays in force.
        for (const char* length : {"5900", "6100"}) {
            const fs::path file = Path(std::string("measured-") + length + ".txt");
            Ok({"generate", "--type", "0", "--height", "2000", "--length", length, "--step", "5",
                "-o", Q(file)});
            Ok({"registry", "save", kSite, kComputed, Q(file), "--step", "5", "--note", "замер"});
        }
        Ok({"registry", "withdraw", kSite, kComputed, "--revision", "2"});
        // No inputs, hence no computed revision: the file saved next becomes revision 1, and the
        // site has 3 + 1 = 4 revisions in all.
        Ok({"registry", "add-tank", kSite, kEscaping});
        const fs::path file = Path("other.txt");
        Ok({"generate", "--type", "0", "--height", "1500", "--length", "4000", "--step", "1", "-o",
            Q(file)});
        Ok({"registry", "save", kSite, kEscaping, Q(file)});
    }

    // The rows of every revision of every tank of the site, oldest first, with what the
    // registry says of them beside the registry's own numbering and notes.
    struct Kept {
        // The name stands for the tank, as the ids of two registries need not agree.
        std::string tank;
        std::string checksum;
        bool withdrawn = false;
        std::string source;
        std::string sourceName;
        std::string details;
        std::vector<TablePoint> points;
        std::vector<double> uncertainties;
        // Compares the doubles exactly, with no tolerance, so a change in the last bit of a row
        // makes two entries differ.
        bool operator==(const Kept&) const = default;
    };
    // Any failure to open the registry or find the site gives an empty list. Two empty lists would
    // be equal, so the tests assert the size of the source's list before they compare.
    static std::vector<Kept> Contents(const registry::Location& place) {
        std::vector<Kept> kept;
        auto r = Open(place);
        if (!r)
            return kept;
        const auto site = r->FindSite(kSite);
        if (!site)
            return kept;
        const auto tanks = r->Tanks(site->id);
        EXPECT_TRUE(tanks);
        // value_or returns a vector by value, which the loop keeps alive; after an error the loop
        // runs zero times.
        for (const registry::Tank& tank : tanks.value_or(std::vector<registry::Tank>{})) {
            auto revisions = r->Revisions(tank.id).value();
            // The registry lists the newest revision first, so after this entry 0 is revision 1.
            std::ranges::reverse(revisions);
            for (const registry::Revision& revision : revisions) {
                const auto table = r->RevisionTable(tank, revision);
                EXPECT_TRUE(table) << table.error().message;
                // The values go in by position and must follow the order of Kept's fields. A table
                // that cannot be read becomes empty rows, so the comparison fails as well.
                kept.push_back({tank.name, revision.checksum, revision.withdrawn,
                                std::string(registry::SourceWord(revision.source)),
                                revision.sourceName, revision.details,
                                table ? table->Points() : std::vector<TablePoint>{},
                                table ? table->Uncertainties() : std::vector<double>{}});
            }
        }
        return kept;
    }

    // directory_iterator has no fixed order, hence the sort. It also lists names starting with a
    // dot, which the search for leftovers in the last test needs.
    static std::vector<std::string> Names(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    QTemporaryDir scratch_;
    registry::Location source_;
    registry::Location target_;
};

TEST_P(RegistryExchange, ASiteComesBackWithItsRevisionsToTheLastBitAndOnlyOnce) {
    MakeSite();
    // The folder out does not exist yet, so the export has to create it as well.
    const fs::path folder = Path("out") / "site";
    const RunResult exported = Ok({"registry", "export", kSite, Q(folder), "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(exported.out.toUtf8()).object().value("revisions").toInt(),
              4);

    // Everything inside the folder, one plain file per revision beside the manifest, and
    // nothing left beside the folder.
    EXPECT_EQ(Names(Path("out")), std::vector<std::string>{"site"});
    const std::vector<std::string> files = Names(folder);
    // The tank called ../../Р/2 appears as Р_2 and comes first although it was added second: the
    // leading number is not the order of adding.
    EXPECT_EQ(files,
              (std::vector<std::string>{"001_Р_2_r001.txt", "002_Р-1_r001.txt", "002_Р-1_r002.txt",
                                        "002_Р-1_r003.txt", "site.json"}));
    // From out/site the name ../../Р/2 leads back to the scratch folder itself, so the search
    // starts there and finds a table written outside the export.
    for (const auto& entry : fs::recursive_directory_iterator(scratch_.path().toStdString())) {
        if (entry.path().filename().string().find("_r0") != std::string::npos) {
            EXPECT_EQ(entry.path().parent_path(), folder) << entry.path();
        }
    }

    // The text file of a revision is the one `registry show -o` writes.
    const fs::path shown = Path("shown.txt");
    Ok({"registry", "show", kSite, kComputed, "--revision", "3", "-o", Q(shown)});
    QFile a(Q(shown)), b(Q(folder / "002_Р-1_r003.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    const std::vector<Kept> original = Contents(source_);
    ASSERT_EQ(original.size(), 4u);
    Use(target_);
    const RunResult first = Ok({"registry", "import", kSite, Q(folder), "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(first.out.toUtf8()).object().value("revisions_added").toInt(),
              4);
    EXPECT_EQ(Contents(target_), original);

    // Contents leaves out the site's details, the tank's setup and the gauges, so they are checked
    // one by one.
    auto r = Open(target_);
    const auto site = r->FindSite(kSite);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->address, "Тверь");
    EXPECT_EQ(site->customer, "ООО Топливо");
    const auto tank = r->FindTank(*site, kComputed);
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->setup.typeCode, std::optional<int>(0));
    EXPECT_EQ(tank->setup.inputs.shellLength, 6000);
    const auto gauges = r->Gauges(tank->id).value();
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(gauges[0].address, 3);
    EXPECT_EQ(gauges[0].line, "/dev/ttyUSB0");
    EXPECT_EQ(gauges[0].serialNumber, "A-17");
    // The import puts the exported revision's number and the site into the note before the old
    // text, so Contents cannot compare notes and they are checked here.
    const auto revisions = r->Revisions(tank->id).value();
    ASSERT_EQ(revisions.size(), 3u);
    EXPECT_TRUE(revisions[0].note.starts_with("Редакция 3 выгрузки объекта «АЗС 7»"))
        << revisions[0].note;
    EXPECT_TRUE(revisions[0].note.ends_with(": замер")) << revisions[0].note;
    EXPECT_EQ(r->CurrentRevision(*tank).value().number, 3);

    // The same folder again: all four revisions are recognised as known and the gauge is not added
    // twice.
    const RunResult second = Ok({"registry", "import", kSite, Q(folder), "--json"});
    const QJsonObject again = QJsonDocument::fromJson(second.out.toUtf8()).object();
    EXPECT_EQ(again.value("revisions_added").toInt(), 0);
    EXPECT_EQ(again.value("revisions_known").toInt(), 4);
    EXPECT_EQ(again.value("gauges_added").toInt(), 0);
    EXPECT_EQ(Contents(target_), original);
}

// A vertical tank keeps its bottom and top through the registry, an export and an import.
TEST_P(RegistryExchange, ATankComesBackWithItsHeads) {
    Ok({"registry", "add-site", kSite});
    Ok({"registry", "add-tank", kSite, kComputed, "--type", "29", "--height", "2000", "--length",
        "3000", "--bottom", "cone", "--bottom-height", "600.5", "--top", "din28011", "--step",
        "10"});
    // Only the heads and the bottom's 600.5 are set, the rest stays 0. The fraction would expose
    // any step that stores the height as a whole number.
    const ShapeDetails heads{0, 0, HeadChoice::Cone, HeadChoice::Din28011, 600.5, 0};
    const auto kept = [&](const registry::Location& place) {
        auto r = Open(place);
        const auto tank = r->FindTank(r->FindSite(kSite).value(), kComputed);
        EXPECT_TRUE(tank) << tank.error().message;
        return tank ? tank->setup.inputs.details : ShapeDetails{};
    };
    // Checked in the source first, so that a difference in the target can only come from the
    // exchange.
    EXPECT_EQ(kept(source_), heads);
    const fs::path folder = Path("heads");
    Ok({"registry", "export", kSite, Q(folder)});
    Use(target_);
    Ok({"registry", "import", kSite, Q(folder)});
    EXPECT_EQ(kept(target_), heads);
    // The table of the revision is the tank's: at 3600 mm a cone of π·R²·h/3 and the shell
    // above it.
    const RunResult shown = Ok({"registry", "show", kSite, kComputed, "--json"});
    const QJsonArray rows =
        QJsonDocument::fromJson(shown.out.toUtf8()).object().value("rows").toArray();
    // Rows start at 0 mm in steps of 10, so row 360 is 3600 mm, and there must be more than 360
    // rows to read it.
    ASSERT_GT(rows.size(), 360);
    const double at3600 = rows[360].toObject().value("volume").toDouble();
    // With R = 1000 mm, R² is 1e6. The cone counts as 600.5 / 3 = 200.17 mm of cylinder and the
    // shell as 2999.5 mm, together 3199.67 mm or about 10.052 m³. The shell reaches to 3600.5 mm,
    // so the top head plays no part yet.
    EXPECT_NEAR(at3600, std::numbers::pi * 1e6 * (600.5 / 3 + (3600 - 600.5)) * 1e-9, 1e-6);
}

// Each damage refuses the import naming the damaged file, and the target stays empty.
// A revision fitted to measurements keeps its source and the fit's points and values.
TEST_P(RegistryExchange, AFittedRevisionComesBackWithItsFit) {
    Ok({"registry", "add-site", kSite});
    Ok({"registry", "add-tank", kSite, kComputed, "--type", "0", "--height", "2000", "--length",
        "6000", "--step", "10"});
    {
        // The block closes this connection before the command line opens the same registry.
        auto r = Open(source_);
        ASSERT_TRUE(r);
        const auto tank = r->FindTank(*r->FindSite(kSite), kComputed);
        const auto computed = r->FindRevision(*tank, 1);
        // The rows are those of revision 1, so source, details and note are what sets the two
        // apart. An import that took equal rows for the same revision would bring back one instead
        // of two.
        ASSERT_TRUE(r->SaveRevision(
            *tank, *r->RevisionTable(*tank, *computed),
            {"подбор", R"({"points":[[100,0.5,true]]})", registry::RevisionSource::Fitted}));
    }
    const fs::path folder = Path("fitted");
    Ok({"registry", "export", kSite, Q(folder)});
    const std::vector<Kept> original = Contents(source_);
    ASSERT_EQ(original.size(), 2u);
    EXPECT_EQ(original[1].source, "fitted");
    Use(target_);
    Ok({"registry", "import", kSite, Q(folder)});
    EXPECT_EQ(Contents(target_), original);
}

TEST_P(RegistryExchange, ADamagedExportIsRefusedWholeNamingTheFile) {
    MakeSite();
    const fs::path pristine = Path("pristine");
    Ok({"registry", "export", kSite, Q(pristine)});
    const auto editManifest = [](const fs::path& folder,
                                 const std::function<void(QJsonObject&)>& edit) {
        QFile file(Q(folder / "site.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        edit(root);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
    };
    // The revision the damage is put into: the computed tank's last one.
    const auto editRevision = [](QJsonObject& root, const std::function<void(QJsonObject&)>& edit) {
        // QJson hands out copies, so the changed revision has to be put back into its array, the
        // array into the tank, the tank into its list and the list into the root. Miss one step
        // and the folder stays undamaged.
        QJsonArray tanks = root.value("tanks").toArray();
        for (qsizetype i = 0; i < tanks.size(); ++i) {
            QJsonObject tank = tanks[i].toObject();
            QJsonArray revisions = tank.value("revisions").toArray();
            if (tank.value("name").toString() != QString::fromUtf8(kComputed))
                continue;
            ASSERT_EQ(revisions.size(), 3);
            QJsonObject revision = revisions[2].toObject();
            edit(revision);
            revisions[2] = revision;
            tank.insert("revisions", revisions);
            tanks[i] = tank;
        }
        root.insert("tanks", tanks);
    };
    struct Damage {
        const char* name;
        const char* namedFile;
        const char* words;
        std::function<void(const fs::path&)> apply;
    };
    const std::vector<Damage> damages = {
        {"manifest not JSON", "site.json", "не является описью",
         [](const fs::path& folder) {
             QFile file(Q(folder / "site.json"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
             file.write("}{");
         }},
        {"a row's last bit", "site.json", "изменен после выгрузки",
         [&](const fs::path& folder) {
             editManifest(folder, [&](QJsonObject& root) {
                 editRevision(root, [](QJsonObject& revision) {
                     QByteArray rows =
                         QByteArray::fromBase64(revision.value("rows").toString().toLatin1());
                     rows[8] = char(rows[8] ^ 1); // the first volume's lowest bit
                     revision.insert("rows", QString::fromLatin1(rows.toBase64()));
                 });
             });
         }},
        {"a table file changed", "002_Р-1_r003.txt", "изменен после выгрузки",
         [](const fs::path& folder) {
             QFile file(Q(folder / "002_Р-1_r003.txt"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
             file.write("1\n");
         }},
        {"a table file missing", "001_Р_2_r001.txt", "нет",
         [](const fs::path& folder) {
             // The rows are still in the manifest, yet the import needs the text file too.
             fs::remove(folder / "001_Р_2_r001.txt");
         }},
        {"a file outside the folder", "site.json", "не является описью",
         [&](const fs::path& folder) {
             // The path leads to a real table with the right contents, so only the place outside
             // the folder can be the reason for refusing.
             editManifest(folder, [&](QJsonObject& root) {
                 editRevision(root, [](QJsonObject& revision) {
                     revision.insert("file", "../pristine/002_Р-1_r003.txt");
                 });
             });
         }},
    };
    Use(target_);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // The distance from the first element is the index, which gives damaged-0 to damaged-4;
        // the loop variable must be a reference for this.
        const fs::path folder =
            Path(std::string("damaged-") + std::to_string(&damage - &damages[0]));
        fs::copy(pristine, folder);
        damage.apply(folder);
        const RunResult refused = RunCli({"registry", "import", kSite, Q(folder)});
        EXPECT_EQ(refused.status, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(damage.namedFile)))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(damage.words)))
            << refused.err.toStdString();
        // Not even the site may be left behind. That also lets all the cases share one target.
        EXPECT_TRUE(Open(target_)->Sites().value().empty());
    }
}

// A folder that holds something else is left alone; an earlier export of the same site is
// replaced as a whole.
TEST_P(RegistryExchange, AnExportReplacesOnlyAnEarlierExportOfTheSameSite) {
    MakeSite();
    Ok({"registry", "add-site", "АЗС 8"});
    const fs::path folder = Path("site");
    fs::create_directories(folder);
    {
        QFile other(Q(folder / "notes.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("mine");
    }
    const RunResult refused = RunCli({"registry", "export", kSite, Q(folder)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("не пуста")) << refused.err.toStdString();
    EXPECT_EQ(Names(folder), std::vector<std::string>{"notes.txt"});

    const fs::path earlier = Path("earlier");
    Ok({"registry", "export", kSite, Q(earlier)});
    const std::vector<std::string> written = Names(earlier);
    // A mark inside the earlier export: still there if the folder was left alone, gone if it was
    // replaced.
    fs::copy_file(folder / "notes.txt", earlier / "notes.txt");
    EXPECT_EQ(RunCli({"registry", "export", "АЗС 8", Q(earlier)}).status, 1);
    EXPECT_EQ(Names(earlier).size(), written.size() + 1);
    // The trailing slash must still mean the same folder.
    Ok({"registry", "export", kSite, Q(earlier) + "/"});
    EXPECT_EQ(Names(earlier), written);
    for (const std::string& name : Names(scratch_.path().toStdString()))
        EXPECT_FALSE(name.starts_with(".")) << name; // no half-written export left beside
}

// SQLite and PostgreSQL each run every test, with two registries of that kind.
INSTANTIATE_TEST_SUITE_P(Backends, RegistryExchange,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& backend) {
                             return backend.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace

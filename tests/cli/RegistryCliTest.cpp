// livex-cli registry against an SQLite file and a PostgreSQL server of the test's own: the
// records from the command line, several programs saving at once, and programs killed in
// the middle of a save.

#include "registry/Registry.h"
#include "tests/cli/CliProcess.h"
#include "tests/common/PostgresServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using clitest::RunCli;
using clitest::RunResult;

// Each test runs the command line program against a registry of its own and then checks what it
// printed or what the registry holds. SetUp puts the registry's address into LIVEX_REGISTRY, which
// programs started later inherit, and keeps the same place in place_ for Open, so both sides see
// the same data. The first test follows one tank through its revisions; the other two start the
// program as separate processes, to overlap saves and to kill them.
enum class Backend { SQLite, PostgreSQL };

class RegistryCli : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        if (GetParam() == Backend::SQLite) {
            place_.file = Path("registry.sqlite");
            address_ = QString::fromStdString(place_.file.string());
        } else {
            // The place is taken whole, since user, database, port and socket folder all go into
            // the address; a folder /tmp/pg ends up there as %2Ftmp%2Fpg.
            place_ = pgtest::FreshDatabase();
            // The socket folder percent-encoded, as in any address.
            address_ =
                QString::fromStdString("postgresql://" + place_.user + "@/" + place_.database +
                                       "?port=" + std::to_string(place_.port) + "&host=") +
                QUrl::toPercentEncoding(QString::fromStdString(place_.host));
        }
        qputenv("LIVEX_REGISTRY", address_.toUtf8());
    }
    // GoogleTest calls this even after a failed SetUp, so the address does not reach the next
    // test.
    void TearDown() override { qunsetenv("LIVEX_REGISTRY"); }

    std::filesystem::path Path(const std::string& name) const {
        return std::filesystem::path(scratch_.path().toStdString()) / name;
    }
    static QString Q(const std::filesystem::path& path) {
        return QString::fromStdString(path.string());
    }

    // For commands that must succeed. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value, so the test goes on after a failure, with the command and its error
    // output in the message.
    RunResult Ok(const QStringList& arguments) {
        const RunResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 0) << arguments.join(' ').toStdString() << "\n"
                                    << result.err.toStdString();
        return result;
    }

    // Output that is not a JSON object gives an empty object here, and fields read from it take
    // their defaults, such as 0 for a number.
    static QJsonObject Json(const RunResult& result) {
        return QJsonDocument::fromJson(result.out.toUtf8()).object();
    }

    // The registry as the test reads it beside the command line.
    std::unique_ptr<registry::Registry> Open() {
        auto opened = registry::Registry::Open(place_, "test");
        EXPECT_TRUE(opened) << opened.error().message;
        return opened ? std::move(*opened) : nullptr;
    }

    QTemporaryDir scratch_;
    registry::Location place_;
    QString address_;
};

TEST_P(RegistryCli, ASiteIsRecordedAndItsTablesComeBackAsTheyWereSaved) {
    Ok({"registry", "add-site", "АЗС 14", "--address", "Тверь", "--customer", "ООО Топливо"});
    const QStringList tank = {"--type",   "0",    "--height", "2000",
                              "--length", "6000", "--step",   "10"};
    // The site is named in lower case here: the lookup has to ignore case in Cyrillic too. The
    // inputs make the registry compute revision 1.
    Ok(QStringList{"registry", "add-tank", "азс 14", "Р-1"} + tank);
    Ok({"registry", "add-gauge", "АЗС 14", "Р-1", "--type", "0", "--address", "3", "--line",
        "/dev/ttyUSB0"});
    // The same type, address and line a second time, so RunCli is called directly: status 1 is the
    // result wanted.
    const RunResult taken = RunCli({"registry", "add-gauge", "АЗС 14", "Р-1", "--type", "0",
                                    "--address", "3", "--line", "/dev/ttyUSB0"});
    EXPECT_EQ(taken.status, 1);
    EXPECT_TRUE(taken.err.contains("уже занят")) << taken.err.toStdString();

    // A table from a file becomes revision 2, the one in force.
    const auto file = Path("measured.txt");
    Ok({"generate", "--type", "0", "--height", "2000", "--length", "5900", "--step", "5", "-o",
        Q(file)});
    const RunResult saved =
        Ok({"registry", "save", "АЗС 14", "Р-1", Q(file), "--step", "5", "--note", "замер"});
    EXPECT_TRUE(saved.out.contains("revision 2")) << saved.out.toStdString();

    // The newest revision comes first, and adding the gauge has left no entry of its own.
    const QJsonArray history =
        Json(Ok({"registry", "history", "АЗС 14", "Р-1", "--json"})).value("history").toArray();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].toObject().value("number").toInt(), 2);
    EXPECT_EQ(history[0].toObject().value("source").toString(), "text-file");
    EXPECT_EQ(history[0].toObject().value("note").toString(), "замер");
    EXPECT_EQ(history[1].toObject().value("source").toString(), "computed");

    // Revision 1 written out is the file generate writes for the tank's inputs.
    const auto back = Path("back.txt");
    const auto fresh = Path("fresh.txt");
    Ok({"registry", "show", "АЗС 14", "Р-1", "--revision", "1", "-o", Q(back)});
    Ok(QStringList{"generate", "-o", Q(fresh)} + tank);
    std::ifstream a(back), b(fresh);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
    // With no revision named, show prints the one in force: 2000 / 5 + 1 = 401 lines. Revision 1
    // with its step of 10 would give 201.
    EXPECT_EQ(Ok({"registry", "show", "АЗС 14", "Р-1"}).out.count('\n'), 401);

    // Withdrawn, revision 2 leaves revision 1 in force.
    Ok({"registry", "withdraw", "АЗС 14", "Р-1", "--revision", "2"});
    const QJsonObject tanks = Json(Ok({"registry", "tanks", "АЗС 14", "--json"}));
    EXPECT_EQ(tanks.value("tanks").toArray()[0].toObject().value("revision").toInt(), 1);

    // With --json the error goes to standard output as an object, which is where Json looks for
    // it.
    const RunResult missing = RunCli({"registry", "show", "АЗС 14", "Р-9", "--json"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Json(missing).value("error").toString().contains("Р-9"));
}

// Programs saving revisions of one tank at the same moment each get a number of their own.
TEST_P(RegistryCli, ProgramsSavingAtOnceLoseNothing) {
    Ok({"registry", "add-site", "АЗС 14"});
    // Without inputs the tank gets no computed revision, so the eight saves are numbered from 1.
    Ok({"registry", "add-tank", "АЗС 14", "1"});
    const auto file = Path("table.txt");
    Ok({"generate", "--type", "0", "--height", "3000", "--length", "9000", "--step", "1", "-o",
        Q(file)});
    constexpr int kPrograms = 8;
    std::vector<std::unique_ptr<QProcess>> programs;
    // All are started before the first is waited for, so that their saves overlap.
    for (int i = 0; i < kPrograms; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(LIVEX_CLI_PATH, {"registry", "save", "АЗС 14", "1", Q(file)});
    }
    for (auto& program : programs) {
        ASSERT_TRUE(program->waitForFinished(120000));
        EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
    }
    auto registry = Open();
    const auto site = registry->FindSite("АЗС 14");
    const auto tank = registry->FindTank(*site, "1");
    const auto revisions = registry->Revisions(tank->id);
    ASSERT_EQ(revisions->size(), std::size_t(kPrograms));
    // A set drops duplicates: a number given twice would leave fewer than eight, and a gap would
    // show as a wrong number.
    std::set<int> numbers;
    for (const auto& revision : *revisions)
        numbers.insert(revision.number);
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// kill -9 at random moments of saves: the registry stays whole, every revision it holds
// reads back with its checksum, and no save that said it was done is lost.
TEST_P(RegistryCli, AProgramKilledInTheMiddleOfASaveLeavesTheRegistryWhole) {
    Ok({"registry", "add-site", "АЗС 14"});
    Ok({"registry", "add-tank", "АЗС 14", "1"});
    const auto file = Path("table.txt");
    Ok({"generate", "--type", "0", "--height", "20000", "--length", "30000", "--step", "1", "-o",
        Q(file)});
    int done = 0;
    int killed = 0;
    constexpr int kAttempts = 12;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QProcess program;
        program.start(LIVEX_CLI_PATH, {"registry", "save", "АЗС 14", "1", Q(file)});
        ASSERT_TRUE(program.waitForStarted());
        // A save takes 0.1 s (SQLite) to 0.3 s (PostgreSQL) here, most of it before the registry
        // is reached.
        program.waitForFinished(QRandomGenerator::global()->bounded(10, 400));
        // Still running after 10 to 399 ms means killed. The kill may come after the commit, so
        // such a save can be in the registry or not.
        if (program.state() != QProcess::NotRunning) {
            program.kill(); // SIGKILL
            program.waitForFinished();
            ++killed;
        } else if (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0) {
            ++done;
        }
    }
    RecordProperty("killed", killed);
    RecordProperty("done", done);
    auto registry = Open();
    ASSERT_TRUE(registry);
    const auto site = registry->FindSite("АЗС 14");
    const auto tank = registry->FindTank(*site, "1");
    const auto revisions = registry->Revisions(tank->id);
    ASSERT_TRUE(revisions);
    // Only finished saves are certain: with 5 done and 7 killed, 5 to 12 revisions are right.
    EXPECT_GE(int(revisions->size()), done);
    EXPECT_LE(int(revisions->size()), kAttempts);
    // Revisions come newest first, so 7 of them must read 7, 6 and so on down to 1; a killed save
    // leaves no gap.
    int expected = int(revisions->size());
    for (const auto& revision : *revisions) {
        EXPECT_EQ(revision.number, expected--);
        const auto table = registry->RevisionTable(*tank, revision);
        ASSERT_TRUE(table) << table.error().message;
        EXPECT_EQ(table->RowCount(), revision.rowCount);
    }
    // And it takes the next save as ever.
    Ok({"registry", "save", "АЗС 14", "1", Q(file)});
}

// Runs each test above once per backend; the lambda puts the backend's name into the test's name
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Backends, RegistryCli,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& backend) {
                             return backend.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace

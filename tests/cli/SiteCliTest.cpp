// livex-cli site write: a site of six gauges on one pseudo-terminal (gauge-sim with several
// addresses), one of which never answers, commissioned in one pass from a scratch registry.

#include "core/Rs.h"
#include "tests/cli/CliProcess.h"
#include "tests/gauge/SimulatorProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::RunCli;
using clitest::RunResult;

// Commissions a small site from the command line and checks the outcome in three places: the JSON
// answer, the text of the PDF report and each tank's history. The registry is filled first, then
// the simulator is started on its port, and only then does the one pass over the gauges run.
// RsText takes expected report phrases from the string table by id, so those checks need no copy
// of the wording. The second suite runs command lines that must end with an error message and no
// output.
QString RsText(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return QString::fromStdString(rs::Format(id, args));
}

QJsonObject Json(const RunResult& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

class SiteCli : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("LIVEX_REGISTRY", dir_.filePath("registry.sqlite").toUtf8());
    }
    void TearDown() override { qunsetenv("LIVEX_REGISTRY"); }

    // ASSERT leaves only this helper, not the test, so later steps still run after a failed
    // command.
    void Registry(const QStringList& arguments) {
        const RunResult r = RunCli(QStringList{"registry"} + arguments);
        ASSERT_EQ(r.status, 0) << arguments.join(' ').toStdString() << ": " << r.err.toStdString();
    }

    QTemporaryDir dir_;
};

// The tanks and the addresses of their gauges, all on line "A"; address 3 never answers.
struct TankGauges {
    const char* tank;
    const char* length;
    std::vector<int> addresses;
};
// The addresses are out of order and spread over the tanks, so the order of the pass, 1 to 6,
// cannot come from the order of adding.
const TankGauges kSite[] = {
    {"Р-1", "4000", {4, 1}}, {"Р-2", "5000", {2, 5}}, {"Р-3", "6000", {6, 3}}};
// One of the two gauges of Р-3, whose other gauge must still be written.
constexpr int kDead = 3;

TEST_F(SiteCli, AGaugeThatNeverAnswersFailsThePassAndComesFirstInTheReport) {
    Registry({"add-site", "Нефтебаза"});
    for (const TankGauges& site : kSite) {
        Registry({"add-tank", "Нефтебаза", site.tank, "--type", "0", "--height", "2000", "--length",
                  site.length, "--step", "10"});
        for (const int address : site.addresses)
            Registry({"add-gauge", "Нефтебаза", site.tank, "--type", "0", "--address",
                      QString::number(address), "--line", "A"});
    }
    // Declared in the test body because it has to run until the command is finished.
    gauge::test::SimulatorProcess simulator(
        {"--addresses", "1,2,3,4,5,6", "--refuse-address", QString::number(kDead)});
    ASSERT_FALSE(simulator.PortPath().isEmpty());

    const QString report = dir_.filePath("report.pdf");
    // The registry knows the line only as A; the port is given here because the simulator's path
    // is known only once it runs.
    const RunResult r = RunCli({"site", "write", "нефтебаза", "--port", simulator.PortPath(),
                                "--verify", "--period", "0.5", "-o", report, "--json"});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();

    // Every gauge in the order of the pass (line, then address), each with its outcome.
    const QJsonArray gauges = Json(r).value("gauges").toArray();
    ASSERT_EQ(gauges.size(), 6) << r.out.toStdString();
    for (int i = 0; i < 6; ++i) {
        const QJsonObject gauge = gauges[i].toObject();
        const int address = i + 1;
        EXPECT_EQ(gauge.value("address").toInt(), address);
        EXPECT_EQ(gauge.value("result").toString(), address == kDead ? "failed" : "checked")
            << gauge.value("message").toString().toStdString();
        EXPECT_EQ(gauge.value("succeeded").toBool(), address != kDead);
        EXPECT_EQ(gauge.value("revision").toInt(), 1);
    }
    // The default is true, so a missing field fails the check too.
    EXPECT_FALSE(Json(r).value("succeeded").toBool(true));

    // The report: the gauge that failed first, then the five written and checked.
    ASSERT_EQ(
        std::system(
            ("pdftotext -layout '" + report + "' '" + report + ".txt'").toLocal8Bit().constData()),
        0);
    QFile text(report + ".txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(page.contains(RsText(rs::Id::CommissioningTitle, {std::string("Нефтебаза")})))
        << page.toStdString();
    // The dot does not match a line break, so tank and address come from one line of the report;
    // the second group is the address.
    const QRegularExpression gaugeLine(QStringLiteral("Резервуар «(Р-\\d)».*адрес (\\d)"));
    std::vector<int> order;
    for (auto match = gaugeLine.globalMatch(page); match.hasNext();)
        order.push_back(match.next().captured(2).toInt());
    EXPECT_EQ(order, (std::vector<int>{kDead, 1, 2, 4, 5, 6})) << page.toStdString();
    const QString failed = RsText(rs::Id::CommissioningFailed);
    const QString checked = RsText(rs::Id::CommissioningChecked);
    EXPECT_EQ(page.count(failed), 1);
    EXPECT_EQ(page.count(checked), 5);
    EXPECT_LT(page.indexOf(failed), page.indexOf(checked));
    EXPECT_TRUE(page.contains(RsText(rs::Id::GaugeNotAnswering)));

    // Each tank's history holds a "written" event per gauge, failed for the dead one.
    for (const TankGauges& site : kSite) {
        const RunResult history = RunCli({"registry", "history", "Нефтебаза", site.tank, "--json"});
        ASSERT_EQ(history.status, 0) << history.err.toStdString();
        int written = 0, succeeded = 0;
        for (const auto& entry : Json(history).value("history").toArray()) {
            // Other events, such as saved revisions, are in the same history and are passed over.
            if (entry.toObject().value("what").toString() != "written")
                continue;
            ++written;
            EXPECT_EQ(entry.toObject().value("revision").toInt(), 1);
            succeeded += entry.toObject().value("succeeded").toBool() ? 1 : 0;
        }
        // Р-3 counts 2 written events but 1 success; the other tanks have 2 of each.
        const bool holdsDead = std::ranges::count(site.addresses, kDead) > 0;
        EXPECT_EQ(written, 2) << site.tank;
        EXPECT_EQ(succeeded, holdsDead ? 1 : 2) << site.tank;
    }
}

struct Refusal {
    // Becomes part of the test's name, so letters, digits and underscores only.
    const char* name;
    QStringList arguments;
    int status;
};

class SiteCliRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SiteCliRefusal, AWrongCommandLineOrAnUnknownSiteWritesNothing) {
    QTemporaryDir dir;
    // No fixture here: the variable is set for this one run and cleared before the first check.
    qputenv("LIVEX_REGISTRY", dir.filePath("registry.sqlite").toUtf8());
    const RunResult r = RunCli(GetParam().arguments);
    qunsetenv("LIVEX_REGISTRY");
    EXPECT_EQ(r.status, GetParam().status) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.isEmpty());
}

// Status 2 stands for a command line that is not understood, 1 for a valid one whose site is not
// in the empty registry.
INSTANTIATE_TEST_SUITE_P(
    Site, SiteCliRefusal,
    testing::Values(Refusal{"NoPort", {"site", "write", "Нефтебаза"}, 2},
                    Refusal{"NoSite", {"site", "write", "--port", "/dev/null"}, 2},
                    Refusal{"UnknownSite", {"site", "write", "Нет", "--port", "/dev/null"}, 1},
                    Refusal{"UnknownSubcommand", {"site", "read", "Нет"}, 2}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace

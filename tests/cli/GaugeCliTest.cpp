// livex-cli gauge write against gauge-sim on a pseudo-terminal, and what it refuses.

#include "core/Rs.h"
#include "tests/cli/CliProcess.h"
#include "tests/gauge/SimulatorProcess.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::RunCli;
using clitest::RunResult;

// Expected texts go through rs::Format with an id and its arguments, so a test pins down which
// message appears and which numbers it carries, not its wording.
QString Message(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return QString::fromStdString(rs::Format(id, args));
}

// Each test gets a new fixture object, and so an empty directory of its own. The simulator is left
// to the tests, since they need different gauge types and some need none at all.
class GaugeCli : public testing::Test {
protected:
    // A text table file: height, full volume, then level TAB volume per point.
    QString TableFile(int points, int step, double volumePerPoint, const char* header) {
        // The header is taken as given and not derived from the points. Callers keep the two in
        // step by hand: 21 points 100 mm apart end at 2000 mm, and at 0.25 m³ a point they end at
        // 5.000 m³, hence "2000\t5.000".
        QString text = QString(header) + "\r\n";
        for (int i = 0; i < points; ++i)
            text += QString("%1\t%2\r\n").arg(i * step).arg(i * volumePerPoint, 0, 'f', 3);
        // A line with a lone dash closes the table; a table saved by gauge read ends the same way.
        text += "-\r\n";
        const QString path = dir_.filePath("table.txt");
        QFile file(path);
        // EXPECT and not ASSERT: the fatal assertions of gtest return without a value, which a
        // function returning a QString cannot do.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when the QFile goes out of scope, so the table is
        // complete on disk before a caller hands the path to the program.
        file.write(text.toUtf8());
        return path;
    }

    // Removes itself and its files when the fixture is destroyed, whether or not the test passed.
    QTemporaryDir dir_;
};

TEST_F(GaugeCli, WritesTheFileIntoAScaledGaugeAtTheFilesOwnStep) {
    // The simulator's address has to be the one given to the program below, or nobody answers the
    // write.
    gauge::test::SimulatorProcess simulator({"--type", "b211", "--address", "7"});
    // Without a pseudo-terminal the rest would only report misleading failures, so the test ends
    // here.
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const QString file = TableFile(21, 100, 0.25, "2000\t5.000");
    const RunResult r = RunCli({"gauge", "write", "--port", simulator.PortPath(), "--type",
                                "УЗК-310-Б211", "--address", "7", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, Message(rs::Id::GaugeWriteDone) + "\n");
    // Taking the memory also ends the simulator, so it comes after the program has finished its
    // write.
    const auto memory = simulator.StopAndDump();
    // 5 m³ keeps three decimals within 9999: 0.25 m³ per point is 250.
    EXPECT_EQ(memory.at("header"), "start=0 height=2000 volume=5000 decimals=3 step=100 points=21");
    QStringList points;
    // The gauge keeps whole numbers: point 4, 1.000 m³ in the file, is 1000, and the last one is
    // 250 * 20 = 5000, the same as the volume in the header.
    for (int i = 0; i < 21; ++i)
        points << QString::number(250 * i);
    EXPECT_EQ(memory.at("points"), points.join(' '));
}

// A vertical tank's gauge is told the height its levels reach, the bottom's depth and the
// shell's together, not the diameter the tank's H names.
TEST_F(GaugeCli, AVerticalTankIsWrittenWithTheHeightItsLevelsReach) {
    gauge::test::SimulatorProcess simulator({"--type", "b211", "--address", "7"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const QString file = dir_.filePath("vertical.txt");
    // The cone of 600 mm and the shell of 1000 mm give levels up to 1600 mm, while --height 2000
    // is the diameter. By steps of 100 mm that is 1600 / 100 + 1 = 17 points.
    const RunResult generated =
        RunCli({"generate", "--type", "29", "--height", "2000", "--length", "1000", "--bottom",
                "cone", "--bottom-height", "600", "--step", "100", "-o", file});
    // The write below needs this file, so a failed generation ends the test instead of showing up
    // as a failed write.
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    const RunResult r = RunCli({"gauge", "write", "--port", simulator.PortPath(), "--type",
                                "УЗК-310-Б211", "--address", "7", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const auto memory = simulator.StopAndDump();
    // Only the two ends of the header line are compared. The volume and decimals between them
    // follow from the tank calculation, which this test leaves alone.
    EXPECT_TRUE(memory.at("header").startsWith("start=0 height=1600 "))
        << memory.at("header").toStdString();
    EXPECT_TRUE(memory.at("header").endsWith(" step=100 points=17"))
        << memory.at("header").toStdString();
}

TEST_F(GaugeCli, OrinByNumberWithTwoStopBitsAndAFinerStep) {
    gauge::test::SimulatorProcess simulator({"--type", "orin", "--address", "12"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    // The file's own step is 100 mm and gives 11 points; the --step 50 below has to win over it.
    const QString file = TableFile(11, 100, 0.5, "1000\t5.000");
    // The type is given here by its number, 0, where other tests use the name ОРИН for the same
    // simulated gauge.
    const RunResult r = RunCli({"gauge", "write", "--port", simulator.PortPath(), "--type", "0",
                                "--address", "12", "--stop-bits", "2", "--step", "50", file});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, Message(rs::Id::GaugeWriteDone) + "\n");
    // The Orin simulator reports its settings as numbered parameters, not as the single header
    // line of the b211.
    const auto memory = simulator.StopAndDump();
    // Levels 0 to 1000 mm by 50 mm.
    EXPECT_EQ(memory.at("parameter 0x27"), "21");
    // Has to match the --stop-bits argument, showing that the option reaches the gauge's memory.
    EXPECT_EQ(memory.at("parameter 0x24"), "2");
}

// One way for the simulated gauge to turn a write down, with the message the program must end on.
struct GaugeRefusal {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters and
    // digits.
    const char* name;
    // Options for the simulator. They must include --address followed by its value, because the
    // test reads the address back from here.
    QStringList simulator;
    // The type as the program is told it; it has to name the same gauge as the simulator's --type.
    const char* type;
    // The whole expected error text without its line end, which the test adds.
    QString message;
};

// A fixture apart from GaugeCli because its tests are parameterised; the table is the same for
// each row, so the test writes it itself.
class GaugeCliRefusal : public testing::TestWithParam<GaugeRefusal> {
protected:
    QTemporaryDir dir_;
};

// Only a finished write is a success: every ending the gauge forces goes to standard error
// with status 1, the refused point count (shown by the program as an information) included.
TEST_P(GaugeCliRefusal, AWriteTheGaugeRefusesFailsOnStandardError) {
    const GaugeRefusal& c = GetParam();
    gauge::test::SimulatorProcess simulator(c.simulator);
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const QString file = dir_.filePath("table.txt");
    QFile table(file);
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // Five points from 0 to 400 mm: an ordinary table, so the refusal comes from the simulator's
    // options and not from the file. Five is also more than the limit of 3 that the PointLimit row
    // sets.
    table.write("400\t0.400\r\n0\t0.000\r\n100\t0.100\r\n200\t0.200\r\n300\t0.300\r\n"
                "400\t0.400\r\n-\r\n");
    // Closed by hand because the QFile lives to the end of the test; until then the text could
    // still sit in its buffer while the program reads the file.
    table.close();
    // Taken from the simulator's own options so that the two addresses cannot drift apart when a
    // row is changed.
    const QString address = c.simulator.at(c.simulator.indexOf("--address") + 1);
    const RunResult r = RunCli({"gauge", "write", "--port", simulator.PortPath(), "--type", c.type,
                                "--address", address, file});
    EXPECT_EQ(r.status, 1);
    // The message that the write is done must not slip out before the refusal, so standard output
    // has to stay empty.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + "\n");
}

// The three rows end on three different messages: the gauge rejects the point count, it reports
// zero written, or it allows fewer points than the table has. The lambda turns each row's name
// into the test's suffix, so a failure names its case instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Endings, GaugeCliRefusal,
    testing::Values(GaugeRefusal{"PointCountRefused",
                                 {"--type", "orin", "--address", "1", "--refuse-count"},
                                 "ОРИН",
                                 Message(rs::Id::GaugeTableNotWritten)},
                    GaugeRefusal{"NothingWritten",
                                 {"--type", "orin", "--address", "1", "--zero-written"},
                                 "ОРИН",
                                 Message(rs::Id::GaugeWriteRefused,
                                         {std::string("0000"), std::int64_t{12}})},
                    GaugeRefusal{"PointLimit",
                                 {"--type", "b211", "--address", "2", "--point-limit", "3"},
                                 "УЗК-310-Б211",
                                 Message(rs::Id::GaugeMaxPoints)}),
    [](const auto& instance) { return std::string(instance.param.name); });

// One table the program must turn down by itself. No simulator is involved, so a row holds only
// the type, the file's text and the message.
struct FileRefusal {
    const char* name;
    const char* type;
    // The complete file, with its own line ends and closing dash, written to disk as it stands.
    const char* file;
    QString message;
};

class GaugeCliFileRefusal : public testing::TestWithParam<FileRefusal> {
protected:
    QTemporaryDir dir_;
};

// Tables whose values the gauge's fields cannot hold are refused before the port is opened
// (the port named here does not exist, so its message would come otherwise).
TEST_P(GaugeCliFileRefusal, ValuesBeyondTheGaugeAreRefusedBeforeThePort) {
    const FileRefusal& c = GetParam();
    const QString path = dir_.filePath("table.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.file);
    // Needed before the program runs, since the QFile stays in scope and could still be holding
    // the text back.
    file.close();
    const RunResult r = RunCli({"gauge", "write", "--port", "/nonexistent/livex-tty", "--type",
                                c.type, "--address", "1", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The whole of standard error is compared, so a port message before or after the expected one
    // fails the test too.
    EXPECT_EQ(r.err, c.message + "\n");
}

// Each row passes one limit. The step from -2147483648 to 100 is 2147483748, above the 32-bit
// maximum of 2147483647, so it has to be computed in a wider type. A first level of 70000 exceeds
// 65535. A full volume of 1 m³ is kept with three decimals, so a point can reach 65535 / 1000 =
// 65.535 and 100 cannot be held. A height kept in tenths can reach 6553 mm, as 65530 still fits in
// 16 bits, while 7000 would need 70000.
INSTANTIATE_TEST_SUITE_P(
    Values, GaugeCliFileRefusal,
    testing::Values(FileRefusal{"StepBeyondTheLevels", "ОРИН",
                                "2000\t1.000\r\n-2147483648\t0.000\r\n100\t1.000\r\n-\r\n",
                                Message(rs::Id::GaugeFileStepTooLarge,
                                        {std::int64_t{2147483748}, std::int64_t{2147483647}})},
                    FileRefusal{"FirstLevelBeyond16Bits", "ОРИН",
                                "80000\t1.000\r\n70000\t0.000\r\n70100\t1.000\r\n-\r\n",
                                Message(rs::Id::GaugeFirstLevelOutOfRange,
                                        {std::int64_t{70000}, std::int64_t{65535}})},
                    FileRefusal{"ScaledPointBeyondItsScale", "УЗК-310-Б211",
                                "2000\t1.000\r\n0\t0.000\r\n100\t100.000\r\n-\r\n",
                                Message(rs::Id::GaugeScaledVolumeOutOfRange,
                                        {std::string("100"), std::string("УЗК-310-Б211"),
                                         std::string("1"), std::string("65.535")})},
                    FileRefusal{
                        "HeightBeyondTenths", "УЗК-400",
                        "7000\t5.000\r\n0\t0.000\r\n100\t1.000\r\n-\r\n",
                        Message(rs::Id::GaugeHeightOutOfRange,
                                {std::int64_t{7000}, std::string("УЗК-400"), std::int64_t{6553}})}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(GaugeCli, RefusalsComeWithTheProgramsMessageAndNothingIsWritten) {
    // 62 points put the last level at 61 * 100 = 6100 mm, above the 6015 mm that the message names
    // as this type's limit.
    const QString tall = TableFile(62, 100, 0.1, "6100\t6.100");
    const RunResult limit = RunCli({"gauge", "write", "--port", "/nonexistent/livex-tty", "--type",
                                    "УЗК-400", "--address", "1", tall});
    EXPECT_EQ(limit.status, 1);
    // The limit comes before the port is opened: the port message never appears.
    EXPECT_EQ(limit.err, Message(rs::Id::GaugeLevelTooHigh,
                                 {std::int64_t{6100}, std::string("УЗК-400"), std::int64_t{6015}}) +
                             "\n");
    EXPECT_EQ(limit.out, "");

    // A small table with nothing to object to, so the program gets as far as opening the port and
    // fails there.
    const QString small = TableFile(5, 100, 0.1, "400\t0.400");
    const RunResult port = RunCli({"gauge", "write", "--port", "/nonexistent/livex-tty", "--type",
                                   "ОРИН", "--address", "1", small});
    EXPECT_EQ(port.status, 1);
    EXPECT_EQ(port.err,
              Message(rs::Id::PortOpenFailedNamed, {std::string("/nonexistent/livex-tty")}) + "\n");

    // Here both the file and the port are absent.
    const RunResult missing =
        RunCli({"gauge", "write", "--port", "/nonexistent/livex-tty", "--type", "ОРИН", "--address",
                "1", dir_.filePath("no-such-table.txt")});
    EXPECT_EQ(missing.status, 1);
    // Only some text is required here; its wording is left open.
    EXPECT_FALSE(missing.err.isEmpty());
}

TEST_F(GaugeCli, WrongCommandLinesAreUsageErrors) {
    // A good table, so that a row can fail only on its arguments.
    const QString file = TableFile(5, 100, 0.1, "400\t0.400");
    // Types are tried by name and by number, and addresses at 0 and at 32. The port "p" is a mere
    // placeholder, since these lines have to be refused before it matters.
    const QStringList cases[] = {
        {"gauge", "read", file},
        {"gauge", "write", "--port", "p", "--type", "УЗК-500", "--address", "1", file},
        {"gauge", "write", "--port", "p", "--type", "4", "--address", "1", file},
        {"gauge", "write", "--port", "p", "--type", "УЗК-400", "--address", "0", file},
        {"gauge", "write", "--port", "p", "--type", "3", "--address", "32", file},
        {"gauge", "write", "--port", "p", "--type", "0", "--address", "1", "--stop-bits", "3",
         file},
        {"gauge", "write", "--port", "p", "--type", "0", "--address", "1", "--step", "0", file},
        {"gauge", "write", "--type", "0", "--address", "1", file},
    };
    for (const QStringList& args : cases) {
        const RunResult r = RunCli(args);
        // Status 2 marks a command line that is wrong, as opposed to the 1 of a command that was
        // understood and then failed.
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("livex-cli gauge")) << args.join(' ').toStdString();
    }
}

// One combination of the settings file and the command line, both of which can set the resend
// period.
struct PeriodCase {
    const char* name;
    const char* settingsPeriod; // TIME_INTERVAL of a table.ini of its own; null: the build's
    QStringList options;
    // Whether the period in force is shorter than the simulator's delay, so that a second request
    // goes out.
    bool resent;
};

// Gives each test a directory where the program can have a settings file of its own, leaving the
// one of the build untouched.
class GaugeCliPeriod : public testing::TestWithParam<PeriodCase> {
protected:
    // livex-cli copied beside a table.ini with the period given.
    QString ProgramWithSettings(const char* period) {
        // The copy is there because the settings are looked for beside the program; running the
        // build's binary would pick up the build's table.ini.
        const QString program = dir_.filePath("livex-cli");
        // QFile::copy refuses to overwrite, which is no obstacle in a fresh directory, and it
        // carries the permissions over, so the copy can be run.
        EXPECT_TRUE(QFile::copy(LIVEX_CLI_PATH, program));
        QFile settings(dir_.filePath("table.ini"));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        // The setting is in milliseconds where --period is in seconds: 500 here is the same as
        // --period 0.5.
        settings.write(QByteArray("[General]\r\nTIME_INTERVAL=") + period + "\r\n");
        return program;
    }

    QTemporaryDir dir_;
};

// The gauge answers 1.2 s after each request: a period of 0.5 s sends the request again
// before the answer comes (and still takes it), the default 7 s does not.
TEST_P(GaugeCliPeriod, TheRequestIsSentAgainAfterThePeriodInForce) {
    const PeriodCase& c = GetParam();
    // --verbose makes the simulator log its traffic to standard error, which is where the requests
    // are counted below.
    gauge::test::SimulatorProcess simulator(
        {"--type", "orin", "--address", "4", "--delay", "1200", "--verbose"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const QString program =
        c.settingsPeriod ? ProgramWithSettings(c.settingsPeriod) : QString(LIVEX_CLI_PATH);
    // The empty second argument is the access code for the environment, left unset; it has to be
    // written out to reach the third one, the program to run.
    const RunResult r = RunCli(QStringList{"gauge", "access", "--port", simulator.PortPath(),
                                           "--address", "4", "--level", "user"} +
                                   c.options,
                               {}, program);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, Message(rs::Id::UserLevelSet) + "\n");
    // The memory itself is not looked at. The call ends the simulator, so that its log is complete
    // before it is counted.
    simulator.StopAndDump();
    const auto requests = simulator.ErrorOutput().count("<< ");
    if (c.resent) {
        // With 0.5 s requests go out at about 0, 0.5 and 1.0 s before the answer at 1.2 s. The
        // exact number depends on the machine's timing, so only the lower bound is checked.
        EXPECT_GE(requests, 2);
    } else {
        EXPECT_EQ(requests, 1);
    }
}

// A comma is accepted as the decimal separator. An option beats the settings: 60 s over 500 ms
// means no second request. A setting of 100 ms is below the half second allowed and is replaced by
// the default of 7 s rather than reported, unlike the same mistake in the option.
INSTANTIATE_TEST_SUITE_P(
    Periods, GaugeCliPeriod,
    testing::Values(PeriodCase{"Option", nullptr, {"--period", "0.5"}, true},
                    PeriodCase{"OptionWithAComma", nullptr, {"--period", "0,5"}, true},
                    PeriodCase{"SettingsDefault", nullptr, {}, false},
                    PeriodCase{"Settings", "500", {}, true},
                    PeriodCase{"OptionOverSettings", "500", {"--period", "60"}, false},
                    PeriodCase{"SettingsOutOfRangeGiveTheDefault", "100", {}, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(GaugeCliPeriodUsage, PeriodsOutsideHalfASecondToAMinuteAreUsageErrors) {
    // Neither the port nor t.txt exists; the period has to be refused before either is touched.
    const QStringList commands[] = {
        {"gauge", "access", "--port", "p", "--address", "1", "--level", "user"},
        {"gauge", "read", "--port", "p", "--address", "1"},
        {"gauge", "write", "--port", "p", "--type", "0", "--address", "1", "t.txt"},
    };
    for (const QStringList& command : commands) {
        // 0.4 and 60.1 lie just outside the two ends of the range, x is no number at all, and -5
        // starts with a dash yet must still be read as the option's value.
        for (const char* period : {"0.4", "60.1", "x", "-5"}) {
            QStringList args = command;
            // The file of gauge write has to stay the last argument, so the option goes in before
            // it; the other commands get it at the end.
            args.insert(command.last() == "t.txt" ? args.size() - 1 : args.size(), "--period");
            args.insert(args.indexOf("--period") + 1, period);
            const RunResult r = RunCli(args);
            EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
            EXPECT_TRUE(r.err.startsWith("livex-cli gauge: --period is 0.5 to 60 seconds\n"))
                << args.join(' ').toStdString() << ": " << r.err.toStdString();
        }
    }
}

TEST_F(GaugeCli, AnOptionWithoutItsValueIsNamedRatherThanSwallowingTheNext) {
    const QString file = TableFile(5, 100, 0.1, "400\t0.400");
    // If --type were taken as the port's name, the error would concern the leftover 0 and hide the
    // real mistake.
    const RunResult r = RunCli({"gauge", "write", "--port", "--type", "0", "--address", "1", file});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("livex-cli gauge: option --port needs a value\n"))
        << r.err.toStdString();
}

} // namespace

// livex-cli gauge read, gauge access and gauge write --verify against gauge-sim on a
// pseudo-terminal; the access code never appears in what the program prints.

#include "core/NumberText.h"
#include "core/Rs.h"
#include "gauge/Float24.h"
#include "tests/cli/CliProcess.h"
#include "tests/gauge/SimulatorConsole.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using clitest::RunCli;
using clitest::RunResult;

// Covers the messages without arguments; the one test here that needs arguments calls rs::Format
// directly.
QString Message(rs::Id id) {
    return QString::fromStdString(rs::Text(id));
}

// Shared by the table's writer and the checks of what is read back; at 100 mm a step the levels
// run from 0 to 2000 mm.
constexpr int kPoints = 21;

// The volume of point i in the test table.
double Volume(int i) {
    // Grows with the square of i, so neighbouring points differ by changing amounts and a shifted
    // or repeated row is noticed. The last point, i = 20, is 4.938280 m³ and stays under the 5.444
    // of the file's header.
    return 0.0123457 * i * i;
}

// Holds a running Orin simulator at address 9 for the length of a test, so one command can write a
// table and a later one read it from the same memory.
class GaugeReadCli : public testing::Test {
protected:
    // The default argument lets TEST_F create the fixture without any options, while a derived
    // fixture passes in the fault it wants simulated.
    explicit GaugeReadCli(const QStringList& simulatorOptions = {})
        : simulator_(QStringList{"--type", "orin", "--address", "9"} + simulatorOptions) {}

    // A text table file of 21 points 100 mm apart (the test runs in the C locale: ".").
    QString TableFile() {
        // The height, 2000, is the last point's level.
        QString text = "2000\t5.444\r\n";
        for (int i = 0; i < kPoints; ++i)
            text += QString("%1\t%2\r\n").arg(i * 100).arg(Volume(i), 0, 'f', 6);
        text += "-\r\n";
        const QString path = dir_.filePath("table.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    // The usual case: the standard table, with extra options if a test needs them.
    RunResult Write(QStringList extra = {}) { return Write(TableFile(), extra); }

    // The options go between the fixed arguments and the file, which has to come last.
    RunResult Write(const QString& file, const QStringList& extra) {
        return RunCli(QStringList{"gauge", "write", "--port", simulator_.PortPath(), "--type",
                                  "ОРИН", "--address", "9"} +
                      extra + QStringList{file});
    }

    // The lines of a text table file.
    static QStringList FileLines(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // The text ends in a line break, so a plain split would give one empty line too many. A
        // file that could not be opened gives an empty list.
        return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

    gauge::test::SimulatorConsole simulator_;
    QTemporaryDir dir_;
};

TEST_F(GaugeReadCli, TheTableWrittenIsPrintedRowByRowAtTheGaugesPrecision) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    // Reading makes sense only once the gauge holds the table, so a failed write ends the test
    // here.
    ASSERT_EQ(Write().status, 0);
    const RunResult r =
        RunCli({"gauge", "read", "--port", simulator_.PortPath(), "--address", "9"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The rows take standard output, so the closing message goes to standard error and does not
    // mix with them when the output is redirected.
    EXPECT_EQ(r.err, Message(rs::Id::GaugeTableRead) + "\n");
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const QStringList columns = lines[i].split('\t');
        // Five columns are required, but only the first three are compared: the number, the level
        // in millimetres and the volume.
        ASSERT_EQ(columns.size(), 5) << i;
        EXPECT_EQ(columns[0], QString::number(i));
        EXPECT_EQ(columns[1], QString::number(i * 100));
        // The expected volume takes the same road as the real one: rounded to six decimals as in
        // the file, parsed, and packed into a Float24 and back. Comparing with Volume(i) itself
        // would fail wherever the 24-bit format drops digits.
        const float kept = gauge::DecodeFloat24(gauge::EncodeFloat24(static_cast<float>(
            *numtext::ParseFloat(QString::number(Volume(i), 'f', 6).toStdString(), '.'))));
        EXPECT_EQ(columns[2].toStdString(), numtext::FormatFixed(kept, 6, '.')) << i;
    }
}

TEST_F(GaugeReadCli, WithAFileNameTheTableIsSavedAsATextTableFile) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    ASSERT_EQ(Write().status, 0);
    const QString saved = dir_.filePath("read.txt");
    const RunResult r =
        RunCli({"gauge", "read", "--port", simulator_.PortPath(), "--address", "9", "-o", saved});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // With -o the rows go to the file, which leaves standard output free for the message.
    EXPECT_EQ(r.out, Message(rs::Id::GaugeTableRead) + "\n");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The points plus the header and the closing dash: 23 lines.
    ASSERT_EQ(lines.size(), kPoints + 2);
    // Height and volume come back as they were written, although the gauge stores both as Float24.
    EXPECT_EQ(lines.front(), "2000\t5.444");
    EXPECT_EQ(lines[1], "0\t0.000");
    EXPECT_EQ(lines.back(), "-");
}

TEST_F(GaugeReadCli, AGaugeOfNoPointsHoldsNoTableAndNothingIsPrintedOrSaved) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    // A header (step 0.01 m, height 2 m, 12.5 m³) and no point count: 0 points.
    gauge::Bytes header;
    // Each value takes three bytes, so the header fills bytes 0 to 11, with the height at 6 to 8.
    for (const float value : {0.0f, 0.01f, 2.0f, 12.5f})
        gauge::AppendFloat24(header, value);
    // Poked straight into the simulator's memory, as the program's own write would bring a table
    // and its point count along.
    for (std::size_t at = 0; at < header.size(); ++at)
        ASSERT_EQ(simulator_.Command(QString("poke %1 %2").arg(at).arg(header[at])), "poked");
    const QString saved = dir_.filePath("read.txt");
    const QStringList read{"gauge", "read", "--port", simulator_.PortPath(), "--address", "9"};
    // Both ways of putting the table out are tried, because each could leave something behind: an
    // empty file or stray rows.
    for (const QStringList& extra : {QStringList{"-o", saved}, QStringList{}}) {
        const RunResult r = RunCli(read + extra);
        EXPECT_EQ(r.status, 1) << extra.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, Message(rs::Id::GaugeHoldsNoTable) + "\n");
    }
    // The file must not even be created when there is nothing to save.
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(GaugeReadCli, AWriteWithVerifyReportsAgreement) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    // With --verify the program reads the table back after the write and compares it, so two
    // messages are expected, in that order.
    const RunResult r = Write({"--verify"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              Message(rs::Id::GaugeWriteDone) + "\n" + Message(rs::Id::GaugeTableMatches) + "\n");
}

// GaugeReadCli already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class GaugeHeightRoundTrip : public GaugeReadCli, public testing::WithParamInterface<int> {};

// Heights whose metres a Float24 holds a little short of the millimetres.
TEST_P(GaugeHeightRoundTrip, AGeneratedTableIsWrittenVerifiedAndReadBackAtItsHeight) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    const QString height = QString::number(GetParam());
    const QString generated = dir_.filePath("generated.txt");
    const RunResult made = RunCli({"generate", "--type", "0", "--height", height, "--length",
                                   "6000", "--step", "10", "-o", generated});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();

    // The verify has to allow for the loss in the Float24, or a height the gauge kept as well as
    // it can would be reported as different.
    const RunResult written = Write(generated, {"--verify"});
    EXPECT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(written.out,
              Message(rs::Id::GaugeWriteDone) + "\n" + Message(rs::Id::GaugeTableMatches) + "\n");

    const QString saved = dir_.filePath("read.txt");
    const RunResult read =
        RunCli({"gauge", "read", "--port", simulator_.PortPath(), "--address", "9", "-o", saved});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QStringList sent = FileLines(generated);
    const QStringList back = FileLines(saved);
    // front() on an empty list is undefined, so an empty file has to end the test first.
    ASSERT_FALSE(back.isEmpty());
    // 2395 mm travels as 2.395 m and is held slightly below that; cut down to whole millimetres
    // instead of rounded, it would come back as 2394.
    EXPECT_EQ(back.front().split('\t').front(), height);
    // Not fatal, which is why the loop below stops at the shorter list. It starts at 1 to skip the
    // header and also takes in the closing dash.
    EXPECT_EQ(back.size(), sent.size());
    // Every level as generated.
    for (qsizetype i = 1; i < std::min(back.size(), sent.size()); ++i)
        EXPECT_EQ(back[i].split('\t').front(), sent[i].split('\t').front()) << i;
}

INSTANTIATE_TEST_SUITE_P(Heights, GaugeHeightRoundTrip, testing::Values(2395, 2397, 3333));

// The top byte of the height (bytes 6 to 8 of the table area) stuck at 0x41: the gauge holds
// 8 m or more whatever is written.
class GaugeStuckHeaderCli : public GaugeReadCli {
protected:
    // The table written has a height of 2 m, which can never agree with a byte that forces 8 m or
    // more.
    GaugeStuckHeaderCli() : GaugeReadCli({"--stuck-byte", "8=0x41"}) {}
};

TEST_F(GaugeStuckHeaderCli, TheVerifyNamesTheHeaderFieldTheGaugeDidNotKeep) {
    ASSERT_FALSE(simulator_.PortPath().isEmpty());
    const RunResult r = Write({"--verify"});
    EXPECT_EQ(r.status, 1);
    // The write itself went through, so its message still appears on standard output; only the
    // comparison afterwards turns the status to 1.
    EXPECT_EQ(r.out, Message(rs::Id::GaugeWriteDone) + "\n");
    // The field's name is a message too, and is put into the outer one as its argument.
    EXPECT_EQ(r.err, QString::fromStdString(rs::Format(rs::Id::GaugeHeaderDiffers,
                                                       {rs::Text(rs::Id::GaugeHeaderHeight)})) +
                         "\n");
}

TEST_F(GaugeReadCli, ASilentAddressEndsTheReadWithTheProgramsMessage) {
    // The simulator listens at address 9, so a request to 8 goes out on a working line and gets no
    // answer.
    const RunResult r =
        RunCli({"gauge", "read", "--port", simulator_.PortPath(), "--address", "8"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Message(rs::Id::GaugeNotAnswering) + "\n");
}

// One attempt to set an access level: how the gauge is set up, where the code comes from, and how
// it ends.
struct AccessCase {
    const char* name;
    // Added to the fixed type and address of the simulator.
    QStringList simulatorOptions;
    QStringList arguments;
    QString environmentCode; // null: the variable is not set
    int status;
    // Looked for on standard output if status is 0 and on standard error otherwise.
    rs::Id message;
    // The level the gauge itself reports afterwards; "none" where the attempt was refused.
    QString levelHeld;
};

// Does not build on GaugeReadCli, whose simulator starts before a row's options could be passed to
// it.
class GaugeAccessCli : public testing::TestWithParam<AccessCase> {};

TEST_P(GaugeAccessCli, TheLevelIsSetOrRefusedAndTheCodeIsNeverPrinted) {
    const AccessCase& c = GetParam();
    gauge::test::SimulatorConsole simulator(QStringList{"--type", "orin", "--address", "4"} +
                                            c.simulatorOptions);
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const RunResult r =
        RunCli(QStringList{"gauge", "access", "--port", simulator.PortPath(), "--address", "4"} +
                   c.arguments,
               c.environmentCode);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    // The whole stream is compared, so nothing but the one message may be printed there.
    EXPECT_EQ((c.status == 0 ? r.out : r.err), Message(c.message) + "\n");
    // 1234 and 4321 are the codes that the rows pass in. Both streams are searched, since a
    // refusal could repeat the code just as well as a success.
    for (const QString& secret : {QString("1234"), QString("4321"), QString("8051")}) {
        EXPECT_FALSE(r.out.contains(secret) || r.err.contains(secret)) << secret.toStdString();
    }
    // Asks the gauge instead of relying on the message, so a success that was only printed would
    // be caught.
    EXPECT_EQ(simulator.Dump().at("access-level"), c.levelHeld);
}

// The code can come from --code, from the environment or from the settings. CodeAskedForIsGiven
// adds a gauge that asks for the code, and WrongCodeRefused sends 4321 where 1234 is set, which
// has to leave the level at none.
INSTANTIATE_TEST_SUITE_P(
    Levels, GaugeAccessCli,
    testing::Values(
        AccessCase{"User", {}, {"--level", "user"}, {}, 0, rs::Id::UserLevelSet, "user"},
        AccessCase{"AdministratorWithTheSettingsDefault",
                   {},
                   {"--level", "admin"},
                   {},
                   0,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeFromTheCommandLine",
                   {"--access-code", "1234"},
                   {"--level", "admin", "--code", "1234"},
                   {},
                   0,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeFromTheEnvironment",
                   {"--access-code", "1234"},
                   {"--level", "admin"},
                   "1234",
                   0,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeAskedForIsGiven",
                   {"--access-code", "1234", "--ask-code"},
                   {"--level", "admin"},
                   "1234",
                   0,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"WrongCodeRefused",
                   {"--access-code", "1234"},
                   {"--level", "admin", "--code", "4321"},
                   {},
                   1,
                   rs::Id::AdministratorLevelRefused,
                   "none"},
        AccessCase{"UserRefused",
                   {"--refuse-access"},
                   {"--level", "user"},
                   {},
                   1,
                   rs::Id::UserLevelRefused,
                   "none"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(GaugeCliUsage, WrongReadAndAccessCommandLinesAreUsageErrorsThatDoNotEchoTheCode) {
    // Among them are an address of 255, a level that does not exist, a code with a letter in it,
    // and --verify with УЗК-400, a type for which it is not accepted.
    const QStringList cases[] = {
        {"gauge", "read", "--address", "1"},
        {"gauge", "read", "--port", "p", "--address", "255"},
        {"gauge", "access", "--port", "p", "--address", "1", "--level", "root"},
        {"gauge", "access", "--port", "p", "--level", "user"},
        {"gauge", "access", "--port", "p", "--address", "1", "--level", "admin", "--code", "98x7"},
        {"gauge", "write", "--port", "p", "--type", "УЗК-400", "--address", "1", "--verify",
         "t.txt"},
    };
    for (const QStringList& args : cases) {
        const RunResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("livex-cli gauge")) << args.join(' ').toStdString();
        // Usage errors tend to quote the faulty argument; for a code that would put it on the
        // screen and into logs.
        EXPECT_FALSE(r.err.contains("98x7"));
    }
    // The same rule for a malformed code from the environment: the error names the variable, so
    // the user knows where to look, but not its content.
    const RunResult fromEnvironment =
        RunCli({"gauge", "access", "--port", "p", "--address", "1", "--level", "admin"}, "5x5");
    EXPECT_EQ(fromEnvironment.status, 2);
    EXPECT_TRUE(fromEnvironment.err.contains("LIVEX_ACCESS_CODE"));
    EXPECT_FALSE(fromEnvironment.err.contains("5x5"));
}

} // namespace

// Table writes over a real serial port (the simulator's pseudo-terminal) against gauge-sim,
// for every gauge type, with line faults.

#include "core/Rs.h"
#include "gauge/Float24.h"
#include "gauge/WriteExchange.h"
#include "gauge/link/SerialGaugePort.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/QtTestSupport.h"
#include "tests/gauge/SimulatorProcess.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace gauge {
namespace {

// Short enough to keep resends quick, long enough for a pseudo-terminal's answer.
constexpr ExchangeTimings kTimings{200, 20, 200};

// Counts the writings that reach the line.
class CountingPort final : public GaugePort {
public:
    // The driver listens to this wrapper and not to the inner port, so the arrival signal has to
    // be passed on; without it every exchange would look unanswered.
    CountingPort() { connect(&port_, &GaugePort::bytesArrived, this, &GaugePort::bytesArrived); }
    bool Open(const PortSettings& settings) override { return port_.Open(settings); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    // Counts whole frames and not bytes, resends included.
    void Write(const QByteArray& bytes) override {
        ++writes;
        port_.Write(bytes);
    }
    QByteArray ReadAll() override { return port_.ReadAll(); }
    QString ErrorText() const override { return port_.ErrorText(); }

    int writes = 0;

private:
    SerialGaugePort port_;
};

// The table to write, with step and height in millimetres. The height is text, as it is handed to
// the preparation. The full volume is a separate figure and need not equal the last point's
// volume, which is 0.24 with the defaults.
struct SampleTable {
    int points = 25;
    int step = 10;
    double volumePerPoint = 0.01;
    const char* height = "2000";
    double fullVolume = 5.0;
};

// The full volume goes in twice, as text with a decimal comma and as a number; both come from the
// same field, so they cannot disagree.
WritePreparation Prepare(const SampleTable& sample) {
    const auto table = test::MakeTable(sample.points, sample.step,
                                       [&](int i) { return sample.volumePerPoint * i; });
    return test::Prepare(table, sample.height, numtext::FormatGeneral(sample.fullVolume, ','),
                         sample.fullVolume);
}

// What is left of a run once the simulator and the port are gone: the driver's signals, the
// gauge's dumped memory and the number of frames sent.
struct WriteRun {
    test::Outcome outcome;
    std::map<QString, QString> memory;
    int writes = 0;
};

// Runs one whole write and returns what both ends saw. The simulator is started first because its
// port path is needed to open the line. The port is declared before the driver that refers to it,
// so it is destroyed after it. The memory is dumped only after the driver has finished, when no
// more frames can change it.
WriteRun WriteThroughSimulator(GaugeType type, std::uint8_t address, const SampleTable& sample,
                               QStringList simulatorOptions) {
    test::Application();
    simulatorOptions << "--address" << QString::number(address);
    test::SimulatorProcess simulator(simulatorOptions);
    WriteRun run;
    // EXPECT, because a function that returns a value cannot use the fatal macros; the run goes on
    // and fails with its own message.
    EXPECT_FALSE(simulator.PortPath().isEmpty());
    CountingPort port;
    ExchangeDriver driver(port, kTimings);
    test::Record(driver, run.outcome);
    LinkState link;
    driver.Run(std::make_unique<WriteExchange>(Prepare(sample), type, address, link, kTimings),
               {simulator.PortPath()});
    test::WaitUntilFinished(driver, run.outcome);
    run.writes = port.writes;
    run.memory = simulator.StopAndDump();
    return run;
}

// Gives the simulator's spelling of a type. There is no default branch, so compilers that check
// enum switches can point out a type that was added and not handled.
QString TypeOption(GaugeType type) {
    switch (type) {
    case GaugeType::Orin:
        return "orin";
    case GaugeType::Uzk310B204:
        return "b204";
    case GaugeType::Uzk400:
        return "uzk400";
    case GaugeType::Uzk310B211:
        return "b211";
    }
    return {};
}

QString ResourceText(rs::Id id) {
    return QString::fromStdString(rs::Text(id));
}

// The "ОРИН" table area as the write prescribes it: header, then a Float24 per point.
QString ExpectedTableArea(const SampleTable& sample) {
    // Four header values of 3 bytes make 12 bytes, and the points follow without a gap. For the
    // default sample the header is 0, 0.01, 2 and 5: step and height go from millimetres to
    // metres, volumes stay as they are. With 25 points the area is 12 + 75 = 87 bytes, or 174 hex
    // digits.
    Bytes area;
    AppendFloat24(area, 0.0f);
    AppendFloat24(area, static_cast<float>(sample.step * 0.001));
    AppendFloat24(area, static_cast<float>(std::stoi(sample.height) * 0.001));
    AppendFloat24(area, static_cast<float>(sample.fullVolume));
    for (int i = 0; i < sample.points; ++i) {
        AppendFloat24(area, static_cast<float>(sample.volumePerPoint * i));
    }
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(area.data()), static_cast<qsizetype>(area.size()))
            .toHex()
            .toUpper());
}

// The ASSERT leaves only this helper, not the calling test, which then goes on to its own checks.
// Exactly one message is required, so an extra box fails as well as a missing one.
void ExpectOnlyMessage(const WriteRun& run, MessageKind kind, const QString& text) {
    EXPECT_TRUE(run.outcome.finished);
    ASSERT_EQ(run.outcome.messages.size(), 1u);
    EXPECT_EQ(run.outcome.messages[0].first, kind);
    EXPECT_EQ(run.outcome.messages[0].second, text);
}

struct OrinCase {
    const char* name;
    QStringList faults;
};

class OrinEndToEnd : public testing::TestWithParam<OrinCase> {};

// Whatever the line does, the result must be the same single message and the same memory. at()
// throws when the dump lacks an entry, which also fails the test. Parameter 0x27 holds the number
// of points.
TEST_P(OrinEndToEnd, WriteCompletesAndTheGaugeHoldsExactlyTheTable) {
    const SampleTable sample;
    const WriteRun run = WriteThroughSimulator(GaugeType::Orin, 1, sample,
                                               QStringList{"--type", "orin"} + GetParam().faults);
    ExpectOnlyMessage(run, MessageKind::Information, ResourceText(rs::Id::GaugeWriteDone));
    EXPECT_EQ(run.memory.at("table-area"), ExpectedTableArea(sample));
    EXPECT_EQ(run.memory.at("parameter 0x27"), "25");
    EXPECT_EQ(run.memory.at("parameter 0x24"), "2");
}

// Faults that a write has to get over by itself: frames lost, replies arriving in pieces, repeated
// or late.
INSTANTIATE_TEST_SUITE_P(LineFaults, OrinEndToEnd,
                         testing::Values(OrinCase{"Clean", {}},
                                         OrinCase{"DropEverySecond", {"--drop-every", "2"}},
                                         OrinCase{"Split", {"--split", "3"}},
                                         OrinCase{"RepeatEvery", {"--repeat-every", "1"}},
                                         OrinCase{"Delayed", {"--delay", "40"}}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The first request is never answered, so the count is that request and its three resends, and the
// write gets no further.
TEST(OrinEndToEndFailures, SilentGaugeIsWrittenFourTimesThenDoesNotAnswer) {
    const WriteRun run =
        WriteThroughSimulator(GaugeType::Orin, 1, {}, {"--type", "orin", "--silent"});
    ExpectOnlyMessage(run, MessageKind::Error, ResourceText(rs::Id::GaugeNotAnswering));
    EXPECT_EQ(run.writes, 4);
}

// A type, the simulator options that provoke the failure, and the kind and text of the single
// message expected.
struct FailureCase {
    const char* name;
    GaugeType type;
    QStringList options;
    MessageKind kind;
    rs::Id message;
};

class EndToEndFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(EndToEndFailure, EndsWithTheGaugesReason) {
    const auto& c = GetParam();
    const WriteRun run =
        WriteThroughSimulator(c.type, 1, {}, QStringList{"--type", TypeOption(c.type)} + c.options);
    ExpectOnlyMessage(run, c.kind, ResourceText(c.message));
}

// The last two cases do get replies, but with a result the exchange does not act on, so the
// resends run out and the message is the one for a silent gauge. The point limit of 10 is below
// the 25 points of the default sample. A refused count is reported as Information, not as an
// Error.
INSTANTIATE_TEST_SUITE_P(Gauges, EndToEndFailure,
                         testing::Values(FailureCase{"OrinCorrupt",
                                                     GaugeType::Orin,
                                                     {"--corrupt-every", "2"},
                                                     MessageKind::Error,
                                                     rs::Id::GaugeChecksumError},
                                         FailureCase{"OrinRefusesCount",
                                                     GaugeType::Orin,
                                                     {"--refuse-count"},
                                                     MessageKind::Information,
                                                     rs::Id::GaugeTableNotWritten},
                                         FailureCase{"B211PointLimit",
                                                     GaugeType::Uzk310B211,
                                                     {"--point-limit", "10"},
                                                     MessageKind::Error,
                                                     rs::Id::GaugeMaxPoints},
                                         FailureCase{"B211OtherStatus",
                                                     GaugeType::Uzk310B211,
                                                     {"--status", "33"},
                                                     MessageKind::Error,
                                                     rs::Id::GaugeNotAnswering},
                                         FailureCase{"Uzk400NotAccepted",
                                                     GaugeType::Uzk400,
                                                     {"--block-result", "15"},
                                                     MessageKind::Error,
                                                     rs::Id::GaugeNotAnswering}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Stands apart from the table of failures because this text has arguments, while a FailureCase
// holds a plain resource id. The arguments are the start address 0000 and the 12 bytes of the
// header, the first block written to memory.
TEST(OrinEndToEndFailures, ZeroBytesWrittenNamesTheHeader) {
    const WriteRun run =
        WriteThroughSimulator(GaugeType::Orin, 1, {}, {"--type", "orin", "--zero-written"});
    ExpectOnlyMessage(run, MessageKind::Error,
                      QString::fromStdString(rs::Format(rs::Id::GaugeWriteRefused,
                                                        {std::string("0000"), std::int64_t{12}})));
}

// The address varies along with the model, so the frames are also checked for carrying the address
// they were given.
struct ScaledCase {
    const char* name;
    GaugeType type;
    std::uint8_t address;
    QStringList faults;
};

class Uzk310EndToEnd : public testing::TestWithParam<ScaledCase> {};

TEST_P(Uzk310EndToEnd, GaugeHoldsTheScaledTable) {
    const auto& c = GetParam();
    const SampleTable sample{45, 10, 0.01, "2000", 5.0};
    const WriteRun run = WriteThroughSimulator(
        c.type, c.address, sample, QStringList{"--type", TypeOption(c.type)} + c.faults);
    ExpectOnlyMessage(run, MessageKind::Information, ResourceText(rs::Id::GaugeWriteDone));
    // 5 m³ is below 9.999 only with thousandths: scale 1000, so 0.01 m³ steps are 10.
    EXPECT_EQ(run.memory.at("header"),
              "start=0 height=2000 volume=5000 decimals=3 step=10 points=45");
    // Point i is 0.01 * i m³ times 1000, so the list runs 0, 10, 20 up to 440 for the last of the
    // 45 points.
    QStringList points;
    for (int i = 0; i < sample.points; ++i) {
        points << QString::number(10 * i);
    }
    EXPECT_EQ(run.memory.at("points"), points.join(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Models, Uzk310EndToEnd,
    testing::Values(ScaledCase{"B204", GaugeType::Uzk310B204, 0, {}},
                    ScaledCase{"B211", GaugeType::Uzk310B211, 7, {}},
                    ScaledCase{
                        "B211DropEverySecond", GaugeType::Uzk310B211, 1, {"--drop-every", "2"}},
                    ScaledCase{"B204Split", GaugeType::Uzk310B204, 0, {"--split", "2"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The last point, 24 * 0.01 = 0.24 m³, equals the full volume, and the height 250 lies one step
// above its level of 240. The finish carries the height in tenths of a millimetre, 2500, and the
// volume in hundredths, 24.
TEST(Uzk400EndToEnd, GaugeHoldsTheMillimetreImageAndTheFinish) {
    const SampleTable sample{25, 10, 0.01, "250", 0.24};
    const WriteRun run = WriteThroughSimulator(GaugeType::Uzk400, 5, sample, {"--type", "uzk400"});
    ExpectOnlyMessage(run, MessageKind::Information, ResourceText(rs::Id::GaugeWriteDone));
    // An exact count, so a single needless resend on a clean line would fail the test.
    EXPECT_EQ(run.writes, 189);
    // Prepared again in the same way as for the write, so the whole-image comparison shows that
    // the bytes arrived unchanged. The single level checked after it tests the content itself: a
    // level takes two bytes, or four hex digits, so level 120 starts at digit 480.
    const WritePreparation data = Prepare(sample);
    EXPECT_EQ(
        run.memory.at("image"),
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data.millimetreImage.data()),
                                       static_cast<qsizetype>(data.millimetreImage.size()))
                                .toHex()
                                .toUpper()));
    // Level 120 mm lies between points 12 and 13: 0.12 m³ = 12 hundredths.
    EXPECT_EQ(run.memory.at("image").mid(4 * 120, 4), "000C");
    EXPECT_EQ(run.memory.at("finish"), "height=2500 volume=24");
}

// Each write closes the port at its end, so the second round works only if the driver opens it
// again. The link state is shared as well, and nothing left in it by the first write may disturb
// the second.
TEST(GaugeEndToEnd, SecondWriteOnTheSameDriverReopensThePort) {
    test::Application();
    test::SimulatorProcess simulator({"--type", "orin", "--address", "3"});
    SerialGaugePort port;
    ExchangeDriver driver(port, kTimings);
    LinkState link;
    for (int round = 0; round < 2; ++round) {
        // Lives for one round only, while the driver outlives it. The recording connections must
        // be cut before the round ends, or the next write would report into an object that is
        // gone.
        test::Outcome outcome;
        test::Record(driver, outcome);
        driver.Run(std::make_unique<WriteExchange>(Prepare({}), GaugeType::Orin, 3, link, kTimings),
                   {simulator.PortPath()});
        test::WaitUntilFinished(driver, outcome);
        ASSERT_FALSE(outcome.messages.empty());
        EXPECT_EQ(outcome.messages.back().second, ResourceText(rs::Id::GaugeWriteDone)) << round;
        driver.disconnect(); // the next round records afresh
    }
}

// A socat pseudo-terminal pair stands for a null-modem cable: the simulator answers on one
// end as on a serial device, the program writes on the other.
TEST(GaugeEndToEnd, WriteThroughASocatPairToTheSimulatorOnADevice) {
    test::Application();
    // A fresh directory gives the two links names that no parallel run can share, and removes them
    // at the end.
    QTemporaryDir dir;
    const QString gaugeEnd = dir.filePath("gauge");
    const QString programEnd = dir.filePath("program");
    QProcess socat;
    // Raw mode without echo matters because the frames are binary: a terminal's line handling
    // would alter some bytes and send others back to their writer.
    socat.start("socat", {"pty,raw,echo=0,link=" + gaugeEnd, "pty,raw,echo=0,link=" + programEnd});
    // A missing socat skips the test, since it is a tool of the machine and not part of what is
    // tested.
    if (!socat.waitForStarted(5000)) {
        GTEST_SKIP() << "socat is not installed";
    }
    QElapsedTimer waited;
    waited.start();
    // A started process has not necessarily made its links yet, so both are polled for, up to five
    // seconds in steps of 20 ms.
    while (!(QFile::exists(gaugeEnd) && QFile::exists(programEnd)) && waited.elapsed() < 5000) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(QFile::exists(programEnd));

    const SampleTable sample;
    // No address is given, so this relies on the simulator answering at address 1 by default, the
    // address the write below uses.
    test::SimulatorProcess simulator({"--type", "orin", "--device", gaugeEnd});
    EXPECT_EQ(simulator.PortPath(), gaugeEnd);
    SerialGaugePort port;
    ExchangeDriver driver(port, kTimings);
    test::Outcome outcome;
    test::Record(driver, outcome);
    LinkState link;
    driver.Run(std::make_unique<WriteExchange>(Prepare(sample), GaugeType::Orin, 1, link, kTimings),
               {programEnd});
    test::WaitUntilFinished(driver, outcome);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].second, ResourceText(rs::Id::GaugeWriteDone));
    // The simulator is stopped while socat still runs, so its end of the line does not vanish
    // under it.
    EXPECT_EQ(simulator.StopAndDump().at("table-area"), ExpectedTableArea(sample));
    // Asks socat to end and waits for it, as a QProcess destroyed while running kills its process.
    socat.terminate();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace gauge

// Reading a table back and setting access levels over a real serial port (the simulator's
// pseudo-terminal) against gauge-sim, with line faults.

#include "core/RowTexts.h"
#include "core/Rs.h"
#include "gauge/AccessCode.h"
#include "gauge/AccessLevelExchange.h"
#include "gauge/ReadBackCheck.h"
#include "gauge/ReadExchange.h"
#include "gauge/WriteExchange.h"
#include "gauge/link/SerialGaugePort.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/QtTestSupport.h"
#include "tests/gauge/ReadTestSupport.h"
#include "tests/gauge/SimulatorConsole.h"

#include <deque>
#include <gtest/gtest.h>

namespace gauge {
namespace {

// Short enough to keep resends quick, long enough for a pseudo-terminal's answer.
constexpr ExchangeTimings kTimings{200, 20, 200};
// The table tests start the simulator without an address option, so this has to be the address it
// answers to by default.
constexpr std::uint8_t kAddress = 1;

QString ResourceText(rs::Id id) {
    return QString::fromStdString(rs::Text(id));
}

// Runs one exchange to its end on a fresh driver; the messages it raised.
std::vector<std::pair<MessageKind, QString>> RunExchange(std::unique_ptr<Exchange> exchange,
                                                         const QString& port,
                                                         QSerialPort::StopBits stopBits) {
    // Qt needs the application object before an event loop can run. It is a static, so later calls
    // reuse it.
    test::Application();
    // Declared before the driver, which uses it, so that it is destroyed after the driver.
    SerialGaugePort serial;
    ExchangeDriver driver(serial, kTimings);
    test::Outcome outcome;
    // Connected before Run, because a signal raised while the exchange starts would otherwise be
    // missed and the wait below would last until its guard expires.
    test::Record(driver, outcome);
    driver.Run(std::move(exchange), {port, 19200, stopBits});
    test::WaitUntilFinished(driver, outcome);
    // The wait also returns when the guard time runs out; this tells a finished exchange from one
    // that was cut off.
    EXPECT_TRUE(outcome.finished);
    return outcome.messages;
}

// A 40-point table with volumes that need all three bytes of a Float24.
CalibrationTable Shown() {
    // The largest volume is 0.0123457 * 39 * 39, about 18.78 m³, and the top level is 390 mm. Both
    // stay under the 20 m³ and 2000 mm that Write gives for the tank.
    return test::MakeTable(40, 10, [](int i) { return 0.0123457 * i * i; });
}

void Write(const CalibrationTable& table, const QString& port) {
    // Write and Read each begin with a new LinkState, so a read takes over nothing from the write
    // before it.
    LinkState link;
    const auto messages =
        RunExchange(std::make_unique<WriteExchange>(test::Prepare(table, "2000", "20", 20.0),
                                                    GaugeType::Orin, kAddress, link, kTimings),
                    port, QSerialPort::OneStop);
    // Exactly one message, so a warning beside the success also fails. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, ResourceText(rs::Id::GaugeWriteDone));
}

// The exchange fills table and target while it runs, so the object belongs to the test and must
// outlive the call to Read.
struct ReadBack {
    CalibrationTable table;
    test::RecordingTarget target;
    std::vector<std::pair<MessageKind, QString>> messages;
};

void Read(const QString& port, ReadBack& read) {
    LinkState link;
    read.messages = RunExchange(
        std::make_unique<ReadExchange>(kAddress, link, read.table, read.target, 6, ',', kTimings),
        port, QSerialPort::TwoStop);
}

// The parameter is a case name and the simulator options that add a line fault.
class ReadEndToEnd : public testing::TestWithParam<std::pair<const char*, QStringList>> {};

TEST_P(ReadEndToEnd, TheTableWrittenIsReadBackPointByPoint) {
    test::SimulatorConsole simulator(QStringList{"--type", "orin"} + GetParam().second);
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const CalibrationTable shown = Shown();
    // The same simulator serves both exchanges: what the read returns is what this write left in
    // its memory.
    Write(shown, simulator.PortPath());

    ReadBack read;
    Read(simulator.PortPath(), read);
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].first, MessageKind::Information);
    EXPECT_EQ(read.messages[0].second, ResourceText(rs::Id::GaugeTableRead));
    ASSERT_EQ(read.table.RowCount(), 40);
    EXPECT_EQ(read.table.RowCount(), 40);
    // The 12 header bytes and 14 points of 3 bytes make 54 bytes, as do 18 points; the last 8
    // points complete the 40. The list is the same under every line fault, so a repeated or resent
    // reply must not add its points twice.
    EXPECT_EQ(read.target.added, (std::vector<std::pair<int, int>>{{0, 14}, {14, 18}, {32, 8}}));
    ASSERT_TRUE(read.target.header.has_value());
    EXPECT_EQ(read.target.header->heightText, "2000");
    EXPECT_EQ(read.target.header->stepText, "10");
    EXPECT_EQ(read.target.header->fullVolumeText, "20,000");
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(read.table.Level(i), shown.Level(i)) << i;
        // The expected value takes the same path as the real one: the volume as shown, narrowed to
        // a single, then cut to three bytes. That makes an exact comparison possible, without a
        // tolerance.
        const auto sent = static_cast<float>(rowtext::ShownVolume(shown, i));
        EXPECT_EQ(read.table.Volume(i), DecodeFloat24(EncodeFloat24(sent))) << i;
    }
    // The table on show still holds the unrounded doubles, so this also checks that the comparison
    // allows for that path.
    const ReadBackComparison check = CompareReadBack(shown, read.table);
    EXPECT_TRUE(check.Same()) << ReadBackText(check);
}

// Each fault must end in the same table and the same single message as the clean line. The names
// become part of the test names, so they have to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    LineFaults, ReadEndToEnd,
    testing::Values(std::pair<const char*, QStringList>{"Clean", {}},
                    std::pair<const char*, QStringList>{"DropEverySecond", {"--drop-every", "2"}},
                    std::pair<const char*, QStringList>{"RepeatEvery", {"--repeat-every", "1"}},
                    std::pair<const char*, QStringList>{"Split", {"--split", "5"}}),
    [](const auto& instance) { return std::string(instance.param.first); });

// Point 7 starts at byte 12 + 7 * 3 = 33. Its volume is 49 * 0.0123457, about 0.605, with a top
// byte of 3F. Changing that to 47 raises the exponent by 16, so the volume reads as about 39600.
// The read itself still succeeds; only the comparison reveals the change.
TEST(ReadEndToEndCheck, AByteChangedInTheGaugeIsReportedAfterTheReadBack) {
    test::SimulatorConsole simulator({"--type", "orin"});
    const CalibrationTable shown = Shown();
    Write(shown, simulator.PortPath());
    // The top byte of point 7 (bytes 33 to 35 of the table area).
    EXPECT_EQ(simulator.Command("poke 35 0x47"), "poked");
    ReadBack read;
    Read(simulator.PortPath(), read);
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].second, ResourceText(rs::Id::GaugeTableRead));
    const ReadBackComparison check = CompareReadBack(shown, read.table);
    EXPECT_EQ(check.differingPoints, std::vector<int>{7});
    EXPECT_EQ(ReadBackText(check),
              rs::Format(rs::Id::GaugeTableDiffers, {std::int64_t{1}, std::string("7")}));
}

TEST(ReadEndToEndCheck, ASilentGaugeIsAskedFourTimesThenDoesNotAnswer) {
    test::SimulatorConsole simulator({"--type", "orin", "--silent"});
    ReadBack read;
    Read(simulator.PortPath(), read);
    ASSERT_EQ(read.messages.size(), 1u);
    EXPECT_EQ(read.messages[0].first, MessageKind::Error);
    EXPECT_EQ(read.messages[0].second, ResourceText(rs::Id::GaugeNotAnswering));
    // The target is told of the start once, before any reply, and resends do not repeat it. No row
    // is added.
    EXPECT_EQ(read.target.begun, 1);
    EXPECT_EQ(read.table.RowCount(), 0);
}

// Stands in for the operator and gives the same answer each time it is asked.
class AnsweringPrompt final : public AccessCodePrompt {
public:
    std::optional<std::string> AskAccessCode(const std::string& shown) override {
        shownTexts.push_back(shown);
        return answer;
    }
    // Nothing to do here: the tests see a refusal through the message the exchange raises.
    void RejectAccessCode(const std::string&) override {}

    // Empty means the operator cancels. Set it before the exchange runs.
    std::optional<std::string> answer;
    std::vector<std::string> shownTexts;
};

struct AccessCase {
    const char* name;
    bool administrator;
    QStringList options;
    // Cases where no code should be asked for leave this empty. An unexpected prompt would then
    // cancel the command and fail the check on the message.
    std::optional<std::string> promptAnswer;
    MessageKind kind;
    rs::Id message;
    QString levelHeld;
};

class AccessEndToEnd : public testing::TestWithParam<AccessCase> {};

TEST_P(AccessEndToEnd, TheGaugeSetsOrRefusesTheLevel) {
    const auto& c = GetParam();
    // The address here and the one given to the exchange below must both be 5.
    test::SimulatorConsole simulator(QStringList{"--type", "orin", "--address", "5"} + c.options);
    AccessMembers access;
    access.accessCode = kShippedAccessCode;
    (c.administrator ? access.adminRequested : access.userRequested) = true;
    AnsweringPrompt prompt;
    prompt.answer = c.promptAnswer;
    LinkState link;
    const auto messages = RunExchange(std::make_unique<AccessLevelExchange>(
                                          access, kShippedAccessCode, 5, link, prompt, kTimings),
                                      simulator.PortPath(), QSerialPort::OneStop);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, c.kind);
    EXPECT_EQ(messages[0].second, ResourceText(c.message));
    // The request is cleared on every outcome: level set, refused or cancelled.
    EXPECT_FALSE(access.AnyRequested());
    // Asks the simulator for the level it holds, so a success message without the matching change
    // in the gauge fails.
    EXPECT_EQ(simulator.Dump().at("access-level"), c.levelHeld);
}

// With code 1234 in the gauge, the code the exchange starts with is refused. Whether the gauge
// asks for another decides the rest: without --ask-code it ends in an error, with it the prompt's
// answer settles the outcome.
INSTANTIATE_TEST_SUITE_P(
    Levels, AccessEndToEnd,
    testing::Values(
        AccessCase{"User", false, {}, {}, MessageKind::Information, rs::Id::UserLevelSet, "user"},
        AccessCase{"Administrator",
                   true,
                   {},
                   {},
                   MessageKind::Information,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeAskedWithTheAnswerDropped",
                   true,
                   {"--ask-code", "--drop-every", "2"},
                   std::string("8051"),
                   MessageKind::Information,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"WrongCodeRefused",
                   true,
                   {"--access-code", "1234"},
                   {},
                   MessageKind::Error,
                   rs::Id::AdministratorLevelRefused,
                   "none"},
        AccessCase{"CodeAskedAndEntered",
                   true,
                   {"--access-code", "1234", "--ask-code"},
                   std::string("1234"),
                   MessageKind::Information,
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeAskedAndWrong",
                   true,
                   {"--access-code", "1234", "--ask-code"},
                   std::string("4321"),
                   MessageKind::Error,
                   rs::Id::AdministratorLevelRefused,
                   "none"},
        AccessCase{"CodeAskedAndCancelled",
                   true,
                   {"--ask-code"},
                   std::nullopt,
                   MessageKind::Message,
                   rs::Id::CommandCancelled,
                   "none"},
        AccessCase{"UserRefused",
                   false,
                   {"--refuse-access"},
                   {},
                   MessageKind::Error,
                   rs::Id::UserLevelRefused,
                   "none"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
} // namespace gauge

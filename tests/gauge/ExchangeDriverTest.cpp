// The driver between an exchange and a port, with a fake port standing in for the line.

#include "core/Rs.h"
#include "gauge/WriteExchange.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/QtTestSupport.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace gauge {
namespace {

// A port whose other end is the test: it records what is written and can answer each
// write with prepared bytes.
class FakePort final : public GaugePort {
public:
    // Counts attempts, failed ones included, so zero opens proves that the driver never reached
    // for the port.
    bool Open(const PortSettings& settings) override {
        ++opens;
        openedName = settings.portName;
        open = !failOpen;
        return open;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    // The arrival signal is posted to the event loop and not emitted here, as a real port would
    // report input later. Emitting at once would call back into the driver while it is still
    // carrying out the actions that led to this write. An empty answer raises no signal, which the
    // driver sees as silence.
    void Write(const QByteArray& bytes) override {
        writes.push_back(bytes);
        if (answer) {
            pendingInput = answer(bytes);
            if (!pendingInput.isEmpty()) {
                QTimer::singleShot(0, this, [this] { emit bytesArrived(); });
            }
        }
    }
    // Hands over the prepared bytes and leaves the buffer empty, so a second read cannot deliver
    // the same reply twice.
    QByteArray ReadAll() override { return std::exchange(pendingInput, {}); }
    QString ErrorText() const override { return {}; }

    bool failOpen = false;
    bool open = false;
    int opens = 0;
    QString openedName;
    std::vector<QByteArray> writes;
    // Called with each written frame to make the reply; when unset, the port stays silent.
    std::function<QByteArray(const QByteArray&)> answer;
    QByteArray pendingInput;
};

QByteArray ToQt(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Three different values, so that a check of the timer interval tells which of them is in force.
constexpr ExchangeTimings kFast{30, 5, 40};

// An "ОРИН" write to address 1 with points 10 apart and volumes growing by 0.01; only the number
// of points varies between tests.
std::unique_ptr<WriteExchange> OrinWrite(LinkState& link, int points) {
    const auto table = test::MakeTable(points, 10, [](int i) { return 0.01 * i; });
    return std::make_unique<WriteExchange>(test::Prepare(table, "2000", "5", 5.0), GaugeType::Orin,
                                           1, link, kFast);
}

class ExchangeDriverTest : public testing::Test {
protected:
    void SetUp() override { test::Application(); }
};

// Each point takes 3 bytes after a 12-byte header, so 21841 points end at 12 + 65523 = 65535,
// while one more gives 65538, beyond what a 16-bit address reaches. The refusal comes before the
// port is touched, and the message names the limit.
TEST_F(ExchangeDriverTest, RefusedTableNeverOpensThePort) {
    FakePort port;
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    LinkState link;
    EXPECT_FALSE(driver.Run(OrinWrite(link, 21842), {"ttyX"}));
    EXPECT_EQ(port.opens, 0);
    EXPECT_TRUE(port.writes.empty());
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].first, MessageKind::Error);
    EXPECT_TRUE(outcome.messages[0].second.contains("21841"));
    EXPECT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.completed);
}

// Run reports the failure by its result and by one message that carries the port name from the
// settings; no frame is written.
TEST_F(ExchangeDriverTest, PortThatWillNotOpenIsNamed) {
    FakePort port;
    port.failOpen = true;
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    LinkState link;
    EXPECT_FALSE(driver.Run(OrinWrite(link, 5), {"/dev/ttyNONE"}));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].second,
              QString::fromStdString(
                  rs::Format(rs::Id::PortOpenFailedNamed, {std::string("/dev/ttyNONE")})));
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(ExchangeDriverTest, UnansweredRequestIsWrittenFourTimesThenThePortCloses) {
    FakePort port;
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    LinkState link;
    ASSERT_TRUE(driver.Run(OrinWrite(link, 5), {"ttyX"}));
    test::WaitUntilFinished(driver, outcome);
    // One request and three resends.
    EXPECT_EQ(port.writes.size(), 4u);
    EXPECT_FALSE(port.open);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].second,
              QString::fromStdString(rs::Text(rs::Id::GaugeNotAnswering)));
    EXPECT_FALSE(outcome.completed);
    // The no-answer failure leaves the exchange period in place.
    EXPECT_EQ(driver.TimerInterval(), kFast.exchangePeriodMs);
    // Resends keep the period to the millisecond, not to the 5 % of a coarse timer.
    EXPECT_EQ(driver.TimerType(), Qt::PreciseTimer);
}

TEST_F(ExchangeDriverTest, ACancelledExchangeStopsAtOnceAndClosesThePort) {
    FakePort port; // nothing answers
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    bool progressHidden = false;
    QObject::connect(&driver, &ExchangeDriver::progressHidden, [&] { progressHidden = true; });
    LinkState link;
    ASSERT_TRUE(driver.Run(OrinWrite(link, 5), {"ttyX"}));
    ASSERT_TRUE(driver.IsRunning());
    // Taken before Cancel, as the count that must not grow afterwards.
    const std::size_t sent = port.writes.size();

    driver.Cancel();
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_FALSE(port.open);
    EXPECT_TRUE(progressHidden);
    EXPECT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.messages.empty()); // what to tell is the command's
    // No resend follows: the timer stopped with the exchange.
    QEventLoop loop;
    // Four periods are 120 ms, longer than the three resends would need at 30 ms each, so a timer
    // left running would be caught. The local loop is needed because timers fire only while events
    // are processed.
    QTimer::singleShot(4 * kFast.exchangePeriodMs, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(port.writes.size(), sent);

    // The recorder goes on writing into this same object, so it is cleared to show that the second
    // Cancel raises no finish signal.
    outcome = {};
    driver.Cancel(); // nothing runs: nothing happens
    EXPECT_FALSE(outcome.finished);
}

TEST_F(ExchangeDriverTest, AnsweredWriteEndsWithItsMessageAndKeepsTheAfterFinishInterval) {
    FakePort port;
    // A gauge that accepts every request of an "ОРИН" write.
    port.answer = [](const QByteArray& request) {
        // Byte 3 is the command code. A count request gets a count reply; everything else is
        // treated as a memory write.
        const auto code = static_cast<std::uint8_t>(request[3]);
        if (code == 0x11) {
            return ToQt(test::CountReply(1));
        }
        // The address stands least significant byte first at bytes 5 and 6. The casts to unsigned
        // come first because QByteArray yields plain char, which may be signed: 0x90 would
        // otherwise turn negative and spoil the upper bits.
        const auto address = static_cast<std::uint16_t>(static_cast<std::uint8_t>(request[5]) |
                                                        static_cast<std::uint8_t>(request[6]) << 8);
        // The length byte also counts byte 4 and the two address bytes, so three less is the
        // number of bytes written. The 12-byte header goes out with length 15 and is confirmed
        // with 12.
        return ToQt(test::MemoryReply(1, address, static_cast<std::uint8_t>(request[2] - 3)));
    };
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    LinkState link;
    ASSERT_TRUE(driver.Run(OrinWrite(link, 25), {"ttyX"}));
    test::WaitUntilFinished(driver, outcome);
    EXPECT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(port.writes.size(), 6u); // clear, header, 3 runs of points, count
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].first, MessageKind::Information);
    EXPECT_EQ(outcome.messages[0].second, QString::fromStdString(rs::Text(rs::Id::GaugeWriteDone)));
    EXPECT_EQ(outcome.progressMaximum, 25);
    EXPECT_EQ(outcome.lastProgress, 25);
    EXPECT_FALSE(port.open);
    // After a success the timer keeps the after-finish interval, until SetExchangePeriod replaces
    // it directly, with no exchange running.
    EXPECT_EQ(driver.TimerInterval(), kFast.afterFinishMs);
    driver.SetExchangePeriod(7000);
    EXPECT_EQ(driver.TimerInterval(), 7000);
}

// The gauge's replies that end a write after an error box.
QByteArray CorruptedCountReply(const QByteArray&) {
    // Gives the same reply whatever was asked, with only the checksum byte spoiled, so the first
    // request of the write already ends in the checksum error.
    Bytes reply = test::CountReply(1);
    reply.back() ^= 0xFF;
    return ToQt(reply);
}

// Accepts the count requests, so the write gets past its clearing step and fails on the first
// memory write, which is confirmed with zero bytes.
QByteArray NothingWritten(const QByteArray& request) {
    if (static_cast<std::uint8_t>(request[3]) == 0x11) {
        return ToQt(test::CountReply(1));
    }
    return ToQt(test::MemoryReply(1, 0x0000, 0));
}

QByteArray PointLimit(const QByteArray&) {
    return ToQt(test::TableWriteReply(0, 0xFF));
}

struct ErrorBoxCase {
    const char* name;
    GaugeType type;
    QByteArray (*gauge)(const QByteArray&);
    int heldMs; // how long the user keeps the error box open
};

class ErrorBoxEnding : public testing::TestWithParam<ErrorBoxCase> {
protected:
    void SetUp() override { test::Application(); }
};

// The box holds a nested event loop inside the driver's messageRaised signal. With 200 ms, longer
// than all of kFast, the finishing tick fires while the signal is still being handled; with 0 the
// box closes at the first chance. Both orders must leave the same interval behind, so what runs
// after the box must not undo what the tick has set.
TEST_P(ErrorBoxEnding, LeavesTheAfterFinishIntervalHoweverLongTheBoxIsOpen) {
    const ErrorBoxCase& c = GetParam();
    FakePort port;
    port.answer = c.gauge;
    ExchangeDriver driver(port, kFast);
    test::Outcome outcome;
    test::Record(driver, outcome);
    // The box is modal: the message loop runs on while it is open, ticks included.
    QObject::connect(&driver, &ExchangeDriver::messageRaised, [&c](MessageKind kind) {
        if (kind == MessageKind::Error) {
            QEventLoop box;
            QTimer::singleShot(c.heldMs, &box, &QEventLoop::quit);
            box.exec();
        }
    });
    const auto table = test::MakeTable(5, 10, [](int i) { return 0.01 * i; });
    LinkState link;
    // The comparison doubles as the gauge address: 1 for "ОРИН" and 0 for the other model,
    // matching the addresses in the scripted replies.
    ASSERT_TRUE(
        driver.Run(std::make_unique<WriteExchange>(test::Prepare(table, "2000", "5", 5.0), c.type,
                                                   c.type == GaugeType::Orin, link, kFast),
                   {"ttyX"}));
    test::WaitUntilFinished(driver, outcome);
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.completed);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].first, MessageKind::Error);
    EXPECT_FALSE(port.open);
    EXPECT_EQ(driver.TimerInterval(), kFast.afterFinishMs);

    // The next exchange of the dialog starts on that interval, not on the finishing tick's.
    port.answer = nullptr;
    // The interval is read straight after Run, before the event loop has had a chance to deliver a
    // tick.
    ASSERT_TRUE(driver.Run(OrinWrite(link, 5), {"ttyX"}));
    EXPECT_EQ(driver.TimerInterval(), kFast.afterFinishMs);
}

// The two count-reply cases and the two point-limit cases differ only in how long the box is held,
// so a failure of one of a pair points at the order of box and tick.
INSTANTIATE_TEST_SUITE_P(
    Endings, ErrorBoxEnding,
    testing::Values(ErrorBoxCase{"ChecksumClosedAtOnce", GaugeType::Orin, CorruptedCountReply, 0},
                    ErrorBoxCase{"ChecksumHeldOpen", GaugeType::Orin, CorruptedCountReply, 200},
                    ErrorBoxCase{"NothingWrittenHeldOpen", GaugeType::Orin, NothingWritten, 200},
                    ErrorBoxCase{"PointLimitClosedAtOnce", GaugeType::Uzk310B211, PointLimit, 0},
                    ErrorBoxCase{"PointLimitHeldOpen", GaugeType::Uzk310B211, PointLimit, 200}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
} // namespace gauge

// The resend cycle and the endings every exchange shares, on an exchange whose replies are
// single bytes that pick the ending.

#include "gauge/ResendingExchange.h"

#include "core/Rs.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

// Runs the shared base class through a small subclass, ScriptedExchange, and compares the full
// list of actions a call returns. Describe puts an action into words, so order, intervals and
// message texts are checked at once. A test calls Start, then either lets the resends run out or
// feeds a reply and gives the finishing tick. Counters in the subclass show which calls got
// through to it.
constexpr ExchangeTimings kTimings{7000, 500, 5000};

std::string Describe(const Action& action) {
    if (const auto* interval = std::get_if<SetTimerInterval>(&action)) {
        return "interval " + std::to_string(interval->milliseconds);
    }
    if (const auto* message = std::get_if<ShowMessage>(&action)) {
        const char* kind = message->kind == MessageKind::Error ? "error" : "information";
        return std::string(kind) + " " + message->text;
    }
    if (const auto* end = std::get_if<ExchangeFinished>(&action)) {
        return end->completed ? "finished completed" : "finished";
    }
    // Looked up by the variant's index, so the names must stand in the order of Action's
    // alternatives, and a new alternative needs a name at its own place. The kinds handled above
    // keep their entries so that later ones do not shift.
    static const char* const names[] = {"send",     "start", "stop",    "interval", "show progress",
                                        "progress", "hide",  "message", "close",    "finished"};
    return names[action.index()];
}

std::vector<std::string> Described(const Actions& actions) {
    std::vector<std::string> out;
    for (const Action& action : actions) {
        out.push_back(Describe(action));
    }
    return out;
}

enum Reply : std::uint8_t { Done = 1, Refused, Damaged, Blank };

class ScriptedExchange final : public ResendingExchange {
public:
    ScriptedExchange() : ResendingExchange(kTimings) {}

    int overs = 0;
    // Counts the chunks that got as far as Receive. The base class drops those that come before
    // Start or once an ending has begun.
    int received = 0;

private:
    void Begin(Actions& out) override { SendRequest(Bytes{0x42}, out); }
    // The chunk must hold at least one byte, since the first picks the branch; Feed sends exactly
    // one.
    void Receive(ByteView chunk, Actions& out) override {
        ++received;
        switch (chunk[0]) {
        case Done:
            // Only this branch marks the exchange completed, so the others end with a plain
            // "finished".
            MarkCompleted();
            EndWithMessage(ShowMessage{MessageKind::Information, "done"}, out);
            break;
        case Refused:
            // Leaves the progress on show until the finishing tick, so the reply's actions have no
            // "hide".
            EndOnFinishingTick(ShowMessage{MessageKind::Error, "refused"}, out);
            break;
        case Damaged:
            EndAfterErrorBox("damaged", out);
            break;
        case Blank:
            // UnlessBlank turns the empty text into no message, while the rest of the ending runs
            // as usual.
            EndWithMessage(UnlessBlank(MessageKind::Information, ""), out);
            break;
        }
    }
    void OnOver() override { ++overs; }
};

Actions Feed(ScriptedExchange& exchange, std::uint8_t byte) {
    const Bytes chunk{byte};
    return exchange.BytesArrived(chunk);
}

TEST(ResendingExchange, ARequestIsWrittenFourTimesThenTheExchangeFailsOneTickLater) {
    ScriptedExchange exchange;
    EXPECT_TRUE(Feed(exchange, Done).empty()); // not started: nothing is looked at
    EXPECT_TRUE(exchange.TimerTick().empty());
    EXPECT_EQ(Described(exchange.Start()), std::vector<std::string>{"send"});
    for (int resend = 1; resend <= 3; ++resend) {
        EXPECT_EQ(Described(exchange.TimerTick()), std::vector<std::string>{"send"}) << resend;
    }
    // With no reply there is no 500 ms wait: this tick stops, closes and reports in one list, and
    // sets no interval afterwards.
    EXPECT_EQ(
        Described(exchange.TimerTick()),
        (std::vector<std::string>{"stop", "close", "hide",
                                  "error " + rs::Text(rs::Id::GaugeNotAnswering), "finished"}));
    EXPECT_TRUE(exchange.Finished());
    EXPECT_EQ(exchange.overs, 1);
    EXPECT_TRUE(exchange.TimerTick().empty());
    EXPECT_TRUE(Feed(exchange, Done).empty());
    // Neither the reply before Start nor the one after the end reached Receive.
    EXPECT_EQ(exchange.received, 0);
}

struct EndingCase {
    const char* name;
    Reply reply;
    std::vector<std::string> onReply;
    std::vector<std::string> onFinishingTick;
};

class Endings : public testing::TestWithParam<EndingCase> {};

TEST_P(Endings, EachEndingWaitsOneFinishingTickThenClosesAndFinishes) {
    const EndingCase& c = GetParam();
    ScriptedExchange exchange;
    exchange.Start();
    // The reply begins the ending but does not finish it: the timer is set to 500 ms and started
    // again, and the port stays open until the tick.
    EXPECT_EQ(Described(Feed(exchange, c.reply)), c.onReply);
    EXPECT_FALSE(exchange.Finished());
    // Once the ending has begun, replies are not looked at and nothing is resent.
    EXPECT_TRUE(Feed(exchange, Done).empty());
    EXPECT_EQ(exchange.received, 1);
    EXPECT_EQ(exchange.overs, 0);
    EXPECT_EQ(Described(exchange.TimerTick()), c.onFinishingTick);
    EXPECT_TRUE(exchange.Finished());
    EXPECT_EQ(exchange.overs, 1);
    EXPECT_TRUE(exchange.TimerTick().empty());
}

// The finishing tick hides the progress in each case, even where the reply has done so already.
// The cases differ in when it is first hidden and in whether a message comes with the reply, with
// the tick or not at all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Endings,
    testing::Values(EndingCase{"MessageWithProgressHiddenAtOnce",
                               Done,
                               {"hide", "stop", "interval 500", "start"},
                               {"stop", "close", "hide", "interval 5000", "information done",
                                "finished completed"}},
                    EndingCase{
                        "MessageWithProgressUpUntilClosing",
                        Refused,
                        {"stop", "interval 500", "start"},
                        {"stop", "close", "hide", "interval 5000", "error refused", "finished"}},
                    // The error box is modal: it goes after the timer has been set for the tick.
                    EndingCase{"ErrorBoxFirst",
                               Damaged,
                               {"hide", "stop", "interval 500", "start", "error damaged"},
                               {"stop", "close", "hide", "interval 5000", "finished"}},
                    EndingCase{"BlankMessageIsNotShown",
                               Blank,
                               {"hide", "stop", "interval 500", "start"},
                               {"stop", "close", "hide", "interval 5000", "finished"}}),
    [](const testing::TestParamInfo<EndingCase>& param) { return param.param.name; });

} // namespace
} // namespace gauge

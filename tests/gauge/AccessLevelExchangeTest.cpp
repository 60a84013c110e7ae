// The access-level exchange as a state machine, against scripted gauge answers and a
// scripted access-code prompt.

#include "gauge/AccessLevelExchange.h"

#include "core/Rs.h"
#include "gauge/AccessCode.h"
#include "gauge/Float24.h"
#include "tests/gauge/GaugeTestSupport.h"

#include <deque>
#include <gtest/gtest.h>

namespace gauge {
namespace {

using test::FramesOf;
using test::MessagesOf;

// The address handed to the exchange in AccessRun. It is the second byte of the expected requests
// and the default sender of an Answer.
constexpr std::uint8_t kAddress = 3;
constexpr float kDefaultCode = 8051.0f;

// Builds a reply with the request builder, since both directions share one frame layout and
// checksum. 0x9E is the request code 0x1E with the top bit set, which is how a reply is paired
// with its request. The exchange reads the status from the first data byte and, for status 0x20,
// the wanted identifier from the third.
Bytes Answer(std::uint8_t status, std::uint8_t identifier = 0x00, std::uint8_t address = kAddress) {
    return StandardRequest(address, 0x9E, Bytes{status, 0x00, identifier});
}

// Answers the prompt from a script; a tick sent while it is open must do nothing.
class ScriptedPrompt final : public AccessCodePrompt {
public:
    // Each call uses up one scripted answer, so a test must queue as many answers as the prompts
    // it provokes, counting the repeated prompt after a rejected text. The tick is sent from
    // inside the call, while BytesArrived is still on the stack, which is what a timer firing
    // under a modal dialog looks like to the exchange.
    std::optional<std::string> AskAccessCode(const std::string& shownText) override {
        shown.push_back(shownText);
        if (exchange) {
            ticksWhileOpen.push_back(exchange->TimerTick());
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void RejectAccessCode(const std::string& warning) override { warnings.push_back(warning); }

    // Answers in the order they are given; std::nullopt stands for the user cancelling the prompt.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> shown;
    std::vector<std::string> warnings;
    std::vector<Actions> ticksWhileOpen;
    // Not owned. Null means no tick is sent from the prompt; AccessRun points it at its own
    // exchange.
    Exchange* exchange = nullptr;
};

// Sets exactly one of the two request flags, which decides between the six-byte user request and
// the ten-byte administrator request.
AccessMembers Requested(bool administrator) {
    AccessMembers access;
    access.accessCode = kDefaultCode;
    (administrator ? access.adminRequested : access.userRequested) = true;
    return access;
}

// Everything one exchange works on. The exchange is declared last because its initializer takes
// access, link and prompt, which must exist by then; the tests read its results back from those
// same members. The prompt keeps the address of the exchange, so an AccessRun has to stay where it
// was built.
struct AccessRun {
    explicit AccessRun(bool administrator) : access(Requested(administrator)) {
        prompt.exchange = &exchange;
    }

    AccessMembers access;
    LinkState link;
    ScriptedPrompt prompt;
    AccessLevelExchange exchange{access, kDefaultCode, kAddress, link, prompt, {}};
};

// The finishing tick: the message it shows, and the requests are cleared.
ShowMessage FinishingMessage(AccessRun& run) {
    // Call this once, after a reply that settled the outcome: the tick it sends is the one that
    // closes the port, reports the end and shows the stored message.
    const Actions tick = run.exchange.TimerTick();
    EXPECT_TRUE(test::Contains<ClosePort>(tick));
    EXPECT_TRUE(test::Contains<ExchangeFinished>(tick));
    EXPECT_FALSE(run.access.AnyRequested());
    const auto messages = MessagesOf(tick);
    // EXPECT and not ASSERT, because the fatal macros need a function returning void. The empty
    // list is therefore handled by hand below, with a default message that lets the caller's own
    // checks go on.
    EXPECT_EQ(messages.size(), 1u);
    // Only a level set completes the exchange.
    EXPECT_EQ(test::Completion(tick),
              !messages.empty() && messages[0].kind == MessageKind::Information);
    return messages.empty() ? ShowMessage{} : messages[0];
}

TEST(AccessLevel, UserRequestIsSixBytesWithTheLevelCodeOnly) {
    AccessRun run(false);
    const Actions start = run.exchange.Start();
    ASSERT_EQ(FramesOf(start).size(), 1u);
    // Start byte, address, data length 1, command, level code, checksum. The command 0x1E goes out
    // as 0x3E, with bit 5 set, and the checksum is 03 + 01 + 3E + E6 = 0x128, cut to 0x28.
    EXPECT_EQ(FramesOf(start)[0], (Bytes{0xB5, 0x03, 0x01, 0x3E, 0xE6, 0x28}));
    // The link state keeps the plain command code without bit 5, and it is against this value that
    // a reply is matched.
    EXPECT_EQ(run.link.pendingCommand, 0x1E);
    EXPECT_EQ(run.link.pendingSelector, 0x1E);
    EXPECT_TRUE(test::Contains<StartTimer>(start));
}

TEST(AccessLevel, AdministratorRequestCarriesTheAccessCode) {
    AccessRun run(true);
    const auto frames = FramesOf(run.exchange.Start());
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    // Four leading bytes, five data bytes and the checksum. The data are the level code 0xE7, the
    // identifier 0x01 and the access code as three Float24 bytes, hence the length byte 0x05.
    ASSERT_EQ(f.size(), 10u);
    EXPECT_EQ((Bytes{f[0], f[1], f[2], f[3], f[4], f[5]}),
              (Bytes{0xB5, 0x03, 0x05, 0x3E, 0xE7, 0x01}));
    // 8051 needs 13 significant bits and a Float24 keeps 16, so the code survives the shortened
    // format exactly.
    EXPECT_FLOAT_EQ(DecodeFloat24(f, 6), 8051.0f);
}

TEST(AccessLevel, DamagedAnswerEndsAfterAnErrorBoxShownLast) {
    AccessRun run(true);
    run.exchange.Start();
    Bytes damaged = Answer(0x5A);
    // Flipping the last byte spoils only the checksum; length, code and status stay those of a
    // good answer.
    damaged.back() ^= 0xFF;
    const Actions ended = run.exchange.BytesArrived(damaged);
    // The box is modal and the finishing tick may come while it is open: it comes last.
    ASSERT_FALSE(ended.empty());
    ASSERT_TRUE(std::holds_alternative<ShowMessage>(ended.back()));
    EXPECT_EQ(std::get<ShowMessage>(ended.back()).kind, MessageKind::Error);
    EXPECT_EQ(std::get<ShowMessage>(ended.back()).text, rs::Text(rs::Id::GaugeChecksumError));
    const int start = test::IndexOf<StartTimer>(ended);
    // The finishing tick needs a running timer, so the timer has to be started by an action that
    // stands before the box.
    EXPECT_TRUE(start >= 0 && start < static_cast<int>(ended.size()) - 1);
    const Actions tick = run.exchange.TimerTick();
    EXPECT_TRUE(MessagesOf(tick).empty());
    EXPECT_TRUE(test::Contains<ExchangeFinished>(tick));
    EXPECT_FALSE(run.access.AnyRequested());
}

// One scripted reply and the message it must lead to; the name becomes the suffix of the test's
// name.
struct StatusCase {
    const char* name;
    bool administrator;
    Bytes answer;
    MessageKind kind;
    std::string text;
};

class AccessStatus : public testing::TestWithParam<StatusCase> {};

// The outcome takes two steps: the reply stops the resends and clears the pending command, and
// only the following tick shows the message and finishes.
TEST_P(AccessStatus, EndsWithTheOutcomeAndItsCaption) {
    const auto& c = GetParam();
    AccessRun run(c.administrator);
    run.exchange.Start();
    const Actions reply = run.exchange.BytesArrived(c.answer);
    EXPECT_TRUE(test::Contains<StopTimer>(reply));
    EXPECT_TRUE(MessagesOf(reply).empty()); // shown by the finishing tick
    EXPECT_EQ(run.link.pendingCommand, 0);
    const ShowMessage message = FinishingMessage(run);
    EXPECT_EQ(message.kind, c.kind);
    EXPECT_EQ(message.text, c.text);
}

// Status 0x5A sets the level and 0x00 refuses it. Status 0x20 asks for the parameter named in the
// third byte; any of the identifiers here, 0x10 and 0xAB, ends the exchange with that number in
// upper-case hex. The last case answers from address 9 to a request sent to 3 and is accepted, so
// the sender's address is not compared.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AccessStatus,
    testing::Values(
        StatusCase{"AdministratorDone", true, Answer(0x5A), MessageKind::Information,
                   "Уровень доступа \"Администратор\" установлен."},
        StatusCase{"UserDone", false, Answer(0x5A), MessageKind::Information,
                   "Уровень доступа \"Пользователь\" установлен."},
        StatusCase{"AdministratorRefused", true, Answer(0x00), MessageKind::Error,
                   "Ошибка установки уровня доступа \"Администратор\" (код 0x00 - отказ "
                   "выполнения команды)."},
        StatusCase{"UserRefused", false, Answer(0x00), MessageKind::Error,
                   "Ошибка установки уровня доступа \"Пользователь\" (код 0x00 - отказ "
                   "выполнения команды)."},
        StatusCase{"OtherValueAsked", true, Answer(0x20, 0x10), MessageKind::Error,
                   "Запрашиваемый параметр не поддерживается (0x10)"},
        StatusCase{"OtherValueAskedHexUpper", false, Answer(0x20, 0xAB), MessageKind::Error,
                   "Запрашиваемый параметр не поддерживается (0xAB)"},
        StatusCase{"AnswerFromAnyAddress", false, Answer(0x5A, 0x00, 0x09),
                   MessageKind::Information, "Уровень доступа \"Пользователь\" установлен."}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A matching reply with status 0x33 and a reply to another command (0x8F) both return no actions.
// The exchange stays as it was, still waiting, and the next tick repeats the first request byte
// for byte.
TEST(AccessLevel, OtherStatusesAndOtherRepliesAreLeftToTheResends) {
    AccessRun run(true);
    const Bytes request = FramesOf(run.exchange.Start())[0];
    EXPECT_TRUE(run.exchange.BytesArrived(Answer(0x33)).empty());
    EXPECT_TRUE(run.exchange.BytesArrived(StandardRequest(kAddress, 0x8F, Bytes{0x5A})).empty());
    const auto resent = FramesOf(run.exchange.TimerTick());
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0], request);
}

// Identifier 0xF5 is the one value the exchange can supply: it prompts, stores the number entered
// in the access members and sends the request again. This time the data carry 0xF5 before the
// code, where the first request had 0x01.
TEST(AccessLevel, GaugeAskingForTheCodeGetsTheCodeEntered) {
    AccessRun run(true);
    run.prompt.answers = {std::string("1234.5")};
    run.exchange.Start();
    const Actions asked = run.exchange.BytesArrived(Answer(0x20, 0xF5));
    ASSERT_EQ(run.prompt.shown, std::vector<std::string>{"8051"});
    ASSERT_EQ(run.prompt.ticksWhileOpen.size(), 1u);
    EXPECT_TRUE(run.prompt.ticksWhileOpen[0].empty());
    EXPECT_FLOAT_EQ(run.access.accessCode, 1234.5f);

    // The timer is stopped before the new frame goes out and started again in the same list, so
    // the new request gets a wait of its own.
    EXPECT_LT(test::IndexOf<StopTimer>(asked), test::IndexOf<SendFrame>(asked));
    EXPECT_TRUE(test::Contains<StartTimer>(asked));
    const auto frames = FramesOf(asked);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), 10u);
    EXPECT_EQ(frames[0][3], 0x3E);
    EXPECT_EQ(frames[0][4], 0xE7);
    EXPECT_EQ(frames[0][5], 0xF5);
    EXPECT_FLOAT_EQ(DecodeFloat24(frames[0], 6), 1234.5f);
    EXPECT_EQ(run.link.pendingCommand, 0x1E);

    run.exchange.BytesArrived(Answer(0x5A));
    EXPECT_EQ(FinishingMessage(run).kind, MessageKind::Information);
}

// A comma is not taken as a decimal separator here. The prompt loops inside a single BytesArrived
// call, and the second round offers the stored 8051 again, not the rejected text, so nothing is
// kept until a number parses.
TEST(AccessLevel, ATextThatIsNotANumberIsWarnedAboutAndAskedAgain) {
    AccessRun run(true);
    run.prompt.answers = {std::string("12,5"), std::string("77")};
    run.exchange.Start();
    const auto frames = FramesOf(run.exchange.BytesArrived(Answer(0x20, 0xF5)));
    EXPECT_EQ(run.prompt.warnings, std::vector<std::string>{"Ожидается ввод числа."});
    EXPECT_EQ(run.prompt.shown, (std::vector<std::string>{"8051", "8051"}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(DecodeFloat24(frames[0], 6), 77.0f);
}

// A cancelled prompt sends no frame and leaves the stored code alone. The end still goes through
// the finishing tick, with a message kind that is neither Error nor Information, so the exchange
// does not count as completed.
TEST(AccessLevel, CancellingThePromptEndsWithAMessageCaptionedMessage) {
    AccessRun run(true);
    run.prompt.answers = {std::nullopt};
    run.exchange.Start();
    const Actions cancelled = run.exchange.BytesArrived(Answer(0x20, 0xF5));
    EXPECT_TRUE(FramesOf(cancelled).empty());
    EXPECT_FLOAT_EQ(run.access.accessCode, kDefaultCode);
    const ShowMessage message = FinishingMessage(run);
    EXPECT_EQ(message.kind, MessageKind::Message);
    EXPECT_EQ(message.text, "Команда отменена");
}

TEST(AccessLevel, NoAnswerAfterThreeResendsClearsTheRequests) {
    AccessRun run(false);
    run.exchange.Start();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FramesOf(run.exchange.TimerTick()).size(), 1u);
    }
    // The first request and three resends make four frames; the fourth tick gives up. Unlike a
    // refusal, it shows the message and closes the port in the same tick.
    const Actions fail = run.exchange.TimerTick();
    const auto messages = MessagesOf(fail);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Датчик не отвечает.");
    EXPECT_TRUE(test::Contains<ClosePort>(fail));
    EXPECT_FALSE(run.access.AnyRequested());
    EXPECT_TRUE(run.exchange.Finished());
}

TEST(AccessLevel, ADamagedAnswerEndsAfterTheChecksumErrorBox) {
    AccessRun run(true);
    run.exchange.Start();
    Bytes damaged = Answer(0x5A);
    damaged.back() ^= 0xFF;
    const auto shownAtOnce = MessagesOf(run.exchange.BytesArrived(damaged));
    ASSERT_EQ(shownAtOnce.size(), 1u);
    EXPECT_EQ(shownAtOnce[0].kind, MessageKind::Error);
    // Compares with the literal wording, where the earlier test reads the resource, so a changed
    // text shows up here.
    EXPECT_EQ(shownAtOnce[0].text, "Ошибка CRC.");
    const Actions tick = run.exchange.TimerTick();
    EXPECT_TRUE(MessagesOf(tick).empty());
    EXPECT_TRUE(test::Contains<ClosePort>(tick));
    EXPECT_FALSE(run.access.AnyRequested());
}

} // namespace
} // namespace gauge

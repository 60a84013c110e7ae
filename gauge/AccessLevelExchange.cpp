/*
 * Sets the gauge's access level in a request and reply exchange. Begin sends the level with the
 * stored code, Receive gathers chunks into a frame, and OnReply ends the exchange or, when the
 * gauge wants the code, has AskForCode prompt for it and send a second request. Both requests go
 * through Send, which puts the shared link state and the flags that Receive tests in order.
 */
#include "gauge/AccessLevelExchange.h"

#include "core/Rs.h"
#include "gauge/AccessCode.h"
#include "gauge/Commands.h"

#include <cstdio>

namespace gauge {
namespace {

// Step 1 is a request sent, step 2 the level set.
constexpr int kProgressMaximum = 2;

std::string Hex2(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

rs::Id ByLevel(AccessLevel level, rs::Id administrator, rs::Id user) {
    return level == AccessLevel::Administrator ? administrator : user;
}

} // namespace

AccessLevelExchange::AccessLevelExchange(AccessMembers& access, float defaultAccessCode,
                                         std::uint8_t address, LinkState& link,
                                         AccessCodePrompt& prompt, ExchangeTimings timings)
    : ResendingExchange(timings), access_(access), defaultAccessCode_(defaultAccessCode),
      address_(address), link_(link), prompt_(prompt),
      level_(access.adminRequested ? AccessLevel::Administrator : AccessLevel::User) {}

void AccessLevelExchange::Begin(Actions& out) {
    assembler_.Reset();
    out.push_back(ShowProgress{
        rs::Text(ByLevel(level_, rs::Id::SettingAdministratorLevel, rs::Id::SettingUserLevel)),
        kProgressMaximum});
    Send(AccessLevelFrame(address_, level_, access_.accessCode), out);
}

void AccessLevelExchange::Receive(ByteView chunk, Actions& out) {
    // The prompt runs inside this method's own call, so bytes that arrive meanwhile are dropped.
    if (prompting_) {
        return;
    }
    const auto frame = assembler_.Feed(chunk);
    if (!frame || !outstanding_ || !Awaiting()) {
        return;
    }
    if (!frame->checksumMatches) {
        EndAfterErrorBox(rs::Text(rs::Id::GaugeChecksumError), out);
        return;
    }
    // The address byte of the answer is not examined.
    if (IsOrinReplyTo(command::SetAccessLevel, frame->Command()) &&
        link_.pendingCommand == command::SetAccessLevel && !frame->Data().empty()) {
        OnReply(frame->Data(), out);
    }
}

void AccessLevelExchange::OnReply(ByteView data, Actions& out) {
    const std::uint8_t status = data[0];
    if (status == kStatusDone) {
        out.push_back(StopTimer{});
        MarkCompleted();
        link_.pendingCommand = 0;
        out.push_back(SetProgress{kProgressMaximum});
        EndWithMessage(
            MessageKind::Information,
            rs::Text(ByLevel(level_, rs::Id::AdministratorLevelSet, rs::Id::UserLevelSet)), out);
    } else if (status == kStatusRefused) {
        out.push_back(StopTimer{});
        link_.pendingCommand = 0;
        EndWithMessage(
            MessageKind::Error,
            rs::Text(ByLevel(level_, rs::Id::AdministratorLevelRefused, rs::Id::UserLevelRefused)),
            out);
    } else if (status == kStatusValueNeeded && data.size() >= 3) {
        // Stopped before the prompt opens, so that no resend runs while the user types. An answer
        // shorter than three bytes does not get here, as data[2] names the value asked for.
        out.push_back(StopTimer{});
        if (data[2] == kValueAskedAccessCode) {
            AskForCode(out);
        } else {
            link_.pendingCommand = 0;
            EndWithMessage(MessageKind::Error,
                           rs::Format(rs::Id::ParameterNotSupported, {Hex2(data[2])}), out);
        }
    }
    // Any other status is not an answer; the timer resends.
}

void AccessLevelExchange::AskForCode(Actions& out) {
    // All of this has to be done before the modal prompt, during which Receive can be entered
    // again.
    StopAwaiting();
    outstanding_ = false;
    link_.pendingCommand = 0;
    prompting_ = true;
    for (;;) {
        // After a rejected text the stored code is unchanged, so the prompt shows the same code
        // again.
        const auto entered =
            prompt_.AskAccessCode(FormatAccessCode(access_.accessCode, defaultAccessCode_));
        if (!entered) {
            EndWithMessage(MessageKind::Message, rs::Text(rs::Id::CommandCancelled), out);
            return;
        }
        std::string text = *entered;
        // A number is stored in access_ at once, and the request below takes it from there.
        if (ParseAccessCode(text, access_.accessCode, defaultAccessCode_)) {
            break;
        }
        prompt_.RejectAccessCode(rs::Text(rs::Id::NumberExpected));
    }
    Send(AskedAccessCodeFrame(address_, level_, access_.accessCode), out);
}

void AccessLevelExchange::Send(Bytes frame, Actions& out) {
    link_.pendingCommand = command::SetAccessLevel;
    link_.pendingSelector = command::SetAccessLevel;
    outstanding_ = true;
    // Lets Receive take frames again after a prompt.
    prompting_ = false;
    SendRequest(std::move(frame), out);
    out.emplace_back(SetProgress{1});
    out.emplace_back(StartTimer{});
}

void AccessLevelExchange::EndWithMessage(MessageKind kind, std::string text, Actions& out) {
    // The qualified name reaches the base class's method, which this one hides.
    ResendingExchange::EndWithMessage(UnlessBlank(kind, std::move(text)), out);
}

void AccessLevelExchange::OnOver() {
    access_.ClearRequests();
    // With no request outstanding, Receive ignores a late frame.
    outstanding_ = false;
}

} // namespace gauge

#include "gauge/AccessLevelExchange.h"

#include "core/Rs.h"
#include "gauge/AccessCode.h"
#include "gauge/Commands.h"

#include <cstdio>

namespace gauge {
namespace {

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
    : access_(access), defaultAccessCode_(defaultAccessCode), address_(address), link_(link),
      prompt_(prompt), timings_(timings),
      level_(access.adminRequested ? AccessLevel::Administrator : AccessLevel::User) {}

Actions AccessLevelExchange::Start() {
    Actions out;
    assembler_.Reset();
    out.push_back(ShowProgress{
        rs::Text(ByLevel(level_, rs::Id::SettingAdministratorLevel, rs::Id::SettingUserLevel)),
        kProgressMaximum});
    succeeded_ = failed_ = false;
    Send(AccessLevelFrame(address_, level_, access_.accessCode), out);
    return out;
}

Actions AccessLevelExchange::BytesArrived(ByteView chunk) {
    Actions out;
    if (phase_ != Phase::Awaiting) {
        return out;
    }
    const auto frame = assembler_.Feed(chunk);
    if (!frame || !outstanding_ || !cycle_.Awaiting()) {
        return out;
    }
    if (!frame->checksumMatches) {
        EndAfterErrorBox(rs::Text(rs::Id::GaugeChecksumError), out);
        return out;
    }
    // The address byte of the answer is not examined.
    if (IsOrinReplyTo(command::SetAccessLevel, frame->Command()) &&
        link_.pendingCommand == command::SetAccessLevel && !frame->Data().empty()) {
        OnReply(frame->Data(), out);
    }
    return out;
}

Actions AccessLevelExchange::TimerTick() {
    Actions out;
    if (phase_ == Phase::Ending) {
        Finish(out);
    } else if (phase_ == Phase::Awaiting &&
               cycle_.Tick(out) == RequestCycle::TickOutcome::NoAnswer) {
        Fail(out);
    }
    return out;
}

void AccessLevelExchange::OnReply(ByteView data, Actions& out) {
    const std::uint8_t status = data[0];
    if (status == kStatusDone) {
        out.push_back(StopTimer{});
        succeeded_ = true;
        link_.pendingCommand = 0;
        out.push_back(SetProgress{kProgressMaximum});
        EndWithMessage(
            rs::Text(ByLevel(level_, rs::Id::AdministratorLevelSet, rs::Id::UserLevelSet)), out);
    } else if (status == kStatusRefused) {
        out.push_back(StopTimer{});
        failed_ = true;
        link_.pendingCommand = 0;
        EndWithMessage(
            rs::Text(ByLevel(level_, rs::Id::AdministratorLevelRefused, rs::Id::UserLevelRefused)),
            out);
    } else if (status == kStatusValueNeeded && data.size() >= 3) {
        out.push_back(StopTimer{});
        if (data[2] == kValueAskedAccessCode) {
            AskForCode(out);
        } else {
            failed_ = true;
            link_.pendingCommand = 0;
            EndWithMessage(rs::Format(rs::Id::ParameterNotSupported, {Hex2(data[2])}), out);
        }
    }
    // Any other status is not an answer; the timer resends.
}

void AccessLevelExchange::AskForCode(Actions& out) {
    cycle_.Disarm();
    outstanding_ = false;
    link_.pendingCommand = 0;
    phase_ = Phase::Prompting; // ticks and bytes that come while the prompt is open do nothing
    for (;;) {
        const auto entered =
            prompt_.AskAccessCode(FormatAccessCode(access_.accessCode, defaultAccessCode_));
        if (!entered) {
            EndWithMessage(rs::Text(rs::Id::CommandCancelled), out);
            return;
        }
        std::string text = *entered;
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
    phase_ = Phase::Awaiting;
    cycle_.Send(std::move(frame), out);
    out.push_back(SetProgress{1});
    out.push_back(StartTimer{});
}

void AccessLevelExchange::EndWithMessage(std::string text, Actions& out) {
    cycle_.Disarm();
    out.push_back(HideProgress{});
    closingMessage_ = std::move(text);
    StartFinishingTick(out);
}

void AccessLevelExchange::EndAfterErrorBox(std::string text, Actions& out) {
    cycle_.Disarm();
    out.push_back(HideProgress{});
    closingMessage_.clear();
    StartFinishingTick(out);
    // The box is modal and the finishing tick may come while it is open: it goes last.
    out.push_back(ShowMessage{MessageKind::Error, std::move(text)});
}

void AccessLevelExchange::StartFinishingTick(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(SetTimerInterval{timings_.finishingTickMs});
    out.push_back(StartTimer{});
    phase_ = Phase::Ending;
}

void AccessLevelExchange::Finish(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(ClosePort{});
    out.push_back(HideProgress{});
    out.push_back(SetTimerInterval{timings_.afterFinishMs});
    if (!closingMessage_.empty()) {
        const MessageKind kind = succeeded_ ? MessageKind::Information
                                 : failed_  ? MessageKind::Error
                                            : MessageKind::Message;
        out.push_back(ShowMessage{kind, closingMessage_});
    }
    access_.ClearRequests();
    out.push_back(ExchangeFinished{succeeded_});
    outstanding_ = succeeded_ = failed_ = false;
    phase_ = Phase::Done;
}

void AccessLevelExchange::Fail(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(ClosePort{});
    out.push_back(HideProgress{});
    out.push_back(ShowMessage{MessageKind::Error, rs::Text(rs::Id::GaugeNotAnswering)});
    access_.ClearRequests();
    outstanding_ = false;
    out.push_back(ExchangeFinished{});
    phase_ = Phase::Done;
}

} // namespace gauge

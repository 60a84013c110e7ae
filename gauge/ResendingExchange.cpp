/*
 * Runs the stages common to the resending exchanges: while running, bytes go to Receive and ticks
 * to RunningTick; once an ending is asked for, the next tick goes to Finish. Nothing is carried
 * out here: each call returns a list of actions whose order matters.
 */
#include "gauge/ResendingExchange.h"

#include "core/Rs.h"

namespace gauge {

Actions ResendingExchange::Start() {
    Actions out;
    // Set before Begin, which may already conclude the exchange; set afterwards, it would
    // overwrite Done.
    stage_ = Stage::Running;
    Begin(out);
    return out;
}

Actions ResendingExchange::BytesArrived(ByteView chunk) {
    Actions out;
    if (stage_ == Stage::Running) {
        Receive(chunk, out);
    }
    return out;
}

Actions ResendingExchange::TimerTick() {
    Actions out;
    if (stage_ == Stage::Ending) {
        Finish(out);
    } else if (stage_ == Stage::Running) {
        RunningTick(out);
    }
    return out;
}

void ResendingExchange::RunningTick(Actions& out) {
    if (cycle_.Tick(out) == RequestCycle::TickOutcome::NoAnswer) {
        FailUnanswered(out);
    }
}

void ResendingExchange::EndOnFinishingTick(std::optional<ShowMessage> closing, Actions& out) {
    cycle_.Disarm();
    closing_ = std::move(closing);
    // Restarting the timer gives the finishing tick its own interval, and the Ending stage sends
    // that tick to Finish rather than to a resend.
    out.emplace_back(StopTimer{});
    out.emplace_back(SetTimerInterval{timings_.finishingTickMs});
    out.emplace_back(StartTimer{});
    stage_ = Stage::Ending;
}

void ResendingExchange::EndWithMessage(std::optional<ShowMessage> closing, Actions& out) {
    out.emplace_back(HideProgress{});
    EndOnFinishingTick(std::move(closing), out);
}

void ResendingExchange::EndAfterErrorBox(std::string text, Actions& out) {
    EndWithMessage(std::nullopt, out);
    out.emplace_back(ShowMessage{MessageKind::Error, std::move(text)});
}

void ResendingExchange::Conclude(bool completed, Actions& out) {
    OnOver();
    out.emplace_back(ExchangeFinished{completed});
    stage_ = Stage::Done;
}

std::optional<ShowMessage> ResendingExchange::UnlessBlank(MessageKind kind, std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return ShowMessage{kind, std::move(text)};
}

void ResendingExchange::Finish(Actions& out) {
    CloseLine(out);
    // CloseLine has stopped the timer; this only leaves it the interval that a later exchange
    // finds.
    out.emplace_back(SetTimerInterval{timings_.afterFinishMs});
    if (closing_) {
        out.emplace_back(*closing_);
    }
    Conclude(completed_, out);
}

// Skips the finishing tick: the line is closed at once and the exchange reported as not completed.
void ResendingExchange::FailUnanswered(Actions& out) {
    CloseLine(out);
    out.emplace_back(ShowMessage{MessageKind::Error, rs::Text(rs::Id::GaugeNotAnswering)});
    Conclude(false, out);
}

void ResendingExchange::CloseLine(Actions& out) {
    out.emplace_back(StopTimer{});
    out.emplace_back(ClosePort{});
    out.emplace_back(HideProgress{});
}

} // namespace gauge

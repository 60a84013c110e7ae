/*
 * Holds one request at a time: Send arms it, Tick repeats or gives it up, Disarm drops it.
 */
#include "gauge/RequestCycle.h"

namespace gauge {

void RequestCycle::Send(Bytes frame, Actions& out) {
    resendCopy_ = frame;
    retries_ = 0;
    awaiting_ = true;
    out.push_back(SendFrame{std::move(frame)});
}

RequestCycle::TickOutcome RequestCycle::Tick(Actions& out) {
    if (!awaiting_) {
        return TickOutcome::NothingAwaited;
    }
    if (retries_ >= kMaxResends) {
        // Disarmed here, so a further tick reports NothingAwaited instead of failing twice.
        Disarm();
        return TickOutcome::NoAnswer;
    }
    ++retries_;
    out.push_back(SendFrame{resendCopy_});
    return TickOutcome::Resent;
}

void RequestCycle::Disarm() {
    awaiting_ = false;
    retries_ = 0;
    resendCopy_.clear();
}

} // namespace gauge

#pragma once
// The request cycle: the last request is kept for resending; each timer tick without an
// accepted reply writes it again, and a request written four times without an answer fails
// the exchange one tick later.

#include "gauge/ExchangeActions.h"

namespace gauge {

class RequestCycle {
public:
    static constexpr int kMaxResends = 3;

    enum class TickOutcome { NothingAwaited, Resent, NoAnswer };

    // Stores the frame for resending, resets the retry counter and awaits a reply.
    void Send(Bytes frame, Actions& out);
    TickOutcome Tick(Actions& out);
    // The awaited reply has ended the step, or the exchange is over.
    void Disarm();
    bool Awaiting() const { return awaiting_; }

private:
    Bytes resendCopy_;
    int retries_ = 0;
    bool awaiting_ = false;
};

} // namespace gauge

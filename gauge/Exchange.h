#pragma once
// An exchange with a gauge as a state machine: three inputs, each answered with actions.

#include "core/Refusal.h"
#include "gauge/ExchangeActions.h"

namespace gauge {

class Exchange {
public:
    virtual ~Exchange() = default;

    // A request the exchange refuses before the port is opened (e.g. a table too large for
    // the gauge type); nothing is sent then.
    virtual Result<> CheckRequest() const { return {}; }
    // Called once the port is open.
    virtual Actions Start() = 0;
    // A chunk of bytes as the port delivered it.
    virtual Actions BytesArrived(ByteView chunk) = 0;
    virtual Actions TimerTick() = 0;
    virtual bool Finished() const = 0;
};

} // namespace gauge

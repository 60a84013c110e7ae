#pragma once
// Setting the access level of an "ОРИН" gauge, as a state machine: one SetAccessLevel
// request, answered with done (0x5A), refused (0x00) or a further value needed (0x20 and
// its identifier). When the gauge asks for the access code (0xF5) the code prompt is shown
// and the code entered is sent; the exchange ends with a message whose caption tells the
// outcome, and the access requests are cleared when it is over.

#include "gauge/AccessCodePrompt.h"
#include "gauge/AccessLevelFrames.h"
#include "gauge/AccessMembers.h"
#include "gauge/LinkState.h"
#include "gauge/ReceiveAssembler.h"
#include "gauge/ResendingExchange.h"

namespace gauge {

class AccessLevelExchange final : public ResendingExchange {
public:
    // The level is the administrator's when `access.adminRequested` is set, else the user's.
    AccessLevelExchange(AccessMembers& access, float defaultAccessCode, std::uint8_t address,
                        LinkState& link, AccessCodePrompt& prompt, ExchangeTimings timings = {});

    AccessLevel Level() const { return level_; }

private:
    void Begin(Actions& out) override;
    void Receive(ByteView chunk, Actions& out) override;
    // The access requests are cleared however the exchange ends.
    void OnOver() override;

    void OnReply(ByteView data, Actions& out);
    void AskForCode(Actions& out);
    void Send(Bytes frame, Actions& out);
    void EndWithMessage(MessageKind kind, std::string text, Actions& out);

    AccessMembers& access_;
    float defaultAccessCode_;
    std::uint8_t address_;
    LinkState& link_;
    AccessCodePrompt& prompt_;
    AccessLevel level_;

    ReceiveAssembler assembler_;
    bool prompting_ = false;   // ticks and bytes that come while the prompt is open do nothing
    bool outstanding_ = false; // a SetAccessLevel request awaits its answer
};

} // namespace gauge

#pragma once
// Setting the access level of an "ОРИН" gauge, as a state machine: one SetAccessLevel
// request, answered with done (0x5A), refused (0x00) or a further value needed (0x20 and
// its identifier). When the gauge asks for the access code (0xF5) the code prompt is shown
// and the code entered is sent; the exchange ends with a message whose caption tells the
// outcome, and the access requests are cleared when it is over.

#include "gauge/AccessCodePrompt.h"
#include "gauge/AccessLevelFrames.h"
#include "gauge/AccessMembers.h"
#include "gauge/Exchange.h"
#include "gauge/LinkState.h"
#include "gauge/ReceiveAssembler.h"
#include "gauge/RequestCycle.h"

namespace gauge {

class AccessLevelExchange final : public Exchange {
public:
    // The level is the administrator's when `access.adminRequested` is set, else the user's.
    AccessLevelExchange(AccessMembers& access, float defaultAccessCode, std::uint8_t address,
                        LinkState& link, AccessCodePrompt& prompt, ExchangeTimings timings = {});

    Actions Start() override;
    Actions BytesArrived(ByteView chunk) override;
    Actions TimerTick() override;
    bool Finished() const override { return phase_ == Phase::Done; }

    AccessLevel Level() const { return level_; }

private:
    enum class Phase { NotStarted, Awaiting, Prompting, Ending, Done };

    void OnReply(ByteView data, Actions& out);
    void AskForCode(Actions& out);
    void Send(Bytes frame, Actions& out);
    void EndWithMessage(std::string text, Actions& out);
    void EndAfterErrorBox(std::string text, Actions& out);
    void StartFinishingTick(Actions& out);
    void Finish(Actions& out);
    void Fail(Actions& out);

    AccessMembers& access_;
    float defaultAccessCode_;
    std::uint8_t address_;
    LinkState& link_;
    AccessCodePrompt& prompt_;
    ExchangeTimings timings_;
    AccessLevel level_;

    Phase phase_ = Phase::NotStarted;
    ReceiveAssembler assembler_;
    RequestCycle cycle_;
    bool outstanding_ = false; // a SetAccessLevel request awaits its answer
    bool succeeded_ = false;
    bool failed_ = false;
    std::string closingMessage_;
};

} // namespace gauge

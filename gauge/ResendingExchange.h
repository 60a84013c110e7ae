#pragma once
// What the write, read and access-level exchanges share: the request resent on each timer
// tick until it is answered (written four times without an answer, it fails the exchange
// one tick later with "no answer"), and the ending: the progress hidden, one finishing tick, then
// the port closed, the closing message shown and the exchange finished. Each exchange supplies its
// own first request and its handling of the bytes that arrive.

#include "gauge/Exchange.h"
#include "gauge/RequestCycle.h"

#include <optional>

namespace gauge {

class ResendingExchange : public Exchange {
public:
    explicit ResendingExchange(ExchangeTimings timings) : timings_(timings) {}

    Actions Start() final;
    // Bytes that come before the start or once the ending has begun are not looked at.
    Actions BytesArrived(ByteView chunk) final;
    Actions TimerTick() final;
    bool Finished() const final { return stage_ == Stage::Done; }

protected:
    virtual void Begin(Actions& out) = 0;
    virtual void Receive(ByteView chunk, Actions& out) = 0;
    // A tick of the running exchange: the request awaiting its answer is written again.
    virtual void RunningTick(Actions& out);
    // Whatever the ending, as the exchange is over and before ExchangeFinished.
    virtual void OnOver() {}

    // Keeps the frame for the resends and writes it.
    void SendRequest(Bytes frame, Actions& out) { cycle_.Send(std::move(frame), out); }
    // The awaited reply has come: nothing is resent until the next request.
    void StopAwaiting() { cycle_.Disarm(); }
    bool Awaiting() const { return cycle_.Awaiting(); }
    const ExchangeTimings& Timings() const { return timings_; }

    // The exchange did what it was started for; its ending says so.
    void MarkCompleted() { completed_ = true; }
    // Ends on the finishing tick, showing `closing` once the port is closed. The progress
    // stays up until then.
    void EndOnFinishingTick(std::optional<ShowMessage> closing, Actions& out);
    // Hides the progress now and ends on the finishing tick, showing `closing` then.
    void EndWithMessage(std::optional<ShowMessage> closing, Actions& out);
    // Shows an error now and ends on the finishing tick with no further message. The box is
    // modal and the tick may come while it is open: it goes last, so that nothing of this
    // ending is left to be done after the tick.
    void EndAfterErrorBox(std::string text, Actions& out);
    // Over at once, with whatever has been asked for so far.
    void Conclude(bool completed, Actions& out);
    // The write and the access level show no closing message of no text (a language file
    // may leave one empty).
    static std::optional<ShowMessage> UnlessBlank(MessageKind kind, std::string text);

private:
    enum class Stage { NotStarted, Running, Ending, Done };

    void Finish(Actions& out);
    void FailUnanswered(Actions& out);
    void CloseLine(Actions& out);

    ExchangeTimings timings_;
    Stage stage_ = Stage::NotStarted;
    RequestCycle cycle_;
    std::optional<ShowMessage> closing_;
    bool completed_ = false;
};

} // namespace gauge

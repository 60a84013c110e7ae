#pragma once
// Writing the prepared table into a gauge of any of the four types, as a state machine:
// "ОРИН" gets the point count cleared, the header and the points written into its table area
// and the point count set; the УЗК-310 models get a scaled header and runs of 16-bit points;
// the УЗК-400 gets its millimetre image block by block and a closing frame.

#include "gauge/GaugeType.h"
#include "gauge/LinkState.h"
#include "gauge/ReceiveAssembler.h"
#include "gauge/ResendingExchange.h"
#include "gauge/WritePreparation.h"

namespace gauge {

class WriteExchange final : public ResendingExchange {
public:
    WriteExchange(WritePreparation data, GaugeType type, std::uint8_t address, LinkState& link,
                  ExchangeTimings timings = {}, char decimalSeparator = ',');

    Result<> CheckRequest() const override { return limits_; }

    int ProgressMaximum() const;

private:
    enum class Phase {
        Clearing,     // "ОРИН": point count reset sent
        Header,       // "ОРИН": table header sent
        Points,       // "ОРИН": a run of points sent
        Closing,      // "ОРИН": point count sent
        ScaledHeader, // УЗК-310
        ScaledPoints, // УЗК-310
        Blocks,       // УЗК-400
        Finishing,    // УЗК-400: closing frame sent
    };

    void Begin(Actions& out) override;
    void Receive(ByteView chunk, Actions& out) override;

    void OnStandardFrame(const StandardFrame& frame, Actions& out);
    void OnOrinReply(const StandardFrame& frame, Actions& out);
    void OnOrinCountReply(ByteView data, Actions& out);
    void OnOrinMemoryReply(ByteView data, Actions& out);
    void OnUzk310Reply(const StandardFrame& frame, Actions& out);
    void OnBlockAccepted(Actions& out);

    void SendOrinCount(Bytes frame, Actions& out);
    void SendTablePoints(Actions& out);
    void SendScaledPoints(Actions& out);
    void Send(Bytes frame, std::uint8_t requestCode, Actions& out);

    void EndWithMessage(std::string text, Actions& out);
    void EndWritten(Actions& out);

    WritePreparation data_;
    GaugeType type_;
    std::uint8_t address_;
    LinkState& link_;
    Result<> limits_; // the gauge type's limits refuse the table

    Phase phase_ = Phase::Clearing; // set by Begin for the gauge type
    ReceiveAssembler assembler_;
    BlockAnswerScanner blockAnswers_;
    std::uint8_t expectedReply_ = 0; // code of the last request built here
    int nextPointIndex_ = 0;
    int nextAddress_ = 0;
    int sentAddress_ = 0;   // memory address of the WriteMemory frame last sent
    int sentDataBytes_ = 0; // bytes that frame asked to store
    bool lastDataFrameSent_ = false;
    int blockOffset_ = 0;
};

} // namespace gauge

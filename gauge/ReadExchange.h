#pragma once
// Reading the calibration table from an "ОРИН" gauge, as a state machine: the point count
// first, then the table area in blocks of up to 54 bytes (the header and 14 points, then 18
// points a block), each point becoming a row of the table on show as its block arrives.
//
// Every request is written 20 ms after the exchange timer has been started; the wait is
// taken on the exchange timer itself, which then gets the exchange period back.

#include "gauge/Exchange.h"
#include "gauge/LinkState.h"
#include "gauge/ReadTarget.h"
#include "gauge/ReceiveAssembler.h"
#include "gauge/RequestCycle.h"
#include "gauge/TableFromGauge.h"

namespace gauge {

inline constexpr int kWriteDelayMs = 20;

class ReadExchange final : public Exchange {
public:
    // `timings.exchangePeriodMs` is the interval the read dialog's timer has when the read
    // starts (the exchange period, or the after-finish interval of an earlier exchange).
    ReadExchange(std::uint8_t address, LinkState& link, CalibrationTable& table, ReadTarget& target,
                 int kPrecision, char decimalSeparator, ExchangeTimings timings = {});

    // Empties the table on show (ReadTarget::TableBegun). The read dialog calls it before
    // opening the port, so a port that cannot be opened still leaves an empty table; Start
    // does it when it has not been done.
    void BeginTable();

    Actions Start() override;
    Actions BytesArrived(ByteView chunk) override;
    Actions TimerTick() override;
    bool Finished() const override { return phase_ == Phase::Done; }

private:
    enum class Phase { NotStarted, AskingCount, Reading, Ending, Done };

    void OnCountReply(ByteView data, Actions& out);
    void OnBlockReply(ByteView data, Actions& out);
    bool AddBlock(ByteView block, Actions& out);
    void RequestBlock(Actions& out);
    void Request(Bytes frame, Actions& out);
    void WriteDueRequest(Actions& out);
    void Refuse(std::string text, Actions& out);
    void EndWithMessage(MessageKind kind, std::string text, Actions& out);
    void Finish(Actions& out);
    void Fail(Actions& out);

    std::uint8_t address_;
    LinkState& link_;
    ReadTarget& target_;
    TableFromGauge fill_;
    ExchangeTimings timings_;

    Phase phase_ = Phase::NotStarted;
    bool tableBegun_ = false;
    ReceiveAssembler assembler_;
    RequestCycle cycle_;
    std::optional<Bytes> dueRequest_; // written on the tick that ends the 20 ms wait
    int readTotal_ = 0;
    int readOffset_ = 0;
    int readChunk_ = 0;
    ShowMessage closing_{MessageKind::Information, {}};
    bool completed_ = false; // every block of the table has been read
};

} // namespace gauge

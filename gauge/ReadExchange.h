#pragma once
// Reading the calibration table from an "ОРИН" gauge, as a state machine: the point count
// first, then the table area in blocks of up to 54 bytes (the header and 14 points, then 18
// points a block), each point becoming a row of the table on show as its block arrives.
//
// Every request is written 20 ms after the exchange timer has been started; the wait is
// taken on the exchange timer itself, which then gets the exchange period back.

#include "gauge/LinkState.h"
#include "gauge/ReadTarget.h"
#include "gauge/ReceiveAssembler.h"
#include "gauge/ResendingExchange.h"
#include "gauge/TableFromGauge.h"

namespace gauge {

inline constexpr int kWriteDelayMs = 20;

class ReadExchange final : public ResendingExchange {
public:
    // `timings.exchangePeriodMs` is the interval the read dialog's timer has when the read
    // starts (the exchange period, or the after-finish interval of an earlier exchange).
    ReadExchange(std::uint8_t address, LinkState& link, CalibrationTable& table, ReadTarget& target,
                 int kPrecision, char decimalSeparator, ExchangeTimings timings = {});

    // Empties the table on show (ReadTarget::TableBegun). The read dialog calls it before
    // opening the port, so a port that cannot be opened still leaves an empty table; Start
    // does it when it has not been done.
    void BeginTable();

private:
    enum class Phase { AskingCount, Reading };

    void Begin(Actions& out) override;
    void Receive(ByteView chunk, Actions& out) override;
    // The 20 ms wait before a request ends on a tick of its own.
    void RunningTick(Actions& out) override;

    void OnCountReply(ByteView data, Actions& out);
    void OnBlockReply(ByteView data, Actions& out);
    bool AddBlock(ByteView block, Actions& out);
    void RequestBlock(Actions& out);
    void Request(Bytes frame, Actions& out);
    void WriteDueRequest(Actions& out);
    void EndRefused(std::string text, Actions& out);

    std::uint8_t address_;
    LinkState& link_;
    ReadTarget& target_;
    TableFromGauge fill_;

    Phase phase_ = Phase::AskingCount;
    bool tableBegun_ = false;
    ReceiveAssembler assembler_;
    std::optional<Bytes> dueRequest_; // written on the tick that ends the 20 ms wait
    int readTotal_ = 0;
    int readOffset_ = 0;
    int readChunk_ = 0;
};

} // namespace gauge

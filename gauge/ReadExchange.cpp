#include "gauge/ReadExchange.h"

#include "core/Rs.h"
#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/ReadFrames.h"

#include <algorithm>

namespace gauge {

ReadExchange::ReadExchange(std::uint8_t address, LinkState& link, CalibrationTable& table,
                           ReadTarget& target, int kPrecision, char decimalSeparator,
                           ExchangeTimings timings)
    : address_(address), link_(link), target_(target), fill_(table, kPrecision, decimalSeparator),
      timings_(timings) {}

void ReadExchange::BeginTable() {
    fill_.Begin();
    tableBegun_ = true;
    target_.TableBegun();
}

Actions ReadExchange::Start() {
    Actions out;
    if (!tableBegun_) {
        BeginTable();
    }
    assembler_.Reset();
    out.push_back(ShowProgress{rs::Text(rs::Id::GaugeReading), 100});
    phase_ = Phase::AskingCount;
    readTotal_ = 0;
    link_.pendingCommand = command::ReadParameter;
    link_.pendingSelector = kPointCountParameter;
    Request(ReadPointCountFrame(address_), out);
    return out;
}

Actions ReadExchange::BytesArrived(ByteView chunk) {
    Actions out;
    if (phase_ != Phase::AskingCount && phase_ != Phase::Reading) {
        return out;
    }
    const auto frame = assembler_.Feed(chunk);
    // Frames that are damaged, unasked for or from another gauge are left to the resends.
    if (!frame || !frame->checksumMatches || !cycle_.Awaiting() || frame->Address() != address_) {
        return out;
    }
    if (phase_ == Phase::AskingCount && IsOrinReplyTo(command::ReadParameter, frame->Command())) {
        OnCountReply(frame->Data(), out);
    } else if (phase_ == Phase::Reading && IsOrinReplyTo(command::ReadMemory, frame->Command())) {
        OnBlockReply(frame->Data(), out);
    }
    return out;
}

Actions ReadExchange::TimerTick() {
    Actions out;
    if (phase_ == Phase::Ending) {
        Finish(out);
    } else if (phase_ == Phase::AskingCount || phase_ == Phase::Reading) {
        if (dueRequest_) {
            WriteDueRequest(out);
        } else if (cycle_.Tick(out) == RequestCycle::TickOutcome::NoAnswer) {
            Fail(out);
        }
    }
    return out;
}

void ReadExchange::OnCountReply(ByteView data, Actions& out) {
    if (data.size() < 4 || data[0] != kPointCountParameter ||
        link_.pendingCommand != command::ReadParameter ||
        link_.pendingSelector != kPointCountParameter) {
        return;
    }
    out.push_back(StopTimer{});
    cycle_.Disarm();
    if (auto refusal = fill_.AcceptPointCount(DecodeFloat24(data, 1))) {
        Refuse(std::move(*refusal), out);
        return;
    }
    const CalibrationTable& table = fill_.Table();
    readTotal_ = table.tableRows * kPointBytes + kTableHeaderBytes;
    out.push_back(ShowProgress{rs::Text(rs::Id::GaugeReading), readTotal_ + 1});
    readOffset_ = 0;
    readChunk_ = std::min(readTotal_, kReadBlockBytes);
    link_.lastAckedAddress = -1;
    phase_ = Phase::Reading;
    RequestBlock(out);
}

void ReadExchange::OnBlockReply(ByteView data, Actions& out) {
    if (data.size() < 3 || data[0] != kTableArea || link_.pendingCommand != command::ReadMemory ||
        link_.pendingSelector != kTableArea) {
        return;
    }
    const int echoed = ReadLittleEndian16(data, 1);
    // A repeat of the block already taken, an answer for another offset, or a block cut
    // short is not this block.
    if (echoed == link_.lastAckedAddress || echoed != readOffset_ ||
        data.size() < 3 + static_cast<std::size_t>(readChunk_)) {
        return;
    }
    link_.lastAckedAddress = readOffset_;
    out.push_back(StopTimer{});
    cycle_.Disarm();
    out.push_back(SetProgress{readOffset_});
    if (!AddBlock(data.subspan(3, static_cast<std::size_t>(readChunk_)), out)) {
        return;
    }
    if (readOffset_ + readChunk_ < readTotal_) {
        readOffset_ += readChunk_;
        readChunk_ = std::min(kReadBlockBytes, readTotal_ - readOffset_);
        RequestBlock(out);
    } else {
        completed_ = true;
        EndWithMessage(MessageKind::Information, rs::Text(rs::Id::GaugeTableRead), out);
    }
}

bool ReadExchange::AddBlock(ByteView block, Actions& out) {
    if (readOffset_ == 0) {
        TankHeader tank;
        if (auto refusal = fill_.AcceptHeader(block.first(kTableHeaderBytes), tank)) {
            Refuse(std::move(*refusal), out);
            return false;
        }
        target_.HeaderRead(tank);
        block = block.subspan(kTableHeaderBytes);
    }
    const int first = fill_.Table().RowCount();
    if (const int added = fill_.AddPoints(block); added > 0) {
        target_.RowsAdded(first, added);
    }
    return true;
}

void ReadExchange::RequestBlock(Actions& out) {
    link_.pendingCommand = command::ReadMemory;
    link_.pendingSelector = kTableArea;
    Request(ReadMemoryFrame(address_, static_cast<std::uint16_t>(readOffset_),
                            static_cast<std::uint16_t>(readChunk_)),
            out);
}

void ReadExchange::Request(Bytes frame, Actions& out) {
    dueRequest_ = std::move(frame);
    out.push_back(StopTimer{});
    out.push_back(SetTimerInterval{kWriteDelayMs});
    out.push_back(StartTimer{});
}

void ReadExchange::WriteDueRequest(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(SetTimerInterval{timings_.exchangePeriodMs});
    out.push_back(StartTimer{});
    cycle_.Send(std::move(*dueRequest_), out);
    dueRequest_.reset();
}

void ReadExchange::Refuse(std::string text, Actions& out) {
    fill_.Withdraw();
    link_.pendingCommand = 0;
    link_.pendingSelector = 0;
    EndWithMessage(MessageKind::Error, std::move(text), out);
}

void ReadExchange::EndWithMessage(MessageKind kind, std::string text, Actions& out) {
    cycle_.Disarm();
    closing_ = ShowMessage{kind, std::move(text)};
    out.push_back(StopTimer{});
    out.push_back(SetTimerInterval{timings_.finishingTickMs});
    out.push_back(StartTimer{});
    phase_ = Phase::Ending;
}

void ReadExchange::Finish(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(ClosePort{});
    out.push_back(HideProgress{});
    out.push_back(SetTimerInterval{timings_.afterFinishMs});
    out.push_back(closing_);
    out.push_back(ExchangeFinished{completed_});
    phase_ = Phase::Done;
}

void ReadExchange::Fail(Actions& out) {
    out.push_back(StopTimer{});
    out.push_back(ClosePort{});
    out.push_back(HideProgress{});
    out.push_back(ShowMessage{MessageKind::Error, rs::Text(rs::Id::GaugeNotAnswering)});
    out.push_back(ExchangeFinished{});
    phase_ = Phase::Done;
}

} // namespace gauge

/*
 * Reads the calibration table out of a gauge: first the point count, then the table area block by
 * block, each accepted reply leading to the next request. A request is not sent where it is made
 * but held in dueRequest_ until the next timer tick. Replies count only when address, command,
 * selector and, for blocks, offset match what is pending. The read ends on a finishing tick, with
 * the result or with a refusal.
 */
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
    : ResendingExchange(timings), address_(address), link_(link), target_(target),
      fill_(table, kPrecision, decimalSeparator) {}

void ReadExchange::BeginTable() {
    fill_.Begin(address_);
    tableBegun_ = true;
    target_.TableBegun();
}

void ReadExchange::Begin(Actions& out) {
    // BeginTable can run ahead of Begin; the flag keeps the target from being told of the same
    // table twice.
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
}

void ReadExchange::Receive(ByteView chunk, Actions& out) {
    const auto frame = assembler_.Feed(chunk);
    // Frames that are damaged, unasked for or from another gauge are left to the resends.
    if (!frame || !frame->checksumMatches || !Awaiting() || frame->Address() != address_) {
        return;
    }
    if (phase_ == Phase::AskingCount && IsOrinReplyTo(command::ReadParameter, frame->Command())) {
        OnCountReply(frame->Data(), out);
    } else if (phase_ == Phase::Reading && IsOrinReplyTo(command::ReadMemory, frame->Command())) {
        OnBlockReply(frame->Data(), out);
    }
}

void ReadExchange::RunningTick(Actions& out) {
    // A held request goes first; once it is sent, ticks fall to the base class.
    if (dueRequest_) {
        WriteDueRequest(out);
    } else {
        ResendingExchange::RunningTick(out);
    }
}

void ReadExchange::OnCountReply(ByteView data, Actions& out) {
    if (data.size() < 4 || data[0] != kPointCountParameter ||
        link_.pendingCommand != command::ReadParameter ||
        link_.pendingSelector != kPointCountParameter) {
        return;
    }
    out.push_back(StopTimer{});
    StopAwaiting();
    if (auto accepted = fill_.AcceptPointCount(DecodeFloat24(data, 1)); !accepted) {
        EndRefused(std::move(accepted.error().message), out);
        return;
    }
    readTotal_ = fill_.PointCount() * kPointBytes + kTableHeaderBytes;
    // The maximum is one above the total, so the offsets shown as progress stay below it.
    out.push_back(ShowProgress{rs::Text(rs::Id::GaugeReading), readTotal_ + 1});
    readOffset_ = 0;
    readChunk_ = std::min(readTotal_, kReadBlockBytes);
    // -1 equals no 16-bit offset. A 0 left in the shared link state by an earlier read would make
    // the first block, at offset 0, look like a repeat.
    link_.lastAckedAddress = -1;
    phase_ = Phase::Reading;
    RequestBlock(out);
}

void ReadExchange::OnBlockReply(ByteView data, Actions& out) {
    // Three bytes precede the block's contents: the area code, then the offset, low byte first, so
    // A0 00 01 means offset 256.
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
    StopAwaiting();
    out.push_back(SetProgress{readOffset_});
    if (!AddBlock(data.subspan(3, static_cast<std::size_t>(readChunk_)), out)) {
        return;
    }
    // With a total of kReadBlockBytes + 10, the second request asks for the last 10 bytes and its
    // reply ends the read.
    if (readOffset_ + readChunk_ < readTotal_) {
        readOffset_ += readChunk_;
        readChunk_ = std::min(kReadBlockBytes, readTotal_ - readOffset_);
        RequestBlock(out);
    } else {
        MarkCompleted();
        EndOnFinishingTick(ShowMessage{MessageKind::Information, rs::Text(rs::Id::GaugeTableRead)},
                           out);
    }
}

bool ReadExchange::AddBlock(ByteView block, Actions& out) {
    // Only the block at offset 0 carries the header, and it must hold all of it, as first()
    // requires that many bytes.
    if (readOffset_ == 0) {
        TankHeader tank;
        if (auto accepted = fill_.AcceptHeader(block.first(kTableHeaderBytes), tank); !accepted) {
            EndRefused(std::move(accepted.error().message), out);
            return false;
        }
        target_.HeaderRead(tank);
        block = block.subspan(kTableHeaderBytes);
    }
    // Taken before AddPoints, since RowsAdded is given the index of the first new row.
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
    out.push_back(SetTimerInterval{Timings().exchangePeriodMs});
    out.push_back(StartTimer{});
    SendRequest(std::move(*dueRequest_), out);
    // Moving the frame out leaves the optional engaged; without the reset the next tick would send
    // again instead of reaching the base class.
    dueRequest_.reset();
}

void ReadExchange::EndRefused(std::string text, Actions& out) {
    fill_.Withdraw();
    // With the command at 0 both reply handlers turn away later frames, since each compares it
    // with its own nonzero code.
    link_.pendingCommand = 0;
    link_.pendingSelector = 0;
    EndOnFinishingTick(ShowMessage{MessageKind::Error, std::move(text)}, out);
}

} // namespace gauge

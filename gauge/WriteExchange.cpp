/*
 * Writes a prepared table to a gauge as a sequence of phases chosen by gauge type. Orin gets a
 * cleared count, the header, the points and the closing count; the Uzk310 models get a scaled
 * header and then points; Uzk400 gets image blocks and a finish frame. An accepted reply moves the
 * phase on and sends the next request through Send, which notes the code the reply must match;
 * without one, the base class resends on its ticks. The Orin path also keeps its pending command
 * and last acknowledged address in the shared LinkState.
 */
#include "gauge/WriteExchange.h"

#include "core/Rs.h"
#include "gauge/Commands.h"
#include "gauge/WriteFrames.h"
#include "gauge/WriteLimits.h"

#include <algorithm>
#include <cstdio>

namespace gauge {
namespace {

// Prints the low 16 bits as four upper-case digits, so 54 becomes "0036".
std::string Hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

} // namespace

// The limits are checked on the member data_, since the parameter has been moved from; data_ must
// therefore be declared before limits_. A refusal is kept until Begin, which can show it.
WriteExchange::WriteExchange(WritePreparation data, GaugeType type, std::uint8_t address,
                             LinkState& link, ExchangeTimings timings, char decimalSeparator)
    : ResendingExchange(timings), data_(std::move(data)), type_(type), address_(address),
      link_(link), limits_(CheckGaugeLimits(type, data_, decimalSeparator)) {}

int WriteExchange::ProgressMaximum() const {
    // Uzk400 progress counts byte offsets in the image, the other types count points; the
    // SetProgress calls must use the same unit.
    return type_ == GaugeType::Uzk400 ? kLastImageBlockOffset : data_.pointCount;
}

void WriteExchange::Begin(Actions& out) {
    // Ends before the progress, a frame or the timer has been asked for, so there is nothing to
    // undo.
    if (!limits_) {
        out.push_back(ShowMessage{MessageKind::Error, limits_.error().message});
        Conclude(false, out);
        return;
    }
    assembler_.Reset();
    blockAnswers_.Reset();
    out.push_back(ShowProgress{rs::Text(rs::Id::GaugeWriting), ProgressMaximum()});
    switch (type_) {
    case GaugeType::Orin:
        phase_ = Phase::Clearing;
        SendOrinCount(ClearCountFrame(address_), out);
        break;
    case GaugeType::Uzk310B204:
    case GaugeType::Uzk310B211:
        phase_ = Phase::ScaledHeader;
        nextPointIndex_ = 0;
        Send(ScaledHeaderFrame(address_, data_), command::TableWrite, out);
        break;
    case GaugeType::Uzk400:
        phase_ = Phase::Blocks;
        blockOffset_ = 0;
        Send(ImageBlockFrame(address_, data_, blockOffset_), command::WriteBlock, out);
        break;
    }
    out.push_back(StartTimer{});
}

void WriteExchange::Receive(ByteView chunk, Actions& out) {
    if (type_ == GaugeType::Uzk400) {
        for (const std::uint8_t result : blockAnswers_.Feed(chunk)) {
            if (Awaiting() && result == kBlockAccepted) {
                OnBlockAccepted(out);
                // The next request has just been sent, so a further result in this chunk would be
                // taken for its answer. Results other than kBlockAccepted are passed over and the
                // timer resends.
                break;
            }
        }
        return;
    }
    // The assembler is fed even when nothing is awaited, so that it keeps its place in the byte
    // stream.
    if (const auto frame = assembler_.Feed(chunk); frame && Awaiting()) {
        OnStandardFrame(*frame, out);
    }
}

void WriteExchange::OnStandardFrame(const StandardFrame& frame, Actions& out) {
    // Judged before the address and command, which a damaged frame cannot vouch for; it ends the
    // exchange instead of waiting for a resend.
    if (!frame.checksumMatches) {
        EndAfterErrorBox(rs::Text(rs::Id::GaugeChecksumError), out);
        return;
    }
    if (type_ == GaugeType::Orin) {
        OnOrinReply(frame, out);
    } else {
        OnUzk310Reply(frame, out);
    }
}

void WriteExchange::OnOrinReply(const StandardFrame& frame, Actions& out) {
    if (frame.Address() != address_ || !IsOrinReplyTo(expectedReply_, frame.Command())) {
        return;
    }
    if (expectedReply_ == command::WriteParameters) {
        OnOrinCountReply(frame.Data(), out);
    } else {
        OnOrinMemoryReply(frame.Data(), out);
    }
}

void WriteExchange::OnOrinCountReply(ByteView data, Actions& out) {
    if (link_.pendingCommand != command::WriteParameters) {
        return;
    }
    const bool accepted = !data.empty() && data[0] == kPointCountParameter &&
                          link_.pendingSelector == kPointCountParameter;
    if (accepted && phase_ == Phase::Clearing) {
        // The header follows on the running timer.
        phase_ = Phase::Header;
        link_.pendingCommand = command::WriteMemory;
        link_.pendingSelector = kTableArea;
        // No 16-bit echo equals -1, so the header's own echo of address 0 is not mistaken for a
        // repeated answer.
        link_.lastAckedAddress = -1;
        sentAddress_ = 0;
        nextAddress_ = kFirstPointAddress;
        Bytes header = TableHeaderFrame(address_, data_);
        sentDataBytes_ = static_cast<int>(header.size()) - 8;
        Send(std::move(header), command::WriteMemory, out);
        return;
    }
    // Reached by a refusal in either count phase or by the accepted closing count; only the latter
    // marks the write completed.
    link_.pendingCommand = 0;
    link_.pendingSelector = 0;
    if (accepted) {
        EndWritten(out);
    } else {
        EndWithMessage(rs::Text(rs::Id::GaugeTableNotWritten), out);
    }
}

void WriteExchange::OnOrinMemoryReply(ByteView data, Actions& out) {
    // The four bytes needed are the area, the echoed address (two, low byte first) and the written
    // count.
    if (data.size() < 4 || data[0] != kTableArea) {
        return;
    }
    const int echoed = ReadLittleEndian16(data, 1);
    const int written = data[3];
    // Must come before the mismatch check. If the header at address 0 was resent and answered
    // twice, the first answer moves sentAddress_ on to the points, and the second, still echoing
    // 0, would be reported as an address error.
    if (echoed == link_.lastAckedAddress) {
        return; // a repeated answer to the frame already accepted
    }
    // The request stays awaited and the timer runs on, so after the message the frame is still
    // resent.
    if (echoed != sentAddress_) {
        out.push_back(ShowMessage{MessageKind::Plain, rs::Text(rs::Id::GaugeAddressError)});
        return;
    }
    if (written == 0) {
        EndAfterErrorBox(rs::Format(rs::Id::GaugeWriteRefused,
                                    {Hex4(sentAddress_), std::int64_t{sentDataBytes_}}),
                         out);
        return;
    }
    // Stopped here and started again after the next request, which thus gets a full period before
    // its first resend.
    out.push_back(StopTimer{});
    StopAwaiting();
    // Three bytes make a point. nextAddress_ advances by whole frames even when the last one is
    // short, so the quotient can pass the maximum and is capped.
    out.push_back(SetProgress{std::min(nextAddress_ / 3, ProgressMaximum())});
    link_.lastAckedAddress = echoed;
    if (phase_ == Phase::Header) {
        phase_ = Phase::Points;
        nextPointIndex_ = 0;
        SendTablePoints(out);
    } else if (lastDataFrameSent_) {
        // The closing count goes out only after the last points frame is acknowledged, so a write
        // broken off earlier never sends it.
        phase_ = Phase::Closing;
        SendOrinCount(CloseCountFrame(address_, data_), out);
    } else {
        SendTablePoints(out);
    }
    out.push_back(StartTimer{});
}

void WriteExchange::OnUzk310Reply(const StandardFrame& frame, Actions& out) {
    if (!IsUzk310ReplyTo(command::TableWrite, frame.Command()) || frame.Data().empty()) {
        return;
    }
    const std::uint8_t status = frame.Data()[0];
    if (status == kStatusPointLimit) {
        EndAfterErrorBox(rs::Text(rs::Id::GaugeMaxPoints), out);
        return;
    }
    // The two models differ: B211 needs kStatusDone for a points frame and has its timer restarted
    // for each new request, while B204 moves on at any status but the point limit and its timer
    // keeps running.
    const bool timerRestarted = type_ == GaugeType::Uzk310B211;
    if (phase_ == Phase::ScaledPoints) {
        if (timerRestarted && status != kStatusDone) {
            return; // not accepted: the timer resends
        }
        if (lastDataFrameSent_) {
            EndWritten(out);
            return;
        }
        // nextPointIndex_ already counts the points of the frame just accepted, because it
        // advances on sending.
        out.push_back(SetProgress{nextPointIndex_});
    }
    if (timerRestarted) {
        out.push_back(StopTimer{});
    }
    StopAwaiting();
    phase_ = Phase::ScaledPoints;
    SendScaledPoints(out);
    if (timerRestarted) {
        out.push_back(StartTimer{});
    }
}

void WriteExchange::OnBlockAccepted(Actions& out) {
    // The finish frame is answered in the same three-byte form as a block, so only the phase tells
    // the two apart.
    if (phase_ == Phase::Finishing) {
        EndWritten(out);
        return;
    }
    out.push_back(StopTimer{});
    StopAwaiting();
    blockOffset_ += kImageBlockSize;
    // The bound is inclusive: the block at kLastImageBlockOffset is still sent, and the finish
    // frame follows its acceptance.
    if (blockOffset_ <= kLastImageBlockOffset) {
        out.push_back(SetProgress{blockOffset_});
        Send(ImageBlockFrame(address_, data_, blockOffset_), command::WriteBlock, out);
    } else {
        phase_ = Phase::Finishing;
        Send(ImageFinishFrame(address_, data_), command::FinishTable, out);
    }
    out.push_back(StartTimer{});
}

void WriteExchange::SendOrinCount(Bytes frame, Actions& out) {
    // OnOrinCountReply drops a reply that does not find this command pending and refuses one with
    // another selector, so both are set with the request.
    link_.pendingCommand = command::WriteParameters;
    link_.pendingSelector = kPointCountParameter;
    Send(std::move(frame), command::WriteParameters, out);
}

void WriteExchange::SendTablePoints(Actions& out) {
    const int points = std::min(kPointsPerMemoryFrame, data_.pointCount - nextPointIndex_);
    link_.pendingCommand = command::WriteMemory;
    link_.pendingSelector = kTableArea;
    // Taken before nextAddress_ moves on, since the reply must echo the address of this frame.
    sentAddress_ = nextAddress_;
    Bytes frame = TablePointsFrame(address_, static_cast<std::uint16_t>(nextAddress_), data_,
                                   nextPointIndex_, points);
    sentDataBytes_ = static_cast<int>(frame.size()) - 8;
    nextAddress_ += 3 * kPointsPerMemoryFrame;
    nextPointIndex_ += points;
    // Decided on sending but read when the reply comes, to choose between more points and the
    // closing count.
    lastDataFrameSent_ = nextPointIndex_ >= data_.pointCount;
    Send(std::move(frame), command::WriteMemory, out);
}

void WriteExchange::SendScaledPoints(Actions& out) {
    const int points = std::min(kPointsPerScaledFrame, data_.pointCount - nextPointIndex_);
    Bytes frame = ScaledPointsFrame(address_, data_, nextPointIndex_, points);
    nextPointIndex_ += points;
    lastDataFrameSent_ = nextPointIndex_ >= data_.pointCount;
    Send(std::move(frame), command::TableWrite, out);
}

void WriteExchange::Send(Bytes frame, std::uint8_t requestCode, Actions& out) {
    expectedReply_ = requestCode;
    SendRequest(std::move(frame), out);
}

void WriteExchange::EndWithMessage(std::string text, Actions& out) {
    // This overload hides the base class's, hence the qualified call; an empty text becomes no
    // message at all.
    ResendingExchange::EndWithMessage(UnlessBlank(MessageKind::Information, std::move(text)), out);
}

void WriteExchange::EndWritten(Actions& out) {
    // Only recorded here; Finish reports it on the finishing tick, after the port is closed.
    MarkCompleted();
    EndWithMessage(rs::Text(rs::Id::GaugeWriteDone), out);
}

} // namespace gauge

/*
 * Plays one gauge: it takes raw bytes, cuts them into requests with splitter_, and gives each one
 * a reply or none. Answer checks the address and picks a handler by gauge type; the handlers
 * change the stored memory and build the reply, with the behaviour options able to refuse or alter
 * it. ORIN keeps parameters, a table area and an access level, the UZK-310 types keep a header and
 * a list of points, and UZK-400 keeps an image and its finishing values. Dump prints the part that
 * belongs to the type.
 */
#include "tools/gauge-sim/SimulatedGauge.h"

#include "gauge/Commands.h"
#include "gauge/Float24.h"
#include "gauge/Frames.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace gaugesim {
namespace {

using gauge::Bytes;
using gauge::ByteView;

// The area byte and two offset bytes ahead of the data take up the rest: 3 + 243 = 246.
constexpr std::size_t kMaxReadCount = 243; // a reply frame carries at most 246 data bytes

std::string Hex(ByteView bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

std::string Number(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two float values apart.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace

SimulatedGauge::SimulatedGauge(GaugeBehaviour behaviour)
    : behaviour_(behaviour), splitter_(gauge::LayoutOf(behaviour.type)) {}

std::vector<Bytes> SimulatedGauge::Receive(ByteView bytes) {
    std::vector<Bytes> replies;
    // Keeps only the replies; requests for other gauges or without an answer drop out here, while
    // Exchange still lists them.
    for (Answered& answered : Exchange(bytes)) {
        if (answered.reply) {
            replies.push_back(std::move(*answered.reply));
        }
    }
    return replies;
}

std::vector<Answered> SimulatedGauge::Exchange(ByteView bytes) {
    std::vector<Answered> answered;
    for (Bytes& request : splitter_.Feed(bytes)) {
        // Has to run before the next line, which moves the request away.
        auto reply = Answer(request);
        answered.push_back({std::move(request), std::move(reply)});
    }
    return answered;
}

void SimulatedGauge::Poke(std::size_t address, std::uint8_t value) {
    if (address < tableArea_.size()) {
        tableArea_[address] = value;
        // Marks one past the highest byte touched: a poke at 9 makes it at least 10, and a lower
        // one never shrinks it.
        tableAreaUsed_ = std::max(tableAreaUsed_, address + 1);
    }
}

// A parameter that was never written gives nullopt here, whereas a ReadParameter request for it is
// answered with zero.
std::optional<float> SimulatedGauge::Parameter(std::uint8_t number) const {
    const auto found = parameters_.find(number);
    if (found == parameters_.end()) {
        return std::nullopt;
    }
    return gauge::DecodeFloat24(found->second);
}

// The splitter has already checked the frame's length and checksum, so the fixed positions can be
// read directly. UZK-400 is handled first because its frames carry the address at index 3 instead
// of 1.
std::optional<Bytes> SimulatedGauge::Answer(const Bytes& request) {
    if (behaviour_.type == gauge::GaugeType::Uzk400) {
        return AnswerBlock(request);
    }
    if (request[1] != behaviour_.address) {
        return std::nullopt; // another gauge on the line
    }
    // The data starts after the start byte, address, n and command: with n = 5 it is bytes 4 to 8,
    // and byte 9 is the checksum.
    const ByteView data = ByteView(request).subspan(4, request[2]);
    if (gauge::IsUzk310(behaviour_.type)) {
        return request[3] == gauge::command::TableWrite ? AnswerTableWrite(data) : std::nullopt;
    }
    // The flag is cleared so that a command selects the same case with or without it.
    const std::uint8_t code = request[3] & static_cast<std::uint8_t>(~gauge::kAccessLevelWireFlag);
    return AnswerOrin(code, data);
}

Bytes SimulatedGauge::Reply(std::uint8_t command, const Bytes& data) const {
    return gauge::StandardRequest(behaviour_.address, command, data);
}

std::optional<Bytes> SimulatedGauge::AnswerOrin(std::uint8_t code, ByteView data) {
    namespace command = gauge::command;
    const auto replyCode = static_cast<std::uint8_t>(code | gauge::kOrinReplyFlag);
    switch (code) {
    case command::WriteParameters: {
        // The data is groups of four bytes, a parameter number and its three-byte value. Eight
        // bytes set two parameters, but the reply names only the first.
        if (data.size() < 4 || data.size() % 4 != 0) {
            return std::nullopt;
        }
        if (behaviour_.refusePointCount) {
            return Reply(replyCode, {0x00});
        }
        for (std::size_t i = 0; i < data.size(); i += 4) {
            parameters_[data[i]] = {data[i + 1], data[i + 2], data[i + 3]};
        }
        return Reply(replyCode, {data[0]});
    }
    case command::WriteMemory: {
        if (data.size() < 3 || data[0] != gauge::kTableArea) {
            return std::nullopt;
        }
        const std::size_t address = gauge::ReadLittleEndian16(data, 1);
        const ByteView bytes = data.subspan(3);
        std::uint8_t written = 0;
        // A write is stored whole or not at all: if it would run past the end of the area, nothing
        // is copied and the reply reports 0 bytes written.
        if (!behaviour_.reportZeroWritten && address + bytes.size() <= tableArea_.size()) {
            std::copy(bytes.begin(), bytes.end(), tableArea_.begin() + static_cast<long>(address));
            tableAreaUsed_ = std::max(tableAreaUsed_, address + bytes.size());
            written = static_cast<std::uint8_t>(bytes.size());
            // Put back after every stored write, whichever addresses it covered, so new data
            // cannot replace the stuck value.
            if (const auto& stuck = behaviour_.stuckByte; stuck && stuck->first < tableArea_.size())
                tableArea_[stuck->first] = stuck->second;
        }
        return Reply(replyCode, {gauge::kTableArea, data[1], data[2], written});
    }
    case command::ReadParameter: {
        if (data.size() != 1) {
            return std::nullopt;
        }
        const auto found = parameters_.find(data[0]);
        const std::array<std::uint8_t, 3> value =
            found != parameters_.end() ? found->second : gauge::EncodeFloat24(0.0f);
        return Reply(replyCode, {data[0], value[0], value[1], value[2]});
    }
    case command::ReadMemory: {
        if (data.size() != 5 || data[0] != gauge::kTableArea) {
            return std::nullopt;
        }
        const std::size_t offset = gauge::ReadLittleEndian16(data, 1);
        // A reply may hold less than was asked for: a request for 300 bytes gets at most 243, and
        // the host must ask again for the rest.
        const std::size_t count =
            std::min<std::size_t>({std::size_t{gauge::ReadLittleEndian16(data, 3)}, kMaxReadCount,
                                   tableArea_.size() - offset});
        Bytes reply{gauge::kTableArea, data[1], data[2]};
        reply.insert(reply.end(), tableArea_.begin() + static_cast<long>(offset),
                     tableArea_.begin() + static_cast<long>(offset + count));
        return Reply(replyCode, reply);
    }
    case command::SetAccessLevel:
        return AnswerAccessLevel(replyCode, data);
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> SimulatedGauge::AnswerAccessLevel(std::uint8_t replyCode, ByteView data) {
    const auto status = [&](std::uint8_t value, std::uint8_t identifier = 0x00) {
        return Reply(replyCode, {value, 0x00, identifier});
    };
    if (data.empty()) {
        return std::nullopt;
    }
    if (behaviour_.refuseAccess) {
        return status(gauge::kStatusRefused);
    }
    // The user level needs no code, so its request is the level byte alone.
    if (data[0] == gauge::kLevelUser && data.size() == 1) {
        accessLevel_ = AccessLevelHeld::User;
        return status(gauge::kStatusDone);
    }
    if (data[0] != gauge::kLevelAdministrator || data.size() != 5) {
        return std::nullopt;
    }
    const std::uint8_t identifier = data[1];
    // With askValue set, the first request is answered by asking for a value, even if the code in
    // it is right. The code is checked only when it comes again under kValueAskedAccessCode.
    if (identifier == gauge::kValueAccessCode && behaviour_.askValue) {
        return status(gauge::kStatusValueNeeded, *behaviour_.askValue);
    }
    // The code is compared as the gauge receives it: three bytes of a Float24.
    const gauge::Float24 expected = gauge::EncodeFloat24(behaviour_.accessCode);
    const bool codeMatches = std::equal(expected.begin(), expected.end(), data.begin() + 2);
    // The asked-for identifier counts only while askValue is set; without it, such a request is
    // refused even with the right code.
    const bool codeExpected = identifier == gauge::kValueAccessCode ||
                              (identifier == gauge::kValueAskedAccessCode && behaviour_.askValue);
    if (!codeExpected || !codeMatches) {
        // A refusal leaves accessLevel_ as it was, so a level granted earlier is still held.
        return status(gauge::kStatusRefused);
    }
    accessLevel_ = AccessLevelHeld::Administrator;
    return status(gauge::kStatusDone);
}

// The size alone tells the two kinds of write apart: a header has 11 bytes, while points have an
// index and two bytes each, which is always even.
std::optional<Bytes> SimulatedGauge::AnswerTableWrite(ByteView data) {
    const auto reply = [this](std::uint8_t status) {
        return Reply(gauge::kTableWriteReply, {status});
    };
    if (data.size() == 11) {
        const int points = gauge::ReadLittleEndian16(data, 9);
        if (behaviour_.pointLimit && points > *behaviour_.pointLimit) {
            return reply(gauge::kStatusPointLimit);
        }
        scaledHeader_ = Bytes(data.begin(), data.end());
        // A new header starts a new table: the earlier points are dropped and the announced number
        // is set to zero.
        scaledPoints_.assign(static_cast<std::size_t>(points), 0);
        return reply(behaviour_.dataStatus);
    }
    if (data.size() < 2 || data.size() % 2 != 0) {
        return std::nullopt;
    }
    const std::size_t first = gauge::ReadLittleEndian16(data, 0);
    // With 8 data bytes and first = 5, count is 3 and points 5, 6 and 7 are written; a limit of 7
    // would refuse them, as 5 + 3 is 8.
    const std::size_t count = (data.size() - 2) / 2;
    if (behaviour_.pointLimit && first + count > static_cast<std::size_t>(*behaviour_.pointLimit)) {
        return reply(gauge::kStatusPointLimit);
    }
    // Points may reach beyond the header's number or come without a header; the list then grows,
    // and any gap reads as zero.
    if (scaledPoints_.size() < first + count) {
        scaledPoints_.resize(first + count, 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        scaledPoints_[first + i] = gauge::ReadLittleEndian16(data, 2 + 2 * i);
    }
    return reply(behaviour_.dataStatus);
}

std::optional<Bytes> SimulatedGauge::AnswerBlock(const Bytes& request) {
    // B5, n, command, address, data..., checksum
    if (request.size() < 5 || request[3] != behaviour_.address) {
        return std::nullopt;
    }
    // n counts the address and the data, so the data is n - 1 bytes. The size check above also
    // rules out n = 0, for which this would go below zero.
    const ByteView data = ByteView(request).subspan(4, request[1] - 1);
    const Bytes answer{gauge::kStartByte, behaviour_.blockResult, 0x00};
    // Any other configured result is sent before the command is looked at, so nothing is stored.
    if (behaviour_.blockResult != gauge::kBlockAccepted) {
        return answer;
    }
    if (request[2] == gauge::command::WriteBlock && data.size() >= 2) {
        // UZK-400 sends its numbers high byte first, unlike the other types: the bytes 01 02 mean
        // 258.
        const std::size_t offset = gauge::ReadBigEndian16(data, 0);
        const ByteView bytes = data.subspan(2);
        if (offset + bytes.size() <= image_.size()) {
            std::copy(bytes.begin(), bytes.end(), image_.begin() + static_cast<long>(offset));
            imageWritten_ = true;
        }
    } else if (request[2] == gauge::command::FinishTable && data.size() == 4) {
        finish_ = {gauge::ReadBigEndian16(data, 0), gauge::ReadBigEndian16(data, 2)};
    } else {
        return std::nullopt;
    }
    return answer;
}

std::string SimulatedGauge::Dump() const {
    std::ostringstream out;
    out << "type " << gauge::GaugeTypeName(behaviour_.type) << "\n";
    out << "address " << int{behaviour_.address} << "\n";
    switch (behaviour_.type) {
    case gauge::GaugeType::Orin:
        for (const auto& [number, value] : parameters_) {
            char name[8];
            std::snprintf(name, sizeof name, "0x%02X", number);
            out << "parameter " << name << " " << Number(gauge::DecodeFloat24(value)) << "\n";
        }
        out << "table-area " << Hex(TableArea()) << "\n";
        out << "access-level "
            << (accessLevel_ == AccessLevelHeld::Administrator ? "administrator"
                : accessLevel_ == AccessLevelHeld::User        ? "user"
                                                               : "none")
            << "\n";
        break;
    case gauge::GaugeType::Uzk310B204:
    case gauge::GaugeType::Uzk310B211:
        if (scaledHeader_) {
            // AnswerTableWrite stores only 11-byte headers, so the last field, at bytes 9 and 10,
            // is within range.
            const ByteView h(*scaledHeader_);
            out << "header start=" << gauge::ReadLittleEndian16(h, 0)
                << " height=" << gauge::ReadLittleEndian16(h, 2)
                << " volume=" << gauge::ReadLittleEndian16(h, 4) << " decimals=" << int{h[6]}
                << " step=" << gauge::ReadLittleEndian16(h, 7)
                << " points=" << gauge::ReadLittleEndian16(h, 9) << "\n";
        }
        out << "points";
        for (const std::uint16_t v : scaledPoints_) {
            out << " " << v;
        }
        out << "\n";
        break;
    case gauge::GaugeType::Uzk400:
        // The line is printed even before a block has been stored, with nothing after the word, so
        // an unwritten image differs from one written with zeros.
        out << "image " << (imageWritten_ ? Hex(image_) : std::string()) << "\n";
        if (finish_) {
            out << "finish height=" << finish_->first << " volume=" << finish_->second << "\n";
        }
        break;
    }
    return out.str();
}

} // namespace gaugesim

#pragma once
// A level gauge of one of the four types, as seen from its serial line: it keeps what the
// host writes (the "ОРИН" table area and parameters, the УЗК-310 scaled table, the УЗК-400
// millimetre image) and answers each request as the gauge does.

#include "gauge/AccessCode.h"
#include "tools/gauge-sim/RequestSplitter.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace gaugesim {

struct GaugeBehaviour {
    gauge::GaugeType type = gauge::GaugeType::Orin;
    std::uint8_t address = 1;
    bool refusePointCount = false;  // "ОРИН": WriteParameters answered as refused
    bool reportZeroWritten = false; // "ОРИН": WriteMemory answered "0 bytes written"
    // "ОРИН": a faulty cell of the table area (address, byte) that keeps its byte whatever is
    // written over it, so a read-back finds a table other than the one written.
    std::optional<std::pair<std::size_t, std::uint8_t>> stuckByte;
    std::optional<int> pointLimit;   // УЗК-310: more points are answered with 0xFF
    std::uint8_t dataStatus = 0x5A;  // УЗК-310: status of accepted frames
    std::uint8_t blockResult = 0x04; // УЗК-400: result byte of answers
    // "ОРИН" access levels: the administrator's code the gauge checks, the value it asks
    // for instead of taking the code sent with the request (0xF5: the code again), and
    // whether it refuses every level.
    float accessCode = gauge::kShippedAccessCode;
    std::optional<std::uint8_t> askValue;
    bool refuseAccess = false;
};

enum class AccessLevelHeld { None, User, Administrator };

// A request as the gauge took it, and its reply (none when the gauge stays silent).
struct Answered {
    gauge::Bytes request;
    std::optional<gauge::Bytes> reply;
};

class SimulatedGauge {
public:
    static constexpr int kTableAreaSize = 65536;

    explicit SimulatedGauge(GaugeBehaviour behaviour);

    // Replies to the complete requests among these bytes, one entry per reply.
    std::vector<gauge::Bytes> Receive(gauge::ByteView bytes);
    // The complete requests among these bytes, each with its reply.
    std::vector<Answered> Exchange(gauge::ByteView bytes);
    void DiscardPartial() { splitter_.DiscardPartial(); }
    bool HasPartial() const { return splitter_.HasPartial(); }

    // What the gauge holds, as text lines a person or a test can read.
    std::string Dump() const;

    gauge::ByteView TableArea() const { return {tableArea_.data(), tableAreaUsed_}; }
    std::optional<float> Parameter(std::uint8_t number) const;
    AccessLevelHeld AccessLevel() const { return accessLevel_; }

    // Changes one byte of the "ОРИН" table area, as a fault of the gauge's memory would.
    void Poke(std::size_t address, std::uint8_t value);

private:
    std::optional<gauge::Bytes> Answer(const gauge::Bytes& request);
    std::optional<gauge::Bytes> AnswerOrin(std::uint8_t code, gauge::ByteView data);
    std::optional<gauge::Bytes> AnswerAccessLevel(std::uint8_t replyCode, gauge::ByteView data);
    std::optional<gauge::Bytes> AnswerTableWrite(gauge::ByteView data);
    std::optional<gauge::Bytes> AnswerBlock(const gauge::Bytes& request);
    gauge::Bytes Reply(std::uint8_t command, const gauge::Bytes& data) const;

    GaugeBehaviour behaviour_;
    RequestSplitter splitter_;

    // "ОРИН"
    std::vector<std::uint8_t> tableArea_ = std::vector<std::uint8_t>(kTableAreaSize, 0xFF);
    std::size_t tableAreaUsed_ = 0;
    std::map<std::uint8_t, std::array<std::uint8_t, 3>> parameters_;
    AccessLevelHeld accessLevel_ = AccessLevelHeld::None;

    // УЗК-310
    std::optional<gauge::Bytes> scaledHeader_;
    std::vector<std::uint16_t> scaledPoints_;

    // УЗК-400
    std::vector<std::uint8_t> image_ = std::vector<std::uint8_t>(12032, 0);
    bool imageWritten_ = false;
    std::optional<std::pair<int, int>> finish_; // height in 0.1 mm, volume in 0.01 m³
};

} // namespace gaugesim

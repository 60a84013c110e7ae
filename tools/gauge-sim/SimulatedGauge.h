#pragma once
// A level gauge of one of the four types, as seen from its serial line: it keeps what the
// host writes (the "ОРИН" table area and parameters, the УЗК-310 scaled table, the УЗК-400
// millimetre image) and answers each request as the gauge does.

#include "RequestSplitter.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace gaugesim {

struct GaugeBehaviour {
    gauge::GaugeType type = gauge::GaugeType::Orin;
    std::uint8_t address = 1;
    bool refusePointCount = false;   // "ОРИН": WriteParameters answered as refused
    bool reportZeroWritten = false;  // "ОРИН": WriteMemory answered "0 bytes written"
    std::optional<int> pointLimit;   // УЗК-310: more points are answered with 0xFF
    std::uint8_t dataStatus = 0x5A;  // УЗК-310: status of accepted frames
    std::uint8_t blockResult = 0x04; // УЗК-400: result byte of answers
};

class SimulatedGauge {
public:
    static constexpr int kTableAreaSize = 65536;

    explicit SimulatedGauge(GaugeBehaviour behaviour);

    // Replies to the complete requests among these bytes, one entry per reply.
    std::vector<gauge::Bytes> Receive(gauge::ByteView bytes);
    void DiscardPartial() { splitter_.DiscardPartial(); }
    bool HasPartial() const { return splitter_.HasPartial(); }

    // What the gauge holds, as text lines a person or a test can read.
    std::string Dump() const;

    gauge::ByteView TableArea() const { return {tableArea_.data(), tableAreaUsed_}; }
    std::optional<float> Parameter(std::uint8_t number) const;

private:
    std::optional<gauge::Bytes> Answer(const gauge::Bytes& request);
    std::optional<gauge::Bytes> AnswerOrin(std::uint8_t code, gauge::ByteView data);
    std::optional<gauge::Bytes> AnswerTableWrite(gauge::ByteView data);
    std::optional<gauge::Bytes> AnswerBlock(const gauge::Bytes& request);
    gauge::Bytes Reply(std::uint8_t command, const gauge::Bytes& data) const;

    GaugeBehaviour behaviour_;
    RequestSplitter splitter_;

    // "ОРИН"
    std::vector<std::uint8_t> tableArea_ = std::vector<std::uint8_t>(kTableAreaSize, 0xFF);
    std::size_t tableAreaUsed_ = 0;
    std::map<std::uint8_t, std::array<std::uint8_t, 3>> parameters_;

    // УЗК-310
    std::optional<gauge::Bytes> scaledHeader_;
    std::vector<std::uint16_t> scaledPoints_;

    // УЗК-400
    std::vector<std::uint8_t> image_ = std::vector<std::uint8_t>(12032, 0);
    bool imageWritten_ = false;
    std::optional<std::pair<int, int>> finish_; // height in 0.1 mm, volume in 0.01 m³
};

} // namespace gaugesim

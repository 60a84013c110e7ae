#pragma once
// Helpers for the read and access-level tests: an "ОРИН" table area as a gauge holds it,
// the replies a gauge sends to reads, and a ReadTarget that records what it was told.

#include "gauge/Float24.h"
#include "gauge/Frames.h"
#include "gauge/ReadTarget.h"

#include <vector>

namespace gauge::test {

// The table area: header (start level, step, height in m, full volume in m³), then the points.
inline Bytes TableArea(float stepM, float heightM, float volumeM3,
                       const std::vector<float>& points) {
    Bytes area;
    AppendFloat24(area, 0.0f);
    AppendFloat24(area, stepM);
    AppendFloat24(area, heightM);
    AppendFloat24(area, volumeM3);
    for (const float v : points) {
        AppendFloat24(area, v);
    }
    return area;
}

inline Bytes PointCountReply(std::uint8_t address, Float24 count) {
    return StandardRequest(address, 0x8F, Bytes{0x27, count[0], count[1], count[2]});
}

inline Bytes PointCountReply(std::uint8_t address, float count) {
    return PointCountReply(address, EncodeFloat24(count));
}

inline Bytes MemoryBlockReply(std::uint8_t address, std::uint16_t offset, ByteView bytes) {
    Bytes data{0xA0};
    AppendLittleEndian16(data, offset);
    data.insert(data.end(), bytes.begin(), bytes.end());
    return StandardRequest(address, 0x8A, data);
}

// The block of `area` that a ReadMemory request asks for.
inline Bytes AnswerReadMemory(std::uint8_t address, const Bytes& request, const Bytes& area) {
    const std::uint16_t offset = ReadLittleEndian16(request, 5);
    const std::uint16_t count = ReadLittleEndian16(request, 7);
    return MemoryBlockReply(address, offset, ByteView(area).subspan(offset, count));
}

class RecordingTarget final : public ReadTarget {
public:
    void TableBegun() override { ++begun; }
    void HeaderRead(const TankHeader& tank) override { header = tank; }
    void RowsAdded(int first, int count) override { added.emplace_back(first, count); }

    int begun = 0;
    std::optional<TankHeader> header;
    std::vector<std::pair<int, int>> added;
};

} // namespace gauge::test

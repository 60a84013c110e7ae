/*
 * Builds the request frames of a table write from prepared data and keeps no state between calls.
 * Each function lays out a body in the field and byte order of its gauge family, then wraps it
 * with the device address and a command. Nothing is range-checked here: the table must have passed
 * the gauge limits, and the caller must keep point indices and block offsets inside the prepared
 * vectors.
 */
#include "gauge/WriteFrames.h"

#include "gauge/Commands.h"
#include "gauge/Frames.h"

#include <cmath>

namespace gauge {

Bytes ClearCountFrame(std::uint8_t address) {
    Bytes data{kPointCountParameter};
    AppendFloat24(data, 0.0f);
    return StandardRequest(address, command::WriteParameters, data);
}

// Start level, step and height go from millimetres to metres, so a step of 250 becomes 0.25; the
// volume is passed on unchanged.
TableAreaHeader OrinTableHeader(const WritePreparation& data) {
    return {static_cast<float>(data.startLevel * 0.001),
            static_cast<float>(static_cast<double>(data.stepMm) * 0.001),
            static_cast<float>(data.height * 0.001), data.fullVolume};
}

Bytes TableHeaderFrame(std::uint8_t address, const WritePreparation& data) {
    Bytes body{kTableArea};
    AppendLittleEndian16(body, 0x0000);
    AppendTableAreaHeader(body, OrinTableHeader(data));
    return StandardRequest(address, command::WriteMemory, body);
}

// The caller keeps memoryAddress and firstPoint in step: each point takes 3 bytes after the
// 12-byte header, so point 10 belongs at 12 + 3 × 10 = 42.
Bytes TablePointsFrame(std::uint8_t address, std::uint16_t memoryAddress,
                       const WritePreparation& data, int firstPoint, int pointsInFrame) {
    Bytes body{kTableArea};
    AppendLittleEndian16(body, memoryAddress);
    for (int i = firstPoint; i < firstPoint + pointsInFrame; ++i) {
        const Float24& volume = data.pointVolumes24[static_cast<std::size_t>(i)];
        body.insert(body.end(), volume.begin(), volume.end());
    }
    return StandardRequest(address, command::WriteMemory, body);
}

Bytes CloseCountFrame(std::uint8_t address, const WritePreparation& data) {
    Bytes body{kPointCountParameter};
    AppendFloat24(body, static_cast<float>(data.pointCount));
    body.push_back(kTableDoneParameter);
    AppendFloat24(body, 2.0f);
    return StandardRequest(address, command::WriteParameters, body);
}

Bytes ScaledHeaderFrame(std::uint8_t address, const WritePreparation& data) {
    Bytes body;
    AppendLittleEndian16(body, data.startLevel);
    // The cast keeps the low 16 bits: 70000 mm would go out as 4464 had the limits not refused it.
    AppendLittleEndian16(body, static_cast<std::uint16_t>(data.heightMm));
    AppendLittleEndian16(body, data.scaledFullVolume);
    body.push_back(data.volumeDecimals);
    AppendLittleEndian16(body, static_cast<std::uint16_t>(data.stepMm));
    AppendLittleEndian16(body, data.pointCount);
    return StandardRequest(address, command::TableWrite, body);
}

Bytes ScaledPointsFrame(std::uint8_t address, const WritePreparation& data, int firstPoint,
                        int pointsInFrame) {
    Bytes body;
    // A point index, not a memory address.
    AppendLittleEndian16(body, static_cast<std::uint16_t>(firstPoint));
    for (int i = firstPoint; i < firstPoint + pointsInFrame; ++i) {
        AppendLittleEndian16(body, data.pointVolumes16[static_cast<std::size_t>(i)]);
    }
    return StandardRequest(address, command::TableWrite, body);
}

// The offset counts bytes, two to a level, so offset 64 starts at level 32. Past 11968 the copy
// would run off the image.
Bytes ImageBlockFrame(std::uint8_t address, const WritePreparation& data, int blockOffset) {
    Bytes body;
    AppendBigEndian16(body, static_cast<std::uint16_t>(blockOffset));
    const auto first = data.millimetreImage.begin() + blockOffset;
    body.insert(body.end(), first, first + kImageBlockSize);
    return BlockRequest(command::WriteBlock, address, body);
}

Bytes ImageFinishFrame(std::uint8_t address, const WritePreparation& data) {
    Bytes body;
    // The limits keep the height within 6553 mm; computed wide all the same.
    AppendBigEndian16(body, static_cast<std::uint16_t>(std::llround(data.height * 10.0) & 0xFFFF));
    // Hundredths of m³: 123.45 goes as 12345.
    AppendBigEndian16(body,
                      static_cast<std::uint16_t>(std::llrint(data.tankVolume * 100.0) & 0xFFFF));
    return BlockRequest(command::FinishTable, address, body);
}

} // namespace gauge

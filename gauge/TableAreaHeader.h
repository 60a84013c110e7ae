#pragma once
// The header at the start of an "ОРИН" table area: the start level, the level step and the
// tank height in metres, then the full volume in m³, each a Float24. A write fills it, a read
// takes the tank's fields from it, and the check after a write compares it with what was sent.

#include "gauge/Float24.h"

#include <vector>

namespace gauge {

inline constexpr int kTableHeaderBytes = 12;
inline constexpr int kHeaderStartLevelAt = 0;
inline constexpr int kHeaderStepAt = 3;
inline constexpr int kHeaderHeightAt = 6;
inline constexpr int kHeaderVolumeAt = 9;

struct TableAreaHeader {
    float startLevel = 0; // m
    float step = 0;       // m
    float height = 0;     // m
    float fullVolume = 0; // m³
};

enum class HeaderField { StartLevel, Step, Height, FullVolume };

void AppendTableAreaHeader(Bytes& out, const TableAreaHeader& header);
// `bytes` holds at least the header's 12 bytes.
TableAreaHeader DecodeTableAreaHeader(ByteView bytes);

// A level or length of the header in metres as the nearest whole millimetre. A millimetre has
// no exact binary form in metres and the Float24 drops the lowest bits, so what comes back
// falls a little short of the millimetres sent (2394.973 mm for 2395); the Float24 keeps
// 2^-15 of the value, less than half a millimetre below 32 m, so the nearest millimetre is
// the one sent.
long double WholeMillimetres(float metres);

// The fields whose Float24 forms differ, in header order: what a gauge keeps of `sent`
// compared with what it gave back.
std::vector<HeaderField> DifferingFields(const TableAreaHeader& sent, const TableAreaHeader& read);

} // namespace gauge

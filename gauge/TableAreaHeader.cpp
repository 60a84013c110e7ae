#include "gauge/TableAreaHeader.h"

#include <cmath>

namespace gauge {
namespace {

struct FieldOf {
    HeaderField field;
    float TableAreaHeader::*value;
};

// The fields in the order of the table area.
constexpr FieldOf kFields[] = {{HeaderField::StartLevel, &TableAreaHeader::startLevel},
                               {HeaderField::Step, &TableAreaHeader::step},
                               {HeaderField::Height, &TableAreaHeader::height},
                               {HeaderField::FullVolume, &TableAreaHeader::fullVolume}};

} // namespace

void AppendTableAreaHeader(Bytes& out, const TableAreaHeader& header) {
    for (const FieldOf& f : kFields) {
        AppendFloat24(out, header.*f.value);
    }
}

TableAreaHeader DecodeTableAreaHeader(ByteView bytes) {
    return {DecodeFloat24(bytes, kHeaderStartLevelAt), DecodeFloat24(bytes, kHeaderStepAt),
            DecodeFloat24(bytes, kHeaderHeightAt), DecodeFloat24(bytes, kHeaderVolumeAt)};
}

long double WholeMillimetres(float metres) {
    return std::round(metres * 1000.0L);
}

std::vector<HeaderField> DifferingFields(const TableAreaHeader& sent, const TableAreaHeader& read) {
    std::vector<HeaderField> differing;
    for (const FieldOf& f : kFields) {
        // Compared as bytes: a value the gauge cannot tell apart from the one sent is the same.
        if (EncodeFloat24(sent.*f.value) != EncodeFloat24(read.*f.value)) {
            differing.push_back(f.field);
        }
    }
    return differing;
}

} // namespace gauge

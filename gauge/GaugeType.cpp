/*
 * Maps a gauge type to its name, marking, frame layout and address range; each lookup also has a
 * result for a value outside the enum.
 */
#include "gauge/GaugeType.h"

#include "core/Rs.h"

namespace gauge {

const std::string& GaugeTypeName(GaugeType type) {
    switch (type) {
    case GaugeType::Orin:
        return rs::Text(rs::Id::GaugeNameOrin);
    case GaugeType::Uzk310B204:
        return rs::Text(rs::Id::GaugeNameUzk310B204);
    case GaugeType::Uzk400:
        return rs::Text(rs::Id::GaugeNameUzk400);
    case GaugeType::Uzk310B211:
        // Shares the return after the switch, which therefore also serves values outside the enum,
        // so the returned reference is always bound to a text.
        break;
    }
    return rs::Text(rs::Id::GaugeNameUzk310B211);
}

std::string_view GaugeTypeMarking(GaugeType type) {
    switch (type) {
    case GaugeType::Orin:
        return "ОРИН";
    case GaugeType::Uzk310B204:
        return "УЗК-310-Б204";
    case GaugeType::Uzk400:
        return "УЗК-400";
    case GaugeType::Uzk310B211:
        return "УЗК-310-Б211";
    }
    // Reached only by a value outside the enum, which gets an empty marking.
    return {};
}

FrameLayout LayoutOf(GaugeType type) {
    return type == GaugeType::Uzk400 ? FrameLayout::Block : FrameLayout::Standard;
}

AddressRange AddressesOf(GaugeType type) {
    switch (type) {
    case GaugeType::Orin:
        return {0, 254, 1};
    case GaugeType::Uzk310B204:
        // First and last are equal: 0 is the one address offered.
        return {0, 0, 0};
    case GaugeType::Uzk400:
        return {1, 16, 1};
    case GaugeType::Uzk310B211:
        return {0, 31, 1};
    }
    return {0, 0, 0};
}

bool IsUzk310(GaugeType type) {
    return type == GaugeType::Uzk310B204 || type == GaugeType::Uzk310B211;
}

} // namespace gauge

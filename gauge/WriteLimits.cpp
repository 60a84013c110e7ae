#include "WriteLimits.h"

#include <NumberText.h>
#include <Rs.h>
#include <algorithm>

namespace gauge {

std::optional<std::string> CheckGaugeLimits(GaugeType type, const WritePreparation& data,
                                            char decimalSeparator) {
    const std::string name(GaugeTypeName(type));
    const int maxPoints = type == GaugeType::Orin ? kOrinMaxPoints
                          : IsUzk310(type)        ? kUzk310MaxPoints
                                                  : 0;
    if (maxPoints != 0 && data.rowCount > maxPoints) {
        return rs::Format(rs::Id::EXT_GAUGE_TOO_MANY_POINTS,
                          {std::int64_t{data.rowCount}, name, std::int64_t{maxPoints}});
    }
    if (type == GaugeType::Uzk400) {
        if (data.highestLevel > kUzk400MaxLevelMm) {
            return rs::Format(
                rs::Id::EXT_GAUGE_LEVEL_TOO_HIGH,
                {std::int64_t{data.highestLevel}, name, std::int64_t{kUzk400MaxLevelMm}});
        }
        const double largest = std::max(data.largestVolume, data.tankVolume);
        if (largest > kUzk400MaxVolume) {
            return rs::Format(rs::Id::EXT_GAUGE_VOLUME_TOO_LARGE,
                              {numtext::FormatGeneral(largest, decimalSeparator), name,
                               numtext::FormatGeneral(kUzk400MaxVolume, decimalSeparator)});
        }
    }
    return std::nullopt;
}

} // namespace gauge

#include "gauge/WriteLimits.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

namespace gauge {
namespace {

using Refusal = std::optional<std::string>;

bool Within(long double value, long double lowest, long double highest) {
    return value >= lowest && value <= highest; // false for a NaN
}

Refusal CheckPoints(GaugeType type, const WritePreparation& data, const std::string& name) {
    const int maxPoints = type == GaugeType::Orin ? kOrinMaxPoints
                          : IsUzk310(type)        ? kUzk310MaxPoints
                                                  : 0;
    if (maxPoints != 0 && data.rowCount > maxPoints) {
        return rs::Format(rs::Id::GaugeTooManyPoints,
                          {std::int64_t{data.rowCount}, name, std::int64_t{maxPoints}});
    }
    return std::nullopt;
}

Refusal CheckLevels(GaugeType type, const WritePreparation& data, const std::string& name) {
    if (!Within(data.firstLevel, 0, kMaxFirstLevelMm)) {
        return rs::Format(rs::Id::GaugeFirstLevelOutOfRange,
                          {std::int64_t{data.firstLevel}, std::int64_t{kMaxFirstLevelMm}});
    }
    const std::int32_t maxHeight = IsUzk310(type)              ? kUzk310MaxField
                                   : type == GaugeType::Uzk400 ? kUzk400MaxHeightMm
                                                               : 0;
    if (maxHeight != 0 && !Within(data.heightMm, 0, maxHeight)) {
        return rs::Format(rs::Id::GaugeHeightOutOfRange,
                          {std::int64_t{data.heightMm}, name, std::int64_t{maxHeight}});
    }
    if (IsUzk310(type) && !Within(data.stepMm, 0, kUzk310MaxField)) {
        return rs::Format(rs::Id::GaugeStepOutOfRange,
                          {data.stepMm, name, std::int64_t{kUzk310MaxField}});
    }
    if (type == GaugeType::Uzk400 && data.highestLevel > kUzk400MaxLevelMm) {
        return rs::Format(rs::Id::GaugeLevelTooHigh,
                          {std::int64_t{data.highestLevel}, name, std::int64_t{kUzk400MaxLevelMm}});
    }
    return std::nullopt;
}

// The first of the volumes that lies outside [lowest, highest], if any.
std::optional<long double> VolumeOutside(std::initializer_list<long double> volumes,
                                         long double lowest, long double highest) {
    for (const long double volume : volumes) {
        if (!Within(volume, lowest, highest)) {
            return volume;
        }
    }
    return std::nullopt;
}

Refusal CheckVolumes(GaugeType type, const WritePreparation& data, const std::string& name,
                     char separator) {
    const auto text = [separator](long double value) {
        return numtext::FormatGeneral(value, separator);
    };
    switch (type) {
    case GaugeType::Orin:
        if (const auto outside =
                VolumeOutside({data.smallestVolume, data.largestVolume, data.fullVolumeValue},
                              -kOrinMaxVolume, kOrinMaxVolume)) {
            return rs::Format(rs::Id::GaugeVolumeOutOfRange,
                              {text(*outside), name, text(-kOrinMaxVolume), text(kOrinMaxVolume)});
        }
        return std::nullopt;
    case GaugeType::Uzk310B204:
    case GaugeType::Uzk310B211: {
        // A scaled value is truncated toward zero into 16 bits: from 0 up to 65535 counts.
        const long double scale = data.volumeScale;
        const long double highest = kUzk310MaxField / scale;
        for (const long double volume :
             {data.fullVolumeValue, data.smallestVolume, data.largestVolume}) {
            const long double scaled = volume * scale;
            if (!(scaled > -1 && scaled < kUzk310MaxField + 1)) {
                return rs::Format(rs::Id::GaugeScaledVolumeOutOfRange,
                                  {text(volume), name, text(data.fullVolumeValue), text(highest)});
            }
        }
        return std::nullopt;
    }
    case GaugeType::Uzk400: {
        const long double largest = std::max<long double>(data.largestVolume, data.tankVolume);
        if (!(largest <= kUzk400MaxVolume)) {
            return rs::Format(rs::Id::GaugeVolumeTooLarge,
                              {text(largest), name, text(kUzk400MaxVolume)});
        }
        const long double smallest = std::min<long double>(data.smallestVolume, data.tankVolume);
        if (!(smallest >= 0)) {
            return rs::Format(rs::Id::GaugeVolumeOutOfRange,
                              {text(smallest), name, text(0), text(kUzk400MaxVolume)});
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckGaugeLimits(GaugeType type, const WritePreparation& data,
                                            char decimalSeparator) {
    const std::string name(GaugeTypeName(type));
    if (auto refusal = CheckPoints(type, data, name)) {
        return refusal;
    }
    if (auto refusal = CheckLevels(type, data, name)) {
        return refusal;
    }
    return CheckVolumes(type, data, name, decimalSeparator);
}

} // namespace gauge

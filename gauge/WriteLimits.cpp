/*
 * Decides whether a gauge type can hold a prepared table, checking the row count, then levels and
 * dimensions, then volumes, and returning the first refusal with its values for the message. It
 * judges the wide values kept beside the 16-bit forms, since those forms may already be cut.
 * WriteExchange hands the result out through CheckRequest, which ExchangeDriver::Run asks before
 * it opens the port.
 */
#include "gauge/WriteLimits.h"

#include "core/NumberText.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>

namespace gauge {
namespace {

bool Within(long double value, long double lowest, long double highest) {
    return value >= lowest && value <= highest; // false for a NaN
}

Result<> CheckPoints(GaugeType type, const WritePreparation& data, const std::string& name) {
    const int maxPoints = type == GaugeType::Orin ? kOrinMaxPoints
                          : IsUzk310(type)        ? kUzk310MaxPoints
                                                  : 0;
    // Zero means no limit of this kind for the type. The test uses rowCount because pointCount is
    // already cut to 16 bits: 65537 rows would read as 1.
    if (maxPoints != 0 && data.rowCount > maxPoints) {
        return Refuse(rs::Id::GaugeTooManyPoints,
                      {std::int64_t{data.rowCount}, name, std::int64_t{maxPoints}});
    }
    return {};
}

Result<> CheckLevels(GaugeType type, const WritePreparation& data, const std::string& name) {
    // Outside this range PrepareWrite leaves startLevel at 0, so the frames would carry a wrong
    // start level.
    if (!Within(data.firstLevel, 0, kMaxFirstLevelMm)) {
        return Refuse(rs::Id::GaugeFirstLevelOutOfRange,
                      {std::int64_t{data.firstLevel}, std::int64_t{kMaxFirstLevelMm}});
    }
    const std::int32_t maxHeight = IsUzk310(type)              ? kUzk310MaxField
                                   : type == GaugeType::Uzk400 ? kUzk400MaxHeightMm
                                                               : 0;
    if (maxHeight != 0 && !Within(data.heightMm, 0, maxHeight)) {
        return Refuse(rs::Id::GaugeHeightOutOfRange,
                      {std::int64_t{data.heightMm}, name, std::int64_t{maxHeight}});
    }
    // The step is negative when row 1 lies below row 0; a single row has step 0 and passes.
    if (IsUzk310(type) && !Within(data.stepMm, 0, kUzk310MaxField)) {
        return Refuse(rs::Id::GaugeStepOutOfRange,
                      {data.stepMm, name, std::int64_t{kUzk310MaxField}});
    }
    // PutImageWord drops levels above 6015, so such rows would vanish from the image without
    // notice.
    if (type == GaugeType::Uzk400 && data.highestLevel > kUzk400MaxLevelMm) {
        return Refuse(rs::Id::GaugeLevelTooHigh,
                      {std::int64_t{data.highestLevel}, name, std::int64_t{kUzk400MaxLevelMm}});
    }
    return {};
}

// The first of the volumes that lies outside [lowest, highest], if any.
std::optional<long double> VolumeOutside(std::initializer_list<long double> volumes,
                                         long double lowest, long double highest) {
    for (const long double volume : volumes) {
        // A NaN fails Within and so counts as outside.
        if (!Within(volume, lowest, highest)) {
            return volume;
        }
    }
    return std::nullopt;
}

Result<> CheckVolumes(GaugeType type, const WritePreparation& data, const std::string& name,
                      char separator) {
    const auto text = [separator](long double value) {
        return numtext::FormatGeneral(value, separator);
    };
    switch (type) {
    case GaugeType::Orin:
        // The exact volumes are tested, as ToSingle has already turned larger ones into
        // infinities.
        if (const auto outside =
                VolumeOutside({data.smallestVolume, data.largestVolume, data.fullVolumeValue},
                              -kOrinMaxVolume, kOrinMaxVolume)) {
            return Refuse(rs::Id::GaugeVolumeOutOfRange,
                          {text(*outside), name, text(-kOrinMaxVolume), text(kOrinMaxVolume)});
        }
        return {};
    case GaugeType::Uzk310B204:
    case GaugeType::Uzk310B211: {
        // A scaled value is truncated toward zero into 16 bits: from 0 up to 65535 counts.
        const long double scale = data.volumeScale;
        // The scale follows the full volume, so it also caps the points: a full volume of 50 gives
        // scale 100 and a highest volume of 655.35.
        const long double highest = kUzk310MaxField / scale;
        for (const long double volume :
             {data.fullVolumeValue, data.smallestVolume, data.largestVolume}) {
            const long double scaled = volume * scale;
            // Both bounds are open because truncation follows: -0.5 becomes 0 and 65535.9 becomes
            // 65535, while -1 and 65536 would wrap. Written as a negation so that a NaN is refused
            // too.
            if (!(scaled > -1 && scaled < kUzk310MaxField + 1)) {
                return Refuse(rs::Id::GaugeScaledVolumeOutOfRange,
                              {text(volume), name, text(data.fullVolumeValue), text(highest)});
            }
        }
        return {};
    }
    case GaugeType::Uzk400: {
        // The tank volume counts as well: it fills the image above the last row's level and goes
        // into the closing frame. At 655.36 the count would be 65536, which is 0 in 16 bits.
        const long double largest = std::max<long double>(data.largestVolume, data.tankVolume);
        if (!(largest <= kUzk400MaxVolume)) {
            return Refuse(rs::Id::GaugeVolumeTooLarge,
                          {text(largest), name, text(kUzk400MaxVolume)});
        }
        const long double smallest = std::min<long double>(data.smallestVolume, data.tankVolume);
        // A negative volume would wrap to a large one: -0.01 would be stored as 65535, or 655.35
        // m³.
        if (!(smallest >= 0)) {
            return Refuse(rs::Id::GaugeVolumeOutOfRange,
                          {text(smallest), name, text(0), text(kUzk400MaxVolume)});
        }
        return {};
    }
    }
    return {};
}

} // namespace

// The separator only shapes the volumes quoted in a refusal; it has no part in the checks.
Result<> CheckGaugeLimits(GaugeType type, const WritePreparation& data, char decimalSeparator) {
    const std::string name(GaugeTypeName(type));
    if (auto points = CheckPoints(type, data, name); !points) {
        return points;
    }
    if (auto levels = CheckLevels(type, data, name); !levels) {
        return levels;
    }
    return CheckVolumes(type, data, name, decimalSeparator);
}

} // namespace gauge

#include "gauge/WritePreparation.h"

#include "core/Interpolate.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "core/Rs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gauge {
namespace {

PreparationResult Failure(MessageKind kind, std::string message) {
    PreparationResult result;
    result.kind = kind;
    result.message = std::move(message);
    return result;
}

PreparationResult NotANumber(const std::string& text) {
    return Failure(MessageKind::Error, rs::Format(rs::Id::NotANumber, {text}));
}

// A volume as a single; beyond the singles it is an infinity of its sign (a plain
// conversion would be undefined there).
float ToSingle(long double value) {
    constexpr long double largest = std::numeric_limits<float>::max();
    if (std::isnan(value) || std::fabs(value) <= largest) {
        return static_cast<float>(value);
    }
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
}

// A value kept to 16 bits after `toWhole`; values far outside 16 bits, which the gauge
// limits refuse, give 0 rather than an overflowing conversion.
template <typename ToWhole>
std::uint16_t Low16(long double value, ToWhole toWhole) {
    if (!(std::fabs(value) < 1e9L)) {
        return 0;
    }
    return static_cast<std::uint16_t>(toWhole(value) & 0xFFFF);
}

// Hundredths of m³, rounded to nearest with halves to even, kept to 16 bits.
std::uint16_t Hundredths(long double volume) {
    return Low16(volume * 100.0L, [](long double v) { return std::llrint(v); });
}

// A value of the 16-bit scale: truncated toward zero, kept to 16 bits.
std::uint16_t Scaled(long double value) {
    return Low16(value, [](long double v) { return static_cast<long long>(v); });
}

void PutImageWord(std::vector<std::uint8_t>& image, long long level, std::uint16_t value) {
    if (level < 0 || level >= kImageLevels) {
        return; // levels above 6015 mm fall outside the part that is sent
    }
    image[2 * level] = static_cast<std::uint8_t>(value >> 8);
    image[2 * level + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

void BuildMillimetreImage(const std::vector<std::int32_t>& levels,
                          const std::vector<float>& volumes, double tankVolume,
                          std::vector<std::uint8_t>& image) {
    std::int32_t previousLevel = 0;
    float previousVolume = 0.0f;
    long long level = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels below 0 have no place in the image: the walk starts at 0 at the lowest.
        for (level = std::max(previousLevel, 0); level < levels[i] && level < kImageLevels;
             ++level) {
            PutImageWord(
                image, level,
                Hundredths(Interpolate(static_cast<float>(level), static_cast<float>(previousLevel),
                                       previousVolume, static_cast<float>(levels[i]), volumes[i])));
        }
        previousLevel = levels[i];
        previousVolume = volumes[i];
    }
    level = levels.back();
    PutImageWord(image, level, Hundredths(volumes.back()));
    const std::uint16_t full = Hundredths(tankVolume);
    for (long long rest = level + 1; rest < kImageLevels; ++rest) {
        PutImageWord(image, rest, full);
    }
}

// The largest power of ten, at most 1000, that keeps the full volume within 9999,
// stopping early when it hits 9999 exactly.
void ChooseVolumeScale(double fullVolume, std::uint8_t& decimals, double& multiplier) {
    decimals = 0;
    multiplier = 1.0;
    if (fullVolume < 1.0) {
        decimals = 3;
        multiplier = 1000.0;
        return;
    }
    for (;;) {
        const double scaled = std::trunc(multiplier * fullVolume);
        if (scaled > kScaledLimit) {
            multiplier /= 10.0;
            --decimals;
            return;
        }
        if (scaled == kScaledLimit || decimals == 3) {
            return;
        }
        ++decimals;
        multiplier *= 10.0;
    }
}

} // namespace

PreparationResult PrepareWrite(const WriteInputs& inputs) {
    const CalibrationTable& table = inputs.table;
    if (!table.IsPresent()) {
        return Failure(MessageKind::Warning, rs::Text(rs::Id::CreateTableFirst));
    }

    std::vector<std::int32_t> levels;
    std::vector<float> volumes;
    std::vector<long double> exactVolumes;
    for (int i = 0; i < table.RowCount(); ++i) {
        // The gauge counts levels in 32 bits.
        const double level = table.Level(i);
        if (!(level >= std::numeric_limits<std::int32_t>::min() &&
              level <= std::numeric_limits<std::int32_t>::max())) {
            return NotANumber(numtext::FormatGeneral(level, inputs.decimalSeparator));
        }
        levels.push_back(static_cast<std::int32_t>(level));
        // The gauge holds the table the user sees.
        const long double volume = rowtext::ShownVolume(table, i);
        exactVolumes.push_back(volume);
        volumes.push_back(ToSingle(volume));
    }

    WritePreparation data;
    // A single row has no step; it is written with step 0.
    data.stepMm = levels.size() > 1 ? std::int64_t{levels[1]} - levels[0] : 0;
    data.stepText = std::to_string(data.stepMm);
    data.rowCount = table.RowCount();
    data.pointsText = std::to_string(data.rowCount);
    data.pointCount = static_cast<std::uint16_t>(data.rowCount);
    for (const float volume : volumes) {
        data.pointVolumes24.push_back(EncodeFloat24(volume));
    }

    // The height takes decimals as every dimension field does (a fitted tank's, a file's).
    const auto height = numtext::ParseFloat(inputs.heightText, inputs.decimalSeparator);
    if (!height || !std::isfinite(*height)) {
        return NotANumber(inputs.heightText);
    }
    data.height = static_cast<double>(*height);
    constexpr long double widest = std::numeric_limits<std::int32_t>::max();
    data.heightMm = static_cast<std::int32_t>(std::llround(std::clamp(*height, -widest, widest)));
    data.heightText = inputs.heightText;
    data.tankVolume = inputs.tankVolume;
    if (data.heightMm <= 6000 || inputs.tankVolume <= 99.99) {
        BuildMillimetreImage(levels, volumes, inputs.tankVolume, data.millimetreImage);
    }

    const auto fullVolume = numtext::ParseFloat(inputs.fullVolumeText, inputs.decimalSeparator);
    if (!fullVolume) {
        return NotANumber(inputs.fullVolumeText);
    }
    if (*fullVolume > kScaledLimit) {
        return Failure(MessageKind::Plain, rs::Text(rs::Id::VolumeOver9999));
    }
    // Below the doubles only a text far from any tank gets; it stays the lowest double.
    const double q = static_cast<double>(
        std::max(*fullVolume, static_cast<long double>(std::numeric_limits<double>::lowest())));
    double multiplier = 1.0;
    ChooseVolumeScale(q, data.volumeDecimals, multiplier);
    data.fullVolumeText = numtext::FormatGeneral(q, inputs.decimalSeparator);
    data.fullVolume = ToSingle(*fullVolume);
    data.fullVolumeValue = *fullVolume;
    data.volumeScale = multiplier;
    data.scaledFullVolume = Scaled(multiplier * q);
    for (const long double volume : exactVolumes) {
        data.pointVolumes16.push_back(Scaled(volume * multiplier));
    }

    // The table's start level is its first row's level, held in 16 bits.
    data.firstLevel = levels.front();
    if (data.firstLevel >= 0 && data.firstLevel <= std::numeric_limits<std::uint16_t>::max()) {
        data.startLevel = static_cast<std::uint16_t>(data.firstLevel);
    }
    data.highestLevel = *std::max_element(levels.begin(), levels.end());
    data.smallestVolume = *std::min_element(exactVolumes.begin(), exactVolumes.end());
    data.largestVolume = *std::max_element(exactVolumes.begin(), exactVolumes.end());

    PreparationResult result;
    result.data = std::move(data);
    return result;
}

} // namespace gauge

#pragma once
// What a table write needs from the table on show, prepared before the write dialog opens:
// one form per family of gauge types ("ОРИН" Float24 volumes, the УЗК-310 16-bit scale, the
// УЗК-400 millimetre image) and the texts of the dialog's information page.

#include "core/CalibrationTable.h"
#include "gauge/ExchangeActions.h"
#include "gauge/Float24.h"

#include <optional>

namespace gauge {

// The УЗК-400 image: a 16-bit volume in hundredths of m³ for every level 0..6015 mm.
inline constexpr int kImageLevels = 6016;
inline constexpr int kImageBytes = 2 * kImageLevels;
inline constexpr int kScaledLimit = 9999;

struct WriteInputs {
    const CalibrationTable& table;
    std::string heightText;     // the main window's height field, mm
    std::string fullVolumeText; // the main window's full-volume field, m³
    double tankVolume = 0.0;    // full volume of the tank as last computed or read, m³
    char decimalSeparator = ',';
};

struct WritePreparation {
    std::uint16_t pointCount = 0;
    std::vector<Float24> pointVolumes24;
    std::vector<std::uint16_t> pointVolumes16;
    std::uint8_t volumeDecimals = 0; // a scaled value v means v / 10^volumeDecimals m³
    std::uint16_t scaledFullVolume = 0;
    std::vector<std::uint8_t> millimetreImage = std::vector<std::uint8_t>(kImageBytes, 0);

    // The information page, which the frames read back.
    std::string heightText;     // HEdit
    std::string fullVolumeText; // VEdit
    std::string pointsText;     // NEdit
    std::string stepText;       // SEdit
    double height = 0;          // mm, as the height field gives it (decimals kept)
    std::int32_t heightMm = 0;  // the height to the nearest whole mm
    std::int64_t stepMm = 0;    // level of row 1 less level of row 0, whatever they are
    float fullVolume = 0.0f;
    std::uint16_t startLevel = 0; // the first level, when the table's 16 bits hold it
    double tankVolume = 0.0;

    // What the gauge types' limits are judged on. The forms above are computed for every
    // gauge type whatever their values; a value a type cannot hold is refused by the limits
    // before anything is sent, so its stored form is never used.
    int rowCount = 0;
    std::int32_t firstLevel = 0;
    std::int32_t highestLevel = 0;
    long double smallestVolume = 0.0;
    long double largestVolume = 0.0;
    long double fullVolumeValue = 0.0; // VEdit as a number
    long double volumeScale = 1.0;     // 10^volumeDecimals
};

struct PreparationResult {
    std::optional<WritePreparation> data;
    // Why nothing was prepared.
    MessageKind kind = MessageKind::Error;
    std::string message;
};

PreparationResult PrepareWrite(const WriteInputs& inputs);

} // namespace gauge

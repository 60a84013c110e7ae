#pragma once
// Turns the inputs of a tank into the tank a table is generated for: counts the unknown
// dimensions, checks the inputs, derives the one unknown and the full volume, and says which
// values were derived. The inputs are numbers; reading them from texts (the window's fields,
// the command line's options) is the caller's.

#include "calc/ShapeDetails.h"
#include "calc/Tank.h"
#include "core/Refusal.h"

#include <cstdint>
#include <optional>

// The inputs a refusal can point at, where the user corrects them.
enum class TankInputField {
    Height,
    ShellLength,
    HeadLength,
    Step,
    FullVolume,
    Tilt,
    VesselCount,
    Crown,
    Knuckle,
    BottomHeight,
    TopHeight
};

// A dimension or the volume left at 0 is an unknown, derived from the others.
struct TankInputs {
    double height = 0;            // H, mm
    double shellLength = 0;       // L, mm
    double headLength = 0;        // L1, or the width W of an elliptic cylinder, mm
    std::int32_t step = 0;        // calibration step, whole mm
    double fullVolume = 0;        // V of one vessel, m³
    double tiltDeg = 0;           // degrees; types without a tilt take none
    std::int32_t vesselCount = 1; // communicating vessels; 0 is taken as 1
    ShapeDetails details{};       // read by the kinds with custom or chosen heads
};

struct PreparedTank {
    Result<Tank> tank; // the complete tank, or the message the run stops with
    // The input a refusal points at; none when the refusal is about the inputs as a whole
    // (too many unknowns, an unknown geometry).
    std::optional<TankInputField> faultyField;

    // The dimensions derived from the others (0 where given), as the tank is made with them:
    // to a tenth of a millimetre, or with every digit when `everyDigit` (the rounded tank could
    // not be built).
    double derivedHeight = 0, derivedShellLength = 0, derivedHeadLength = 0;
    bool everyDigit = false;
    // The full volume of all vessels, m³, once the dimensions are complete (also when the
    // step then gives too many points).
    std::optional<float> fullVolume;
};

PreparedTank PrepareTank(int code, const TankInputs& inputs);

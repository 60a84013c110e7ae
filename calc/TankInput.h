#pragma once
// Turns the texts of the tank input fields into the tank a table is generated for: counts
// the unknown dimensions, reads and checks the inputs, derives the one unknown and the full
// volume, and says what the fields show afterwards. Shared by the main window and the
// command line.

#include "calc/Tank.h"
#include "core/Refusal.h"

#include <string>

struct TankInputTexts {
    std::string height;      // H, mm
    std::string shellLength; // L, mm
    std::string headLength;  // L1, or the width W of an elliptic cylinder, mm
    std::string step;        // calibration step, whole mm
    std::string fullVolume;  // V, m³
    std::string tilt;        // degrees
    std::string vesselCount; // communicating vessels
};

using TankInputField = std::string TankInputTexts::*;

// Whether a field takes a number with decimals: the dimensions, the volume and the tilt do (a
// fitted tank's dimensions and a file's height have them); the step and the vessel count are
// whole numbers. The window's key filters and every command that reads the fields follow it.
bool TakesDecimals(TankInputField field);

struct PreparedTank {
    TankInputTexts texts; // what the fields show now, also after a refusal
    Result<Tank> tank;    // the complete tank, or the message the run stops with
    // The field a refusal points at, where the user corrects the input; none when the
    // refusal is about the inputs as a whole (too many unknowns, an unknown geometry).
    TankInputField faultyField = nullptr;
};

PreparedTank PrepareTank(int code, const TankInputTexts& texts, char decimalSeparator);

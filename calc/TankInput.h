#pragma once
// Turns the texts of the tank input fields into the tank a table is generated for: counts
// the unknown dimensions, reads and checks the inputs, derives the one unknown and the full
// volume, and says what the fields show afterwards. Shared by the main window and the
// command line.

#include "calc/Tank.h"
#include "core/Rs.h"

#include <optional>
#include <string>
#include <vector>

struct TankInputTexts {
    std::string height;      // H, mm (DimEdit1)
    std::string shellLength; // L, mm (DimEdit2)
    std::string headLength;  // L1, or the width W for code 5, mm (DimEdit3)
    std::string step;        // calibration step, whole mm (DimEdit4)
    std::string fullVolume;  // V, m³ (DimEdit5)
    std::string tilt;        // degrees (AlphaEdit)
    std::string vesselCount; // communicating vessels (NumEdit)
};

struct InputError {
    rs::Id id;
    std::vector<rs::FormatArg> args;
    std::string Message() const { return rs::Format(id, args); }
};

struct PreparedTank {
    TankInputTexts texts;            // what the fields show now, also after an error
    std::optional<InputError> error; // the run stops with this message
    Tank tank;                       // complete when there is no error
};

PreparedTank PrepareTank(int code, const TankInputTexts& texts, char decimalSeparator);

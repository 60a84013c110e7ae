#pragma once
// The controlled-level panel as texts: the percentage, volume or level the user typed is
// converted through the table on show into the other two, with the distance from the
// gauge's flange down to that level. The panel's fields move in and out as they show.

#include "calc/ControlledLevel.h"
#include "core/CalibrationTable.h"
#include "core/Refusal.h"

#include <optional>
#include <string>

// The texts are in the units the table is shown in (mm and m³ by default): the volume with
// its unit's decimals (three in m³), the levels with theirs (whole mm); they are converted to
// mm and m³ for the table and back.
struct ControlledLevelTexts {
    std::string percentage;    // CPEdit, one decimal
    std::string volume;        // CVEdit, m³ with three decimals
    std::string level;         // CLEdit, whole mm
    std::string flange;        // FEdit: height of the flange above the bottom, whole mm
    std::string flangeToLevel; // LFEdit: from the flange down to the level, whole mm
};

// The flange field's text when an input field is entered: the tank's top, in whole
// millimetres as every level field shows them (a tilted tank's top has a fraction).
std::string DefaultFlangeText(const CalibrationTable& table, char decimalSeparator,
                              const units::TableUnits& shown = {});

// Converts the field `entered` (none: only the flange is checked). A flange below the
// tank's top is raised to it. A level that cannot be computed shows as "ниже таблицы" or
// "выше таблицы". A text that is not a number refuses the whole conversion and changes
// nothing.
Result<ControlledLevelTexts> ConvertControlledLevel(const CalibrationTable& table,
                                                    std::optional<ControlledInput> entered,
                                                    ControlledLevelTexts fields,
                                                    char decimalSeparator,
                                                    const units::TableUnits& shown = {});

#pragma once
// Which tank inputs a geometry code offers: the dimension labels, the enabled fields and the
// head inputs of the later kinds.

#include "core/Rs.h"

#include <array>
#include <optional>

struct InputSetup {
    // Labels of H, L and L1/W; none for codes without geometry (the labels stay as they were).
    std::optional<rs::Id> heightLabel;
    std::optional<rs::Id> lengthLabel;
    std::optional<rs::Id> endLabel;
    // Height, shell length, end length or width, step, full volume.
    std::array<bool, 5> dimEnabled{true, true, true, true, true};
    bool tiltEnabled = false;
    // The crown and knuckle radii of a custom torispherical head.
    bool headRadii = false;
    // The bottom and top of a vertical cylinder, each with its height where it takes one.
    bool chosenHeads = false;
};

InputSetup InputSetupForCode(int code);

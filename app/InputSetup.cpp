#include "InputSetup.h"

InputSetup InputSetupForCode(int code) {
    InputSetup setup;
    if (code < 0 || code > 18)
        return setup;
    setup.heightLabel = rs::Id::STR_000;
    setup.lengthLabel = rs::Id::STR_001;
    setup.endLabel = code == 5 ? rs::Id::STR_003 : rs::Id::STR_002;
    if (code == 0)
        setup.dimEnabled[2] = false; // flat ends have no length
    if (code == 4)
        setup.dimEnabled[1] = setup.dimEnabled[2] = false; // a sphere has only its diameter
    // Two-end horizontal cylinders can lie tilted; the others are always level.
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
        setup.tiltEnabled = true;
        break;
    default:
        break;
    }
    return setup;
}

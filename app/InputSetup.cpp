#include "InputSetup.h"

#include "Tank.h"

InputSetup InputSetupForCode(int code) {
    InputSetup setup;
    if (!tankcode::IsKnown(code))
        return setup;
    setup.heightLabel = rs::Id::STR_000;
    setup.lengthLabel = rs::Id::STR_001;
    setup.endLabel = code == 5 ? rs::Id::STR_003 : rs::Id::STR_002;
    if (code == 0)
        setup.dimEnabled[2] = false; // flat ends have no length
    if (code == 4)
        setup.dimEnabled[1] = setup.dimEnabled[2] = false; // a sphere has only its diameter
    setup.tiltEnabled = tankcode::TakesTilt(code);
    return setup;
}

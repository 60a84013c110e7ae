#include "application/InputSetup.h"

#include "calc/Tank.h"

InputSetup InputSetupForCode(int code) {
    InputSetup setup;
    if (!tankcode::IsKnown(code))
        return setup;
    setup.heightLabel = rs::Id::HeightLabel;
    setup.lengthLabel = rs::Id::ShellLengthLabel;
    setup.endLabel = code == 5 ? rs::Id::WidthLabel : rs::Id::HeadLengthLabel;
    if (code == 0)
        setup.dimEnabled[2] = false; // flat ends have no length
    if (code == 4)
        setup.dimEnabled[1] = setup.dimEnabled[2] = false; // a sphere has only its diameter
    setup.tiltEnabled = tankcode::TakesTilt(code);
    return setup;
}

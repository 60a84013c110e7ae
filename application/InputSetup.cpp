/*
 * Translates a geometry code's TankKind into the labels and enabled fields of the input form. An
 * unknown code gets the defaults: no labels, all five dimension fields enabled, and tilt and head
 * inputs off.
 */
#include "application/InputSetup.h"

#include "calc/TankKind.h"

InputSetup InputSetupForCode(int code) {
    InputSetup setup;
    const TankKind* kind = tankkind::Find(code);
    if (!kind)
        return setup;
    setup.heightLabel = rs::Id::HeightLabel;
    setup.lengthLabel = rs::Id::ShellLengthLabel;
    setup.endLabel =
        kind->third == ThirdDimension::Width ? rs::Id::WidthLabel : rs::Id::HeadLengthLabel;
    setup.dimEnabled[1] = kind->HasShellLength();
    setup.dimEnabled[2] = kind->third != ThirdDimension::None;
    setup.tiltEnabled = kind->takesTilt;
    setup.headRadii = kind->TakesHeadRadii();
    setup.chosenHeads = kind->TakesChosenHeads();
    return setup;
}

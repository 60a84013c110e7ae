/*
 * Pins down which labels, dimension fields, tilt field and head inputs InputSetupForCode gives for
 * each tank code, including codes it has no geometry for.
 */
#include "application/InputSetup.h"

#include <gtest/gtest.h>

TEST(InputSetup, LabelsFieldsAndTiltPerCode) {
    for (int code = 0; code <= 18; ++code) {
        const InputSetup s = InputSetupForCode(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(s.heightLabel, rs::Id::HeightLabel);
        EXPECT_EQ(s.lengthLabel, rs::Id::ShellLengthLabel);
        EXPECT_EQ(s.endLabel, code == 5 ? rs::Id::WidthLabel : rs::Id::HeadLengthLabel);
        EXPECT_TRUE(s.dimEnabled[0]);
        EXPECT_EQ(s.dimEnabled[1], code != 4);
        EXPECT_EQ(s.dimEnabled[2], code != 0 && code != 4);
        EXPECT_TRUE(s.dimEnabled[3]);
        EXPECT_TRUE(s.dimEnabled[4]);
        // True for 0 to 3 and for the odd codes from 9: 9 and 17 have the tilt, 5, 8 and 10 do
        // not.
        const bool twoEnds = code <= 3 || (code >= 9 && code % 2 == 1);
        EXPECT_EQ(s.tiltEnabled, twoEnds);
    }
}

TEST(InputSetup, CodesWithoutGeometryLeaveTheLabels) {
    for (int code : {-1, 31, 200}) {
        const InputSetup s = InputSetupForCode(code);
        // The label is an optional left empty, which is different from naming a default label.
        EXPECT_FALSE(s.heightLabel);
        EXPECT_FALSE(s.endLabel);
        EXPECT_FALSE(s.tiltEnabled);
        EXPECT_TRUE(s.dimEnabled[2]);
    }
}

TEST(InputSetup, HeadInputsOnlyForTheKindsThatTakeThem) {
    // The range starts and ends outside the known codes, so -1 and 31 must come out with both
    // flags off.
    for (int code = -1; code <= 31; ++code) {
        const InputSetup s = InputSetupForCode(code);
        SCOPED_TRACE(code);
        EXPECT_EQ(s.headRadii, code == 25 || code == 26);
        EXPECT_EQ(s.chosenHeads, code == 29);
    }
}

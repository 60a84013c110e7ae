/*
 * Checks how one entered field of a controlled level (percentage, volume or level) is turned into
 * the others, and how the flange height is checked and used for the distance down to the level.
 * The tests share one computed cylinder table with easily verified values, so the expected texts
 * can be worked out by hand. Texts go in and come out with a decimal comma.
 */
#include "application/ControlledLevelTexts.h"

#include "calc/TableGeneration.h"
#include "calc/TankInput.h"

#include <gtest/gtest.h>

namespace {

// A level cylinder 2000 mm across and 6000 mm long with flat ends, every 10 mm: half its
// volume lies below half its height.
const CalibrationTable& Cylinder() {
    // Built once, on the first call, and shared by the tests. The checks inside are EXPECT because
    // ASSERT cannot be used in a function that returns a value; a failed generation yields an
    // empty table.
    static const CalibrationTable table = [] {
        TankInputs inputs;
        inputs.height = 2000;
        inputs.shellLength = 6000;
        inputs.step = 10;
        const PreparedTank prepared = PrepareTank(0, inputs);
        EXPECT_TRUE(prepared.tank);
        GenerationOptions options;
        options.style.decimalSeparator = ',';
        auto generated = GenerateTable(*prepared.tank, options);
        EXPECT_TRUE(generated);
        return generated.value_or(CalibrationTable());
    }();
    return table;
}

TEST(ControlledLevelTexts, TheEnteredFieldGivesTheOtherTwoAndTheDistanceFromTheFlange) {
    // The texts stand in the order percentage, volume, level, flange, flange to level. For 50 %
    // the level is half of 2000, so 1000; the volume is π·1²·6 / 2 = 9.425 m³; a flange at 2500
    // leaves 2500 - 1000 = 1500. With the flange raised from 1500 to 2000 the distance is 2000 -
    // 1000 = 1000.
    const struct {
        std::optional<ControlledInput> entered;
        ControlledLevelTexts in;
        ControlledLevelTexts out;
    } cases[] = {
        {ControlledInput::Percentage,
         {"50", "", "", "2500", ""},
         {"50,0", "9,425", "1000", "2500", "1500"}},
        {ControlledInput::Level,
         {"", "", "1000", "2500", ""},
         {"50,0", "9,425", "1000", "2500", "1500"}},
        // A flange below the top is raised to it.
        {ControlledInput::Level,
         {"", "", "1000", "1500", ""},
         {"50,0", "9,425", "1000", "2000", "1000"}},
        // No field entered: only the flange is checked.
        {std::nullopt, {"50", "", "", "1500", "x"}, {"50", "", "", "2000", "x"}},
        // Nothing typed: nothing happens.
        {ControlledInput::Volume, {"", "", "", "1500", ""}, {"", "", "", "1500", ""}},
    };
    for (const auto& c : cases) {
        const auto converted = ConvertControlledLevel(Cylinder(), c.entered, c.in, ',');
        ASSERT_TRUE(converted) << converted.error().message;
        EXPECT_EQ(converted->percentage, c.out.percentage) << c.in.percentage << c.in.level;
        EXPECT_EQ(converted->volume, c.out.volume);
        EXPECT_EQ(converted->level, c.out.level);
        EXPECT_EQ(converted->flange, c.out.flange);
        EXPECT_EQ(converted->flangeToLevel, c.out.flangeToLevel);
    }
}

TEST(ControlledLevelTexts, ATextThatIsNotANumberRefusesAndChangesNothing) {
    // The first case spoils the entered field, the other two the flange. An empty flange is
    // refused here because a percentage was typed; with the entered field empty too, nothing would
    // be converted or refused.
    for (const ControlledLevelTexts& in : {ControlledLevelTexts{"1,2,3", "", "", "1500", ""},
                                           ControlledLevelTexts{"50", "", "", ",", ""},
                                           ControlledLevelTexts{"50", "", "", "", ""}}) {
        const auto converted =
            ConvertControlledLevel(Cylinder(), ControlledInput::Percentage, in, ',');
        ASSERT_FALSE(converted);
        EXPECT_EQ(converted.error().id, rs::Id::NotANumber);
    }
}

TEST(ControlledLevelTexts, TheDefaultFlangeIsTheTopInWholeMillimetres) {
    // The text has no decimal part, so the separator passed in does not show.
    EXPECT_EQ(DefaultFlangeText(Cylinder(), ','), "2000");
}

} // namespace

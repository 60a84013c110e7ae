#include "calc/TankInput.h"

#include <gtest/gtest.h>

// The texts of the fields are read elsewhere (application/TankFields); here the numbers.

TEST(TankInput, TheUnknownIsDerivedAndSaidToBe) {
    // A flat cylinder of 20 m³ and 6000 mm: H = 2·√(V / (π·L)) = 2060.1 mm to a tenth.
    const PreparedTank p = PrepareTank(0, {0, 6000, 0, 10, 20, 0, 1});
    ASSERT_TRUE(p.tank) << p.tank.error().message;
    EXPECT_NEAR(p.derivedHeight, 2060.1, 1e-3);
    EXPECT_EQ(p.derivedShellLength, 0);
    EXPECT_FALSE(p.everyDigit);
    EXPECT_EQ(p.tank->radius, 1030.05f);
    ASSERT_TRUE(p.fullVolume);
    EXPECT_EQ(*p.fullVolume, p.tank->fullVolume);
}

TEST(TankInput, ARefusalNamesTheInputToCorrect) {
    const struct {
        const char* what;
        int code;
        TankInputs inputs;
        rs::Id id;
        std::optional<TankInputField> field;
    } cases[] = {
        {"no step", 0, {2000, 6000, 0, 0, 0, 0, 1}, rs::Id::EnterStep, TankInputField::Step},
        {"two unknowns", 2, {2000, 0, 0, 10, 0, 0, 1}, rs::Id::TooManyUnknowns, std::nullopt},
        {"negative vessels",
         0,
         {2000, 6000, 0, 10, 0, 0, -2},
         rs::Id::ValuesInvalid,
         TankInputField::VesselCount},
        {"negative tilt",
         0,
         {2000, 6000, 0, 10, 0, -1, 1},
         rs::Id::NegativeTilt,
         TankInputField::Tilt},
        {"unknown geometry",
         40,
         {2000, 6000, 500, 10, 0, 0, 1},
         rs::Id::ValuesInvalid,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const PreparedTank p = PrepareTank(c.code, c.inputs);
        ASSERT_FALSE(p.tank) << c.what;
        EXPECT_EQ(p.tank.error().id, c.id) << c.what;
        EXPECT_EQ(p.faultyField, c.field) << c.what;
    }
    // A sphere takes no tilt: a negative one is not even looked at.
    EXPECT_TRUE(PrepareTank(4, {2000, 0, 0, 10, 0, -1, 1}).tank);
}

/*
 * Runs typed texts through PrepareTankFields and checks the three things it hands back: the tank
 * or an error, the texts to show again, and the field to correct. Accepted input must give a tank
 * that matches the shown texts, so several tests feed those texts back in and expect the same
 * tank. Refused input must name the first failing check. The last test covers HeadsText, which
 * words the chosen heads from the same texts.
 */
#include "application/TankFields.h"

#include "core/NumberText.h"
#include "tests/calc/TestTanks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// The texts are passed on by position, so the parameters must stay in the order of the first
// members of TankInputTexts. The vessel count defaults to "1" rather than to an empty text because
// an empty count is refused as not a number, while an empty tilt is accepted as 0.
TankInputTexts Texts(std::string H, std::string L, std::string L1, std::string step,
                     std::string V = "", std::string tilt = "", std::string vessels = "1") {
    return {H, L, L1, step, V, tilt, vessels};
}

// The fields as shown make the same tank again.
void ExpectSameTank(const Tank& tank, const PreparedTankFields& again) {
    // A failed ASSERT leaves only this helper, which is enough to keep the lines below from
    // reading a tank that was not made. The comparisons are exact on purpose: a tank that is
    // merely close would mean the texts do not show what was calculated.
    ASSERT_TRUE(again.tank) << again.tank.error().message;
    EXPECT_EQ(again.tank->radius, tank.radius);
    EXPECT_EQ(again.tank->shellLength, tank.shellLength);
    EXPECT_EQ(again.tank->headLength, tank.headLength);
    EXPECT_EQ(again.tank->fullVolume, tank.fullVolume);
    EXPECT_EQ(again.tank->maxLevel, tank.maxLevel);
}

} // namespace

TEST(TankFields, FlatCylinderGetsItsVolumeDerivedAndShown) {
    // The separator must affect only the text, not the tank. The volume is π·1000²·6000 mm³ =
    // 18.8496 m³, shown as 18,850 or 18.850, and the empty L1 and tilt come back as 0.
    for (const char sep : {',', '.'}) {
        const PreparedTankFields p = PrepareTankFields(0, Texts("2000", "6000", "", "10"), sep);
        ASSERT_TRUE(p.tank) << p.tank.error().message;
        EXPECT_EQ(p.texts.fullVolume, sep == ',' ? "18,850" : "18.850");
        EXPECT_EQ(p.texts.headLength, "0");
        EXPECT_EQ(p.texts.tilt, "0");
        EXPECT_FLOAT_EQ(p.tank->fullVolume, float(std::numbers::pi * 1e6 * 6000 * 1e-9));
        EXPECT_EQ(p.tank->radius, 1000.0f);
        EXPECT_EQ(p.tank->maxLevel, 2000.0f);
        EXPECT_EQ(p.tank->step, 10.0f);
    }
}

TEST(TankFields, TypedVolumeIsReplacedByTheCapacity) {
    // H and L already fix the tank, so the typed 25,5 is not used to derive anything and gives way
    // to the calculated 18,850.
    const PreparedTankFields p = PrepareTankFields(0, Texts("2000", "6000", "", "10", "25,5"), ',');
    ASSERT_TRUE(p.tank);
    EXPECT_EQ(p.texts.fullVolume, "18,850");
}

TEST(TankFields, TiltRaisesTheTopLevel) {
    const PreparedTankFields p =
        PrepareTankFields(0, Texts("2000", "6000", "", "10", "", "5"), ',');
    ASSERT_TRUE(p.tank);
    EXPECT_NEAR(p.tank->maxLevel,
                2000 * std::cos(5 * std::numbers::pi / 180) +
                    6000 * std::sin(5 * std::numbers::pi / 180),
                0.01);
    // 2000·cos 5° is 1992.39 and 6000·sin 5° is 522.93, together 2515.32 mm.
    EXPECT_EQ(numtext::FormatFixed(p.tank->maxLevel, 1, ','), "2515,3");
    EXPECT_FLOAT_EQ(p.tank->tilt, float(5 * std::numbers::pi / 180));
}

TEST(TankFields, TiltIsIgnoredWhereTheFieldIsDisabled) {
    // Code 6 takes no tilt. The typed 5 must be dropped from the degrees, the radians and the top
    // level alike, which therefore stays at H.
    const PreparedTankFields p =
        PrepareTankFields(6, Texts("2000", "6000", "500", "10", "", "5"), ',');
    ASSERT_TRUE(p.tank);
    EXPECT_EQ(p.tank->tiltDeg, 0.0f);
    EXPECT_EQ(p.tank->tilt, 0.0f);
    EXPECT_EQ(p.tank->maxLevel, 2000.0f);
}

TEST(TankFields, VesselsMultiplyTheFullVolumeAndZeroVesselsMeansOne) {
    const PreparedTankFields three =
        PrepareTankFields(0, Texts("2000", "6000", "", "10", "", "", "3"), ',');
    ASSERT_TRUE(three.tank);
    // Three times 18.8496 m³ is 56.5487 m³. The multiplication comes before the rounding: three
    // times the shown 18,850 would give 56,550.
    EXPECT_EQ(three.texts.fullVolume, "56,549");
    EXPECT_EQ(three.tank->vesselCount, 3);
    const PreparedTankFields none =
        PrepareTankFields(0, Texts("2000", "6000", "", "10", "", "", "0"), ',');
    ASSERT_TRUE(none.tank);
    // The correction has to reach the shown text as well as the tank, or the two would disagree.
    EXPECT_EQ(none.texts.vesselCount, "1");
    EXPECT_EQ(none.tank->vesselCount, 1);
}

// One refused input with the error expected for it. A null field means that no single field is to
// blame, as when both H and V are empty or the geometry code is unknown.
struct RefusalCase {
    const char* what;
    int code;
    TankInputTexts texts;
    rs::Id id;
    TankInputTextField field; // where the user is sent to correct it
};

TEST(TankFields, RefusesWithTheMessageOfTheFirstFailingCheckAndPointsAtItsField) {
    using T = TankInputTexts;
    // Each row breaks one rule, except the one with step 10,5 and vessels x, which breaks two and
    // fixes the order: the step is reported first. The less obvious limits: at 20° the tangent
    // 0.364 exceeds 2000/6000 = 0.333; two hemispheres of radius 1000 hold 4.19 m³, more than the
    // 1 m³ typed; a 90° cone 1200 deep would need a radius of 1200 where the shell has 1000.
    const RefusalCase cases[] = {
        {"no step", 0, Texts("2000", "6000", "", ""), rs::Id::EnterStep, &T::step},
        {"step 0", 0, Texts("2000", "6000", "", "0"), rs::Id::EnterStep, &T::step},
        {"step too large", 0, Texts("2000", "6000", "", "70000"), rs::Id::StepTooLarge, &T::step},
        {"H and V empty", 0, Texts("", "6000", "", "10"), rs::Id::TooManyUnknowns, nullptr},
        {"two unknowns with ends", 2, Texts("2000", "", "", "10"), rs::Id::TooManyUnknowns,
         nullptr},
        {"negative tilt", 0, Texts("2000", "6000", "", "10", "", "-1"), rs::Id::NegativeTilt,
         &T::tilt},
        {"top end below the bottom end", 0, Texts("2000", "6000", "", "10", "", "20"),
         rs::Id::TiltTooLarge, &T::tilt},
        {"tilt at the limit", 0, Texts("2000", "2000", "", "10", "", "45"), rs::Id::TiltTooLarge,
         &T::tilt},
        {"negative height", 0, Texts("-2000", "6000", "", "10"), rs::Id::ValuesInvalid, &T::height},
        {"negative shell", 2, Texts("2000", "-6000", "500", "10"), rs::Id::ValuesInvalid,
         &T::shellLength},
        {"negative volume", 0, Texts("2000", "", "", "10", "-5"), rs::Id::ValuesInvalid,
         &T::fullVolume},
        {"negative vessel count", 0, Texts("2000", "6000", "", "10", "", "", "-2"),
         rs::Id::ValuesInvalid, &T::vesselCount},
        {"ends deeper than the radius", 2, Texts("2000", "6000", "1001", "10"),
         rs::Id::ValuesInvalid, &T::headLength},
        {"ends hold more than V", 2, Texts("2000", "", "1000", "10", "1"), rs::Id::ValuesInvalid,
         &T::fullVolume},
        {"ellipsoidal ends hold more than V", 3, Texts("2000", "", "1000", "10", "2"),
         rs::Id::ValuesInvalid, &T::fullVolume},
        {"cone wider than the shell", 9, Texts("2000", "6000", "1200", "10"), rs::Id::ValuesInvalid,
         &T::headLength},
        {"sphere with no height", 4, Texts("", "", "", "10"), rs::Id::ValuesInvalid, &T::height},
        {"unknown geometry", 31, Texts("2000", "6000", "500", "10"), rs::Id::ValuesInvalid,
         nullptr},
        {"negative geometry", -1, Texts("2000", "6000", "500", "10"), rs::Id::ValuesInvalid,
         nullptr},
        {"too many points", 0, Texts("30000", "6000", "", "1"), rs::Id::TooManyPoints, &T::step},
        {"height not a number", 0, Texts("2,0,0", "6000", "", "10"), rs::Id::NotANumber,
         &T::height},
        {"step and vessels not numbers", 0, Texts("2000", "6000", "", "10,5", "", "", "x"),
         rs::Id::NotANumber, &T::step},
        {"vessels not a number", 0, Texts("2000", "6000", "", "10", "", "", "x"),
         rs::Id::NotANumber, &T::vesselCount},
    };
    for (const auto& c : cases) {
        const PreparedTankFields p = PrepareTankFields(c.code, c.texts, ',');
        // Has to stop the test here, because the lines below read the error, which exists only
        // when no tank was made.
        ASSERT_FALSE(p.tank) << c.what;
        EXPECT_EQ(p.tank.error().id, c.id) << c.what << ": " << p.tank.error().message;
        EXPECT_TRUE(p.faultyField == c.field) << c.what;
    }
}

TEST(TankFields, TooManyPointsNamesTheLimit) {
    const PreparedTankFields p = PrepareTankFields(0, Texts("30000", "6000", "", "1"), ',');
    ASSERT_FALSE(p.tank);
    // Levels 0 to 25004 at 1 mm make 25005 points, the number the message must contain. A height
    // of 30000 mm would need 30001.
    EXPECT_NE(p.tank.error().message.find("25005"), std::string::npos) << p.tank.error().message;
    // 25004 mm at a 1 mm step is exactly the largest table.
    EXPECT_TRUE(PrepareTankFields(4, Texts("25004", "", "", "1"), ',').tank);
}

TEST(TankFields, TextThatIsNotANumberIsNamed) {
    // The step must be a whole number, so 10,5 is refused although it is a valid decimal. A lone
    // separator is not read as zero, and an empty vessel count is refused, unlike a typed 0, which
    // becomes 1.
    const struct {
        TankInputTexts texts;
        const char* offending;
    } cases[] = {
        {Texts("2,0,0", "6000", "", "10"), "2,0,0"},
        {Texts("2000", "6000", "", "10", ","), ","},
        {Texts("2000", "6000", "", "10,5"), "10,5"},
        {Texts("2000", "6000", "", "10", "", "", ""), ""},
        {Texts("2000", "6000", "", "10", "", "x"), "x"},
    };
    for (const auto& c : cases) {
        const PreparedTankFields p = PrepareTankFields(0, c.texts, ',');
        ASSERT_FALSE(p.tank) << c.offending;
        EXPECT_EQ(p.tank.error().id, rs::Id::NotANumber);
        // Building the expected message from the same id and the typed text checks that the right
        // text is quoted without fixing the wording around it.
        EXPECT_EQ(p.tank.error().message, rs::Format(rs::Id::NotANumber, {c.offending}));
    }
}

TEST(TankFields, FullConeTypedNaturallyHasNoTip) {
    // Apex 90° and L1 = R: tan 45° is not exactly 1.
    const PreparedTankFields p = PrepareTankFields(10, Texts("2000", "5000", "1000", "10"), ',');
    ASSERT_TRUE(p.tank) << p.tank.error().message;
    // Exact zeros are required: R − L1·tan 45° can leave a tiny remainder in floating point, and
    // that must not turn into a minute tip. Only the cone height is allowed a tolerance.
    EXPECT_EQ(p.tank->smallRadius, 0.0f);
    EXPECT_EQ(p.tank->smallConeHeight, 0.0f);
    EXPECT_NEAR(p.tank->coneHeight, 1000.0f, 1e-3);
}

// The unknown is also the index into the arrays of typed and shown texts in the test below, so all
// three must keep the order H, L, L1.
struct DerivationCase {
    int code;
    int unknown; // 0 H, 1 L, 2 L1 (W for code 5)
};

// Each unknown is derived back from the capacity of a tank of H 2000, L 5000, L1 300
// (W 3000 for code 5) and shown to a tenth of a millimetre (without the zeros at its end);
// the tank is the one the fields show, so typing the shown values again gives the same tank.
TEST(TankFields, UnknownDimensionComesBackFromTheCapacity) {
    const DerivationCase cases[] = {
        {0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1},  {3, 2},  {4, 0},
        {5, 0}, {5, 1}, {5, 2}, {6, 0}, {6, 1}, {6, 2}, {8, 0},  {8, 1},  {8, 2},
        {1, 0}, {1, 1}, {1, 2}, {7, 0}, {7, 1}, {7, 2}, {13, 2}, {16, 2}, {17, 0},
    };
    for (const auto& c : cases) {
        // Despite its name this holds the third dimension of whichever code is tested: the width
        // for code 5, the end length for the others.
        const float W = c.code == 5 ? 3000.0f : 300.0f;
        const float L = c.code == 4 ? 0.0f : 5000.0f;
        const Tank known = testtanks::Make(c.code, 1000, L, c.code == 0 || c.code == 4 ? 0.0f : W);
        // Six decimals are needed to get the dimension back. Rounded to three, the volume could be
        // 0.0005 m³ off, which over a section of 3.14 m² moves L by 0.16 mm, more than the tenth
        // that is shown.
        const std::string volume = numtext::FormatFixed(testtanks::Capacity(known), 6, ',');
        std::string fields[3] = {"2000", c.code == 4 ? "" : "5000",
                                 c.code == 0 || c.code == 4 ? "" : (c.code == 5 ? "3000" : "300")};
        // Must be read before the field is emptied on the next line.
        const std::string expected = fields[c.unknown];
        fields[c.unknown] = "";
        const PreparedTankFields p =
            PrepareTankFields(c.code, Texts(fields[0], fields[1], fields[2], "10", volume), ',');
        ASSERT_TRUE(p.tank) << "code " << c.code << " unknown " << c.unknown << ": "
                            << p.tank.error().message;
        const std::string shown[3] = {p.texts.height, p.texts.shellLength, p.texts.headLength};
        EXPECT_EQ(shown[c.unknown], expected) << "code " << c.code << " unknown " << c.unknown;
        // The shown texts now hold every dimension as well as the volume, so this second pass
        // derives no dimension and must still reach the same tank.
        ExpectSameTank(*p.tank, PrepareTankFields(c.code, p.texts, ','));
    }
}

TEST(TankFields, ADerivedDimensionIsTheOneShownAndTheVolumeFollowsIt) {
    // H of a 6 m flat cylinder holding 20 m³ is 2060.129… mm.
    const PreparedTankFields p = PrepareTankFields(0, Texts("", "6000", "", "10", "20"), ',');
    ASSERT_TRUE(p.tank) << p.tank.error().message;
    EXPECT_EQ(p.texts.height, "2060,1");
    // The radius is half of the shown 2060,1, not of the unrounded 2060.129.
    EXPECT_EQ(p.tank->radius, 1030.05f);
    EXPECT_FLOAT_EQ(p.tank->fullVolume, float(std::numbers::pi * 1030.05 * 1030.05 * 6000 * 1e-9));
    // The shown height holds π·1.03005²·6 = 19.9994 m³, so the typed 20 is replaced by 19,999 to
    // agree with it.
    EXPECT_EQ(p.texts.fullVolume, "19,999");
    ExpectSameTank(*p.tank, PrepareTankFields(0, p.texts, ','));
}

TEST(TankFields, HeadsAreWordedForTheKindsThatTakeThem) {
    // All cases share the same crown and knuckle, so a difference in the words comes only from the
    // code and the heads chosen.
    const auto texts = [](HeadChoice bottom, std::string bottomHeight, HeadChoice top,
                          std::string topHeight) {
        TankInputTexts t = Texts("2000", "3000", "", "10");
        t.crown = "0,8";
        t.knuckle = "0,15";
        t.bottom = bottom;
        t.bottomHeight = std::move(bottomHeight);
        t.top = top;
        t.topHeight = std::move(topHeight);
        return t;
    };
    using enum HeadChoice;
    // For code 29 the height is worded only for the conical, elliptical and spherical heads; the
    // 600 typed with a flat bottom and the 50 typed with DIN 28011 are left out. Codes 25 and 26
    // word the two radii as shares of D and ignore the chosen heads.
    const struct {
        int code;
        TankInputTexts texts;
        std::string words;
    } cases[] = {
        {29, texts(Cone, "600", Din28011, "50"), "днище: коническое, 600 мм; крыша: DIN 28011"},
        {29, texts(Flat, "600", Ellipse, "400"), "днище: плоское; крыша: эллиптическое, 400 мм"},
        {29, texts(Sphere, "300", AsmeFd, ""), "днище: сферическое, 300 мм; крыша: ASME F&D"},
        {25, texts(Cone, "600", Flat, ""), "радиус сферы 0,8 D, радиус отбортовки 0,15 D"},
        {26, texts(Flat, "", Flat, ""), "радиус сферы 0,8 D, радиус отбортовки 0,15 D"},
        // The standards' heads and the first kinds are said by the catalogue's words.
        {19, texts(Cone, "600", Flat, ""), ""},
        {0, texts(Cone, "600", Flat, ""), ""},
        {31, texts(Cone, "600", Flat, ""), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeadsText(c.code, c.texts), c.words) << c.code;
}

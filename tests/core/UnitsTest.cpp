/*
 * Checks the unit conversions, the words and symbols of the units, and table rows shown in other
 * units. The two arrays of units drive the loops that must hold for each unit, so a unit added to
 * the enums has to be added there as well to be tested. Cases that expect no result hold an empty
 * optional, which is compared directly with what the function returns.
 */
#include "core/Units.h"

#include "core/RowTexts.h"
#include "core/Rs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using units::Length;
using units::Volume;

namespace {

constexpr Length kLengths[] = {Length::Millimetre, Length::Centimetre, Length::Metre, Length::Inch,
                               Length::Foot};
constexpr Volume kVolumes[] = {Volume::CubicMetre, Volume::Litre, Volume::UsGallon,
                               Volume::ImperialGallon, Volume::UsBarrel};

// Factors from their definitions, written out as decimals: 1 US gal = 231 in³ =
// 231 × 16.387064 cm³, 1 bbl = 42 US gal.
TEST(Units, FactorsAreTheirDefinitions) {
    const struct {
        Length unit;
        long double millimetres;
    } lengths[] = {
        {Length::Millimetre, 1}, {Length::Centimetre, 10}, {Length::Metre, 1000},
        {Length::Inch, 25.4L},   {Length::Foot, 304.8L},
    };
    // Dividing by the expected factor makes the tolerance relative, so the one bound of 1e-15
    // serves both 1 and 1000.
    for (const auto& c : lengths)
        EXPECT_NEAR(double(units::MillimetresPer(c.unit) / c.millimetres), 1, 1e-15)
            << units::Word(c.unit);
    const struct {
        Volume unit;
        long double cubicMetres;
    } volumes[] = {
        {Volume::CubicMetre, 1},
        {Volume::Litre, 1e-3L},
        {Volume::UsGallon, 231 * 16.387064e-6L},
        {Volume::ImperialGallon, 4.54609e-3L},
        {Volume::UsBarrel, 0.158987294928L},
    };
    for (const auto& c : volumes)
        EXPECT_NEAR(double(units::CubicMetresPer(c.unit) / c.cubicMetres), 1, 1e-15)
            << units::Word(c.unit);
    EXPECT_NEAR(units::ToMillimetres(3, Length::Foot), 914.4, 1e-12);
    EXPECT_NEAR(units::FromCubicMetres(1, Volume::UsGallon), 264.17205235814845, 1e-10);
    EXPECT_NEAR(units::FromMillimetres(1000, Length::Inch), 39.37007874015748, 1e-12);
}

// A level of a file in other units is taken only where it comes to whole mm.
TEST(Units, WholeMillimetresOnlyWhereTheLevelComesToThem) {
    // 12.35 cm is 123.5 mm and 0.1 ft is 30.48 mm, so neither gives a level, while 2.5 ft is
    // exactly 762 mm. 12.3 has no exact binary form and must still come to 123. 3e9 mm is whole
    // but lies above the 32-bit limit of 2147483647.
    const struct {
        long double value;
        Length unit;
        std::optional<std::int32_t> millimetres;
    } cases[] = {
        {12.5L, Length::Centimetre, 125},
        {12.3L, Length::Centimetre, 123},
        {12.35L, Length::Centimetre, {}},
        {5, Length::Inch, 127},
        {1, Length::Inch, {}},
        {2.5L, Length::Foot, 762},
        {0.1L, Length::Foot, {}},
        {1.234L, Length::Metre, 1234},
        {1.2345L, Length::Metre, {}},
        {-3, Length::Millimetre, -3},
        {3e9L, Length::Millimetre, {}},
        {INFINITY, Length::Metre, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units::WholeMillimetres(c.value, c.unit), c.millimetres)
            << double(c.value) << ' ' << units::Word(c.unit);
}

TEST(Units, WordsInAnyCaseAndTheirAliases) {
    const struct {
        const char* word;
        std::optional<Length> length;
        std::optional<Volume> volume;
    } cases[] = {
        {"MM", Length::Millimetre, {}},
        {"Inch", Length::Inch, {}},
        {"feet", Length::Foot, {}},
        {" cm ", Length::Centimetre, {}},
        {"m", Length::Metre, {}},
        {"m3", {}, Volume::CubicMetre},
        {"m³", {}, Volume::CubicMetre},
        {"l", {}, Volume::Litre},
        {"Litres", {}, Volume::Litre},
        {"USGAL", {}, Volume::UsGallon},
        {"ImpGal", {}, Volume::ImperialGallon},
        {"barrel", {}, Volume::UsBarrel},
        // Which gallon it is must be said.
        {"gal", {}, {}},
        {"yard", {}, {}},
        {"", {}, {}},
    };
    // Each word is put to both readers, so a length word must also be refused as a volume, and the
    // other way round.
    for (const auto& c : cases) {
        EXPECT_EQ(units::LengthOfWord(c.word), c.length) << c.word;
        EXPECT_EQ(units::VolumeOfWord(c.word), c.volume) << c.word;
    }
    // The word that the program writes for a unit must read back as that same unit.
    for (const Length unit : kLengths)
        EXPECT_EQ(units::LengthOfWord(units::Word(unit)), unit) << units::Word(unit);
    for (const Volume unit : kVolumes)
        EXPECT_EQ(units::VolumeOfWord(units::Word(unit)), unit) << units::Word(unit);
}

// The refusal is compared only where no units are expected, so the accepted cases leave it at its
// default. "L,cm" is refused for its first half, since a litre is no length.
TEST(Units, AUnitPairIsLevelCommaVolume) {
    const struct {
        const char* text;
        std::optional<units::TableUnits> units;
        rs::Id refusal;
    } cases[] = {
        {"cm,L", units::TableUnits{Length::Centimetre, Volume::Litre}, {}},
        {"in, usgal", units::TableUnits{Length::Inch, Volume::UsGallon}, {}},
        {"cm", {}, rs::Id::UnitPairExpected},
        {"cm,L,m3", {}, rs::Id::UnitPairExpected},
        {"L,cm", {}, rs::Id::UnknownLengthUnit},
        {"cm,gal", {}, rs::Id::UnknownVolumeUnit},
    };
    for (const auto& c : cases) {
        const auto read = units::ReadTableUnits(c.text);
        // This has to stop the test on a mismatch, because the lines below dereference whichever
        // side should be there.
        ASSERT_EQ(read.has_value(), c.units.has_value()) << c.text;
        if (read)
            EXPECT_EQ(*read, *c.units) << c.text;
        else
            EXPECT_EQ(read.error().id, c.refusal) << c.text;
    }
    EXPECT_EQ(units::ReadLengthUnit("yard").error().message,
              rs::Format(rs::Id::UnknownLengthUnit, {std::string("yard")}));
}

// The last decimal shown is a millimetre or finer, a litre or finer; every unit has a symbol
// of its own.
TEST(Units, DecimalsResolveAMillimetreAndALitreAndSymbolsDiffer) {
    std::set<std::string> symbols;
    for (const Length unit : kLengths) {
        // One step of the last decimal, in mm: a foot with 3 decimals gives 0.001 × 304.8 = 0.3048
        // mm, within the limit of 1.
        EXPECT_LE(double(std::pow(10.0L, -units::Decimals(unit)) * units::MillimetresPer(unit)),
                  1.0 + 1e-12)
            << units::Word(unit);
        // The bound from the other side: a fourth decimal of a foot would be 0.03 mm.
        EXPECT_GT(double(std::pow(10.0L, -units::Decimals(unit)) * units::MillimetresPer(unit)),
                  0.1)
            << units::Word(unit) << ": more decimals than the mm a table holds";
        symbols.insert(units::Symbol(unit));
    }
    for (const Volume unit : kVolumes) {
        // A barrel with 3 decimals resolves 0.000159 m³; with 2 it would be 0.00159 m³, more than
        // a litre.
        EXPECT_LE(double(std::pow(10.0L, -units::Decimals(unit, 3)) * units::CubicMetresPer(unit)),
                  1e-3 + 1e-15)
            << units::Word(unit);
        symbols.insert(units::Symbol(unit));
    }
    EXPECT_EQ(units::Decimals(Volume::CubicMetre, 4), 4);
    // The set drops duplicates, so the sizes agree only if no two units share a symbol, lengths
    // and volumes taken together.
    EXPECT_EQ(symbols.size(), std::size(kLengths) + std::size(kVolumes));
    EXPECT_FALSE(symbols.contains(""));
}

TEST(Units, RowsInOtherUnits) {
    TableHeader header;
    header.style = {',', 3};
    // The row at 2 m³ is therefore 100 percent in whatever unit it is shown.
    header.percentBase = 2;
    CalibrationTable table(header);
    ASSERT_TRUE(table.Append(0, 0));
    ASSERT_TRUE(table.Append(1230, 1));
    ASSERT_TRUE(table.Append(2540, 2));
    // K is the volume gained since the row before over the level gained, both in the shown units.
    // From 1230 to 2540 mm the table gains 1 m³ over 1310 mm, which is 1000 L over 131 cm = 7.634
    // L per cm.
    const struct {
        units::TableUnits shown;
        TableRow row; // of the row at 2540 mm
    } cases[] = {
        {{}, rowtext::Row(table, 2)},
        {{Length::Centimetre, Volume::Litre}, {"254,0", "2000,0", "7,634", "100,0"}},
        {{Length::Inch, Volume::CubicMetre}, {"100,00", "2,000", "0,019", "100,0"}},
        {{Length::Millimetre, Volume::UsBarrel}, {"2540", "12,580", "0,00480", "100,0"}},
        {{Length::Foot, Volume::ImperialGallon}, {"8,333", "439,94", "51,1806", "100,0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowtext::Row(table, 2, c.shown), c.row)
            << units::Word(c.shown.level) << ',' << units::Word(c.shown.volume);
}

} // namespace

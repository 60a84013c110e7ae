/*
 * Checks, to the character, the numbers and sentences shown for a graph: an axis value in two
 * locales, the line that gives level and volume, and the volume read off a curve at a level. The
 * tests call free functions and share nothing but two constant locales, so they can run in any
 * order.
 */
#include "reports/GraphReadout.h"

#include <gtest/gtest.h>

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

} // namespace

TEST(GraphReadout, ValuesAreGroupedWithAtMostThreeDecimalsInBothLocales) {
    // Rounding comes before grouping: 999.9996 becomes 1000 and so gains a separator. Zeros at the
    // end are dropped, and -0.0001 rounds to a zero without a minus sign.
    const struct {
        double value;
        const char* english;
        const char* russian; // groups apart by a no-break space
    } cases[] = {
        {0.0, "0", "0"},
        {2000.0, "2,000", "2\u00a0000"},
        {999.9996, "1,000", "1\u00a0000"},
        {1234.5, "1,234.5", "1\u00a0234,5"},
        {0.12345, "0.123", "0,123"},
        {0.0004, "0", "0"},
        {12.05, "12.05", "12,05"},
        {25004.0, "25,004", "25\u00a0004"},
        {1234567.891, "1,234,567.891", "1\u00a0234\u00a0567,891"},
        {-3.5, "-3.5", "-3,5"},
        {-0.0001, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAxisValue(c.value, kEnglish), QString::fromUtf8(c.english)) << c.value;
        EXPECT_EQ(FormatAxisValue(c.value, kRussian), QString::fromUtf8(c.russian)) << c.value;
    }
}

TEST(GraphReadout, LevelThenVolumeInTheStoredText) {
    EXPECT_EQ(GraphReadout(1500.0, 12.25, kRussian),
              QString::fromUtf8("Уровень - 1\u00a0500 мм  :  Объем - 12,25 куб.м\";"));
}

TEST(GraphReadout, InOtherUnitsTheTextNamesThem) {
    EXPECT_EQ(
        GraphReadout(150.5, 12250.0, kRussian, {units::Length::Centimetre, units::Volume::Litre}),
        QString::fromUtf8("Уровень - 150,5 см  :  Объем - 12\u00a0250 л"));
    // The same 150.5 is printed for centimetres above and millimetres here: units pick the labels
    // and convert nothing, so the caller passes converted values.
    EXPECT_EQ(GraphReadout(150.5, 12250.0, kRussian,
                           {units::Length::Millimetre, units::Volume::UsBarrel}),
              QString::fromUtf8("Уровень - 150,5 мм  :  Объем - 12\u00a0250 барр."));
}

TEST(GraphReadout, TheCurveVolumeIsStraightBetweenItsPoints) {
    // The volume jumps from 3 to 4 at level 20. Above it the second point counts: level 25 gives 4
    // + (10 - 4) × 5 / 10 = 7.
    const QList<QPointF> curve{{0, 0}, {10, 1}, {20, 3}, {20, 4}, {30, 10}};
    const struct {
        double level;
        double volume;
    } cases[] = {
        {-5, 0}, // below the first point: the first point's volume
        {0, 0},  {2.5, 0.25}, {10, 1},
        {15, 2}, {20, 3},               // two points at one level: the first of them
        {25, 7}, {30, 10},    {31, 10}, // above the last point: the last point's volume
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(*CurveVolumeAt(curve, c.level), c.volume) << c.level;
    EXPECT_FALSE(CurveVolumeAt({}, 5));
}

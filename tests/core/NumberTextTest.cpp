/*
 * Checks numtext in both directions: numbers written with fixed decimals or in the shortest form,
 * and texts read back as floating or whole numbers. The decimal separator is passed in by the
 * caller, except where either one is accepted or none is allowed. The last test repeats some
 * checks under a C library locale with a decimal comma, and has to put the locale back for
 * whatever runs after it.
 */
#include "core/NumberText.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace numtext;

struct FixedCase {
    long double value;
    int decimals;
    const char* dot;
};

TEST(NumberText, FixedRoundsAt15DigitsThenToDecimalsInBothLocales) {
    // 99.95 has no exact binary form, but its 15 digits are 99.9500000000000, and that tie then
    // rounds away from zero to 100.0.
    const FixedCase cases[] = {
        {18.849555921538759L, 3, "18.850"},
        {9.424778f, 6, "9.424778"},
        {0.0L, 6, "0.000000"},
        {50.0L, 1, "50.0"},
        {99.95L, 1, "100.0"}, // the decimal digits 99.95 round up
        {0.00049999L, 3, "0.000"},
        {-0.0001L, 3, "0.000"}, // no "-0.000"
        {-2.5L, 0, "-3"},       // half away from zero
        {2000.0L, 0, "2000"},
        {1.0L / 3.0L, 6, "0.333333"},
        {123456.5L, 0, "123457"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals, '.'), c.dot) << static_cast<double>(c.value);
        // The comma text is derived from the point text, so both separators must give the same
        // digits.
        std::string comma = c.dot;
        for (auto& ch : comma)
            if (ch == '.')
                ch = ',';
        EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), comma);
    }
}

TEST(NumberText, GeneralIsShortestUpTo15Digits) {
    EXPECT_EQ(FormatGeneral(2000.0L, ','), "2000");
    EXPECT_EQ(FormatGeneral(0.5L, ','), "0,5");
    EXPECT_EQ(FormatGeneral(2515.29443359375L, '.'), "2515.29443359375");
    // The float nearest 0.1 is slightly larger, and 15 digits are enough to show it.
    EXPECT_EQ(FormatGeneral(0.1f, '.'), "0.100000001490116");
    EXPECT_EQ(FormatGeneral(0.0L, '.'), "0");
    EXPECT_EQ(FormatGeneral(-12.25L, '.'), "-12.25");
    // The exponent form begins between 0.00001, still written out, and 0.000001.
    EXPECT_EQ(FormatGeneral(0.000001L, '.'), "1E-6");
    EXPECT_EQ(FormatGeneral(1e20L, '.'), "1E+20");
    EXPECT_EQ(FormatGeneral(0.00001L, '.'), "0.00001");
}

TEST(NumberText, ParseFloatAcceptsOnlyTheLocaleSeparator) {
    EXPECT_EQ(ParseFloat("18,85", ','), 18.85L);
    EXPECT_EQ(ParseFloat(" 18.85 ", '.'), 18.85L);
    EXPECT_EQ(ParseFloat("-3", '.'), -3.0L);
    EXPECT_EQ(ParseFloat("1,5E3", ','), 1500.0L);
    // A separator may end the number, but at least one digit is needed: a lone comma is refused
    // below, as is an exponent without digits.
    EXPECT_EQ(ParseFloat("5,", ','), 5.0L);
    EXPECT_FALSE(ParseFloat("18.85", ','));
    EXPECT_FALSE(ParseFloat(",", ','));
    EXPECT_FALSE(ParseFloat("", '.'));
    EXPECT_FALSE(ParseFloat("1.2.3", '.'));
    EXPECT_FALSE(ParseFloat("12a", '.'));
    EXPECT_FALSE(ParseFloat("1e", '.'));
}

TEST(NumberText, ParseAnySeparatorTakesACommaOrAPoint) {
    EXPECT_EQ(numtext::ParseAnySeparator("250,5"), 250.5L);
    EXPECT_EQ(numtext::ParseAnySeparator(" 250.5 "), 250.5L);
    EXPECT_EQ(numtext::ParseAnySeparator("-1,5e2"), -150.0L);
    // Either separator will do, but only one of them, and the whole text must be used up.
    for (const char* wrong : {"", "1,2,3", "1,5x", "x"})
        EXPECT_FALSE(numtext::ParseAnySeparator(wrong)) << wrong;
}

TEST(NumberText, ParseIntIs32BitDecimal) {
    EXPECT_EQ(ParseInt("10"), 10);
    EXPECT_EQ(ParseInt(" -7 "), -7);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
    // wider type.
    EXPECT_EQ(ParseInt("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(ParseInt("2147483648"));
    EXPECT_FALSE(ParseInt("1.5"));
    EXPECT_FALSE(ParseInt(""));
    EXPECT_FALSE(ParseInt("-"));
}

// The program's locale decides the separator, not the C library's: Qt switches the C
// library to the user's locale, which in Russian has a decimal comma.
TEST(NumberText, TextsDoNotDependOnTheCLibraryLocale) {
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed (scripts/deps.sh makes it)";
    EXPECT_EQ(FormatFixed(18.849555921538759L, 3, '.'), "18.850");
    EXPECT_EQ(FormatFixed(18.849555921538759L, 3, ','), "18,850");
    EXPECT_EQ(FormatGeneral(2515.29443359375L, ','), "2515,29443359375");
    EXPECT_EQ(ParseFloat("18.85", '.'), 18.85L);
    EXPECT_EQ(ParseFloat("18,85", ','), 18.85L);
    EXPECT_EQ(ParseFloat("+1,5E3", ','), 1500.0L);
    // The checks above are EXPECTs, which carry on after a failure, so this line is still reached
    // and later tests get the C locale.
    std::setlocale(LC_ALL, "C");
}

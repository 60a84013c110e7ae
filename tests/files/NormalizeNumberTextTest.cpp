#include "files/NormalizeNumberText.h"

#include <gtest/gtest.h>

struct NormalizeCase {
    const char* text;
    char separator;
    const char* expected;
};

TEST(NormalizeNumberText, BothSeparatorsBecomeTheLocaleOneAndSemicolonsGo) {
    const NormalizeCase cases[] = {
        {"12.5;", ',', "12,5"},
        {"12.5;", '.', "12.5"},
        {"1,5", ',', "1,5"},
        {"1,5", '.', "1.5"},
        {";2000;\t;12,500;", '.', "2000\t12.500"},
        // A grouped number ends up with two separators and no longer reads as one.
        {"1,234.5", ',', "1,234,5"},
        // Spaces, signs and letters stay.
        {" -1.5e3 x", ',', " -1,5e3 x"},
        {"", ',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeNumberText(c.text, c.separator), c.expected)
            << c.text << " with " << c.separator;
}

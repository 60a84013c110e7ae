// The access code's text, its default setting and the key filter of the code fields.

#include "gauge/AccessCode.h"

#include "gauge/AccessCodeKeys.h"

#include <gtest/gtest.h>

namespace gauge {
namespace {

// A code and the text it must be shown as. FormatAccessCode turns numbers into field text,
// ParseAccessCode reads the text back or restores it, and FilterAccessCodeKey judges single
// keystrokes before they reach the field. DefaultAccessCode picks the default code from an
// optional setting. The tests call these functions directly, with no dialog involved.
struct FormatCase {
    float code;
    const char* text;
};

class FormatCode : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCode, UsesAPointWhateverTheLocale) {
    EXPECT_EQ(FormatAccessCode(GetParam().code, 8051.0f), GetParam().text);
}

// At most four decimals are shown and trailing zeros go: 0.0625 stays whole, while 0.03125 becomes
// 0.0313, the half rounded up.
INSTANTIATE_TEST_SUITE_P(Codes, FormatCode,
                         testing::Values(FormatCase{8051.0f, "8051"}, FormatCase{12.5f, "12.5"},
                                         FormatCase{8051.5f, "8051.5"}, FormatCase{1234.0f, "1234"},
                                         FormatCase{0.0625f, "0.0625"},
                                         FormatCase{0.03125f, "0.0313"}, FormatCase{-3.0f, "-3"}));

TEST(FormatCode, TheDefaultHasNoDecimalsEvenWhenItHasAFraction) {
    // The second argument is the default code, and a code equal to it is shown as a whole number.
    // 2.5 gives 3, so the half is rounded away from zero, not to the even 2.
    EXPECT_EQ(FormatAccessCode(2.5f, 2.5f), "3");
}

struct ParseCase {
    const char* text;
    // Whether the text counts as a number; when it does not, the old code and its text must come
    // back.
    bool taken;
    float code;        // the code afterwards
    const char* after; // the text afterwards
};

class ParseCode : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCode, TakesNumbersWithAPointAndPutsTheCodeBackOtherwise) {
    const auto& c = GetParam();
    std::string text = c.text;
    // Differs from the default 8051 passed below, so a refused text that comes back as 12.5 shows
    // that the previous code was restored and not the default.
    float code = 12.5f;
    EXPECT_EQ(ParseAccessCode(text, code, 8051.0f), c.taken);
    EXPECT_FLOAT_EQ(code, c.code);
    EXPECT_EQ(text, c.after);
}

// A comma is refused here, as are an empty text and trailing letters. 1e39 is well formed but
// beyond the largest float, about 3.4e38, so it is refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCode,
    testing::Values(ParseCase{"8051", true, 8051.0f, "8051"}, ParseCase{"0.5", true, 0.5f, "0.5"},
                    ParseCase{"-7", true, -7.0f, "-7"}, ParseCase{"0,5", false, 12.5f, "12.5"},
                    ParseCase{"", false, 12.5f, "12.5"}, ParseCase{"12a", false, 12.5f, "12.5"},
                    ParseCase{"1e39", false, 12.5f, "12.5"}));

TEST(DefaultAccessCode, IsTheShippedValueUnlessTheSettingGivesANumber) {
    EXPECT_FLOAT_EQ(kShippedAccessCode, 8051.0f);
    EXPECT_FLOAT_EQ(DefaultAccessCode(std::nullopt), 8051.0f);
    EXPECT_FLOAT_EQ(DefaultAccessCode(std::string("4321")), 4321.0f);
    // Unlike ParseAccessCode, the setting may be written with a comma or a point. Text that is no
    // number falls back to the shipped code.
    EXPECT_FLOAT_EQ(DefaultAccessCode(std::string("12,5")), 12.5f);
    EXPECT_FLOAT_EQ(DefaultAccessCode(std::string("12.5")), 12.5f);
    EXPECT_FLOAT_EQ(DefaultAccessCode(std::string("secret")), 8051.0f);
}

using Verdict = AccessCodeKey::Verdict;

struct KeyCase {
    const char* name;
    char16_t typed;
    std::u16string text;
    // Start and length describe the selection the key would replace; with length 0, start is just
    // the caret.
    int start;
    int length;
    Verdict verdict;
    // Compared only when the verdict is Enter; the other rows hold 0.
    char16_t entered;
};

class CodeKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(CodeKeys, FollowTheFieldRules) {
    const auto& c = GetParam();
    const AccessCodeKey key = FilterAccessCodeKey(c.typed, c.text, c.start, c.length);
    EXPECT_EQ(key.verdict, c.verdict);
    if (c.verdict == Verdict::Enter) {
        EXPECT_EQ(key.character, c.entered);
    }
}

// The rules apply to the text as it would be without the selection. In 8.0 a second point is
// refused, but with position 1, length 1 selected the old point goes and the new one may enter. A
// minus needs position 0 and no other minus left over, so -80 takes one only if the selection
// covers the old one. A comma is entered as a point and counts as one.
INSTANTIATE_TEST_SUITE_P(
    Keys, CodeKeys,
    testing::Values(KeyCase{"Digit", u'7', u"80", 2, 0, Verdict::Enter, u'7'},
                    KeyCase{"Backspace", u'\b', u"80", 2, 0, Verdict::Enter, u'\b'},
                    KeyCase{"Escape", u'\x1B', u"80", 2, 0, Verdict::Cancel, 0},
                    KeyCase{"Letter", u'a', u"80", 2, 0, Verdict::Refuse, 0},
                    KeyCase{"Space", u' ', u"80", 2, 0, Verdict::Refuse, 0},
                    KeyCase{"CommaBecomesPoint", u',', u"80", 2, 0, Verdict::Enter, u'.'},
                    KeyCase{"Point", u'.', u"80", 2, 0, Verdict::Enter, u'.'},
                    KeyCase{"SecondPoint", u'.', u"8.0", 3, 0, Verdict::Refuse, 0},
                    KeyCase{"SecondPointAsComma", u',', u"8.0", 0, 0, Verdict::Refuse, 0},
                    KeyCase{"PointReplacingThePoint", u'.', u"8.0", 1, 1, Verdict::Enter, u'.'},
                    KeyCase{"PointReplacingAll", u',', u"8.0", 0, 3, Verdict::Enter, u'.'},
                    KeyCase{"MinusAtStart", u'-', u"80", 0, 0, Verdict::Enter, u'-'},
                    KeyCase{"MinusInEmpty", u'-', u"", 0, 0, Verdict::Enter, u'-'},
                    KeyCase{"MinusInside", u'-', u"80", 1, 0, Verdict::Refuse, 0},
                    KeyCase{"SecondMinus", u'-', u"-80", 0, 0, Verdict::Refuse, 0},
                    KeyCase{"MinusReplacingMinus", u'-', u"-80", 0, 1, Verdict::Enter, u'-'},
                    KeyCase{"MinusReplacingSelectionWithMinus", u'-', u"-80", 0, 3, Verdict::Enter,
                            u'-'}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
} // namespace gauge

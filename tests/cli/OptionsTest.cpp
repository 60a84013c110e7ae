// The option parser every livex-cli command uses: what is a value and what is an option.

#include "cli/Options.h"

#include <gtest/gtest.h>

namespace {

// A plain string stands for an option that takes one value and may be given once. A Switch takes
// no value, and a Repeated option may come several times with a value each.
const std::vector<CommandOption> kKnown = {"--port",
                                           "--type",
                                           "--tilt",
                                           "-o",
                                           {"--json", CommandOption::Kind::Switch},
                                           {"--fix", CommandOption::Kind::Repeated}};

// One command line with either the error it must give or the values it must yield.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    // Empty: parsed; otherwise the whole error message.
    std::string error;
    // Only the options listed here are checked; an extra one in the result goes unnoticed. Rows
    // with an error leave this empty.
    std::map<std::string, std::string> values;
};

class OptionsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(OptionsParse, ValuesAndTheOptionThatLacksOne) {
    const ParseCase& c = GetParam();
    std::string error;
    const auto options = Options::Parse(c.args, kKnown, error);
    EXPECT_EQ(error, c.error);
    // A result exists exactly when there is no error. The check is fatal because the loop below
    // dereferences the result.
    ASSERT_EQ(options.has_value(), c.error.empty());
    for (const auto& [name, value] : c.values) {
        EXPECT_TRUE(options->Has(name)) << name;
        // For a switch the value is an empty string, so Has is what tells it from an option not
        // given.
        EXPECT_EQ(options->Get(name), value) << name;
    }
}

// A leading dash alone does not make an option: -5 and - are taken as values. What ends the search
// for a value is a known name, such as -o, or anything that begins with two dashes, so the
// misspelt --typo is blamed on --port for lacking a value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionsParse,
    testing::Values(
        ParseCase{"ValuesFollowTheirOptions",
                  {"--port", "/dev/ttyS0", "--type", "0"},
                  "",
                  {{"--port", "/dev/ttyS0"}, {"--type", "0"}}},
        ParseCase{"NegativeNumbersAreValues",
                  {"--tilt", "-5", "-o", "-"},
                  "",
                  {{"--tilt", "-5"}, {"-o", "-"}}},
        ParseCase{"AKnownOptionIsNotAValue",
                  {"--port", "--type", "0"},
                  "option --port needs a value",
                  {}},
        ParseCase{"AShortKnownOptionIsNotAValue",
                  {"--type", "-o", "x"},
                  "option --type needs a value",
                  {}},
        ParseCase{"ALongOptionOfAnyNameIsNotAValue",
                  {"--port", "--typo", "0"},
                  "option --port needs a value",
                  {}},
        ParseCase{"TheLastOptionWithoutValue",
                  {"--type", "0", "--port"},
                  "option --port needs a value",
                  {}},
        ParseCase{"AnUnknownOption", {"--speed", "5"}, "unknown option: --speed", {}},
        ParseCase{"AnOptionTwice", {"--type", "0", "--type", "1"}, "option --type given twice", {}},
        ParseCase{"ASwitchTakesNoValue",
                  {"--json", "--type", "0"},
                  "",
                  {{"--json", ""}, {"--type", "0"}}},
        ParseCase{"ASwitchTwice", {"--json", "--json"}, "option --json given twice", {}},
        ParseCase{"AnArgumentThatIsNoOption",
                  {"--type", "0", "table.txt"},
                  "unknown option: table.txt",
                  {}},
        ParseCase{"ARepeatedOptionWithoutItsValue",
                  {"--fix", "H=2000", "--fix", "--type", "0"},
                  "option --fix needs a value",
                  {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(OptionsParse, ARepeatedOptionKeepsEveryValueInOrder) {
    std::string error;
    // The two --fix stand apart with --type between them, so the values have to be collected
    // across other options.
    const auto options =
        Options::Parse({"--fix", "H=2000", "--type", "3", "--fix", "L=6000"}, kKnown, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->All("--fix"), (std::vector<std::string>{"H=2000", "L=6000"}));
    // An option that was not given yields an empty list, so a caller can loop over it without
    // asking Has first.
    EXPECT_TRUE(options->All("--port").empty());
    EXPECT_FALSE(options->Has("--json"));
}

TEST(OptionsParse, RequiredOptionsAreNamedWhenMissing) {
    std::string error;
    // The last argument lists the required options. --type is there, so only --port may be named.
    EXPECT_FALSE(Options::Parse({"--type", "0"}, kKnown, error, {"--type", "--port"}));
    EXPECT_EQ(error, "--port is required");
}

} // namespace

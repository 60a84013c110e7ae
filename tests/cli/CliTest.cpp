/*
 * Runs livex-cli as a separate process and holds its exit status, standard output and standard
 * error against what a user should get. In these tests status 0 is success, 1 a refusal of values
 * or files, and 2 a wrong command line. Expected messages are either written out or formatted
 * through rs in the test process, and expected volumes come from closed forms or from a second
 * run. RunCli takes the arguments, then optionally an environment prefix, a language and the
 * program to run; tests that depend on table.ini pass a ProgramCopy's program. Files go into
 * temporary folders that are removed at the end.
 */
#include "ancillary/VersionInfo.h"
#include "core/Rs.h"
#include "tests/cli/ShellCli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <sstream>

namespace {

using shellcli::RunCli;
using shellcli::RunResult;

// The newline is dropped, and a final one adds no empty line: "a\nb\n" gives two lines. A carriage
// return would stay in the line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const std::filesystem::path& path) {
    // Binary mode keeps the \r\n pairs as they are stored, which the byte-for-byte comparison of
    // table.ini needs. A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasCyrillic(const std::string& utf8) {
    // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3.
    return std::any_of(utf8.begin(), utf8.end(), [](char c) {
        // Where char is signed, these bytes are negative and the comparison would fail without the
        // cast. Continuation bytes of UTF-8 run from 0x80 to 0xBF, so they can't be mistaken for
        // these lead bytes.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

// A copy of livex-cli in a folder of its own, beside the language files and, unless `ini` is
// null, a table.ini holding `ini`; removed afterwards.
class ProgramCopy {
public:
    // The process number keeps test processes running at the same time out of each other's
    // folders. Two copies of the same name in one process share a folder, so the first must be
    // destroyed before the second is made.
    ProgramCopy(const std::string& name, const char* ini)
        : dir_(std::filesystem::temp_directory_path() /
               ("livex_cli_" + name + "_" + std::to_string(::getpid()))) {
        // Clears what an interrupted run may have left; an old table.ini would otherwise survive
        // where `ini` is null, and copy_file refuses to overwrite an existing program.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::copy_file(LIVEX_CLI_PATH, dir_ / "livex-cli");
        std::filesystem::copy(std::filesystem::path(LIVEX_SOURCE_DATA_DIR) / "localization",
                              dir_ / "localization", std::filesystem::copy_options::recursive);
        // An empty text still creates the file; only a null pointer leaves it out.
        if (ini)
            std::ofstream(settings(), std::ios::binary) << ini;
    }
    ~ProgramCopy() { std::filesystem::remove_all(dir_); }

    std::string program() const { return (dir_ / "livex-cli").string(); }
    std::filesystem::path settings() const { return dir_ / "table.ini"; }

private:
    std::filesystem::path dir_;
};

} // namespace

TEST(Cli, GeneratePrintsTheRowsAsTheListShowsThem) {
    const RunResult r = RunCli("generate --type 0 --height 2000 --length 6000 --step 10");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // Levels 0 to 2000 in steps of 10 make 200 intervals and so 201 rows.
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[0], "0\t0\t0.000000\t0.000000\t0.0");
    EXPECT_EQ(lines[100].substr(0, 9), "100\t1000\t");
    // Level 1000 is half the height of a level cylinder, so the last column must show 50.0 by
    // symmetry. The volume columns between are left out of the comparison.
    EXPECT_EQ(lines[100].substr(lines[100].size() - 5), "\t50.0");
    EXPECT_EQ(lines[200].substr(lines[200].size() - 6), "\t100.0");
}

TEST(Cli, ToleratedDimensionsGiveEachRowItsExpandedUncertainty) {
    // Full, a level cylinder holds V = πH²L/4: ±2 mm spread evenly on H and L give it
    // u² = (2V/H · 2/√3)² + (V/L · 2/√3)², to within the curvature over the tolerance.
    const RunResult r =
        RunCli("generate --type 0 --height 2000 --length 6000 --step 500 --tolerance-mm 2");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    // The tolerance adds a sixth column. At level 0 there is no volume, and so no uncertainty.
    EXPECT_EQ(lines[0], "0\t0\t0.000000\t0.000000\t0.0\t0.000000");
    // V is in m³ from 2 m and 6 m, while the divisors below are in mm, which gives m³ per mm of
    // tolerance. V = 18.850 makes u = hypot(0.018850, 0.003142) · 1.1547 = 0.02207, so the top row
    // should show about 0.0441.
    const double V = std::numbers::pi * 2 * 2 * 6 / 4;
    const double u = std::hypot(2 * V / 2000, V / 6000) * 2 / std::sqrt(3.0);
    const std::string top = lines[4].substr(lines[4].rfind('\t') + 1);
    // The printed figure is the expanded uncertainty, twice u. The margin of one part in a
    // thousand leaves room for the curvature and for the rounding to the printed digits.
    EXPECT_NEAR(std::stod(top), 2 * u, 1e-3 * 2 * u) << lines[4];

    // A negative tolerance and one that is no number both count as a wrong command line, hence
    // status 2 and not 1.
    for (const char* wrong : {"--tolerance-mm -1", "--tolerance-deg many"}) {
        const RunResult refused = RunCli(
            std::string("generate --type 0 --height 2000 --length 6000 --step 500 ") + wrong);
        EXPECT_EQ(refused.status, 2) << wrong;
    }
}

TEST(Cli, GenerateWritesTheTextTableFile) {
    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "table.txt";
    {
        // The target exists beforehand, so the run must replace its contents; text left over at
        // either end would fail the checks on the start and end below.
        std::ofstream old(path);
        old << "an older table";
    }
    // The length is left out and must follow from the volume: 18.85 m³ over π · 1 m² is about 6 m.
    // Half the height then holds 9.425 m³.
    const RunResult r =
        RunCli("generate --type 0 --height 2000 --volume 18.85 --step 500 -o " + path.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file opens with the top level and full volume, then has a row for each level, and closes
    // with a line holding a single dash. Lines end in \r\n on every platform, so the file is read
    // in binary mode.
    EXPECT_TRUE(text.starts_with("2000\t18.850\r\n0\t0.000\r\n")) << text;
    EXPECT_NE(text.find("\r\n1000\t9.425\r\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\n2000\t18.850\r\n-\r\n")) << text;
    // Only the finished file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

TEST(Cli, RefusedInputPrintsTheProgramsMessage) {
    // Each command line is well formed and fails on its values, so the status is 1. The second one
    // leaves out both height and volume, two unknowns where one can be derived; in the fourth an
    // end of 1500 mm exceeds the radius of 1000 mm.
    const struct {
        const char* args;
        rs::Id id;
    } cases[] = {
        {"generate --type 0 --height 2000 --length 6000", rs::Id::EnterStep},
        {"generate --type 0 --length 6000 --step 10", rs::Id::TooManyUnknowns},
        {"generate --type 0 --height 2000 --length 6000 --step 10 --tilt 20", rs::Id::TiltTooLarge},
        {"generate --type 2 --height 2000 --length 6000 --end 1500 --step 10",
         rs::Id::ValuesInvalid},
        {"generate --height 2000 --length 6000 --step 10", rs::Id::NoTankType},
        {"generate --type 0 --height 2000 --length 6000 --step 10 --tilt -1", rs::Id::NegativeTilt},
        // Rows 0 … 25005 would be one row too many.
        {"generate --type 0 --height 25005 --length 100 --tilt 0.001 --step 1",
         rs::Id::TooManyPoints},
        {"generate --type 0 --height 2000 --length 6000 --step 2147483647", rs::Id::StepTooLarge},
    };
    for (const auto& c : cases) {
        const RunResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        // The step message is formatted with the largest step, 65535; the other cases are given
        // the row limit, 25005.
        const std::int64_t limit = c.id == rs::Id::StepTooLarge ? 65535 : 25005;
        EXPECT_EQ(r.err, rs::Format(c.id, {limit}) + "\n") << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST(Cli, WrongCommandLinesAreUsageErrors) {
    // The cases are no command, an unknown command, an unknown option, an option without its
    // value, an unknown method, and --decimal without a value or with a character it doesn't take.
    // The inner quotes are for the shell, which would otherwise end the command at the semicolon.
    for (const char* args :
         {"", "frobnicate", "generate --colour red", "generate --type 0 --height",
          "generate --type 0 --method guess", "--decimal", "--decimal ';' generate --type 0"}) {
        const RunResult r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err, "") << args;
    }
}

// The usage names each command on a line of its own and leaves the options to each
// command's own help; an unknown command is told and the commands listed, on standard error.
TEST(Cli, HelpListsTheCommandsAndEachCommandItsOptions) {
    const struct {
        const char* args;
        int status;
        const char* firstLine; // of what is shown
    } cases[] = {
        {"--help", 0, "Usage: livex-cli"},
        {"frobnicate", 2, "livex-cli: unknown command frobnicate"},
        {"", 2, "Usage: livex-cli"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // Help that was asked for belongs on standard output; usage shown because of a mistake
        // belongs on standard error. The other stream must stay empty, so that a script reading
        // the output never takes usage text for results.
        const std::string& shown = c.status == 0 ? r.out : r.err;
        EXPECT_EQ(c.status == 0 ? r.err : r.out, "") << c.args;
        const auto lines = Lines(shown);
        ASSERT_FALSE(lines.empty()) << c.args;
        EXPECT_TRUE(lines[0].starts_with(c.firstLine)) << c.args << "\n" << shown;
        for (const char* command :
             {"generate", "open", "gauge", "report", "certificate", "fit", "check"}) {
            // The two leading spaces and the tab after the name make this match a command's own
            // line and not a mention of it elsewhere. A count of exactly 1 catches a command
            // listed twice as well as one left out.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) {
                                        return line.starts_with("  " + std::string(command) + "\t");
                                    }),
                      1)
                << c.args << ": " << command << "\n"
                << shown;
        }
        EXPECT_NE(shown.find("COMMAND --help"), std::string::npos) << c.args;
        EXPECT_NE(shown.find("--decimal"), std::string::npos) << c.args;
        EXPECT_EQ(shown.find("--height"), std::string::npos) << c.args << "\n" << shown;
    }
    const RunResult generate = RunCli("generate --help");
    ASSERT_EQ(generate.status, 0);
    for (const char* word : {"--type", "--height", "--length", "--end", "--volume", "--tilt",
                             "--vessels", "--step", "--precision", "--method", "-o"})
        EXPECT_NE(generate.out.find(word), std::string::npos) << word;
    // --port belongs to the gauge command, so its presence here would mean that the options of
    // different commands are mixed.
    EXPECT_EQ(generate.out.find("--port"), std::string::npos) << generate.out;
}

// A number in an option takes a point or a comma in every locale; the numbers printed follow
// the locale, or --decimal where it is given.
TEST(Cli, OptionNumbersTakeEitherSeparatorAndPrintedOnesFollowTheLocaleOrDecimal) {
    const std::string tank = "generate --type 0 --length 6000 --step 500 ";
    // The height and the tilt both have a fraction, so a separator read wrongly in either one
    // changes the table. This run in the C locale is the pattern for the later comparisons.
    const RunResult reference = RunCli(tank + "--height 2000.5 --tilt 0.5", "LC_ALL=C");
    ASSERT_EQ(reference.status, 0) << reference.err;
    // Without a point in the output the replacements below would change nothing, and the test
    // would pass without showing anything.
    ASSERT_NE(reference.out.find('.'), std::string::npos);

    // A Russian locale is tried only where the system has one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be invalid after the next call, so the name is copied before
    // the Russian locale is tried.
    const std::string saved = previous ? previous : "C";
    // This changes the locale of the test process itself, so it is put back straight after the
    // question is answered. The separator is checked too, since a locale that loads but prints
    // points would make the expected commas wrong.
    const bool russian = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") &&
                         std::localeconv()->decimal_point == std::string(",");
    std::setlocale(LC_NUMERIC, saved.c_str());

    struct Case {
        std::string environment;
        std::string decimal;
        char printed;
    };
    std::vector<Case> cases = {
        {"LC_ALL=C", "", '.'},
        {"LC_ALL=C.UTF-8", "", '.'},
        {"LC_ALL=C", "--decimal ,", ','},
    };
    if (russian) {
        cases.push_back({"LC_ALL=ru_RU.UTF-8", "", ','});
        cases.push_back({"LC_ALL=ru_RU.UTF-8", "--decimal .", '.'});
    }
    std::string expected;
    // The expected output starts afresh from the reference in each round, with its points turned
    // into the separator of the case. Each case is run with points, with commas and with both in
    // one command line; the way a number is typed must not affect how numbers are printed.
    for (const Case& c : cases) {
        expected = reference.out;
        std::replace(expected.begin(), expected.end(), '.', c.printed);
        for (const char* numbers : {"--height 2000.5 --tilt 0.5", "--height 2000,5 --tilt 0,5",
                                    "--height 2000,5 --tilt 0.5"}) {
            const RunResult r = RunCli(c.decimal + " " + tank + numbers, c.environment);
            EXPECT_EQ(r.status, 0) << c.environment << " " << c.decimal << " " << numbers << "\n"
                                   << r.err;
            EXPECT_EQ(r.out, expected) << c.environment << " " << c.decimal << " " << numbers;
        }
    }
    // Before --lang as after it.
    const RunResult first =
        RunCli("--decimal , --lang RU " + tank + "--height 2000.5 --tilt 0.5", "LC_ALL=C", "");
    EXPECT_EQ(first.status, 0) << first.err;
    // What `expected` holds here depends on the last case: points if the Russian cases ran, commas
    // if they didn't. The replacement brings both to the commas that --decimal asks for.
    std::replace(expected.begin(), expected.end(), '.', ',');
    EXPECT_EQ(first.out, expected);
}

TEST(Cli, VersionTellsTheVersionAndTheBuildStamp) {
    const RunResult r = RunCli("--version");
    ASSERT_EQ(r.status, 0);
    const std::string prefix = "livex-cli " + GetVersionText() + ", built ";
    ASSERT_TRUE(r.out.starts_with(prefix)) << r.out;
    // "dd.mm.yyyy hh:mm:ss" and the line's end.
    const std::string stamp = r.out.substr(prefix.size());
    // The stamp has 19 characters, and the newline makes 20. The size must be asserted first,
    // because the checks below index the string directly.
    ASSERT_EQ(stamp.size(), 20u) << stamp;
    // These are the positions of the digits; 2, 5, 10, 13, 16 and 19 hold the separators and the
    // newline. The cast is needed because isdigit is undefined for negative values other than EOF.
    for (const std::size_t digit : {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[digit]))) << stamp;
    // The separators are gathered into one short string per check: two points and the space here,
    // two colons and the newline next.
    EXPECT_EQ(stamp.substr(2, 1) + stamp.substr(5, 1) + stamp.substr(10, 1), ".. ");
    EXPECT_EQ(stamp.substr(13, 1) + stamp.substr(16, 1) + stamp.substr(19), "::\n");
}

TEST(Cli, MessagesInTheLanguageOfTableIniOrOfLang) {
    const ProgramCopy copy("language", "[General]\r\nLANGUAGE=EN\r\n");
    const std::string program = copy.program();
    const std::string noStep = "generate --type 0 --height 2000 --length 6000";

    // An empty language leaves the choice to table.ini, which says EN. The lower-case ru shows
    // that --lang overrides the file and ignores case, and DE that an unknown language is a usage
    // error and doesn't fall back to another one.
    const struct {
        const char* language;
        int status;
        const char* err;
    } cases[] = {
        {"", 1, "Enter the calibration step.\n"},
        {"EN", 1, "Enter the calibration step.\n"},
        {"ru", 1, "Введите шаг градуировки.\n"},
        {"DE", 2, "livex-cli: --lang is RU or EN\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunCli(noStep, {}, c.language, program);
        EXPECT_EQ(r.status, c.status) << c.language;
        EXPECT_EQ(r.err, c.err) << c.language;
    }
}

TEST(Cli, TheCommandLineNeverWritesTheSettings) {
    // Without a stored language the user's language serves the run and is not stored.
    const char* unset = "[General]\r\nLANGUAGE=\r\nTIME_INTERVAL=7000\r\n";
    const std::string noStep = "generate --type 0 --height 2000 --length 6000";
    // LC_ALL outranks LANG, so the prefix removes it wherever LANG is to decide. The case with a
    // stored ru under an English LANG shows that the stored language comes before the user's.
    const struct {
        const char* ini; // nullptr: no table.ini beside the program
        const char* environment;
        std::string args;
        int status;
        const char* err;
    } cases[] = {
        {unset, "env -u LANG -u LC_ALL", "--version", 0, ""},
        {unset, "env -u LANG -u LC_ALL", "--help", 0, ""},
        {unset, "env -u LANG -u LC_ALL", "gauge --help", 0, ""},
        {unset, "env -u LANG -u LC_ALL", "generate --type 0 --height 2000 --length 6000 --step 500",
         0, ""},
        {unset, "env -u LC_ALL LANG=C.UTF-8", noStep, 1, "Enter the calibration step.\n"},
        {unset, "env -u LC_ALL LANG=ru_RU.UTF-8", noStep, 1, "Введите шаг градуировки.\n"},
        {"[General]\r\nLANGUAGE=ru\r\n", "env -u LC_ALL LANG=C.UTF-8", noStep, 1,
         "Введите шаг градуировки.\n"},
        {nullptr, "env -u LANG -u LC_ALL", "--version", 0, ""},
        {nullptr, "env -u LC_ALL LANG=C.UTF-8", noStep, 1, "Enter the calibration step.\n"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh folder, so a file written by one run can't hide or cause a
        // failure in the next. The empty language passed to RunCli leaves the choice to table.ini
        // or the environment.
        const ProgramCopy copy("settings", c.ini);
        const RunResult r = RunCli(c.args, c.environment, "", copy.program());
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        if (c.ini) {
            // The comparison covers every byte, so filling in the empty LANGUAGE, reordering the
            // keys or changing the line ends would all be noticed.
            EXPECT_EQ(ReadAll(copy.settings()), c.ini) << c.environment << " " << c.args;
        } else {
            EXPECT_FALSE(std::filesystem::exists(copy.settings())) << c.args;
        }
    }
}

TEST(Cli, EnglishHelpAndUsageNameTheGaugeTypesInEnglish) {
    const ProgramCopy copy("gauge_names", "[General]\r\nLANGUAGE=EN\r\n");
    // Neither the port nor the table file exists, so these commands can't reach a gauge. How far a
    // run gets shows in its status: 2 if the command line is refused, 1 if it fails afterwards.
    const std::string write = "gauge write --port /nonexistent/tty --address 1 --type ";
    const struct {
        std::string args;
        int status;
        bool toErr;
        bool namesTypes; // the usage of all commands names none
    } english[] = {
        {"--help", 0, false, false},
        {"gauge --help", 0, false, true},
        {"", 2, true, false},
        {write + "UZK-500 /nonexistent/t.txt", 2, true, true},
        {write + "UZK-400 --verify /nonexistent/t.txt", 2, true, true},
    };
    for (const auto& c : english) {
        const RunResult r = RunCli(c.args, {}, "", copy.program());
        EXPECT_EQ(r.status, c.status) << c.args;
        const std::string& shown = c.toErr ? r.err : r.out;
        EXPECT_FALSE(HasCyrillic(shown)) << c.args << "\n" << shown;
        // The comparison works both ways: ORIN must appear where the types are to be named and
        // must be absent elsewhere. It stands for the whole list here; the full list is checked
        // below.
        EXPECT_EQ(shown.find("ORIN") != std::string::npos, c.namesTypes) << c.args << "\n" << shown;
    }
    const RunResult help = RunCli("gauge --help", {}, "", copy.program());
    for (const char* part :
         {"ORIN, UZK-310-B204, UZK-400, UZK-310-B211", "0-254 (ORIN)", "0 (UZK-310-B204)",
          "1-16 (UZK-400)", "0-31 (UZK-310-B211)", "\"The table has been written.\""})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
    // In Russian the help names the types by their markings.
    const RunResult russian = RunCli("gauge --help", {}, "RU", copy.program());
    EXPECT_NE(russian.out.find("ОРИН, УЗК-310-Б204, УЗК-400, УЗК-310-Б211"), std::string::npos);

    // The marking, the English name and the number are all taken: the write goes on to the
    // file, which is missing.
    for (const char* type : {"ОРИН", "ORIN", "0", "УЗК-310-Б211", "UZK-310-B211"}) {
        // A refused type would give status 2 and a message about --type. Status 1 without that
        // word means the type was understood and the run failed at a later step.
        const RunResult r = RunCli(write + type + " /nonexistent/t.txt", {}, "", copy.program());
        EXPECT_EQ(r.status, 1) << type << "\n" << r.err;
        EXPECT_EQ(r.err.find("--type"), std::string::npos) << type << "\n" << r.err;
    }
}

TEST(Cli, ExactMethodAgreesWithTheDefaultToTheShownDigits) {
    const std::string args = "generate --type 3 --height 2000 --length 5000 --end 500 --step 250 "
                             "--precision 3";
    const RunResult specified = RunCli(args);
    const RunResult exact = RunCli(args + " --method exact");
    ASSERT_EQ(specified.status, 0);
    ASSERT_EQ(exact.status, 0);
    // The whole output is compared, so the two methods must agree in each column of each row once
    // rounded to three decimals.
    EXPECT_EQ(specified.out, exact.out);
}

TEST(Cli, GeneratedFileOpensAgainWithTheSameRows) {
    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-open";
    std::filesystem::create_directories(dir);
    const auto path = dir / "t.txt";
    const std::string tank = "generate --type 3 --height 1800 --length 4000 --end 400 --step 20";
    // The table is printed with three decimals because the file stores its volumes with three; at
    // a finer precision the two outputs would differ by that rounding alone.
    const RunResult generated = RunCli(tank + " --precision 3");
    ASSERT_EQ(RunCli(tank + " -o " + path.string()).status, 0);
    const RunResult opened = RunCli("open " + path.string() + " --step 20 --precision 3");
    ASSERT_EQ(opened.status, 0) << opened.err;
    // Index, level, volume (three decimals in the file) and percent agree; K is recomputed
    // from the same three-decimal volumes.
    const auto a = Lines(generated.out);
    const auto b = Lines(opened.out);
    ASSERT_EQ(a.size(), b.size());
    // 1800 mm in steps of 20 gives 90 intervals and 91 rows. The fixed count also keeps two empty
    // outputs from passing as equal.
    ASSERT_EQ(a.size(), 91u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Leaves out the fourth column, K, by joining the text before the third tab to the text
        // from the last tab on: "5\t100\t1.234\t0.012\t5.0" becomes "5\t100\t1.234\t5.0".
        const auto cut = [](const std::string& line) {
            const auto third = line.find('\t', line.find('\t', line.find('\t') + 1) + 1);
            return line.substr(0, third) + line.substr(line.rfind('\t'));
        };
        EXPECT_EQ(cut(a[i]), cut(b[i])) << i;
    }
    std::filesystem::remove_all(dir);
}

TEST(Cli, OpenReportsTheLoadsMessage) {
    const RunResult missing = RunCli("open /no/such/file.txt --step 10");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              rs::Format(rs::Id::FileLoadError, {std::string("/no/such/file.txt")}) + "\n");
    // The file is missing here too, yet the status is 2: the step is checked before the file is
    // opened.
    EXPECT_EQ(RunCli("open /no/such/file.txt --step 0").status, 2);
    EXPECT_EQ(RunCli("open --step 10").status, 2);
}

// A table file's messages name the file in full and count its lines from 1, as an editor does.
TEST(Cli, TableFileMessagesNameTheFileAndCountLinesFromOne) {
    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-file-messages";
    std::filesystem::create_directories(dir);
    // The first file lacks the closing dash line, a fault of the whole file. In the second the
    // level in the third line is no number, and the message must count that line as 3, with the
    // heading line as 1.
    const struct {
        const char* name;
        const char* bytes;
        rs::Id id;
        std::int64_t line; // 0: the message names no line
    } cases[] = {
        {"cut.txt", "2000\t18.85\r\n0\t0\r\n1000\t9.4\r\n2000\t18.85\r\n",
         rs::Id::TextFileNoEndLine, 0},
        {"bad.txt", "2000\t18.85\r\n0\t0\r\nx\t9.4\r\n2000\t18.85\r\n-\r\n", rs::Id::FileLineError,
         3},
    };
    for (const auto& c : cases) {
        // The unnamed stream is destroyed at the end of the statement, which writes and closes the
        // file before the program reads it.
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        const std::string full = (dir / c.name).string();
        // The program is started inside the folder and given the bare name, so the full path in
        // the message must be its own work.
        const RunResult r =
            RunCli("open " + std::string(c.name) + " --step 10", "cd " + dir.string() + " &&");
        EXPECT_EQ(r.status, 1) << c.name;
        // A line of 0 calls Format with the file name alone, matching a message that has no place
        // for a line number.
        EXPECT_EQ(r.err,
                  (c.line ? rs::Format(c.id, {full, c.line}) : rs::Format(c.id, {full})) + "\n")
            << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(Cli, ReportPrintsATableFileToPdf) {
    // The PDF is checked through its extracted text, so the test is skipped where the tool for
    // that is absent.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-report";
    std::filesystem::create_directories(dir);
    const auto table = dir / "t.txt";
    const auto pdf = dir / "t.pdf";
    ASSERT_EQ(RunCli("generate --type 0 --height 2000 --length 6000 --step 10 -o " + table.string())
                  .status,
              0);
    // The inner quotes are for the shell and keep the organisation's name, which has a space, in
    // one argument.
    const RunResult r = RunCli("report " + table.string() + " --step 10 -o " + pdf.string() +
                               " --organisation 'ООО Нефтебаза' --serial 42 --provided");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto text = dir / "t.txt.out";
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf.string() + " " + text.string()).c_str()), 0);
    std::ifstream in(text);
    const std::string report((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // Finding the Russian text shows that its characters can be read back out of the PDF, and not
    // merely that something was drawn.
    EXPECT_NE(report.find("ООО Нефтебаза"), std::string::npos);
    EXPECT_NE(report.find("(предоставлена заказчиком)"), std::string::npos);
    EXPECT_NE(report.find("сложная"), std::string::npos); // a file has no tank type
    // The full volume, π · 1² · 6 = 18.850 m³, shows that the rows of the table file reached the
    // report.
    EXPECT_NE(report.find("18.850"), std::string::npos);
    EXPECT_NE(report.find("Лист"), std::string::npos);
    EXPECT_EQ(RunCli("report " + table.string() + " --step 10").status, 2); // no -o
    std::filesystem::remove_all(dir);
}

TEST(Cli, TheLargestTableHasRowsZeroTo25004) {
    const RunResult r =
        RunCli("generate --type 0 --height 25004 --length 100 --tilt 0.001 --step 1");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // At a step of 1 the levels 0 to 25004 make 25005 rows, the most allowed. One more millimetre
    // of height is refused in RefusedInputPrintsTheProgramsMessage, so the two tests hold the
    // limit from both sides.
    ASSERT_EQ(lines.size(), 25005u);
    EXPECT_EQ(lines.back().substr(0, 12), "25004\t25004\t");
}

TEST(Cli, EveryGeneratedTableOpensAgainAtItsStep) {
    // Every geometry code, level and tilted (codes without a tilt ignore it), at a fine and
    // a coarse step; then two tanks whose volumes once fell by a rounding of the tilted
    // cylinder, so that the program refused its own file.
    const std::set<int> tilted = {0, 1, 2, 3, 9, 11, 13, 15, 17};
    std::vector<std::string> tanks;
    for (int code = 0; code <= 18; ++code) {
        for (const char* tilt : {"0", "0.5", "1", "2.5", "5"}) {
            // A code that ignores the tilt would give the same table each time, so it is run once
            // per step, at tilt 0.
            if (!tilted.contains(code) && std::string(tilt) != "0")
                continue;
            for (const char* step : {"1", "10"}) {
                tanks.push_back("--type " + std::to_string(code) +
                                " --height 1000 --length 3000 --end 150 --tilt " + tilt +
                                " --step " + step);
            }
        }
    }
    // The later kinds with their heads, the two-head ones and the box also tilted.
    const std::pair<int, const char*> later[] = {
        {19, ""},
        {20, ""},
        {21, ""},
        {22, ""},
        {23, ""},
        {24, ""},
        {25, " --crown 0.9 --knuckle 0.12"},
        {26, " --crown 0.9 --knuckle 0.12"},
        {27, " --end 400"},
        {28, " --end 400"},
        {29, " --bottom din28013 --top cone --top-height 300"},
        {30, " --width 800"},
    };
    const std::set<int> laterTilted = {19, 21, 23, 25, 27, 30};
    for (const auto& [code, heads] : later) {
        for (const char* tilt : {"0", "2"}) {
            if (!laterTilted.contains(code) && std::string(tilt) != "0")
                continue;
            for (const char* step : {"1", "10"}) {
                // The text for the heads starts with its own space, or is empty, so it can be
                // joined on directly. The step comes last here as in the other entries, because
                // the loop below reads it from the end.
                tanks.push_back("--type " + std::to_string(code) + " --height 1000 --length 3000" +
                                heads + " --tilt " + tilt + " --step " + step);
            }
        }
    }
    tanks.push_back("--type 3 --height 3200 --length 6000 --end 800 --tilt 1 --step 1");
    tanks.push_back("--type 0 --height 6000 --length 24000 --tilt 0.5 --step 1");

    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-reopen";
    std::filesystem::create_directories(dir);
    const auto path = dir / "t.txt";
    for (const std::string& tank : tanks) {
        const RunResult generated = RunCli("generate " + tank + " -o " + path.string());
        // The runs share one file, so a failed generation must stop the test: the table of the
        // previous tank would still be there and would be opened in its place.
        ASSERT_EQ(generated.status, 0) << tank << ": " << generated.err;
        // Takes the text after the last space, so "--type 0 … --step 10" gives "10". A tank with
        // an option after its step would be opened with the wrong number.
        const std::string step = tank.substr(tank.rfind(' ') + 1);
        const RunResult opened = RunCli("open " + path.string() + " --step " + step);
        EXPECT_EQ(opened.status, 0) << tank << ": " << opened.err;
    }
    std::filesystem::remove_all(dir);
}

TEST(Cli, TheLaterKindsTakeTheirHeads) {
    // A vertical tank on a cone of 600 mm: π·R²·t³/(3·h²) up the cone, then the shell.
    const RunResult cone = RunCli("generate --type 29 --height 2000 --length 1000 --bottom cone "
                                  "--bottom-height 600 --step 100 --json");
    ASSERT_EQ(cone.status, 0) << cone.err;
    const QJsonArray rows =
        QJsonDocument::fromJson(QByteArray::fromStdString(cone.out)).object()["rows"].toArray();
    // The cone's 600 mm and the shell's 1000 mm make a top level of 1600, which in steps of 100
    // gives 17 rows.
    ASSERT_EQ(rows.size(), 17);
    const double area = std::numbers::pi * 1000.0 * 1000.0;
    for (const auto& row : rows) {
        const double t = row.toObject()["level"].toDouble();
        // Inside the cone the radius grows with the level, so the volume goes with its cube: 0.079
        // m³ at 300 mm and 0.628 m³ at 600 mm. There both branches agree, and above it each
        // millimetre adds a full circle, up to 3.770 m³ at 1600 mm.
        const double mm3 =
            t <= 600 ? area * t * t * t / (3 * 600.0 * 600.0) : area * 600 / 3 + area * (t - 600);
        EXPECT_NEAR(row.toObject()["volume"].toDouble(), mm3 * 1e-9, 1e-6) << t;
    }

    // The method is for the first kinds; the later ones say so and compute the same table.
    const std::string din = "generate --type 19 --height 2000 --length 5000 --step 100";
    const RunResult plain = RunCli(din);
    // The unused method is reported on standard error while the status stays 0 and the rows stay
    // the same, so a script that passes --method for each type keeps working.
    const RunResult withMethod = RunCli(din + " --method specified");
    ASSERT_EQ(withMethod.status, 0) << withMethod.err;
    EXPECT_EQ(withMethod.out, plain.out);
    EXPECT_NE(withMethod.err.find(rs::Format(rs::Id::MethodNotForType, {std::int64_t{19}})),
              std::string::npos)
        << withMethod.err;

    // Values that don't fit the tank give status 1: a sphere of 1200 mm under a radius of 1000 mm,
    // a top cone without a height, or a crown that is missing or no number. An unknown shape for
    // --bottom and the refused use of --width give 2, as faults of the command line.
    const struct {
        const char* args;
        int status;
        std::string message;
    } refused[] = {
        {"--type 25 --height 2000 --length 5000 --step 100 --crown 0.4 --knuckle 0.1", 1,
         rs::Text(rs::Id::HeadRadiiInvalid)},
        {"--type 25 --height 2000 --length 5000 --step 100", 1, rs::Text(rs::Id::HeadRadiiInvalid)},
        {"--type 29 --height 2000 --length 1000 --bottom sphere --bottom-height 1200 --step 100", 1,
         rs::Text(rs::Id::HeadHeightInvalid)},
        {"--type 29 --height 2000 --length 1000 --top cone --step 100", 1,
         rs::Text(rs::Id::HeadHeightInvalid)},
        {"--type 29 --height 2000 --length 1000 --bottom dish --step 100", 2, "--bottom is flat"},
        {"--type 30 --height 2000 --length 1000 --end 500 --width 500 --step 100", 2, "--width"},
        {"--type 25 --height 2000 --length 5000 --step 100 --crown x --knuckle 0.1", 1,
         rs::Format(rs::Id::NotANumber, {std::string("x")})},
    };
    for (const auto& c : refused) {
        const RunResult r = RunCli(std::string("generate ") + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        // The message is looked for anywhere in standard error, since some of the expected texts
        // are only part of a line.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

TEST(Cli, BadFileNamesAndFilesThatAreNoTablesEndWithAMessage) {
    const auto dir = std::filesystem::temp_directory_path() / "livex-cli-bad-names";
    std::filesystem::create_directories(dir);
    const std::string table = (dir / "t.txt").string();
    // The report case needs a valid table, so that its refusal can come from the output name and
    // not from the input.
    ASSERT_EQ(RunCli("generate --type 0 --height 2000 --length 6000 --step 100 -o " + table).status,
              0);
    // The outputs are a device and a folder, neither of which may be written as a table. /dev/zero
    // has no end, so opening it must stop by itself; its message carries the row limit of 25005.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"generate --type 0 --height 2000 --length 6000 --step 100 -o /dev/null",
         rs::Format(rs::Id::NotARegularFile, {std::string("/dev/null")})},
        {"generate --type 0 --height 2000 --length 6000 --step 100 -o " + dir.string(),
         rs::Format(rs::Id::NotARegularFile, {dir.string()})},
        {"open '' --step 10", rs::Format(rs::Id::FileLoadError, {std::string("")})},
        {"open /dev/zero --step 10",
         rs::Format(rs::Id::NotATableFile, {std::string("/dev/zero"), std::int64_t{25005}})},
        {"report " + table + " --step 100 -o /dev/null",
         rs::Format(rs::Id::ReportFileNotWritten,
                    {rs::Format(rs::Id::NotARegularFile, {std::string("/dev/null")})})},
    };
    for (const auto& c : cases) {
        const RunResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        // The report's printing may add Qt's own notes before the message.
        EXPECT_TRUE(r.err.ends_with(c.message + "\n")) << c.args << ": " << r.err;
    }
    // A program that replaced its target with a finished file could turn the device into an
    // ordinary file if it had the rights; this shows the device is still there.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // Through a link the table goes into the link's target, and the link stays.
    const auto link = dir / "link.txt";
    std::filesystem::create_symlink(dir / "t.txt", link);
    // The earlier table had a step of 100, so a step of 500 makes the new contents recognisable:
    // the row after level 0 must be 500.
    ASSERT_EQ(RunCli("generate --type 0 --height 2000 --length 6000 --step 500 -o " + link.string())
                  .status,
              0);
    // Replacing the name itself would have left an ordinary file here and the old table in the
    // target, so both the link and the target's contents are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::ifstream in(dir / "t.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("2000\t18.850\r\n0\t0.000\r\n500\t")) << text;
    std::filesystem::remove_all(dir);
}

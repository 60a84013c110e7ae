/*
 * Puts small table.ini texts into a scratch folder, loads them through Settings and checks what
 * comes back: the stored value, a default where the text does not fit, or the bytes a change left
 * on disk. The texts are written and read back in binary, so that line ends and the order of keys
 * can be compared exactly. A Settings object is built after its file is written, and a second
 * object on the same path stands for the next start of the program. The folders are named by
 * process id and test, so that tests running side by side do not share one.
 */
#include "platform/Settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A folder of its own for one table.ini, removed afterwards.
class ScratchDir {
public:
    // The process id keeps two runs apart and the name keeps the tests of one run apart. Two live
    // objects with the same name would share a folder, and the second would wipe the first one's
    // file.
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("livex_settings_" + std::to_string(::getpid()) + "_" + name)) {
        // A killed run leaves its folder behind and process ids come round again. Without this a
        // stale table.ini could answer a test that expects no file.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    // Replaces the whole file, as an ofstream truncates what was there. The temporary stream
    // closes at the end of the statement, so a Settings built on the next line reads the full
    // text.
    void WriteIni(const std::string& text) const {
        std::ofstream(path_ / "table.ini", std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(Settings, ValuesAndTheirDefaults) {
    ScratchDir dir("catalogue_general");
    // The folder is there but holds no table.ini: a missing file is no error, and the accessors
    // answer with the defaults.
    const Settings missing(dir.path() / "table.ini");
    EXPECT_EQ(missing.exchangePeriodMs(), 7000);
    EXPECT_EQ(missing.kPrecision(), 6);
    // The absence of a code is told apart from a given one, so this tests as false instead of
    // comparing with an empty text.
    EXPECT_FALSE(missing.accessCodeText());
    EXPECT_EQ(missing.officeProgram(), "");
    // Section and key names are matched in any case: [general] and KPRECISION here, [General] and
    // KPrecision in the next test. Bare \n line ends are read as well as \r\n.
    dir.WriteIni("[general]\ntime_interval=3000\nKPRECISION=3\naccess_code=12,5\n"
                 "office_program=/opt/libreoffice/program/soffice\n");
    const Settings general(dir.path() / "table.ini");
    EXPECT_EQ(general.exchangePeriodMs(), 3000);
    EXPECT_EQ(general.kPrecision(), 3);
    // The code stays a text: it comes back with its comma, not as a number.
    EXPECT_EQ(general.accessCodeText(), "12,5");
    EXPECT_EQ(general.officeProgram(), "/opt/libreoffice/program/soffice");
}

TEST(Settings, ValuesOutOfRangeGiveTheDefaults) {
    // A hand-edited file: each value outside its range falls back to the default.
    const struct {
        // Both values are texts, so that a case can hold what is no number, such as abc. The rows
        // stand on both sides of the limits: 499 and 60001 give 7000 while 500 and 60000 are
        // taken, and -1 and 16 give 6 while 0 and 15 are taken. Nothing is clamped: 60001 becomes
        // 7000, not 60000.
        const char* timeInterval;
        const char* kPrecision;
        std::int64_t expectedInterval;
        std::int32_t expectedPrecision;
    } cases[] = {
        {"-5", "-1", 7000, 6},      {"499", "16", 7000, 6},        {"500", "0", 500, 0},
        {"60000", "15", 60000, 15}, {"60001", "1000000", 7000, 6}, {"abc", "2147483647", 7000, 6},
    };
    ScratchDir dir("catalogue_general_range");
    for (const auto& c : cases) {
        // Each pass replaces the file of the pass before, so one folder serves all the cases.
        dir.WriteIni(std::string("[General]\nTIME_INTERVAL=") + c.timeInterval +
                     "\nKPrecision=" + c.kPrecision + "\n");
        const Settings general(dir.path() / "table.ini");
        EXPECT_EQ(general.exchangePeriodMs(), c.expectedInterval) << c.timeInterval;
        EXPECT_EQ(general.kPrecision(), c.expectedPrecision) << c.kPrecision;
    }
}

TEST(Settings, ShownUnitsAreReadByTheirWordsAndAnUnknownWordGivesMmAndCubicMetres) {
    using units::Length;
    using units::Volume;
    // Empty braces as the expected value mean default units. The two keys are judged apart: with
    // LEVEL_UNIT=m and an empty VOLUME_UNIT the level is still in metres and just the volume falls
    // back. The words match in any case, as FT and ImpGal show, while a bare gal is not a known
    // word.
    const struct {
        const char* lines;
        units::TableUnits expected;
    } cases[] = {
        {"", {}},
        {"LEVEL_UNIT=cm\nVOLUME_UNIT=L\n", {Length::Centimetre, Volume::Litre}},
        {"level_unit=FT\nvolume_unit=ImpGal\n", {Length::Foot, Volume::ImperialGallon}},
        {"LEVEL_UNIT=inch\nVOLUME_UNIT=bbl\n", {Length::Inch, Volume::UsBarrel}},
        {"LEVEL_UNIT=yard\nVOLUME_UNIT=gal\n", {}},
        {"LEVEL_UNIT=m\nVOLUME_UNIT=\n", {Length::Metre, Volume::CubicMetre}},
    };
    ScratchDir dir("shown_units");
    for (const auto& c : cases) {
        dir.WriteIni(std::string("[General]\n") + c.lines);
        const Settings general(dir.path() / "table.ini");
        EXPECT_EQ(general.shownUnits(), c.expected) << c.lines;
    }
}

// The outcomes of ChooseLanguage: a known word in the file wins over the user's default and is
// returned in capitals, with the file keeping its own spelling (ru gives RU, ru stays). An unknown
// word gives the default but is left in the file (DE stays). An empty value or a missing file
// gives the default and stores it.
TEST(Settings, LanguageChoice) {
    struct Case {
        const char* fileValue; // nullptr: no file
        const char* userDefault;
        const char* expected;
        const char* valueAfter; // LANGUAGE in the file afterwards
    };
    const Case cases[] = {
        {"ru", "EN", "RU", "ru"},    {"En", "RU", "EN", "En"}, {"DE", "RU", "RU", "DE"},
        {"DE", "EN", "EN", "DE"},    {"", "RU", "RU", "RU"},   {"", "EN", "EN", "EN"},
        {nullptr, "RU", "RU", "RU"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, because ChooseLanguage may have written to the file, and the
        // last case needs a folder without one.
        ScratchDir dir("language");
        if (c.fileValue)
            dir.WriteIni(std::string("[General]\r\nLANGUAGE=") + c.fileValue + "\r\n");
        Settings settings(dir.path() / "table.ini");
        EXPECT_EQ(settings.ChooseLanguage(c.userDefault), c.expected)
            << (c.fileValue ? c.fileValue : "(no file)");
        // Read by a separate IniFile, so the answer comes from the disk and not from what settings
        // holds in memory. The question mark would show that the key is missing altogether.
        EXPECT_EQ(IniFile(dir.path() / "table.ini").ReadString("General", "LANGUAGE", "?"),
                  c.valueAfter);
    }
}

TEST(Settings, TheStoredLanguageIsReadWithoutWritingAnything) {
    const struct {
        const char* file; // nullptr: no file
        // Empty for an unknown word, an empty value, a missing key and a missing file alike: the
        // caller cannot tell these apart.
        std::optional<std::string> expected;
    } cases[] = {
        {"[General]\r\nLANGUAGE=en\r\n", "EN"},
        {"[General]\r\nLANGUAGE=RU\r\n", "RU"},
        {"[General]\r\nLANGUAGE=DE\r\n", {}},
        {"[General]\r\nLANGUAGE=\r\n", {}},
        {"[General]\r\n", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        ScratchDir dir("stored_language");
        if (c.file)
            dir.WriteIni(c.file);
        // A const object is enough for StoredLanguage, unlike ChooseLanguage, which stores its
        // choice when the value is empty.
        const Settings settings(dir.path() / "table.ini");
        EXPECT_EQ(settings.StoredLanguage(), c.expected) << (c.file ? c.file : "(no file)");
        if (c.file) {
            std::ifstream in(dir.path() / "table.ini", std::ios::binary);
            // Compared byte for byte, so a rewrite that kept the meaning but changed a line end or
            // the case of en would show.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
        } else {
            // Neither building the object nor asking it may create the file.
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "table.ini"));
        }
    }
}

TEST(Settings, AChangeRewritesOnlyItsOwnKeyAndHoldsForTheRunWhenTheFileCannotBeWritten) {
    ScratchDir dir("settings_write");
    dir.WriteIni("; comment\r\n[General]\r\nTIME_INTERVAL=3000\r\nOther=x\r\n[Strings]\r\n"
                 "TXT1=a\r\n");
    Settings settings(dir.path() / "table.ini");
    EXPECT_TRUE(settings.SetExchangePeriodMs(12000));
    // Nothing has set a precision, so the default 6 is what gets saved.
    EXPECT_TRUE(settings.SaveKPrecision());
    std::ifstream in(dir.path() / "table.ini", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The changed key keeps its place. The new one goes to the end of its own section, before
    // [Strings], with the file's \r\n line end; appended to the end of the file it would belong to
    // the wrong section. The comment and the unknown key Other stay.
    EXPECT_EQ(written, "; comment\r\n[General]\r\nTIME_INTERVAL=12000\r\nOther=x\r\n"
                       "KPrecision=6\r\n[Strings]\r\nTXT1=a\r\n");
    EXPECT_EQ(Settings(dir.path() / "table.ini").exchangePeriodMs(), 12000);

    // A folder that is not there cannot take the file: the reason comes back, the value holds.
    Settings nowhere(dir.path() / "missing" / "table.ini");
    // The missing folder is not created on the way, so the write fails.
    const auto refused = nowhere.SetExchangePeriodMs(2500);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message.empty());
    // The setter takes the new value even though saving failed; a reload would give the default
    // again.
    EXPECT_EQ(nowhere.exchangePeriodMs(), 2500);
}

TEST(Settings, WebSiteAndSupportAddressesAreTakenOnlyWhenFit) {
    // An address that is not a plain web site or mailbox (another scheme, added mail fields,
    // spaces) would make the help menu open something else: the shipped one is kept instead.
    const struct {
        // In each row both addresses are fit or both are not. Plain http, a numeric host and a
        // port are taken. A scheme with no host after it, a mailbox with nothing on one side of
        // the @ and one with two @ signs are refused, and so are empty values.
        const char* homepage;
        const char* email;
        const char* expectedHomepage;
        const char* expectedEmail;
    } cases[] = {
        {"https://tanks.example.org/livex", "help@tanks.example.org",
         "https://tanks.example.org/livex", "help@tanks.example.org"},
        {"http://10.0.0.5:8080/", "first.last@mail.example", "http://10.0.0.5:8080/",
         "first.last@mail.example"},
        {"file:///etc/passwd", "a@b?cc=x@y", "https://livex.example/", "support@livex.example"},
        {"https://", "@host", "https://livex.example/", "support@livex.example"},
        {"https:///path", "name@", "https://livex.example/", "support@livex.example"},
        {"https://a b", "a b@host", "https://livex.example/", "support@livex.example"},
        {"javascript:alert(1)", "a@b@c", "https://livex.example/", "support@livex.example"},
        {"", "", "https://livex.example/", "support@livex.example"},
    };
    ScratchDir dir("addresses");
    for (const auto& c : cases) {
        dir.WriteIni(std::string("[General]\nHOMEPAGE=") + c.homepage +
                     "\nSUPPORT_EMAIL=" + c.email + "\n");
        const Settings settings(dir.path() / "table.ini");
        EXPECT_EQ(settings.homepage(), c.expectedHomepage) << c.homepage;
        EXPECT_EQ(settings.supportEmail(), c.expectedEmail) << c.email;
    }
}

TEST(Settings, WindowPlacementIsKeptAndUnfitValuesAreIgnored) {
    ScratchDir dir("window");
    {
        // The inner block ends this object before the next one is built, so what is read
        // afterwards can come from the file alone.
        Settings settings(dir.path() / "table.ini");
        EXPECT_TRUE(settings.windowGeometry().empty());
        EXPECT_TRUE(settings.columnWidths().empty());
        // The geometry ends in ==, which checks that a value may itself hold the sign that parts a
        // key from its value.
        ASSERT_TRUE(settings.SaveWindowPlacement("AdnQywADAAA+/w==", {45, 120, 100, 100, 60}));
    }
    const Settings again(dir.path() / "table.ini");
    EXPECT_EQ(again.windowGeometry(), "AdnQywADAAA+/w==");
    EXPECT_EQ(again.columnWidths(), (std::vector<int>{45, 120, 100, 100, 60}));

    const struct {
        const char* geometry;
        // One unfit piece drops the whole list: 45,5,100 gives no widths at all, not 45 and 100.
        const char* columns;
    } unfit[] = {
        {"AdnQ ywAD", "45,5,100"},   // a space; a column too narrow
        {"AdnQywA", "45,100,2001"},  // not whole base64 quads; a column too wide
        {"AdnQ-wAD", "45,,100"},     // not a base64 letter; an empty piece
        {"", "45,100,"},             // nothing; a trailing comma
        {"AdnQ\"wAD", "forty-five"}, // a quote; not numbers
    };
    for (const auto& c : unfit) {
        dir.WriteIni(std::string("[Window]\nGEOMETRY=") + c.geometry + "\nCOLUMNS=" + c.columns +
                     "\n");
        const Settings settings(dir.path() / "table.ini");
        EXPECT_TRUE(settings.windowGeometry().empty()) << c.geometry;
        EXPECT_TRUE(settings.columnWidths().empty()) << c.columns;
    }
}

TEST(Settings, TheLastGaugeLineIsKept) {
    ScratchDir dir("gauge_line");
    {
        Settings settings(dir.path() / "table.ini");
        EXPECT_EQ(settings.lastGaugeLine().port, "");
        // The fields are the port, the baud rate and the stop bits, all kept as texts.
        ASSERT_TRUE(settings.SaveGaugeLine({"/dev/ttyUSB1", "9600", "2"}));
    }
    const Settings again(dir.path() / "table.ini");
    EXPECT_EQ(again.lastGaugeLine().port, "/dev/ttyUSB1");
    EXPECT_EQ(again.lastGaugeLine().baud, "9600");
    EXPECT_EQ(again.lastGaugeLine().stopBits, "2");

    // A hand-edited value that no list could show is left out.
    dir.WriteIni("[Gauge]\nPORT=/dev/tty\x01S0\nBAUD=" + std::string(261, '9') + "\nSTOP_BITS=1\n");
    // Each field is judged alone: the port has a control character and the baud rate is 261
    // characters long, so both come back empty, while the stop bits are still read.
    const Settings edited(dir.path() / "table.ini");
    EXPECT_EQ(edited.lastGaugeLine().port, "");
    EXPECT_EQ(edited.lastGaugeLine().baud, "");
    EXPECT_EQ(edited.lastGaugeLine().stopBits, "1");
}

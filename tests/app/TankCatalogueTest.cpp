/*
 * Checks how table.ini becomes tank types, general settings and a language code. A test writes the
 * ini text into its own temporary folder, builds an IniFile on it and compares what the reading
 * functions return. Records are numbered from 1 in the file and from 0 in the result, so TXT2 is
 * found at index 1. The language test also reads the file again, because choosing a language may
 * write to it.
 */
#include "app/TankCatalogue.h"

#include "platform/IniFile.h"
#include "tests/app/TestProgramDir.h"

#include <gtest/gtest.h>

// Whether the prefixed key is present decides, not whether it has text: RU_TXT2 is empty and still
// hides "Plain two". The lookup is made per section, so EN takes its names from the plain keys and
// its description from EN_TXT1.
TEST(TankCatalogue, LanguageKeyWinsEvenWhenEmptyAndFallsBackToThePlainKey) {
    TestProgramDir dir("catalogue_lang");
    dir.WriteIni("[Strings]\nTXT1=Plain one\nRU_TXT1=Русский\nTXT2=Plain two\nRU_TXT2=\n"
                 "[Desc]\nTXT1=Plain desc\nEN_TXT1=English desc\n");
    const IniFile ini(dir.path() / "table.ini");
    const auto ru = ReadTankTypes(ini, "RU", dir.path());
    ASSERT_EQ(ru.size(), 2u);
    EXPECT_EQ(ru[0].name, "Русский");
    EXPECT_EQ(ru[1].name, ""); // RU_TXT2 present but empty
    EXPECT_EQ(ru[0].description, "Plain desc");
    const auto en = ReadTankTypes(ini, "EN", dir.path());
    EXPECT_EQ(en[0].name, "Plain one");
    EXPECT_EQ(en[1].name, "Plain two");
    EXPECT_EQ(en[0].description, "English desc");
}

// TXT3 is missing, so reading ends after two records and TXT4 is not reached.
TEST(TankCatalogue, NumberingStopsAtAGapAndAt255Types) {
    TestProgramDir dir("catalogue_count");
    dir.WriteIni("[Strings]\nTXT1=a\nTXT2=b\nTXT4=d\n");
    EXPECT_EQ(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).size(), 2u);

    std::string many = "[Strings]\n";
    // These keys have a language prefix and no plain twin, so a prefixed key alone is enough to
    // continue the numbering. Of the 300 records the first 255 are kept.
    for (int n = 1; n <= 300; ++n)
        many += "RU_TXT" + std::to_string(n) + "=t\n";
    dir.WriteIni(many);
    EXPECT_EQ(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).size(), 255u);

    // Without any strings there are no types, which is an empty result and not an error.
    dir.WriteIni("[General]\nKPrecision=3\n");
    EXPECT_TRUE(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).empty());
}

TEST(TankCatalogue, FieldsOfARecord) {
    TestProgramDir dir("catalogue_fields");
    // All five names are present, so the numbering runs to the end whatever the other sections
    // lack. IDX3 is left out on purpose, while the rest give a plain, a non-numeric, a too large
    // and a negative number.
    dir.WriteIni("[Strings]\nTXT1=a\nTXT2=b\nTXT3=c\nTXT4=d\nTXT5=e\n"
                 "[Index]\nIDX1=4\nIDX2=abc\nIDX4=70000\nIDX5=-1\n"
                 "[Bitmap]\nBMP1=sphere.png\n"
                 "[StringsType]\nRU_TXT1=шаровой\n[StringsDno]\nTXT1=нет\n");
    const auto types = ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path());
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(types[0].type, 4);
    EXPECT_EQ(types[1].type, 0);             // not an integer
    EXPECT_EQ(types[2].type, 0);             // missing
    // The expected value is 4464.
    EXPECT_EQ(types[3].type, 70000 - 65536); // cut to 16 bits
    EXPECT_EQ(types[4].type, -1);
    // The ini holds a bare file name, which is joined to the images folder. No such picture exists
    // here, so the path is built without looking for the file.
    EXPECT_EQ(types[0].bitmapPath, (dir.path() / "images" / "sphere.png").string());
    EXPECT_EQ(types[0].shapeText, "шаровой");
    EXPECT_EQ(types[0].bottomText, "нет");
}

// The first two reads happen before any WriteIni, so there is no file at all and the defaults 7000
// and 6 apply. The section and keys are then written in another letter case than elsewhere and
// must still be found.
TEST(TankCatalogue, GeneralSettingsAndTheirDefaults) {
    TestProgramDir dir("catalogue_general");
    EXPECT_EQ(ReadGeneralSettings(IniFile(dir.path() / "table.ini")).timeInterval, 7000);
    EXPECT_EQ(ReadGeneralSettings(IniFile(dir.path() / "table.ini")).kPrecision, 6);
    dir.WriteIni("[general]\ntime_interval=3000\nKPRECISION=3\n");
    const auto general = ReadGeneralSettings(IniFile(dir.path() / "table.ini"));
    EXPECT_EQ(general.timeInterval, 3000);
    EXPECT_EQ(general.kPrecision, 3);
}

// The rows sit on both sides of each limit: 500 and 60000 are the outermost intervals kept, 0 and
// 15 the outermost precisions.
TEST(TankCatalogue, GeneralSettingsOutOfRangeGiveTheDefaults) {
    // A hand-edited file: each value outside its range falls back to the default.
    const struct {
        const char* timeInterval;
        const char* kPrecision;
        std::int64_t expectedInterval;
        std::int32_t expectedPrecision;
    } cases[] = {
        {"-5", "-1", 7000, 6},      {"499", "16", 7000, 6},        {"500", "0", 500, 0},
        {"60000", "15", 60000, 15}, {"60001", "1000000", 7000, 6}, {"abc", "2147483647", 7000, 6},
    };
    TestProgramDir dir("catalogue_general_range");
    for (const auto& c : cases) {
        dir.WriteIni(std::string("[General]\nTIME_INTERVAL=") + c.timeInterval +
                     "\nKPrecision=" + c.kPrecision + "\n");
        const auto general = ReadGeneralSettings(IniFile(dir.path() / "table.ini"));
        EXPECT_EQ(general.timeInterval, c.expectedInterval) << c.timeInterval;
        EXPECT_EQ(general.kPrecision, c.expectedPrecision) << c.kPrecision;
    }
}

// A known code is accepted in any letter case and returned in capitals, while the file keeps its
// own spelling. An unknown code such as DE gives the user's default and stays in the file. An
// empty or missing value gives the default too, and that is written to the file.
TEST(TankCatalogue, LanguageChoice) {
    struct Case {
        const char* fileValue; // nullptr: no file
        bool russianUser;
        const char* expected;
        const char* valueAfter; // LANGUAGE in the file afterwards
    };
    const Case cases[] = {
        {"ru", false, "RU", "ru"},   {"En", true, "EN", "En"}, {"DE", true, "RU", "DE"},
        {"DE", false, "EN", "DE"},   {"", true, "RU", "RU"},   {"", false, "EN", "EN"},
        {nullptr, true, "RU", "RU"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that the case without a file does not find the one before
        // it.
        TestProgramDir dir("language");
        if (c.fileValue)
            dir.WriteIni(std::string("[General]\r\nLANGUAGE=") + c.fileValue + "\r\n");
        IniFile ini(dir.path() / "table.ini");
        EXPECT_EQ(ChooseLanguageCode(ini, DefaultLanguageCode(c.russianUser)), c.expected)
            << (c.fileValue ? c.fileValue : "(no file)");
        // A second IniFile reads from the disk, so the check covers the file itself and not what
        // `ini` holds in memory.
        EXPECT_EQ(IniFile(dir.path() / "table.ini").ReadString("General", "LANGUAGE", "?"),
                  c.valueAfter);
    }
}

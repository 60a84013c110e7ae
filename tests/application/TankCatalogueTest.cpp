/*
 * Reads small ini tables with ReadTankTypes and checks the list of tank types that comes back: how
 * many there are, which texts they take for a language, and how broken or missing values are
 * filled. Most tests write their own table.ini into a TestProgramDir; the last reads the table in
 * the source data directory and holds it against the kinds known to tankkind.
 */
#include "application/TankCatalogue.h"

#include "calc/TankKind.h"
#include "platform/IniFile.h"
#include "tests/app/TestProgramDir.h"

#include <gtest/gtest.h>
#include <set>

TEST(TankCatalogue, LanguageKeyWinsEvenWhenEmptyAndFallsBackToThePlainKey) {
    TestProgramDir dir("catalogue_lang");
    // Each section has to choose between the language key and the plain key by itself: for RU the
    // first name comes from RU_TXT1, but its description falls back to TXT1 because [Desc] has
    // only an EN key.
    dir.WriteIni("[Strings]\nTXT1=Plain one\nRU_TXT1=Русский\nTXT2=Plain two\nRU_TXT2=\n"
                 "[Desc]\nTXT1=Plain desc\nEN_TXT1=English desc\n");
    const IniFile ini(dir.path() / "table.ini");
    const auto ru = ReadTankTypes(ini, "RU", dir.path());
    // Must be an ASSERT, since the lines below index the list without a bounds check.
    ASSERT_EQ(ru.size(), 2u);
    EXPECT_EQ(ru[0].name, "Русский");
    EXPECT_EQ(ru[1].name, ""); // RU_TXT2 present but empty
    EXPECT_EQ(ru[0].description, "Plain desc");
    const auto en = ReadTankTypes(ini, "EN", dir.path());
    EXPECT_EQ(en[0].name, "Plain one");
    EXPECT_EQ(en[1].name, "Plain two");
    EXPECT_EQ(en[0].description, "English desc");
}

TEST(TankCatalogue, NumberingStopsAtAGapAndAt255Types) {
    TestProgramDir dir("catalogue_count");
    // TXT3 is absent, so TXT4 is not reached and two types remain.
    dir.WriteIni("[Strings]\nTXT1=a\nTXT2=b\nTXT4=d\n");
    EXPECT_EQ(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).size(), 2u);

    // These keys have no plain counterparts: a language key alone is enough to make a type count.
    std::string many = "[Strings]\n";
    for (int n = 1; n <= 300; ++n)
        many += "RU_TXT" + std::to_string(n) + "=t\n";
    dir.WriteIni(many);
    EXPECT_EQ(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).size(), 255u);

    dir.WriteIni("[General]\nKPrecision=3\n");
    EXPECT_TRUE(ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path()).empty());
}

TEST(TankCatalogue, FieldsOfARecord) {
    TestProgramDir dir("catalogue_fields");
    dir.WriteIni("[Strings]\nTXT1=a\nTXT2=b\nTXT3=c\nTXT4=d\nTXT5=e\n"
                 "[Index]\nIDX1=4\nIDX2=abc\nIDX4=70000\nIDX5=-1\n"
                 "[Bitmap]\nBMP1=sphere.png\n"
                 "[StringsType]\nRU_TXT1=шаровой\n[StringsDno]\nTXT1=нет\n");
    const auto types = ReadTankTypes(IniFile(dir.path() / "table.ini"), "RU", dir.path());
    ASSERT_EQ(types.size(), 5u);
    EXPECT_EQ(types[0].code, 4);
    EXPECT_EQ(types[1].code, 0);             // not an integer
    EXPECT_EQ(types[2].code, 0);             // missing
    EXPECT_EQ(types[3].code, 70000 - 65536); // cut to 16 bits
    EXPECT_EQ(types[4].code, -1);
    // The ini holds a bare file name; the path is built from the directory passed in and its
    // images folder.
    EXPECT_EQ(types[0].bitmapPath, (dir.path() / "images" / "sphere.png").string());
    EXPECT_EQ(types[0].shapeText, "шаровой");
    EXPECT_EQ(types[0].bottomText, "нет");
}

TEST(TankCatalogue, TheShippedCatalogueOffersEveryKindOnceInBothLanguages) {
    const std::filesystem::path data = LIVEX_SOURCE_DATA_DIR;
    const IniFile ini(data / "table.ini");
    for (const char* language : {"RU", "EN"}) {
        SCOPED_TRACE(language);
        const auto types = ReadTankTypes(ini, language, data);
        ASSERT_EQ(types.size(), tankkind::All().size());
        std::set<int> codes;
        for (const TankType& tank : types) {
            SCOPED_TRACE(tank.code);
            EXPECT_TRUE(tankkind::IsKnown(tank.code));
            // insert reports false for a code already seen. Together with the size check above,
            // this rules out a kind listed twice in place of another.
            EXPECT_TRUE(codes.insert(tank.code).second);
            EXPECT_FALSE(tank.name.empty());
            EXPECT_FALSE(tank.description.empty());
            EXPECT_FALSE(tank.shapeText.empty());
            EXPECT_FALSE(tank.bottomText.empty());
            EXPECT_TRUE(std::filesystem::is_regular_file(tank.bitmapPath)) << tank.bitmapPath;
        }
    }
    // The later kinds follow the first nineteen in the order of their codes.
    const auto types = ReadTankTypes(ini, "EN", data);
    for (int code = 19; code <= tankkind::kLast; ++code)
        EXPECT_EQ(types[std::size_t(code)].code, code);
}

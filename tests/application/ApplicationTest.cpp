/*
 * Runs the application layer without a window, against a settings file and catalogue written into
 * a test folder. A table comes about in a fixed order: a type is selected, the typed fields are
 * checked into a tank, generation is begun for its options, and the computed table is handed back
 * to the application. The tests then follow that table through saving, opening, reports and
 * certificates, and check what withdraws it or leaves it alone. Settings pass between runs through
 * table.ini, so opening a second application on the same folder stands for a new start.
 */
#include "application/Application.h"

#include "ancillary/VersionInfo.h"
#include "application/TableFolder.h"
#include "calc/TableGeneration.h"
#include "platform/IniFile.h"
#include "tests/app/TestProgramDir.h"

#include <gtest/gtest.h>

namespace {

// A program folder with a two-type catalogue: a cylinder with flat ends and a sphere.
class ApplicationTest : public ::testing::Test {
protected:
    // The numbered keys count from 1 while type indexes count from 0: TXT2 with IDX2=4 is index 1,
    // code 4. Only the first type has words for its shape and bottom.
    ApplicationTest() : dir_("application") {
        dir_.WriteIni("[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Цилиндр\r\nTXT2=Шар\r\n"
                      "[Index]\r\nIDX1=0\r\nIDX2=4\r\n[StringsType]\r\nTXT1=цилиндрическая\r\n"
                      "[StringsDno]\r\nTXT1=плоские\r\n");
    }

    // Builds a new application on the same folder at each call, so a later call sees what an
    // earlier one wrote to the settings.
    Application Open() const { return Application({dir_.path(), true, ',', {}, {}, false}); }

    // Fields as a user would type them, in millimetres. The height is a parameter so that a test
    // can spoil it; the full volume stays empty because the check derives it.
    static TankFields Cylinder(std::string height = "2000") {
        TankFields fields;
        fields.typeIndex = 0;
        fields.typeName = "Цилиндр";
        fields.texts.height = std::move(height);
        fields.texts.shellLength = "6000";
        fields.texts.step = "10";
        fields.texts.vesselCount = "1";
        return fields;
    }

    // Runs "Рассчитать" as the window does, the generation in this thread.
    static void Create(Application& app, const TankFields& fields) {
        // SelectType returns nothing when the type is already on show, which is no failure here;
        // the second condition accepts that case.
        ASSERT_TRUE(app.SelectType(fields.typeIndex) || app.shownTypeIndex() == fields.typeIndex);
        const Application::TankCheck check = app.CheckTank(fields);
        ASSERT_TRUE(check.tank) << check.tank.error().message;
        const GenerationOptions options = app.BeginGeneration().options;
        auto table = GenerateTable(*check.tank, options);
        ASSERT_TRUE(table);
        // Until this call the application does not have the new table; the move hands it over.
        app.AcceptGeneratedTable(std::move(*table));
    }

    TestProgramDir dir_;
};

TEST_F(ApplicationTest, ChoosingATypeSetsUpItsInputsAndWithdrawsTheTable) {
    Application app = Open();
    ASSERT_EQ(app.tankTypes().size(), 2u);
    Create(app, Cylinder());
    EXPECT_GT(app.table().RowCount(), 0);

    EXPECT_FALSE(app.SelectType(0)); // the type already shown: nothing changes
    EXPECT_GT(app.table().RowCount(), 0);
    // Valid indexes are 0 and 1 here. An index past the end gives the same empty result as
    // choosing the type already shown.
    EXPECT_FALSE(app.SelectType(2)); // no such entry

    const auto sphere = app.SelectType(1);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->type.code, 4);
    EXPECT_FALSE(sphere->inputs.dimEnabled[1]); // a sphere has only its diameter
    EXPECT_EQ(app.shownTypeIndex(), 1);
    // The old rows belonged to the cylinder, so choosing another type empties the table.
    EXPECT_EQ(app.table().RowCount(), 0);
}

TEST_F(ApplicationTest, ARefusedTankKeepsTheTableAndSaysWhy) {
    Application app = Open();
    Create(app, Cylinder());
    const int rows = app.table().RowCount();

    TankFields none = Cylinder();
    none.typeIndex = -1;
    const auto noType = app.CheckTank(none);
    ASSERT_FALSE(noType.tank);
    EXPECT_EQ(noType.tank.error().id, rs::Id::NoTankType);
    // Even a refusal returns the texts to show, so the user's input is not lost.
    EXPECT_EQ(noType.shown.height, "2000");

    const auto bad = app.CheckTank(Cylinder("2x00"));
    ASSERT_FALSE(bad.tank);
    EXPECT_EQ(bad.tank.error().message, rs::Format(rs::Id::NotANumber, {std::string("2x00")}));
    // Compared after both refusals: checking a tank must not touch the table computed earlier.
    EXPECT_EQ(app.table().RowCount(), rows);

    const auto good = app.CheckTank(Cylinder());
    ASSERT_TRUE(good.tank);
    // Radius 1 m and length 6 m with flat ends: 3.14159 × 1 × 6 = 18.8496 m³, shown with three
    // decimals as 18,850.
    EXPECT_EQ(good.shown.fullVolume, "18,850"); // derived, and shown with the user's comma
}

TEST_F(ApplicationTest, ATableSavedAndOpenedAgainKeepsItsHeaderAndRows) {
    Application app = Open();
    Create(app, Cylinder());
    TankFields fields = Cylinder();
    // The file's header is taken from these fields, and Cylinder() leaves the volume empty, so it
    // is filled in by hand.
    fields.texts.fullVolume = "18,850";
    FileProgress progress;
    const auto file = dir_.path() / "tables" / "saved.txt";
    ASSERT_TRUE(app.SaveTextTable(file, fields, progress));

    // The folder "no" does not exist; the save has to come back with a message rather than create
    // it.
    const auto unwritable = app.SaveTextTable(dir_.path() / "no" / "such.txt", fields, progress);
    ASSERT_FALSE(unwritable);
    EXPECT_FALSE(unwritable.error().message.empty());

    const int rows = app.table().RowCount();
    // The step equals the one the table was computed with, so the row counts can be compared
    // directly.
    Application::TextTableOpening opening = app.OpenTextTable(file, 10, progress);
    const TextTableLoad& load = opening.load;
    ASSERT_TRUE(load.outcome) << load.outcome.error().message;
    ASSERT_TRUE(load.header);
    EXPECT_EQ(load.header->heightText, "2000");
    EXPECT_EQ(load.header->fullVolumeText, "18,850");
    EXPECT_EQ(opening.table.RowCount(), rows);
    // Until it is shown, the table read is the file's own: the calculated one stays on show.
    EXPECT_EQ(app.shownTypeIndex(), 0);
    app.ShowOpenedTable(std::move(opening.table));
    // An opened table has no catalogue type, so the index falls to -1 once it is shown.
    EXPECT_EQ(app.shownTypeIndex(), -1);
    EXPECT_EQ(app.table().RowCount(), rows);
}

// An installed program (its settings in the user's folder) opens its file dialogs in the
// user's documents, then where the user last saved, also after a new start; a folder where no
// file can be made is refused by name.
TEST_F(ApplicationTest, AnInstalledProgramSavesIntoTheUsersFoldersAndNamesAClosedOne) {
    const std::filesystem::path documents = dir_.path() / "Documents";
    std::filesystem::create_directories(documents);
    // Settings lying outside the program folder are what marks an installed program. The two
    // checks below differ in the settings path alone, and the first folder changes from "tables"
    // to the documents.
    const std::filesystem::path userSettings = dir_.path() / "config" / "livex" / "table.ini";
    std::filesystem::create_directories(userSettings.parent_path());
    std::filesystem::copy_file(dir_.path() / "table.ini", userSettings);
    EXPECT_EQ(FirstTableFolder(Settings(dir_.path() / "table.ini"), dir_.path(), documents),
              dir_.path() / "tables");
    EXPECT_EQ(FirstTableFolder(Settings(userSettings), dir_.path(), documents), documents);

    FileProgress progress;
    Application app = Open();
    Create(app, Cylinder());
    // /proc exists but no ordinary file can be created in it, even by root, so the refusal does
    // not depend on who runs the test.
    const auto closed = app.SaveTextTable("/proc/tank.txt", Cylinder(), progress);
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().message, "Нет прав на запись в папку /proc. Выберите другую папку.");

    const std::filesystem::path chosen = dir_.path() / "chosen";
    std::filesystem::create_directories(chosen);
    // Only the folder part counts; tank.txt itself is never created.
    app.RememberFolderOf(chosen / "tank.txt");
    // A new application reports the folder, so it was written to the settings and not just kept in
    // memory.
    EXPECT_EQ(Open().tableDir(), chosen);
    Settings remembered(userSettings);
    ASSERT_TRUE(remembered.SaveTableFolder(chosen));
    EXPECT_EQ(FirstTableFolder(Settings(userSettings), dir_.path(), documents), chosen);
    // A remembered folder that has since disappeared is passed over, and the documents are used
    // again.
    std::filesystem::remove(chosen);
    EXPECT_EQ(FirstTableFolder(Settings(userSettings), dir_.path(), documents), documents);
}

TEST_F(ApplicationTest, TheReportTakesTheFieldsAndTheWordsOfTheChosenType) {
    Application app = Open();
    Create(app, Cylinder());
    const ReportInputs chosen = app.ReportFor({"ООО", "ДУУ", "1", false}, Cylinder());
    EXPECT_EQ(chosen.tank.typeName, "Цилиндр");
    EXPECT_EQ(chosen.tank.heightText, "2000");
    EXPECT_EQ(chosen.tank.shapeText, "цилиндрическая");
    EXPECT_EQ(chosen.tank.bottomText, "плоские");
    // The report points at the application's own table instead of copying it, so it must be used
    // while the application is alive.
    EXPECT_EQ(chosen.table, &app.table());
    EXPECT_EQ(chosen.decimalSeparator, ',');

    TankFields loaded = Cylinder();
    // These are the fields as they stand after a file was opened. Index -1 has no catalogue entry,
    // so the shape words stay empty.
    loaded.typeIndex = -1;
    loaded.typeName = "Неизвестно";
    EXPECT_EQ(app.ReportFor({}, loaded).tank.shapeText, "");
}

TEST_F(ApplicationTest, TheCertificateTakesTheTypesWordsAndNamesTheProgramsVersion) {
    Application app = Open();
    for (const bool provided : {false, true}) {
        const CertificateFields fields = app.CertificateFieldsFor(Cylinder(), provided);
        EXPECT_EQ(fields.shapeText, "цилиндрическая");
        EXPECT_EQ(fields.bottomText, "плоские");
        EXPECT_EQ(fields.providedByCustomer, provided);
        EXPECT_EQ(fields.programVersion, GetVersionText());
    }
}

TEST_F(ApplicationTest, TheDocumentsOfAVerticalCylinderNameItsBottomAndTop) {
    // The catalogue has to be replaced before Open(), which reads it.
    dir_.WriteIni("[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Вертикальный\r\n"
                  "[Index]\r\nIDX1=29\r\n[StringsType]\r\nTXT1=вертикальный цилиндрический\r\n"
                  "[StringsDno]\r\nTXT1=днище и верх по выбору\r\n");
    Application app = Open();
    TankFields fields = Cylinder();
    fields.typeName = "Вертикальный";
    fields.texts.bottom = HeadChoice::Cone;
    fields.texts.bottomHeight = "600";
    fields.texts.top = HeadChoice::Din28011;
    const std::string heads = "днище: коническое, 600 мм; крыша: DIN 28011";
    EXPECT_EQ(app.ReportFor({}, fields).tank.headsText, heads);
    // The report carries the heads in a field of their own; the certificate puts the same words in
    // brackets after the catalogue's text for the bottom.
    EXPECT_EQ(app.CertificateFieldsFor(fields, false).bottomText,
              "днище и верх по выбору (" + heads + ")");
}

// A fitted correction belongs to one tank shape. A new step only samples that shape at other
// levels, while any change to the heads makes another shape, so the correction must be dropped and
// the drop reported.
TEST_F(ApplicationTest, AFittedCorrectionStaysForAnotherStepButNotForOtherHeads) {
    Application app = Open();
    TankFields fitted = Cylinder();
    fitted.texts.bottom = HeadChoice::Cone;
    fitted.texts.bottomHeight = "600";
    const struct {
        const char* change;
        void (*apply)(TankInputTexts&);
        bool kept;
    } cases[] = {
        {"step", [](TankInputTexts& t) { t.step = "5"; }, true},
        {"crown", [](TankInputTexts& t) { t.crown = "0,8"; }, false},
        {"knuckle", [](TankInputTexts& t) { t.knuckle = "0,1"; }, false},
        {"bottom", [](TankInputTexts& t) { t.bottom = HeadChoice::Sphere; }, false},
        {"bottom height", [](TankInputTexts& t) { t.bottomHeight = "500"; }, false},
        {"top", [](TankInputTexts& t) { t.top = HeadChoice::AsmeFd; }, false},
        {"top height", [](TankInputTexts& t) { t.topHeight = "100"; }, false},
    };
    for (const auto& c : cases) {
        // Offered afresh in each pass, because the case before may have dropped it. The constant
        // 0.1 is enough: only the presence of a correction is checked.
        app.OfferFittedTable(fitted, {[](double) { return 0.1; }, {}, {}});
        TankFields next = fitted;
        c.apply(next.texts);
        const Application::GenerationStart start = app.BeginGeneration(next);
        EXPECT_EQ(bool(start.options.volumeCorrection), c.kept) << c.change;
        EXPECT_EQ(start.correctionDropped, !c.kept) << c.change;
    }
}

TEST_F(ApplicationTest, TheExchangePeriodIsTakenInSecondsAndWrittenToTheSettings) {
    Application app = Open();
    EXPECT_EQ(app.ExchangePeriodText(), "7,0");
    const auto taken = app.SetExchangePeriod("2,3");
    EXPECT_FALSE(taken.warning);
    EXPECT_TRUE(taken.saved);
    EXPECT_EQ(app.settings().exchangePeriodMs(), 2200);
    // Read from the file through a separate reader, so the check does not rely on the
    // application's own copy.
    EXPECT_EQ(IniFile(dir_.path() / "table.ini").ReadInteger("General", "TIME_INTERVAL", 0), 2200);

    const auto refused = app.SetExchangePeriod("61");
    ASSERT_TRUE(refused.warning);
    EXPECT_EQ(*refused.warning, rs::Text(rs::Id::NumberInvalid));
    // A refused period leaves the earlier one in force.
    EXPECT_EQ(app.settings().exchangePeriodMs(), 2200);
}

TEST_F(ApplicationTest, ClosingWritesThePrecisionBack) {
    {
        Application app = Open();
        app.Close();
    }
    // The default -1 tells a missing key from a written one. The fixture's settings have no such
    // key, so the 6 was written by the closed application.
    EXPECT_EQ(IniFile(dir_.path() / "table.ini").ReadInteger("General", "KPrecision", -1), 6);
}

TEST_F(ApplicationTest, TheAccessCodeComesFromTheSettings) {
    EXPECT_EQ(Open().defaultAccessCode(), 8051.0f);
    // Written before the second Open(), since the code is taken from the settings when an
    // application starts. The first check ran without the key and so saw the built-in value.
    IniFile(dir_.path() / "table.ini").WriteString("General", "ACCESS_CODE", "1234");
    const Application app = Open();
    EXPECT_EQ(app.defaultAccessCode(), 1234.0f);
    EXPECT_EQ(app.access().accessCode, 1234.0f);
}

} // namespace

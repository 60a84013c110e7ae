/*
 * Exercises the registry desk on top of a real Application and a registry file in a scratch
 * folder. Create() puts a computed table on show, SaveTableOnShow() files it as a revision of a
 * named tank, and from then on the table belongs to that tank until another calculation replaces
 * it. Browse(), History(), LoadRevision() and Compare() read the stored data back. The order
 * matters in every test: saving and recording act on whatever table is on show at that moment.
 */
#include "application/RegistryDesk.h"

#include "calc/TableGeneration.h"
#include "tests/app/TestProgramDir.h"

#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

// A program with a one-type catalogue and a registry of its own in a scratch folder.
class RegistryDeskTest : public ::testing::Test {
protected:
    RegistryDeskTest() : dir_("registry-desk") {
        dir_.WriteIni("[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Цилиндр\r\n"
                      "[Index]\r\nIDX1=0\r\n");
        // Set before the application and the desk are built, so that whichever of them looks up
        // the registry finds the scratch file.
        qputenv("LIVEX_REGISTRY", scratch_.filePath("registry.sqlite").toUtf8());
        app_ =
            std::make_unique<Application>(ApplicationSetup{dir_.path(), true, ',', {}, {}, false});
        desk_ = std::make_unique<RegistryDesk>(*app_);
    }
    ~RegistryDeskTest() override { qunsetenv("LIVEX_REGISTRY"); }

    // Only the length differs between calls, which is enough to give another table. It is passed
    // as typed, with a decimal comma.
    static TankFields Cylinder(std::string length) {
        TankFields fields;
        fields.typeIndex = 0;
        fields.typeName = "Цилиндр";
        fields.texts = {"2000", std::move(length), "", "10", "", "0", "1"};
        return fields;
    }

    // "Рассчитать" as the window runs it, in this thread.
    void Create(const TankFields& fields) {
        app_->SelectType(fields.typeIndex);
        const Application::TankCheck check = app_->CheckTank(fields);
        ASSERT_TRUE(check.tank) << check.tank.error().message;
        // The argument is evaluated first: BeginGeneration() supplies the options, the table is
        // computed, and only then is it put on show.
        app_->AcceptGeneratedTable(
            *GenerateTable(*check.tank, app_->BeginGeneration(fields, &*check.tank).options));
    }

    // Members are destroyed from the last to the first: the desk goes before the application it
    // refers to, and the scratch folder goes after both.
    QTemporaryDir scratch_;
    TestProgramDir dir_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<RegistryDesk> desk_;
};

TEST_F(RegistryDeskTest, ASavedComputedTableOpensWithItsTypeAndFields) {
    Create(Cylinder("6000,5"));
    // A copy, so the comparison further down does not depend on what the application shows by
    // then.
    const CalibrationTable computed = app_->table();
    const auto saved = desk_->SaveTableOnShow("АЗС 14", "Р-1", "пуск", Cylinder("6000,5"));
    ASSERT_TRUE(saved) << saved.error().message;
    ASSERT_TRUE(app_->tableInRegistry());
    EXPECT_EQ(app_->tableInRegistry()->revision->number, 1);

    // The search text is in lower case while the tank is "Р-1", so a match shows that case is
    // ignored for Cyrillic letters too.
    const auto browsed = desk_->Browse("р-");
    ASSERT_TRUE(browsed);
    ASSERT_EQ(browsed->size(), 1u);
    // Refers into browsed, which must stay alive as long as tank is used.
    const registry::Tank& tank = browsed->front().tanks.at(0);
    EXPECT_EQ(tank.setup.typeCode, 0);
    // The registry holds the number, not the typed text; "6000,5" is formed again when the
    // revision is opened. 6000.5 is exact in binary, so plain equality works.
    EXPECT_EQ(tank.setup.inputs.shellLength, 6000.5);

    const auto opened = desk_->LoadRevision(tank, *saved);
    ASSERT_TRUE(opened) << opened.error().message;
    // Exact equality: the points lose nothing on their way through the registry.
    EXPECT_EQ(opened->table.Points(), computed.Points());
    EXPECT_EQ(opened->fields.typeIndex, 0);
    EXPECT_EQ(opened->fields.texts.shellLength, "6000,5");
    EXPECT_EQ(opened->table.Header().style.decimalSeparator, ',');
}

TEST_F(RegistryDeskTest, EventsAreRecordedOnlyForATableThatBelongsToATank) {
    Create(Cylinder("6000"));
    // The table is not filed under a tank yet. The call succeeds but leaves no event, as the count
    // at the end of the test shows.
    ASSERT_TRUE(desk_->RecordForTableOnShow(RegistryDesk::Happening()) /* printed */);
    ASSERT_TRUE(desk_->SaveTableOnShow("АЗС 14", "Р-1", "", Cylinder("6000")));
    RegistryDesk::Happening written;
    written.kind = registry::EventKind::Written;
    written.gaugeAddress = 4;
    written.line = "/dev/ttyUSB0";
    written.succeeded = true;
    ASSERT_TRUE(desk_->RecordForTableOnShow(written));

    // A new calculation is no revision of that tank: its print is nobody's.
    Create(Cylinder("7000"));
    EXPECT_FALSE(app_->tableInRegistry());
    ASSERT_TRUE(desk_->RecordForTableOnShow(RegistryDesk::Happening()) /* printed */);

    const auto browsed = desk_->Browse("");
    const auto history = desk_->History(browsed->front().tanks.at(0));
    ASSERT_TRUE(history);
    // Just the write is listed: neither print was recorded, and saving the revision adds no event
    // of its own.
    ASSERT_EQ(history->events.size(), 1u);
    const registry::Event& event = history->events.front();
    EXPECT_EQ(event.kind, registry::EventKind::Written);
    EXPECT_EQ(event.succeeded, true);
    // No gauge was registered for this tank, so the event has no gauge to point to and the line is
    // kept in its message.
    EXPECT_FALSE(event.gaugeId);
    EXPECT_NE(event.message.find("/dev/ttyUSB0"), std::string::npos) << event.message;
}

TEST_F(RegistryDeskTest, TwoRevisionsAreComparedAtTheLevelsOfTheFirst) {
    Create(Cylinder("6000"));
    const auto first = desk_->SaveTableOnShow("АЗС 14", "Р-1", "", Cylinder("6000"));
    // The same site and tank names are used with a new table on show, so the second save adds a
    // revision to the same tank.
    Create(Cylinder("6100"));
    const auto second = desk_->SaveTableOnShow("АЗС 14", "Р-1", "", Cylinder("6100"));
    ASSERT_TRUE(first && second);
    // Copied, since the result of Browse() ends with this statement.
    const auto tank = desk_->Browse("")->front().tanks.at(0);
    const auto comparison = desk_->Compare(tank, *first, *second);
    ASSERT_TRUE(comparison) << comparison.error().message;
    // 100 mm more shell: π·1²·0.1 m³ more at the top.
    EXPECT_NEAR(comparison->difference.largest, 0.314159, 1e-5);
    EXPECT_EQ(comparison->difference.level, 2000);
    // 100 mm of a 6000 mm shell is 1/60 of the full volume, about 1.667 %.
    EXPECT_NEAR(comparison->difference.percentOfFull, 100.0 / 60, 1e-3);
}

TEST_F(RegistryDeskTest, ATableFromAFitKeepsItsPointsAndValues) {
    Application::FittedTableOffer offer;
    offer.record = R"({"type":0,"points":[[100,0.5,true]]})";
    // The offer is made before the calculation, and is taken up by a table computed from the same
    // fields.
    app_->OfferFittedTable(Cylinder("6000"), offer);
    Create(Cylinder("6000"));
    const auto fitted = desk_->SaveTableOnShow("АЗС 14", "Р-1", "", Cylinder("6000"));
    ASSERT_TRUE(fitted) << fitted.error().message;
    EXPECT_EQ(fitted->source, registry::RevisionSource::Fitted);

    // Other fields take the offer away: their table is computed, nothing more.
    Create(Cylinder("7000"));
    const auto computed = desk_->SaveTableOnShow("АЗС 14", "Р-2", "", Cylinder("7000"));
    ASSERT_TRUE(computed);
    EXPECT_EQ(computed->source, registry::RevisionSource::Computed);

    // A copy of the list, in which "Р-1" comes first and "Р-2" second.
    const auto tanks = desk_->Browse("")->front().tanks;
    const auto revisions = desk_->History(tanks.at(0))->revisions;
    ASSERT_EQ(revisions.size(), 1u);
    // The record comes back character for character as it was offered.
    EXPECT_EQ(revisions[0].details, offer.record);
    EXPECT_TRUE(desk_->History(tanks.at(1))->revisions.at(0).details.empty());
}

} // namespace

// A revision opened again brings the heads its tank was computed with back into the fields.
TEST(RevisionFields, TheHeadsOfAVerticalCylinderComeBackIntoTheFields) {
    const TestProgramDir dir("revision-heads");
    dir.WriteIni("[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Вертикальный\r\n"
                 "[Index]\r\nIDX1=29\r\n");
    // The catalogue has a single type, with code 29. The fields hold the position in the
    // catalogue, so code 29 comes back as index 0.
    const Application app(ApplicationSetup{dir.path(), true, ',', {}, {}, false});
    registry::Tank tank;
    tank.setup.typeCode = 29;
    tank.setup.inputs.height = 2000;
    tank.setup.inputs.shellLength = 3000;
    tank.setup.inputs.step = 10;
    tank.setup.inputs.details.bottom = HeadChoice::Ellipse;
    tank.setup.inputs.details.bottomHeight = 500.5;
    tank.setup.inputs.details.top = HeadChoice::AsmeFd;
    // The revision and the table are left empty, so the heads checked below can only come from the
    // tank's setup.
    const TankFields fields = RevisionFields(app, tank, {}, CalibrationTable(), ',');
    EXPECT_EQ(fields.typeIndex, 0);
    EXPECT_EQ(fields.texts.bottom, HeadChoice::Ellipse);
    EXPECT_EQ(fields.texts.bottomHeight, "500,5");
    EXPECT_EQ(fields.texts.top, HeadChoice::AsmeFd);
}

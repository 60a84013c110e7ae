// The units the window shows the table in: the menu and its setting, the list, the summary,
// the graph and the controlled-level panel in them; a file in other units opened into mm and
// m³, and the saved file in mm and m³ whatever is shown.

#include "app/MainForm.h"
#include "core/RowTexts.h"
#include "platform/IniFile.h"
#include "reports/graph_form.h"
#include "tests/app/RecordingMessageService.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/app/TestProgramDir.h"
#include "tests/common/TestTables.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using units::Length;
using units::Volume;

// One tank type and no unit settings, so a window opened on this file starts in mm and m³. The
// language is fixed because the tests compare Russian headings.
const char* const kCatalogue = "[General]\r\nLANGUAGE=RU\r\nOFFICE_PROGRAM=/nonexistent/soffice\r\n"
                               "[Strings]\r\nTXT1=Плоские\r\n[Index]\r\nIDX1=0\r\n"
                               "[Bitmap]\r\nBMP1=a.png\r\n[Desc]\r\nTXT1=desc flat\r\n";

// Binary mode keeps \r\n as it is, which the byte-for-byte comparison needs. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test works in a folder named after itself. The catalogue and the pictures are written by
// the constructor, before Form() opens a window on them.
class UnitsWindowTest : public ::testing::Test {
protected:
    UnitsWindowTest() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        dir_.WriteIni(kCatalogue);
        for (const char* picture : {"a.png", "white.bmp"})
            dir_.AddPicture(picture);
    }

    // Opens a window on the test's folder. The new window is built before the assignment destroys
    // an older one, so a test that reopens it calls form_.reset() first. The separator and the
    // empty port list are fixed here so that the results do not depend on the machine.
    TMainForm& Form() {
        AppEnvironment env;
        env.programDir = dir_.path();
        env.decimalSeparator = '.';
        env.messages = &messages_;
        env.dialogs = &dialogs_;
        env.listSerialPorts = [] {
            return QStringList{};
        };
        form_ = std::make_unique<TMainForm>(env);
        return *form_;
    }

    // Needs a window from Form(). A missing name is recorded as a failure and null is still
    // returned, because gtest's ASSERT macros cannot be used in a function that returns a value.
    template <typename T = QLineEdit>
    T* W(const QString& name) {
        T* widget = form_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Chooses the units through the menu, as the user does.
    void Choose(const units::TableUnits& shown) {
        // The object names are made from the unit's word: feet give "LevelUnit_ft" and cubic
        // metres "VolumeUnit_m3". Both actions are triggered in every case, so nothing is left
        // over from an earlier choice.
        W<QAction>("LevelUnit_" + QString::fromUtf8(units::Word(shown.level)))->trigger();
        W<QAction>("VolumeUnit_" + QString::fromUtf8(units::Word(shown.volume)))->trigger();
    }

    // 20 mm and 3 m³ at the top, a row every 10 mm.
    void SmallTable() {
        // The table is put in place directly, without a calculation, so TableRowsChanged has to
        // tell the window about the new rows. A percent base of 3 makes the top row 100 %.
        TableHeader header;
        header.step = 10.0f;
        header.fullVolume = 3.0f;
        header.maxLevel = 20.0f;
        header.percentBase = 3.0;
        header.style = {'.', 6};
        form_->application().table() = TableOfPoints({{0, 0}, {10, 1}, {20, 3}}, header);
        form_->TableRowsChanged();
    }

    // Reads what the view would display, through its model. Columns 1 to 4 are level, volume, K
    // and percent.
    QString Cell(int row, int column) {
        QAbstractItemModel* model = W<QTableView>("Table")->model();
        return model->index(row, column).data().toString();
    }
    QString Heading(int column) {
        return W<QTableView>("Table")->model()->headerData(column, Qt::Horizontal).toString();
    }

    // Members are destroyed in reverse order, so the window goes first, while the folder, messages
    // and dialogs it was given still exist.
    TestProgramDir dir_;
    RecordingMessageService messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TMainForm> form_;
};

} // namespace

TEST_F(UnitsWindowTest, TheListTheSummaryAndTheGraphSpeakTheChosenUnits) {
    // The middle row holds 10 mm and 1 m³, so it reads 1.0 cm and 1000.0 L, or 0.39 in and 264.17
    // gal; the number of decimals changes with the unit. In the metre case the headings say м³
    // although the volume unit is the default one, while the summary keeps куб.м.
    const struct {
        units::TableUnits shown;
        const char* levelHeading;
        const char* volumeHeading;
        const char* kHeading;
        const char* level;  // of the row at 10 mm
        const char* volume; // of the row of 1 m³
        const char* summary;
    } cases[] = {
        {{Length::Centimetre, Volume::Litre},
         "Уровень, см",
         "Объем, л",
         "К, л/см",
         "1.0",
         "1000.0",
         "Строк: 3, объем в верхней точке: 3000.0 л"},
        {{Length::Inch, Volume::UsGallon},
         "Уровень, дюйм",
         "Объем, гал (США)",
         "К, гал (США)/дюйм",
         "0.39",
         "264.17",
         "Строк: 3, объем в верхней точке: 792.52 гал (США)"},
        {{Length::Metre, Volume::CubicMetre},
         "Уровень, м",
         "Объем, м³",
         "К, м³/м",
         "0.010",
         "1.000000",
         "Строк: 3, объем в верхней точке: 3.000000 куб.м"},
        // Back to the table's own units: the titles as the window has them.
        {{},
         "Уровень, мм",
         "Объем, куб.м",
         "К, куб.м/мм",
         "10",
         "1.000000",
         "Строк: 3, объем в верхней точке: 3.000000 куб.м"},
    };
    // One window and one table serve all the cases, so each case also checks the change from the
    // units before it, and the last one the way back.
    TMainForm& form = Form();
    SmallTable();
    for (const auto& c : cases) {
        const std::string what(units::Word(c.shown.level));
        Choose(c.shown);
        EXPECT_EQ(Heading(1).toStdString(), c.levelHeading) << what;
        EXPECT_EQ(Heading(2).toStdString(), c.volumeHeading) << what;
        EXPECT_EQ(Heading(3).toStdString(), c.kHeading) << what;
        EXPECT_EQ(Cell(1, 1).toStdString(), c.level) << what;
        EXPECT_EQ(Cell(1, 2).toStdString(), c.volume) << what;
        // The texts above pin one row; this loop compares every row, K and percent included, with
        // what rowtext makes of the same table.
        for (int i = 0; i < 3; ++i) {
            const TableRow row = rowtext::Row(form.application().table(), i, c.shown);
            EXPECT_EQ(Cell(i, 1).toStdString(), row.level) << what << i;
            EXPECT_EQ(Cell(i, 2).toStdString(), row.volume) << what << i;
            EXPECT_EQ(Cell(i, 3).toStdString(), row.k) << what << i;
            EXPECT_EQ(Cell(i, 4).toStdString(), row.percent) << what << i;
        }
        EXPECT_EQ(W<QLabel>("TableSummary")->text().toStdString(), c.summary) << what;
    }

    Choose({Length::Centimetre, Volume::Litre});
    QList<QPointF> curve;
    QString levelTitle, volumeTitle;
    // Queued before the action is triggered, because the graph keeps control until it is closed.
    // The lambda runs from the graph's own event loop, copies out what the checks need and rejects
    // the dialog so that trigger() can return.
    QTimer::singleShot(0, [&] {
        auto* graph = form.findChild<TGraphForm*>();
        curve = graph->Series()->points();
        levelTitle = graph->Chart()->chart()->axes(Qt::Horizontal).front()->titleText();
        volumeTitle = graph->Chart()->chart()->axes(Qt::Vertical).front()->titleText();
        graph->reject();
    });
    W<QAction>("ShowGraph")->trigger();
    // 10 mm with 1 m³ becomes the point (1, 1000) in cm and litres, 20 mm with 3 m³ becomes (2,
    // 3000).
    EXPECT_EQ(curve, (QList<QPointF>{{0, 0}, {1, 1000}, {2, 3000}}));
    EXPECT_EQ(levelTitle, "Уровень, см");
    EXPECT_EQ(volumeTitle, "Объем, л");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(UnitsWindowTest, TheChoiceIsKeptInTheSettingsForTheNextStart) {
    Form();
    EXPECT_TRUE(W<QAction>("LevelUnit_mm")->isChecked());
    EXPECT_TRUE(W<QAction>("VolumeUnit_m3")->isChecked());
    Choose({Length::Foot, Volume::ImperialGallon});
    EXPECT_FALSE(W<QAction>("LevelUnit_mm")->isChecked());
    // The first window is gone before the file is read and before the second one opens, so the
    // choice can reach the new window only through the settings.
    form_.reset();
    const IniFile ini(dir_.path() / "table.ini");
    EXPECT_EQ(ini.ReadString("General", "LEVEL_UNIT", ""), "ft");
    EXPECT_EQ(ini.ReadString("General", "VOLUME_UNIT", ""), "impgal");

    Form();
    EXPECT_TRUE(W<QAction>("LevelUnit_ft")->isChecked());
    EXPECT_TRUE(W<QAction>("VolumeUnit_impgal")->isChecked());
    EXPECT_FALSE(W<QAction>("LevelUnit_mm")->isChecked());
    // Besides the menu marks, the headings and the panel's unit labels must follow the stored
    // choice from the start, with no action triggered.
    EXPECT_EQ(Heading(1), "Уровень, фут");
    EXPECT_EQ(W<QLabel>("Label10")->text(), "имп. гал");
    EXPECT_EQ(W<QLabel>("Label16")->text(), "фут");
}

// The same 2 m³ typed in each volume unit comes to the same level, written in the level's
// unit; a level typed in cm comes to its volume. The flange is in the level's unit too.
TEST_F(UnitsWindowTest, ThePanelReadsAndWritesTheChosenUnits) {
    // The table has 1 m³ at 10 mm and 3 m³ at 20 mm, so 2 m³ lies halfway, at 15 mm, which leaves
    // 5 mm up to the flange at 20. 12.579 barrels are about 2 m³ as well. Typing 0.5 cm goes the
    // other way: 5 mm hold half of the first cubic metre, 500.0 L, and 15 mm remain to the flange.
    const struct {
        units::TableUnits shown;
        const char* field; // typed into
        const char* typed;
        const char* volume;
        const char* level;
        const char* flange;
        const char* flangeToLevel;
    } cases[] = {
        {{}, "CVEdit", "2", "2.000", "15", "20", "5"},
        {{Length::Millimetre, Volume::Litre}, "CVEdit", "2000", "2000.0", "15", "20", "5"},
        {{Length::Centimetre, Volume::Litre}, "CVEdit", "2000", "2000.0", "1.5", "2.0", "0.5"},
        {{Length::Metre, Volume::UsBarrel},
         "CVEdit",
         "12.579",
         "12.579",
         "0.015",
         "0.020",
         "0.005"},
        {{Length::Centimetre, Volume::Litre}, "CLEdit", "0.5", "500.0", "0.5", "2.0", "1.5"},
        // Above the full tank: the full volume in the unit chosen.
        {{Length::Centimetre, Volume::Litre}, "CVEdit", "5000", "3000.0", "2.0", "2.0", "0.0"},
    };
    Form();
    SmallTable();
    for (const auto& c : cases) {
        const std::string what = std::string(units::Word(c.shown.volume)) + " " + c.typed;
        Choose(c.shown);
        QLineEdit* field = W(c.field);
        // The window is not shown in this test, so the field gets its focus event by hand, as if
        // clicked. The expected texts hold only if the typed keys replace what the case before
        // left in the field.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &focus);
        QTest::keyClicks(field, c.typed); // the decimal point goes through the entry filter
        // Return ends the entry; the four fields are compared only after it.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(W("CVEdit")->text().toStdString(), c.volume) << what;
        EXPECT_EQ(W("CLEdit")->text().toStdString(), c.level) << what;
        EXPECT_EQ(W("FEdit")->text().toStdString(), c.flange) << what;
        EXPECT_EQ(W("LFEdit")->text().toStdString(), c.flangeToLevel) << what;
        EXPECT_EQ(W<QLabel>("Label10")->text().toStdString(), units::Symbol(c.shown.volume));
        EXPECT_EQ(W<QLabel>("Label14")->text().toStdString(), units::Symbol(c.shown.level));
    }
    // The volume above the full tank is brought down to 3000.0 L without a message.
    EXPECT_TRUE(messages_.boxes.empty());
}

// A lab's table in cm and L opens into the same mm and m³ rows as the file in mm and m³; a
// cancelled question about the units opens nothing.
TEST_F(UnitsWindowTest, AFileInOtherUnitsOpensIntoMillimetresAndCubicMetres) {
    TMainForm& form = Form();
    // Queues one answer for each question the opening can ask, triggers the action and returns the
    // rows the window then holds.
    const auto open = [&](const std::string& name, const std::string& text,
                          std::optional<units::TableUnits> fileUnits) {
        const auto file = dir_.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
        // With a step of 5 the levels 0 to 20 mm give rows at 0, 5, 10, 15 and 20, hence the five
        // rows expected below.
        dialogs_.steps.push_back(5);
        dialogs_.fileUnits.push_back(fileUnits);
        W<QAction>("FileOpen")->trigger();
        // An answer still in the queue would mean that the question was not asked, and the next
        // file would then get the wrong units.
        EXPECT_TRUE(dialogs_.fileUnits.empty()) << name; // the question was asked
        return rowtext::Rows(form.application().table());
    };
    const auto base =
        open("mm.txt", "20\t3\r\n0\t0\r\n10\t1\r\n20\t3\r\n-\r\n", units::TableUnits{});
    ASSERT_EQ(base.size(), 5u);
    // The row at 15 mm holds 2 m³, so K at the top is (3 - 2) / 5 = 0.2.
    EXPECT_EQ(base[4], (TableRow{"20", "3.000000", "0.200000", "100.0"}));
    // The same tank as before: 2 cm are 20 mm and 3000 L are 3 m³. The step answer is still 5 and
    // the rows still match, so the step is taken in mm and not in the file's unit.
    const auto lab = open("lab.txt", "2\t3000\r\n0\t0\r\n1\t1000\r\n2\t3000\r\n-\r\n",
                          units::TableUnits{Length::Centimetre, Volume::Litre});
    EXPECT_EQ(lab, base);
    // The fields hold the converted numbers, not the 2 and 3000 of the file's first line.
    EXPECT_EQ(W("DimEdit1")->text(), "20");
    EXPECT_EQ(W("DimEdit5")->text(), "3");
    EXPECT_TRUE(messages_.boxes.empty());

    // The cancel is pushed as std::nullopt, since an empty queue would answer with mm and m³. The
    // rows returned are those of the lab's table, still in place.
    const auto cancelled = open("other.txt", "4\t1\r\n0\t0\r\n4\t1\r\n-\r\n", std::nullopt);
    EXPECT_EQ(cancelled, base);
}

// The text file is the table's own, in mm and m³: byte for byte the same whatever is shown.
TEST_F(UnitsWindowTest, SavingWritesMillimetresAndCubicMetresWhateverIsShown) {
    Form();
    SmallTable();
    // SmallTable sets the table and not these fields, so they are filled to describe the same
    // tank.
    W("DimEdit1")->setText("20");
    W("DimEdit5")->setText("3");
    // Each save goes to a name of its own, so a save that writes nothing cannot pass by reading an
    // earlier file.
    const auto save = [&](const std::string& name) {
        const auto file = dir_.path() / name;
        dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
        W<QAction>("FileSave")->trigger();
        return ReadAll(file);
    };
    const std::string inTableUnits = save("mm.txt");
    // The volumes have three decimals here although the table's header asks for six, so the file
    // does not follow the display style.
    EXPECT_EQ(inTableUnits, "20\t3.000\r\n0\t0.000\r\n10\t1.000\r\n20\t3.000\r\n-\r\n");
    Choose({Length::Centimetre, Volume::Litre});
    EXPECT_EQ(save("cm.txt"), inTableUnits);
    EXPECT_TRUE(messages_.boxes.empty());
}

// The head inputs of the later kinds in the main window: shown only for the kinds that take
// them, read into the calculation, and pointed at when a calculation refuses them.

#include "application/TankFields.h"
#include "calc/TableGeneration.h"
#include "core/Rs.h"
#include "tests/app/MainWindowHarness.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture whose constructor opens and shows the window with the shipped Russian catalogue, so a
// test body starts on a live form. GoogleTest sets the current test's info before it constructs
// the fixture, which is why the name can be read there.
class HeadInputsTest : public ::testing::Test {
protected:
    HeadInputsTest() : window_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        window_.UseShippedCatalogue("RU");
        window_.Open().show();
        QApplication::processEvents();
    }

    TMainForm& Form() { return *window_.form; }
    QLineEdit* Edit(const char* name) { return window_.Find<QLineEdit>(name); }
    QComboBox* List(const char* name) { return window_.Find<QComboBox>(name); }
    // Goes from a type's code to its place in the list, as the two differ. A failed ASSERT leaves
    // only this helper, so the calling test runs on with the type it had.
    void ChooseCode(int code) {
        const int index = Form().application().TypeIndexOfCode(code);
        ASSERT_GE(index, 0) << code;
        window_.Choose(index);
    }
    // Relies on the combo listing the heads in the order of kHeadChoices: the position found in
    // the array is used as the combo's index.
    void ChooseHead(const char* list, HeadChoice choice) {
        const auto index = std::ranges::find(kHeadChoices, choice) - kHeadChoices.begin();
        List(list)->setCurrentIndex(static_cast<int>(index));
    }
    // Asks about visibility relative to the form, so the answer does not depend on whether the
    // form itself is on screen.
    bool Shown(const char* name) {
        return window_.Find<QWidget>(name)->isVisibleTo(window_.form.get());
    }
    void Calculate() { window_.Find<QAction>("Create")->trigger(); }

    MainWindowHarness window_;
};

} // namespace

TEST_F(HeadInputsTest, EachKindShowsOnlyItsHeadInputsAndTheGroupReturnsToItsSize) {
    ChooseCode(0);
    // Code 0 has neither radii nor chosen heads, so its group size is the baseline for the loop.
    const QSize designed = window_.Find<QGroupBox>("GroupBox1")->size();
    // The kinds with extra inputs come first and the plain ones last, so code 19 has to shrink the
    // group back from the size code 29 gave it.
    const struct {
        int code;
        bool radii;
        bool chosen;
    } cases[] = {{25, true, false},  {26, true, false},  {29, false, true},
                 {19, false, false}, {30, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ChooseCode(c.code);
        for (const char* name : {"CrownLabel", "CrownEdit", "KnuckleEdit"})
            EXPECT_EQ(Shown(name), c.radii) << name;
        for (const char* name : {"BottomCombo", "BottomHeightEdit", "TopCombo", "TopHeightEdit"})
            EXPECT_EQ(Shown(name), c.chosen) << name;
        const QSize group = window_.Find<QGroupBox>("GroupBox1")->size();
        if (c.radii || c.chosen)
            EXPECT_GT(group.height(), designed.height());
        else
            EXPECT_EQ(group, designed);
    }
    EXPECT_TRUE(window_.messages.boxes.empty());
}

TEST_F(HeadInputsTest, AHeightIsOpenOnlyForAHeadThatTakesOne) {
    ChooseCode(29);
    EXPECT_EQ(List("BottomCombo")->count(), int(kHeadChoices.size()));
    EXPECT_EQ(List("BottomCombo")->itemText(1), "коническое");
    for (HeadChoice choice : kHeadChoices) {
        ChooseHead("TopCombo", choice);
        EXPECT_EQ(Edit("TopHeightEdit")->isEnabled(), headchoice::TakesHeight(choice))
            << headchoice::Word(choice);
    }
    // Decimals are typed as into the dimensions.
    ChooseHead("TopCombo", HeadChoice::Cone);
    // The loop above ends on whichever choice is last, so a cone is set again before typing. The
    // typed dot turns into the comma and the letter is dropped.
    QTest::keyClicks(Edit("TopHeightEdit"), "55.5x");
    EXPECT_EQ(Edit("TopHeightEdit")->text(), "55,5");
}

TEST_F(HeadInputsTest, AVerticalCylinderIsComputedWithItsChosenHeads) {
    ChooseCode(29);
    Edit("DimEdit1")->setText("2000");
    Edit("DimEdit2")->setText("3000");
    Edit("DimEdit4")->setText("10");
    ChooseHead("BottomCombo", HeadChoice::Cone);
    Edit("BottomHeightEdit")->setText("600");
    ChooseHead("TopCombo", HeadChoice::Din28011);
    Calculate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form().IsBusy(); }, 20000));
    ASSERT_TRUE(window_.messages.boxes.empty()) << window_.messages.boxes[0].text.toStdString();

    // The same numbers go straight to PrepareTank and GenerateTable, past the form. This ties
    // DimEdit1 to the height, DimEdit2 to the shell length and DimEdit4 to the step.
    TankInputs inputs;
    inputs.height = 2000;
    inputs.shellLength = 3000;
    inputs.step = 10;
    inputs.details.bottom = HeadChoice::Cone;
    inputs.details.bottomHeight = 600;
    inputs.details.top = HeadChoice::Din28011;
    const PreparedTank prepared = PrepareTank(29, inputs);
    ASSERT_TRUE(prepared.tank) << prepared.tank.error().message;
    const auto expected = GenerateTable(*prepared.tank, {});
    ASSERT_TRUE(expected);
    const CalibrationTable& shown = Form().application().table();
    ASSERT_EQ(shown.RowCount(), expected->RowCount());
    EXPECT_DOUBLE_EQ(shown.Volume(shown.RowCount() - 1),
                     expected->Volume(expected->RowCount() - 1));
    // The cone's volume is in the table: a flat bottom would hold less.
    inputs.details.bottom = HeadChoice::Flat;
    // Only the bottom's kind changes between the two tables, so a smaller last volume can come
    // from nothing but the cone.
    const auto flat = GenerateTable(*PrepareTank(29, inputs).tank, {});
    EXPECT_LT(flat->Volume(flat->RowCount() - 1), shown.Volume(shown.RowCount() - 1));
}

TEST_F(HeadInputsTest, AMissingHeadInputIsRefusedAtItsField) {
    const struct {
        int code;
        HeadChoice bottom, top;
        const char* field;
    } cases[] = {
        {29, HeadChoice::Cone, HeadChoice::Flat, "BottomHeightEdit"},
        {29, HeadChoice::Flat, HeadChoice::Ellipse, "TopHeightEdit"},
        {25, HeadChoice::Flat, HeadChoice::Flat, "CrownEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Messages pile up in the recorder, and the check below wants exactly one for this case.
        window_.messages.boxes.clear();
        ChooseCode(c.code);
        Edit("DimEdit1")->setText("2000");
        Edit("DimEdit2")->setText("3000");
        Edit("DimEdit4")->setText("10");
        ChooseHead("BottomCombo", c.bottom);
        ChooseHead("TopCombo", c.top);
        // Focus starts on a field that none of the cases expects, so finding it on the refused
        // field proves that the refusal moved it.
        Edit("DimEdit2")->setFocus();
        Calculate();
        ASSERT_EQ(window_.messages.boxes.size(), 1u);
        EXPECT_EQ(Form().focusWidget(), Edit(c.field));
        EXPECT_FALSE(Form().IsBusy());
    }
}

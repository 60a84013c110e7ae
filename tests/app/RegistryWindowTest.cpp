// The registry from the main window: the table on show saved as a revision, found again in the
// "Реестр" window, opened with its type and fields, compared with another on the graph, and
// its printing recorded on its tank.

#include "app/RegistryForm.h"
#include "reports/graph_form.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/app/ScriptedDialogs.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Follows a computed table from the main window into the registry and back, using prepared dialog
// answers and a database in a temporary folder. Compute fills in the fields and waits for the
// result, and SaveAs queues the site and tank before triggering the save that asks for them. W
// finds widgets of the main window and R those of the registry window, both by object name. The
// tests then select, open, compare and print through these widgets, and take an empty list of
// message boxes as the sign that nothing was refused.
class RegistryWindowTest : public ::testing::Test {
protected:
    RegistryWindowTest()
        : harness_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        qputenv("LIVEX_REGISTRY", scratch_.filePath("registry.sqlite").toUtf8());
        harness_.UseShippedCatalogue("RU");
        // Set before Open, which builds the environment this callback changes; the form then asks
        // its questions of dialogs_.
        harness_.configure = [this](AppEnvironment& env) {
            env.dialogs = &dialogs_;
        };
        // The comma is the decimal separator, which is why the expected texts below read "18,850"
        // and "0,314159".
        form_ = &harness_.Open(',');
        form_->show();
    }
    ~RegistryWindowTest() override { qunsetenv("LIVEX_REGISTRY"); }

    template <typename T = QLineEdit>
    T* W(const char* name) {
        T* widget = harness_.Find<T>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Searches below the registry window, which is a separate window from the one W looks in.
    template <typename T>
    T* R(const char* name) {
        T* widget = form_->registryWindow()->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // "Рассчитать" for a flat-ended cylinder of shell length `length`.
    void Compute(const QString& length) {
        // The type is chosen by its code and turned into an index, so the test does not depend on
        // the order of the types in the list.
        harness_.Choose(form_->application().TypeIndexOfCode(0));
        W("DimEdit1")->setText("2000");
        W("DimEdit2")->setText(length);
        W("DimEdit4")->setText("10");
        harness_.Find<QAction>("Create")->trigger();
        // The computation goes on after the trigger returns, and the table is complete once the
        // form is no longer busy.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->IsBusy(); }, 20000));
        ASSERT_GT(form_->application().table().RowCount(), 0);
    }

    // Checks nothing itself, because one of the tests expects the save to be refused; callers look
    // at the message boxes. The note "пуск" is what the revision list shows later.
    void SaveAs(const std::string& site, const std::string& tank) {
        dialogs_.registryPlaces.push_back(Dialogs::RegistryPlace{site, tank, "пуск"});
        harness_.Find<QAction>("SaveToRegistry")->trigger();
    }

    QTemporaryDir scratch_;
    ScriptedDialogs dialogs_;
    // Declared after dialogs_ and scratch_ and therefore destroyed before them, so the window does
    // not outlive the dialogs it points to.
    MainWindowHarness harness_;
    TMainForm* form_ = nullptr;
};

} // namespace

TEST_F(RegistryWindowTest, ASavedTableOpensAgainWithItsTypeAndFieldsAndItsPrintingIsRecorded) {
    Compute("6000");
    // A copy, since choosing another type below empties the application's own table.
    const CalibrationTable computed = form_->application().table();
    SaveAs("АЗС 14", "Р-1");
    // The text after << is evaluated only when the assertion fails, that is, when there is a box
    // to take it from.
    ASSERT_TRUE(harness_.messages.boxes.empty()) << harness_.messages.boxes[0].text.toStdString();
    EXPECT_TRUE(form_->statusBar()->currentMessage().contains("редакция 1"))
        << form_->statusBar()->currentMessage().toStdString();
    ASSERT_TRUE(form_->application().tableInRegistry());

    // Another type withdraws the table; the registry window gives it back.
    harness_.Choose(form_->application().TypeIndexOfCode(4));
    EXPECT_EQ(form_->application().table().RowCount(), 0);
    EXPECT_FALSE(form_->application().tableInRegistry());
    harness_.Find<QAction>("Registry")->trigger();
    TRegistryForm* registry = form_->registryWindow();
    ASSERT_TRUE(registry->isVisible());
    auto* tanks = R<QTreeWidget>("Tanks");
    ASSERT_EQ(tanks->topLevelItemCount(), 1);
    EXPECT_EQ(tanks->topLevelItem(0)->text(0), "АЗС 14");
    // The first child of the site is its tank; selecting it fills the revision and event lists.
    tanks->setCurrentItem(tanks->topLevelItem(0)->child(0));
    auto* revisions = R<QTreeWidget>("Revisions");
    ASSERT_EQ(revisions->topLevelItemCount(), 1);
    EXPECT_EQ(revisions->topLevelItem(0)->text(6), "пуск");
    R<QPushButton>("OpenButton")->click();
    EXPECT_EQ(form_->application().shownTypeIndex(), form_->application().TypeIndexOfCode(0));
    EXPECT_EQ(W("DimEdit2")->text(), "6000");
    EXPECT_EQ(W("DimEdit5")->text(), "18,850");
    // The points have to be equal to the computed ones, with no tolerance: saving and opening must
    // not change a value.
    EXPECT_EQ(form_->application().table().Points(), computed.Points());
    ASSERT_TRUE(form_->application().tableInRegistry());
    // Still number 1: opening a revision ties the table to the stored one and does not create
    // another.
    EXPECT_EQ(form_->application().tableInRegistry()->revision->number, 1);

    // Printed to PDF: the event is on the tank's record.
    dialogs_.details.push_back(ReportDetails{});
    dialogs_.pdfPath = scratch_.filePath("report.pdf");
    harness_.Find<QAction>("Print")->trigger();
    ASSERT_TRUE(harness_.messages.boxes.empty()) << harness_.messages.boxes[0].text.toStdString();
    // The registry window has been open since before the printing, so it is made to read the
    // registry again before its event list is checked.
    ASSERT_TRUE(registry->Refresh());
    auto* events = R<QTreeWidget>("Events");
    ASSERT_EQ(events->topLevelItemCount(), 1);
    EXPECT_EQ(events->topLevelItem(0)->text(2), "напечатана");
    EXPECT_EQ(events->topLevelItem(0)->text(3), "1");
    EXPECT_TRUE(events->topLevelItem(0)->text(5).endsWith("report.pdf"));
    registry->hide();
}

// Three saves give two sites and two tanks, because the second save finds the first tank again.
// That tank then has the two revisions the comparison needs.
TEST_F(RegistryWindowTest, TwoRevisionsAreComparedOnTheGraphAndTheSearchFindsTanks) {
    Compute("6000");
    SaveAs("АЗС 14", "Р-1");
    Compute("6100");
    SaveAs("азс 14", "р-1"); // the same tank, in another case
    Compute("5000");
    SaveAs("Нефтебаза", "РГС-50");
    ASSERT_TRUE(harness_.messages.boxes.empty()) << harness_.messages.boxes[0].text.toStdString();

    harness_.Find<QAction>("Registry")->trigger();
    TRegistryForm* registry = form_->registryWindow();
    auto* tanks = R<QTreeWidget>("Tanks");
    ASSERT_EQ(tanks->topLevelItemCount(), 2);
    // The list is narrowed as soon as the text is set. The lower-case text has to find "РГС-50",
    // so the search ignores case in Cyrillic as well, and the match is on a tank's name while the
    // top-level item is its site.
    R<QLineEdit>("SearchEdit")->setText("ргс");
    ASSERT_EQ(tanks->topLevelItemCount(), 1);
    EXPECT_EQ(tanks->topLevelItem(0)->text(0), "Нефтебаза");
    R<QLineEdit>("SearchEdit")->setText("р-1");
    ASSERT_EQ(tanks->topLevelItemCount(), 1);
    tanks->setCurrentItem(tanks->topLevelItem(0)->child(0));
    // Two revisions under one tank show that "азс 14" and "р-1" were taken as the names already
    // there; otherwise there would be one.
    ASSERT_EQ(R<QTreeWidget>("Revisions")->topLevelItemCount(), 2);

    registry->ChooseRevisions({1});
    R<QPushButton>("CompareButton")->click();
    ASSERT_EQ(harness_.messages.boxes.size(), 1u); // two are needed
    EXPECT_EQ(harness_.messages.boxes[0].text, "Выберите две редакции таблицы для сравнения.");
    registry->ChooseRevisions({1, 2});
    R<QPushButton>("CompareButton")->click();
    TGraphForm* graph = form_->graphWindow();
    ASSERT_TRUE(graph->isVisible());
    // Levels from 0 to 2000 in steps of 10 give 2000 / 10 + 1 = 201 points, the same for both
    // revisions, as they differ in length and not in height.
    EXPECT_EQ(graph->Series()->count(), 201);
    EXPECT_EQ(graph->ComparedSeries()->count(), 201);
    // 100 mm more shell: π·1²·0.1 m³ at the top.
    EXPECT_TRUE(R<QLabel>("CompareLabel")->text().contains("0,314159 м³"))
        << R<QLabel>("CompareLabel")->text().toStdString();
    graph->reject();
    registry->hide();
}

// A registry that cannot be written refuses the save with its reason; the table on show stays
// as it was and belongs to no tank.
TEST_F(RegistryWindowTest, ASaveTheRegistryRefusesLeavesTheTableOnShow) {
    Compute("6000");
    const CalibrationTable computed = form_->application().table();
    // An ordinary file stands where the path needs a folder, so the database cannot be created
    // below it. Unlike taking away write permission, this also holds for a user with full rights.
    QFile blocker(scratch_.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Changed after the window was opened, so the save has to look the path up when it is made.
    qputenv("LIVEX_REGISTRY", scratch_.filePath("not-a-folder/registry.sqlite").toUtf8());
    SaveAs("АЗС 14", "Р-1");
    ASSERT_EQ(harness_.messages.boxes.size(), 1u);
    EXPECT_EQ(harness_.messages.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(harness_.messages.boxes[0].text.startsWith("Реестр"))
        << harness_.messages.boxes[0].text.toStdString();
    // The table was copied before the attempt, so this shows that a refused save leaves its points
    // alone.
    EXPECT_EQ(form_->application().table().Points(), computed.Points());
    EXPECT_FALSE(form_->application().tableInRegistry());
}

// The access levels and the exchange period from the main window: the write dialog dressed
// for the level and restored, the exchange against gauge-sim with the code prompt answered,
// cancelled or given a wrong code, and the period dialog with its setting in table.ini.

#include "core/Rs.h"
#include "gauge/ui/PeriodForm.h"
#include "gauge/ui/SensorForm.h"
#include "platform/IniFile.h"
#include "tests/app/GaugeWindowTest.h"
#include "tests/gauge/SimulatorConsole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

namespace {

// Gives the program's own text for the id, so expectations follow the text table instead of
// repeating it.
QString Message(rs::Id id) {
    return QString::fromStdString(rs::Text(id));
}

// What the dressed dialog showed while it was open.
struct Dressing {
    QString caption;
    QString label;
    QString code;
    // The defaults from here on describe the undressed dialog, so a dialog that was never looked
    // at fails the checks for a dressed one.
    bool typeListVisible = true;
    bool codeVisible = false;
    bool codeEnabled = false;
    bool codeMasked = false;
    bool showBoxVisible = false;
    bool informationTabVisible = true;
};

// Reads the widgets by object name and changes nothing. isVisibleTo() tells whether a widget would
// show if the dialog were open, so this also works on a closed dialog, as the restore check needs.
Dressing Look(QDialog& dialog) {
    Dressing d;
    d.caption = dialog.windowTitle();
    d.label = dialog.findChild<QLabel*>("Label1")->text();
    auto* code = dialog.findChild<QLineEdit*>("EditPass");
    d.code = code->text();
    d.codeVisible = code->isVisibleTo(&dialog);
    d.codeEnabled = code->isEnabled();
    d.codeMasked = code->echoMode() == QLineEdit::Password;
    d.typeListVisible = dialog.findChild<QComboBox*>("TypeCombo")->isVisibleTo(&dialog);
    d.showBoxVisible = dialog.findChild<QCheckBox*>("CBShowPass")->isVisibleTo(&dialog);
    auto* pages = dialog.findChild<QTabWidget*>("PageControl");
    d.informationTabVisible = pages->isTabVisible(1);
    return d;
}

struct AccessCase {
    const char* name;
    const char* action;
    QStringList simulatorOptions;
    std::optional<QString> promptAnswer; // nothing: the prompt is cancelled
    // Kept apart from promptAnswer, because an empty answer stands both for a cancelled prompt and
    // for a case in which no prompt comes.
    bool promptExpected;
    QString caption;
    rs::Id message;
    // The level the simulator itself reports at the end, "none" when it granted nothing.
    QString levelHeld;
};

// Serves TEST_P and TEST_F alike, so the shared helper must not call GetParam(), which is valid
// only in a parameterised test.
class AccessLevelTest : public apptest::GaugeWindowTest,
                        public ::testing::WithParamInterface<AccessCase> {
protected:
    // Answers the dressed write dialog with the simulator's port and address 5.
    void AnswerLevelDialog(const QString& port) {
        // The function is stored and runs only when the dialog opens, so the port is captured by
        // value. The look comes first, to record the dialog before the answer changes it.
        answers_["TSensorForm"] = [this, port](QDialog& dialog) {
            dressing_ = Look(dialog);
            auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
            addresses->setCurrentIndex(addresses->findText("5"));
            // The simulator's port is not in the fixture's list of ports, so it is entered as text
            // instead of being selected.
            dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(port);
            dialog.findChild<QPushButton*>("Button1")->click();
            return true;
        };
    }

    // Overwritten at each opening of the dialog; copy it before triggering the next command.
    Dressing dressing_;
};

// Runs one level command against a simulated gauge at address 5. The outcome is read in three
// places: the message box, the program's request flags and the simulator's memory.
TEST_P(AccessLevelTest, TheLevelIsSetOrRefusedWithTheCaptionOfTheOutcome) {
    const AccessCase& c = GetParam();
    gauge::test::SimulatorConsole simulator(QStringList{"--type", "orin", "--address", "5"} +
                                            c.simulatorOptions);
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    AnswerLevelDialog(simulator.PortPath());
    QString promptCaption;
    QString promptShown;
    bool promptMasked = false;
    // The answer writes into locals of the test by reference, so these have to stay alive while
    // the exchange can still ask for the code.
    answers_["TPwdForm"] = [&](QDialog& dialog) {
        promptCaption = dialog.windowTitle();
        auto* field = dialog.findChild<QLineEdit*>("Edit1");
        promptShown = field->text();
        promptMasked = field->echoMode() == QLineEdit::Password;
        if (!c.promptAnswer)
            return false;
        // The field opens with 8051 in it; without clearing, the typed digits would be added to
        // that code.
        field->clear();
        QTest::keyClicks(field, *c.promptAnswer);
        return true;
    };
    A(c.action)->trigger();
    ASSERT_TRUE(WaitForMessage(Message(c.message)));
    // The wait above has found a box, so back() has an element to return.
    EXPECT_EQ(messages_.boxes.back().caption, c.caption);
    // A dialog that never opened has no entry in the map, and operator[] then yields 0.
    EXPECT_EQ(shown_["TPwdForm"], c.promptExpected ? 1 : 0);
    if (c.promptExpected) {
        EXPECT_EQ(promptCaption, "Пароль");
        EXPECT_EQ(promptShown, "8051");
        EXPECT_TRUE(promptMasked);
    }
    // Holds for each outcome: a request left standing after a refusal or a cancelled prompt would
    // carry over to the next command.
    EXPECT_FALSE(form.application().access().AnyRequested());
    EXPECT_EQ(simulator.Dump().at("access-level"), c.levelHeld);
    EXPECT_TRUE(A("WriteTable")->isEnabled());
}

// The level dialog sends its preset 8051 unless a prompt replaces it. With access code 1234 the
// gauge therefore refuses at once, or, with --ask-code, asks and then takes 1234 and refuses 4321.
// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, AccessLevelTest,
    testing::Values(
        AccessCase{"Administrator",
                   "ActionSetAdminMode",
                   {},
                   {},
                   false,
                   "Информация",
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{
            "User", "ActionSetUserMode", {}, {}, false, "Информация", rs::Id::UserLevelSet, "user"},
        AccessCase{"CodeAskedAndAnswered",
                   "ActionSetAdminMode",
                   {"--access-code", "1234", "--ask-code"},
                   QString("1234"),
                   true,
                   "Информация",
                   rs::Id::AdministratorLevelSet,
                   "administrator"},
        AccessCase{"CodeAskedAndCancelled",
                   "ActionSetAdminMode",
                   {"--ask-code"},
                   std::nullopt,
                   true,
                   "Сообщение",
                   rs::Id::CommandCancelled,
                   "none"},
        AccessCase{"CodeAskedAndWrong",
                   "ActionSetAdminMode",
                   {"--access-code", "1234", "--ask-code"},
                   QString("4321"),
                   true,
                   "Ошибка",
                   rs::Id::AdministratorLevelRefused,
                   "none"},
        AccessCase{"WrongDefaultCodeRefused",
                   "ActionSetAdminMode",
                   {"--access-code", "1234"},
                   {},
                   false,
                   "Ошибка",
                   rs::Id::AdministratorLevelRefused,
                   "none"},
        AccessCase{"UserRefused",
                   "ActionSetUserMode",
                   {"--refuse-access"},
                   {},
                   false,
                   "Ошибка",
                   rs::Id::UserLevelRefused,
                   "none"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Needs no simulator, because both dialogs are cancelled before an exchange could start.
TEST_F(AccessLevelTest, TheDialogIsDressedPerLevelAndRestoredAfterwards) {
    TMainForm& form = Form();
    answers_["TSensorForm"] = [this](QDialog& dialog) {
        dressing_ = Look(dialog);
        return false;
    };
    A("ActionSetAdminMode")->trigger();
    const Dressing admin = dressing_;
    EXPECT_EQ(admin.caption, Message(rs::Id::AdministratorLevelCaption));
    EXPECT_EQ(admin.label, "Пароль");
    EXPECT_EQ(admin.code, "8051");
    EXPECT_TRUE(admin.codeVisible && admin.codeEnabled && admin.codeMasked);
    EXPECT_TRUE(admin.showBoxVisible);
    EXPECT_FALSE(admin.typeListVisible);
    EXPECT_FALSE(admin.informationTabVisible);

    A("ActionSetUserMode")->trigger();
    const Dressing user = dressing_;
    EXPECT_EQ(user.caption, Message(rs::Id::UserLevelCaption));
    EXPECT_TRUE(user.codeVisible && user.codeMasked);
    // At user level the code field stays in view but cannot be edited, and the box for showing the
    // code is hidden.
    EXPECT_FALSE(user.codeEnabled);
    EXPECT_FALSE(user.showBoxVisible);

    // Cancelled: no request stays, and the table-write dialog is back.
    EXPECT_FALSE(form.application().access().AnyRequested());
    // Looks at the closed dialog itself, since dressing_ still holds the user-level state.
    const Dressing restored = Look(*form.writeDialog());
    EXPECT_EQ(restored.caption, "Запись таблицы");
    EXPECT_EQ(restored.label, "Тип:");
    EXPECT_TRUE(restored.typeListVisible);
    EXPECT_FALSE(restored.codeVisible);
    EXPECT_FALSE(restored.showBoxVisible);
    EXPECT_TRUE(restored.informationTabVisible);
    EXPECT_EQ(restored.code, "");
}

// The level commands and the table write share one dialog, so a cancelled level command must leave
// nothing behind that would turn the next write into a level change.
TEST_F(AccessLevelTest, ACancelledLevelDialogIsFollowedByATableWrite) {
    gauge::test::SimulatorConsole simulator({"--type", "orin", "--address", "5"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    Form();
    // A table has to exist before it can be written; these sizes give one of 21 rows, from 0 to
    // 2000 in steps of 100.
    W("DimEdit1")->setText("2000");
    W("DimEdit2")->setText("6000");
    W("DimEdit4")->setText("100");
    A("Create")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->IsBusy(); }, 20000));

    A("ActionSetAdminMode")->trigger(); // no answer: cancelled
    // Set only now, because a dialog without an answer counts as cancelled and the command above
    // relies on that.
    AnswerLevelDialog(simulator.PortPath());
    A("WriteTable")->trigger();
    ASSERT_TRUE(WaitForMessage(Message(rs::Id::GaugeWriteDone)));
    const auto memory = simulator.Dump();
    // The level shows that the gauge was never asked for access, and the caption that the write
    // opened the undressed dialog.
    EXPECT_EQ(memory.at("access-level"), "none");
    EXPECT_EQ(dressing_.caption, "Запись таблицы");
}

struct PeriodCase {
    const char* typed;
    std::int64_t milliseconds; // the setting afterwards
    bool refused;
};

class PeriodTest : public apptest::GaugeWindowTest,
                   public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodTest, TheEntryBecomesTheSettingOrIsRefused) {
    const PeriodCase& c = GetParam();
    TMainForm& form = Form();
    QString shownText;
    // Runs at both openings below: each time it records the text on show and then types the same
    // entry again.
    answers_["TPeriodForm"] = [&](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("PeriodEdit");
        shownText = field->text();
        field->clear();
        QTest::keyClicks(field, c.typed);
        return true;
    };
    A("SetPeriod")->trigger();
    EXPECT_EQ(shownText, "7,0");
    EXPECT_EQ(form.application().settings().exchangePeriodMs(), c.milliseconds);
    // The default of -1 would reveal a missing key. A refused entry is also expected to leave 7000
    // in the file, unlike a cancelled dialog.
    EXPECT_EQ(IniFile(dir_.path() / "table.ini").ReadInteger("General", "TIME_INTERVAL", -1),
              c.milliseconds);
    if (c.refused) {
        // Has to come before the second opening, where a refused entry is typed again and may add
        // another box.
        ASSERT_EQ(messages_.boxes.size(), 1u);
        EXPECT_EQ(messages_.boxes[0].caption, "Предупреждение");
        EXPECT_EQ(messages_.boxes[0].text, Message(rs::Id::NumberInvalid));
    } else {
        EXPECT_TRUE(messages_.boxes.empty());
    }
    // The dialog shows the new setting next time.
    A("SetPeriod")->trigger();
    // Rebuilds the text in whole numbers, seconds and then tenths: 2200 gives 2 and 22 % 10 = 2,
    // so "2,2".
    const QString expected =
        QString::number(c.milliseconds / 1000) + "," + QString::number(c.milliseconds / 100 % 10);
    EXPECT_EQ(shownText, expected);
}

// Both separators are accepted, and the limits 0.5 and 60 seconds belong to the range, while 0,4
// and 60,1 are refused. The entry 2,3 is expected as 2200, not 2300.
INSTANTIATE_TEST_SUITE_P(
    Entries, PeriodTest,
    testing::Values(PeriodCase{"0.5", 500, false}, PeriodCase{"2,3", 2200, false},
                    PeriodCase{"7", 7000, false}, PeriodCase{"60", 60000, false},
                    PeriodCase{"0,4", 7000, true}, PeriodCase{"60,1", 7000, true},
                    PeriodCase{"abc", 7000, true}));

TEST_F(PeriodTest, CancellingTheDialogChangesNothing) {
    TMainForm& form = Form();
    answers_["TPeriodForm"] = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("PeriodEdit")->setText("1");
        return false;
    };
    A("SetPeriod")->trigger();
    EXPECT_EQ(form.application().settings().exchangePeriodMs(), 7000);
    // The catalogue is written without this key, so finding it would mean that the cancelled
    // dialog had saved something.
    EXPECT_FALSE(IniFile(dir_.path() / "table.ini").ValueExists("General", "TIME_INTERVAL"));
}

} // namespace

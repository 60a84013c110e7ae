/*
 * Drives the main form through its named widgets and actions, with the messages, the file dialogs
 * and the list of serial ports replaced by recorders and scripted answers. A typical test prepares
 * the program folder, builds the window with Form(), queues the answers the dialogs will give, and
 * then types, picks a type or triggers an action. The table held by application() is what most
 * steps revolve around: it is calculated, loaded from a file or assigned directly, and in the last
 * case TableRowsChanged() tells the view. A calculation runs on another thread, so its result may
 * be read only after IsBusy() has turned false.
 */
#include "app/MainForm.h"

#include "app/DivForm.h"
#include "app/FieldLook.h"
#include "app/ProgressForm.h"
#include "app/RsQt.h"
#include "application/GenerationJob.h"
#include "core/RowTexts.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/SensorForm.h"
#include "platform/IniFile.h"
#include "reports/graph_form.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/app/RecordingMessageService.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/app/TestProgramDir.h"
#include "tests/common/TestTables.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// A catalogue of four types: codes 0, 5, 9 and 4, with pictures; no office suite (the
// workbooks have tests of their own).
const char* const kCatalogue =
    "[General]\r\nLANGUAGE=RU\r\nOFFICE_PROGRAM=/nonexistent/soffice\r\n"
    "[Strings]\r\nTXT1=Плоские\r\nTXT2=Эллипс\r\nTXT3=Конус\r\nTXT4=Шар\r\n"
    "[Index]\r\nIDX1=0\r\nIDX2=5\r\nIDX3=9\r\nIDX4=4\r\n"
    "[Bitmap]\r\nBMP1=a.png\r\nBMP2=b.png\r\nBMP3=c.png\r\nBMP4=d.png\r\n"
    "[Desc]\r\nTXT1=desc flat\r\nTXT2=desc ellipse\r\nTXT3=desc cone\r\n";

// Fixture that fills the program folder but leaves building the window to the test, so a test can
// first rewrite the settings or delete a picture.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        dir_.WriteIni(kCatalogue);
        // The first four are the pictures the catalogue names; white.bmp is the blank one shown
        // when a loaded table has no known type.
        for (const char* picture : {"a.png", "b.png", "c.png", "d.png", "white.bmp"})
            dir_.AddPicture(picture);
    }

    // Builds the window anew with the given decimal separator and ports. A second call destroys
    // the previous form, so references and widget pointers taken from it must not be used
    // afterwards. The default port list has one entry, which keeps the gauge actions enabled.
    TMainForm& Form(QChar separator = '.', QStringList ports = {"/dev/ttyS0"}) {
        AppEnvironment env;
        env.programDir = dir_.path();
        env.decimalSeparator = separator;
        env.messages = &messages_;
        env.dialogs = &dialogs_;
        // The list is captured by value because the form may ask for it after this function has
        // returned.
        env.listSerialPorts = [ports] {
            return ports;
        };
        form_ = std::make_unique<TMainForm>(env);
        return *form_;
    }

    // Looks the widget up in the current form by object name and type, so Form() has to come
    // first. A wrong name is recorded as a failure, but the null pointer is still returned and the
    // caller would go on to use it.
    template <typename T = QLineEdit>
    T* W(const char* name) {
        T* widget = form_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAction* A(const char* name) { return W<QAction>(name); }

    // Chooses a type in the list as the user does.
    void Choose(int index) {
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the signal is sent by hand. The form queues the type change, and it has
        // happened only once the events are processed.
        auto* combo = W<QComboBox>("TypeCombo");
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    }

    QString Label(const char* name) { return W<QLabel>(name)->text(); }
    // The type list's entry, or what it shows in place of one.
    QString ShownType() {
        // With a loaded table the combo has no current entry, and the word shown comes from the
        // placeholder text.
        auto* combo = W<QComboBox>("TypeCombo");
        return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText();
    }

    // The form is given pointers to the recorder and the scripted dialogs. As members are
    // destroyed in reverse order, form_ must stay declared last so that it goes before them.
    TestProgramDir dir_;
    RecordingMessageService messages_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TMainForm> form_;
};

} // namespace

TEST_F(MainFormTest, StartsOnTheSecondEntryInEntryMode) {
    TMainForm& form = Form();
    EXPECT_EQ(W<QComboBox>("TypeCombo")->count(), 4);
    // Index 1 is the second catalogue entry, the ellipse with code 5, and the labels checked below
    // belong to it.
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), 1);
    EXPECT_EQ(form.application().shownTypeIndex(), 1);
    EXPECT_EQ(Label("DescLabel"), "desc ellipse");
    EXPECT_EQ(Label("Label4"), "Ширина (W):");
    EXPECT_FALSE(W<QLabel>("Image")->pixmap().isNull());
    EXPECT_TRUE(A("Create")->isEnabled());
    EXPECT_EQ(W("NumEdit")->text(), "1");
    EXPECT_FALSE(W("NumEdit")->isEnabled());
    EXPECT_FALSE(W<QCheckBox>("NumCheck")->isChecked());
    EXPECT_FALSE(W<QPushButton>("CalcCL")->isEnabled());
    EXPECT_TRUE(W("CPEdit")->isReadOnly());
    EXPECT_EQ(form.application().table().Header().vesselCount, 1);
    // The catalogue sets neither the precision nor the exchange period, so 6 and 7000 are the
    // built-in defaults.
    EXPECT_EQ(form.application().settings().kPrecision(), 6);
    EXPECT_EQ(form.application().settings().exchangePeriodMs(), 7000);
    EXPECT_EQ(form.application().tableDir(), dir_.path() / "tables");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, TypeChangeSetsLabelsAndFieldsPerCode) {
    Form();
    // The tilt is typed before the type changes, to show that it outlives a change from one type
    // with a tilt to another.
    W("AlphaEdit")->setText("5");
    Choose(2); // code 9 after code 5
    EXPECT_EQ(Label("Label4"), "Длина днища (L1):");
    EXPECT_EQ(Label("DescLabel"), "desc cone");
    for (const char* name : {"DimEdit1", "DimEdit2", "DimEdit3", "DimEdit4", "DimEdit5"})
        EXPECT_TRUE(W(name)->isEnabled()) << name;
    EXPECT_TRUE(W("AlphaEdit")->isEnabled());
    EXPECT_EQ(W("AlphaEdit")->text(), "5"); // the tilt text is kept

    Choose(3); // code 4: only H, step and volume
    EXPECT_TRUE(W("DimEdit1")->isEnabled());
    EXPECT_FALSE(W("DimEdit2")->isEnabled());
    EXPECT_FALSE(W("DimEdit3")->isEnabled());
    EXPECT_TRUE(W("DimEdit4")->isEnabled());
    EXPECT_TRUE(W("DimEdit5")->isEnabled());
    EXPECT_FALSE(W("AlphaEdit")->isEnabled());
    // A disabled field also takes the colour of the window's face, so that it looks closed to
    // input.
    EXPECT_TRUE(HasFaceColour(W("DimEdit2")));
    EXPECT_FALSE(W<QLabel>("Label12")->isEnabled());

    Choose(0); // code 0: no end length
    EXPECT_FALSE(W("DimEdit3")->isEnabled());
    EXPECT_TRUE(W("DimEdit2")->isEnabled());
    EXPECT_TRUE(W("AlphaEdit")->isEnabled());
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, ChoosingTheShownEntryAgainChangesNothing) {
    TMainForm& form = Form();
    W("DimEdit1")->setText("2000");
    // The table is assigned behind the form's back, so TableRowsChanged() is needed for the view
    // to show its row.
    form.application().table() = TableOfPoints({{0, 0}});
    form.TableRowsChanged();
    // The window starts on index 1, so this activates the entry already shown. The type text and
    // the table must survive it.
    Choose(1);
    EXPECT_EQ(W("DimEdit1")->text(), "2000");
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 1);

    // Another entry clears the inputs and the table.
    Choose(0);
    EXPECT_EQ(W("DimEdit1")->text(), "");
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 0);
    EXPECT_FALSE(form.application().table().IsPresent());
}

TEST_F(MainFormTest, FewerThanTwoEntriesLeaveTheInputsAsDesigned) {
    // Replaces the fixture's settings with a single entry. The form starts on the second one, and
    // here there is none to choose.
    dir_.WriteIni("[Strings]\r\nTXT1=Один\r\n");
    TMainForm& form = Form();
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), -1);
    EXPECT_EQ(form.application().shownTypeIndex(), -1);
    EXPECT_EQ(Label("Label2"), "Высота (H):");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, NoSettingsFileStartsEmptyAndWritesLanguageAndPrecision) {
    // The fixture's constructor wrote this file, so it is removed before the form is built.
    std::filesystem::remove(dir_.path() / "table.ini");
    TMainForm& form = Form();
    EXPECT_EQ(W<QComboBox>("TypeCombo")->count(), 0);
    EXPECT_EQ(form.application().settings().kPrecision(), 6);
    // Closing is what writes the precision, so the file is read only after this.
    form.close();
    const IniFile ini(dir_.path() / "table.ini");
    // The fallback values, an empty text here and -1 below, differ from what is expected, so a key
    // that was never written cannot pass.
    EXPECT_FALSE(ini.ReadString("General", "LANGUAGE", "").empty());
    EXPECT_EQ(ini.ReadInteger("General", "KPrecision", -1), 6);
}

TEST_F(MainFormTest, ExitClosesAndWritesThePrecisionEvenIfUnchanged) {
    TMainForm& form = Form();
    form.show();
    A("Exit")->trigger();
    EXPECT_FALSE(form.isVisible());
    // Read as text with an empty fallback: the test has not touched the precision, so the 6 is in
    // the file only if closing writes it regardless.
    EXPECT_EQ(IniFile(dir_.path() / "table.ini").ReadString("General", "KPrecision", ""), "6");
}

TEST_F(MainFormTest, AMissingPictureIsReportedAndTheTypeIsStillSetUp) {
    // Removes the picture of the third entry, the cone, while the starting entry keeps its own.
    // The one message therefore comes from the choice below.
    std::filesystem::remove(dir_.path() / "images" / "c.png");
    TMainForm& form = Form();
    Choose(2);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages_.boxes[0].text.contains("c.png"));
    EXPECT_EQ(Label("Label4"), "Длина днища (L1):");
    EXPECT_TRUE(W("DimEdit3")->isEnabled());
    EXPECT_EQ(form.application().shownTypeIndex(), 2);
}

TEST_F(MainFormTest, NumCheckEnablesTheVesselCount) {
    Form();
    W<QCheckBox>("NumCheck")->click();
    EXPECT_TRUE(W("NumEdit")->isEnabled());
    EXPECT_FALSE(HasFaceColour(W("NumEdit")));
    W("NumEdit")->setText("3");
    W<QCheckBox>("NumCheck")->click();
    EXPECT_FALSE(W("NumEdit")->isEnabled());
    // Clearing the box does more than disable the field: the typed 3 is dropped and the count is
    // back to a single vessel.
    EXPECT_EQ(W("NumEdit")->text(), "1");
}

TEST_F(MainFormTest, EntryFiltersInBothLocales) {
    for (const QChar separator : {QChar(','), QChar('.')}) {
        Form(separator);
        Choose(0); // a type with the tilt field enabled
        QLineEdit* volume = W("DimEdit5");
        // Either mark is accepted and written as the locale's separator, but only once. Here 1, 2,
        // the first dot, 5 and 7 get through; the second dot, the letter, the comma and the minus
        // are dropped, leaving 12,57 or 12.57.
        QTest::keyClicks(volume, "12.5.x,-7");
        EXPECT_EQ(volume->text(), QString("12") + separator + "57");
        QLineEdit* tilt = W("AlphaEdit");
        // A separator may also come first, with no digit before it.
        QTest::keyClicks(tilt, ",5");
        EXPECT_EQ(tilt->text(), QString(separator) + "5");
        // Dimensions take decimals (a fitted tank's have them); the step does not.
        QLineEdit* height = W("DimEdit1");
        // The letter, the minus and the second separator are dropped, which leaves 20, the
        // separator and 00.
        QTest::keyClicks(height, "2a0.0-0,");
        EXPECT_EQ(height->text(), QString("20") + separator + "00");
        QTest::keyClick(height, Qt::Key_Backspace);
        EXPECT_EQ(height->text(), QString("20") + separator + "0");
        QLineEdit* step = W("DimEdit4");
        // The step is whole millimetres, so both marks are dropped and the digits close up to 105.
        QTest::keyClicks(step, "1,0.5");
        EXPECT_EQ(step->text(), "105");
        QTest::keyClicks(W("NumEdit"), "x"); // disabled anyway; nothing typed
        EXPECT_EQ(W("NumEdit")->text(), "1");
    }
}

TEST_F(MainFormTest, PastingByKeyboardIsSwallowed) {
    Form();
    QApplication::clipboard()->setText("123");
    QLineEdit* height = W("DimEdit1");
    // Qt's line edit pastes on both key combinations, so each is tried. Pasted text would get
    // round the filter that looks at single typed characters.
    QTest::keyClick(height, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(height, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(height->text(), "");
}

TEST_F(MainFormTest, LoadedTableModeAndTheWayBack) {
    TMainForm& form = Form();
    W("DimEdit1")->setText("2000");
    // Puts the form into the state it has after a file was opened: no type, empty and disabled
    // inputs, and no calculation.
    form.EnterLoadedTableMode();
    auto* combo = W<QComboBox>("TypeCombo");
    EXPECT_EQ(form.application().shownTypeIndex(), -1);
    EXPECT_EQ(ShownType(), "Неизвестно");
    EXPECT_EQ(W("DimEdit1")->text(), "");
    for (const char* name : {"DimEdit1", "DimEdit2", "DimEdit3", "DimEdit4", "DimEdit5"})
        EXPECT_FALSE(W(name)->isEnabled()) << name;
    EXPECT_EQ(Label("DescLabel"), "");
    EXPECT_FALSE(A("Create")->isEnabled());

    // The list stays a pick list: no text can be typed into it, and the first key that moves
    // in it chooses a type.
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->lineEdit(), nullptr);
    // Home moves to the first entry from the state with no entry, so the keyboard alone is enough
    // to get back to entry mode.
    QTest::keyClick(combo, Qt::Key_Home);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents(); // the type change is queued
    EXPECT_EQ(form.application().shownTypeIndex(), 0);
    EXPECT_EQ(ShownType(), combo->itemText(0));
    EXPECT_TRUE(A("Create")->isEnabled());
    EXPECT_TRUE(W("DimEdit1")->isEnabled());

    // Choosing another entry sets it up.
    Choose(1);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(form.application().shownTypeIndex(), 1);
    EXPECT_TRUE(W("DimEdit1")->isEnabled());
    EXPECT_EQ(Label("DescLabel"), "desc ellipse");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, LoadedTableModeWithoutTheBlankPictureStillWorks) {
    // Contrast with a type's own picture, whose absence is reported: without the blank one the
    // image just stays empty.
    std::filesystem::remove(dir_.path() / "images" / "white.bmp");
    TMainForm& form = Form();
    form.EnterLoadedTableMode();
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(W<QLabel>("Image")->pixmap().isNull());
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, GaugeActionsNeedASerialPort) {
    // An empty port list stands for a computer without serial ports.
    Form('.', {});
    EXPECT_FALSE(A("WriteTable")->isEnabled());
    EXPECT_FALSE(A("ReadTable")->isEnabled());
    // This second window replaces the first, and A() looks in the new one.
    Form('.', {"/dev/ttyUSB0"});
    EXPECT_TRUE(A("WriteTable")->isEnabled());
}

TEST_F(MainFormTest, ActionsCaptionsHintsAndShortcuts) {
    Form();
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        const char* shortcut;
    };
    // The hint is compared with the status tip, and an empty shortcut means that the action must
    // have none.
    const Case cases[] = {
        {"Create", "Рассчитать", "Рассчитать таблицу", "F5"},
        {"ShowGraph", "График", "Показать график градуировки резервуара", "F3"},
        {"FileOpen", "Открыть", "Открыть таблицу из файла", "Ctrl+O"},
        {"FileSave", "Сохранить", "Сохранить таблицу в файл", "Ctrl+S"},
        {"Print", "Печать", "Печать таблицы", "Ctrl+P"},
        {"WriteTable", "Записать таблицу", "Записать таблицу в память микроконтроллера", "Ctrl+W"},
        {"ReadTable", "Считать таблицу", "Считать таблицу из памяти микроконтроллера", "Ctrl+R"},
        {"ActionSetAdminMode", "Администратор", "Установить уровень доступа \"Администратор\"", ""},
        {"About", "О программе...", "О программе...", ""},
    };
    for (const auto& c : cases) {
        QAction* action = A(c.name);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(action->statusTip(), c.hint);
        EXPECT_EQ(action->shortcut().toString(), c.shortcut);
    }
}

namespace {

// Fills the inputs of a flat-ended cylinder and starts the calculation.
void Generate(QAction* create, QLineEdit* height, QLineEdit* length, QLineEdit* step) {
    height->setText("2000");
    length->setText("6000");
    step->setText("10");
    create->trigger();
}

} // namespace

TEST_F(MainFormTest, CreateComputesTheTableOffTheInterfaceThread) {
    TMainForm& form = Form(',');
    form.show();
    Choose(0); // code 0, flat ends
    Generate(A("Create"), W("DimEdit1"), W("DimEdit2"), W("DimEdit4"));
    // Checked straight after the trigger, before any event is processed: the busy state has to be
    // set at once, or a second start could slip in.
    EXPECT_TRUE(form.IsBusy());
    EXPECT_FALSE(A("Create")->isEnabled()); // no second long operation meanwhile
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    EXPECT_TRUE(A("Create")->isEnabled());
    // A cylinder of 2 m diameter and 6 m length holds π · 1² · 6 = 18.8496 cubic metres, shown
    // with three decimals and the comma of this form.
    EXPECT_EQ(W("DimEdit5")->text(), "18,850");
    // Levels run from 0 to 2000 mm in steps of 10 with both ends included: 2000 / 10 + 1 = 201.
    EXPECT_EQ(form.application().table().RowCount(), 201);
    auto* model = W<QTableView>("Table")->model();
    ASSERT_EQ(model->rowCount(), 201);
    // Rows are numbered from 0, so row 100 stands at 100 · 10 = 1000 mm. That is half the height,
    // and by symmetry half the volume.
    EXPECT_EQ(model->index(100, 0).data().toString(), "100");
    EXPECT_EQ(model->index(100, 1).data().toString(), "1000");
    EXPECT_EQ(model->index(100, 4).data().toString(), "50,0");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, DimensionTolerancesGiveTheComputedTableItsUncertainty) {
    TMainForm& form = Form(',');
    form.show();
    Choose(0);
    // The answer is queued before the action that asks for it, as the dialog takes it during the
    // trigger.
    dialogs_.tolerances.push_back(DimensionTolerances{2, 0});
    A("Tolerances")->trigger();
    Generate(A("Create"), W("DimEdit1"), W("DimEdit2"), W("DimEdit4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    const CalibrationTable& table = form.application().table();
    // One uncertainty goes with each row, so the two counts have to agree.
    ASSERT_EQ(table.Uncertainties().size(), std::size_t(table.RowCount()));
    EXPECT_EQ(table.Uncertainties().front(), 0.0f); // nothing in an empty tank
    ASSERT_TRUE(table.Header().origin.expandedUncertainty);
    EXPECT_EQ(table.Header().origin.tolerances, (DimensionTolerances{2, 0}));
    // ±2 mm on H and L of a tank of 2 m by 6 m: a few tenths of a per cent of its volume.
    EXPECT_GT(table.Header().origin.expandedUncertainty->percentOfFull, 0.1);
    EXPECT_LT(table.Header().origin.expandedUncertainty->percentOfFull, 0.5);

    // Cancelled, the tolerances stay; set to none, the next table says nothing of it.
    A("Tolerances")->trigger();
    EXPECT_EQ(form.application().dimensionTolerances(), (DimensionTolerances{2, 0}));
    dialogs_.tolerances.push_back(DimensionTolerances{});
    A("Tolerances")->trigger();
    // The inputs are still filled in from the first run, so only the tolerances differ between the
    // two tables.
    A("Create")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    EXPECT_TRUE(form.application().table().Uncertainties().empty());
    EXPECT_FALSE(form.application().table().Header().origin.expandedUncertainty);
}

TEST_F(MainFormTest, CreateRefusesBadInputWithAnEmptyTable) {
    TMainForm& form = Form();
    Choose(0);
    W("DimEdit1")->setText("2000");
    W("DimEdit2")->setText("6000");
    A("Create")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    EXPECT_EQ(messages_.boxes[0].text, "Введите шаг градуировки.");
    EXPECT_FALSE(form.IsBusy());
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 0);
    EXPECT_EQ(W("DimEdit4")->text(), "0"); // the empty step counted as an unknown

    // Without a type there is nothing to calculate: the command is off.
    form.EnterLoadedTableMode();
    EXPECT_FALSE(A("Create")->isEnabled());
    // Triggering a disabled action does nothing, so the count of messages stays at one.
    A("Create")->trigger();
    EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST_F(MainFormTest, WrongInputNamesItsFieldAndSendsTheFocusThere) {
    TMainForm& form = Form();
    form.show();
    const struct {
        int type;
        const char* H;
        const char* L1;
        const char* step;
        const char* field;
        const char* text;
    } cases[] = {
        // A cone end wider than the shell: the end is what does not fit.
        {2, "2000", "1200", "10", "DimEdit3",
         "Одно или несколько значений задано неверно.\nПроверьте поле «Длина днища (L1)»."},
        {0, "2,0", "", "10", "DimEdit1",
         "\"2,0\" не является числом.\nПроверьте поле «Высота (H)»."},
        // A message that names its field already stays as it is.
        {0, "2000", "", "", "DimEdit4", "Введите шаг градуировки."},
    };
    for (const auto& c : cases) {
        // Each case must bring exactly one message, and the recorder still holds the one from the
        // case before.
        messages_.boxes.clear();
        Choose(c.type);
        W("DimEdit1")->setText(c.H);
        W("DimEdit2")->setText("6000");
        W("DimEdit3")->setText(c.L1);
        W("DimEdit4")->setText(c.step);
        // Focus begins on the length, which no case blames, so the later check shows that the
        // refusal moved it.
        W("DimEdit2")->setFocus();
        A("Create")->trigger();
        ASSERT_EQ(messages_.boxes.size(), 1u) << c.field;
        EXPECT_EQ(messages_.boxes[0].text, c.text);
        EXPECT_EQ(form.focusWidget(), W(c.field));
        // The whole text is selected so that typing replaces the wrong value at once.
        EXPECT_EQ(W(c.field)->selectedText(), W(c.field)->text()) << c.field;
        // With an empty field the check above would compare two empty texts and prove nothing. In
        // the last case the empty step has become "0".
        EXPECT_FALSE(W(c.field)->text().isEmpty()) << c.field;
    }
}

namespace {

// Reads in binary mode so that the \r\n line ends can be compared. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(MainFormTest, SavedTableOpensAgainWithTheSameRows) {
    TMainForm& form = Form(',');
    Choose(0);
    Generate(A("Create"), W("DimEdit1"), W("DimEdit2"), W("DimEdit4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    // A copy of the row texts, since opening the file later replaces the table they come from.
    std::vector<TableRow> generated = rowtext::Rows(form.application().table());

    const auto file = dir_.path() / "saved" / "tank.txt";
    std::filesystem::create_directories(file.parent_path());
    // The number next to the path is the chosen filter, counted from 1.
    dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
    A("FileSave")->trigger();
    EXPECT_TRUE(messages_.boxes.empty());
    EXPECT_EQ(dialogs_.lastFilters, "Текстовые файлы|*.txt");
    // The folder of the saved file becomes the one the next dialog starts from.
    EXPECT_EQ(form.application().tableDir(), file.parent_path());
    const std::string text = ReadAll(file);
    // The first line holds the height and the full volume, and the rows follow. Four digits, a
    // tab, six characters, the line end and the first row's 0 make 14.
    EXPECT_EQ(text.substr(0, 14), "2000\t18,850\r\n0");
    EXPECT_EQ(text.substr(text.size() - 3), "-\r\n");
    EXPECT_EQ(form.statusBar()->currentMessage(),
              QString::fromStdString("Таблица сохранена в файл " + file.string()));
    // The summary takes the last row with the six decimals of the precision setting, while the
    // volume field rounds the same amount to 18,850.
    EXPECT_EQ(W<QLabel>("TableSummary")->text().toStdString(),
              "Строк: 201, объем в верхней точке: 18,849556 куб.м");

    dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
    // The file does not carry the step, so opening asks for it in a second dialog, and DimEdit4
    // below shows this answer.
    dialogs_.steps.push_back(10);
    A("FileOpen")->trigger();
    EXPECT_TRUE(messages_.boxes.empty());
    EXPECT_EQ(dialogs_.lastFilters, "Все известные типы|*.txt|Текстовые файлы|*.txt");
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(form.application().shownTypeIndex(), -1);
    EXPECT_EQ(ShownType(), "Неизвестно");
    EXPECT_EQ(W("DimEdit1")->text(), "2000");
    EXPECT_EQ(W("DimEdit5")->text(), "18,850");
    EXPECT_EQ(W("DimEdit4")->text(), "10");
    ASSERT_EQ(form.application().table().RowCount(), 201);
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 201);
    EXPECT_EQ(form.statusBar()->currentMessage(),
              QString::fromStdString("Таблица открыта из файла " + file.string()));
    for (int i : {0, 1, 100, 200}) {
        EXPECT_EQ(rowtext::Row(form.application().table(), i).level, generated[i].level);
        EXPECT_EQ(rowtext::Row(form.application().table(), i).percent, generated[i].percent);
        // The file keeps three decimals of the volume.
        const auto volume = [](const std::string& cell) {
            return QString::fromStdString(cell).replace(',', '.').toDouble();
        };
        // Three decimals in the file mean an error of at most half of the last one, 0.0005.
        EXPECT_NEAR(volume(rowtext::Row(form.application().table(), i).volume),
                    volume(generated[i].volume), 0.0005);
    }
}

// A refused open costs nothing: the table, the mode and the fields on show stay, from a
// calculated table as from a loaded one.
TEST_F(MainFormTest, ABadFileLeavesTheTableOnShow) {
    TMainForm& form = Form('.');
    Choose(0);
    Generate(A("Create"), W("DimEdit1"), W("DimEdit2"), W("DimEdit4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsBusy(); }, 20000));
    const std::vector<TableRow> generated = rowtext::Rows(form.application().table());
    const QString summary = W<QLabel>("TableSummary")->text();
    const auto file = dir_.path() / "bad.txt";
    for (const char* body : {"2000\t18.85\r\n0\t0\r\n\r\n10\t1\r\n-\r\n",
                             "2000\t18.85\r\n0\t0\r\n10\t1\r\n20\tabc\r\n-\r\n"}) {
        std::ofstream(file, std::ios::binary) << body;
        dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 2});
        dialogs_.steps.push_back(1);
        A("FileOpen")->trigger();
    }
    ASSERT_EQ(messages_.boxes.size(), 2u);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    EXPECT_TRUE(messages_.boxes[0].text.contains("Строка №3"))
        << messages_.boxes[0].text.toStdString();
    EXPECT_TRUE(messages_.boxes[1].text.contains("Строка №4"))
        << messages_.boxes[1].text.toStdString();
    // Comparing all rows shows that the good lines read before the bad one did not reach the
    // table.
    EXPECT_EQ(rowtext::Rows(form.application().table()), generated);
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 201);
    EXPECT_EQ(form.statusBar()->currentMessage(), ""); // a failure is no completion
    EXPECT_EQ(W<QLabel>("TableSummary")->text(), summary);
    EXPECT_EQ(form.application().shownTypeIndex(), 0);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), 0);
    EXPECT_TRUE(A("Create")->isEnabled());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(W("DimEdit2")->text(), "6000");
    EXPECT_TRUE(W("DimEdit2")->isEnabled());
    EXPECT_EQ(W("DimEdit4")->text(), "10");
}

TEST_F(MainFormTest, CancelledDialogsChangeNothing) {
    TMainForm& form = Form();
    W("DimEdit1")->setText("2000");
    // An empty answer stands for Cancel. In the first round it is the file dialog that is
    // cancelled, so no step is queued.
    dialogs_.files.push_back(std::nullopt);
    A("FileOpen")->trigger();
    // This file is never created. As no message appears, the cancelled step dialog must have ended
    // the command before any reading.
    const auto file = dir_.path() / "t.txt";
    dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
    dialogs_.steps.push_back(std::nullopt);
    A("FileOpen")->trigger();
    EXPECT_EQ(form.application().shownTypeIndex(), 1);
    EXPECT_EQ(W("DimEdit1")->text(), "2000");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, SavingNeedsATableAndReportsAFailedWrite) {
    TMainForm& form = Form();
    A("FileSave")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Предупреждение");
    EXPECT_EQ(messages_.boxes[0].text, "Сформируйте таблицу.");

    // The view is not told of this table: saving takes the rows from the application and the
    // heading from the two fields filled in below.
    form.application().table() = TableOfPoints({{0, 0}});
    W("DimEdit1")->setText("10");
    W("DimEdit5")->setText("1.5");
    // The parent folder does not exist, so the file cannot be created.
    const auto file = dir_.path() / "missing-folder" / "t.txt";
    dialogs_.files.push_back(Dialogs::FileChoice{QString::fromStdString(file.string()), 1});
    A("FileSave")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 2u);
    EXPECT_EQ(messages_.boxes[1].caption, "Ошибка");
    EXPECT_FALSE(messages_.boxes[1].text.isEmpty());
    // The failure must also take down the progress window, or it would stay over the form.
    EXPECT_FALSE(form.progressWindow()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(file));
}

namespace {

// Levels 0, 10, 20 mm with volumes 0, 1, 3 m³ in a tank 20 mm high (or `top`).
void SmallTable(TMainForm& form, float top = 20.0f) {
    TableHeader header;
    header.step = 10.0f;
    header.fullVolume = 3.0f;
    header.maxLevel = top;
    header.percentBase = 3.0;
    header.style = {'.', 6};
    form.application().table() = TableOfPoints({{0, 0}, {10, 1}, {20, 3}}, header);
    form.TableRowsChanged();
}

// Sends the focus event straight to the field, so its handler runs even if the form is neither
// shown nor active.
void Enter(QLineEdit* field) {
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(field, &focus);
}

} // namespace

TEST_F(MainFormTest, ControlledLevelsThroughTheTable) {
    TMainForm& form = Form('.');
    SmallTable(form);
    Enter(W("CVEdit"));
    EXPECT_TRUE(W<QPushButton>("CalcCL")->isEnabled());
    EXPECT_FALSE(W("CVEdit")->isReadOnly());
    EXPECT_TRUE(W("CPEdit")->isReadOnly());
    // Entering a field presets the flange with the top of the tank, 20 mm.
    EXPECT_EQ(W("FEdit")->text(), "20");
    QTest::keyClicks(W("CVEdit"), "2");
    QTest::keyClick(W("CVEdit"), Qt::Key_Return);
    // A volume of 2 lies halfway between 1 and 3, so the level is halfway between 10 and 20, that
    // is 15. The share is 2 / 3 = 66.7 % and the distance to the flange 20 - 15 = 5.
    EXPECT_EQ(W("CLEdit")->text(), "15");
    EXPECT_EQ(W("CPEdit")->text(), "66.7");
    EXPECT_EQ(W("LFEdit")->text(), "5");

    Enter(W("CLEdit"));
    // Moving to another of the three fields empties them, as only the one being edited is an
    // input.
    EXPECT_EQ(W("CVEdit")->text(), "");
    QTest::keyClicks(W("CLEdit"), "5");
    W<QPushButton>("CalcCL")->click();
    // 5 mm is half of the first interval, so the volume is 0.5 and the share 0.5 / 3 = 16.7 %.
    EXPECT_EQ(W("CVEdit")->text(), "0.500");
    EXPECT_EQ(W("CPEdit")->text(), "16.7");

    // A flange below the top of the tank is raised to it.
    W("FEdit")->setText("7");
    QTest::keyClick(W("DimEdit1"), Qt::Key_Enter); // Enter anywhere calculates
    // 7 is below the top at 20, so the flange becomes 20 and the distance from level 5 is 15.
    EXPECT_EQ(W("FEdit")->text(), "20");
    EXPECT_EQ(W("LFEdit")->text(), "15");
    EXPECT_TRUE(messages_.boxes.empty());
    EXPECT_FALSE(form.IsBusy()); // Enter did not generate a table
}

TEST_F(MainFormTest, EnteringAFieldSelectsItsTextSoTypingReplacesIt) {
    TMainForm& form = Form('.');
    SmallTable(form);
    // This first entry fills the flange field, so that there is text to select when it is entered
    // next.
    Enter(W("CLEdit"));
    Enter(W("FEdit"));
    QApplication::processEvents(); // the selection follows the click
    EXPECT_EQ(W("FEdit")->selectedText(), "20");
    QTest::keyClicks(W("FEdit"), "30");
    EXPECT_EQ(W("FEdit")->text(), "30");

    // The step dialog shows its last step selected.
    auto* step = form.findChild<TDivForm*>();
    step->Edit()->setText("10");
    step->show();
    QApplication::processEvents();
    QTest::keyClicks(step->Edit(), "5");
    EXPECT_EQ(step->Edit()->text(), "5");
    step->reject();
}

TEST_F(MainFormTest, SelectedRowsGoToTheClipboardWithTheColumnTitles) {
    TMainForm& form = Form('.');
    SmallTable(form);
    auto* table = W<QTableView>("Table");
    QAction* copy = A("CopyRows");
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_TRUE(table->actions().contains(copy));

    // A known text is put on the clipboard first, so that an unwanted change by the next line
    // would show.
    QGuiApplication::clipboard()->setText("before");
    copy->trigger(); // nothing selected: the clipboard keeps what it had
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    // Chosen out of order, copied in the table's order.
    auto* selection = table->selectionModel();
    selection->select(table->model()->index(2, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(table->model()->index(0, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    copy->trigger();
    // Cells are parted by tabs and rows by line feeds, so a spreadsheet can take them. The
    // coefficient of the last row is (3 - 1) / 10 = 0.2 cubic metres per millimetre.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "№\tУровень, мм\tОбъем, куб.м\tК, куб.м/мм\t%\n"
                                                    "0\t0\t0.000000\t0.000000\t0.0\n"
                                                    "2\t20\t3.000000\t0.200000\t100.0\n");
}

TEST(GaugeLine, TheLineChosenForOneExchangeIsOfferedByBothDialogsAndAtTheNextStart) {
    MainWindowHarness window("gauge_line");
    window.dir.WriteIni("[General]\r\nLANGUAGE=RU\r\n");
    // Stands for one start of the program. The devices are set before Open(), and both starts use
    // the same program folder, so only its files can carry the choice over.
    auto open = [&window]() -> TMainForm& {
        window.configure = [](AppEnvironment& env) {
            env.listSerialPorts = [] {
                return QStringList{"/dev/livex-none-0", "/dev/livex-none-1"};
            };
        };
        return window.Open();
    };
    TMainForm& form = open();
    auto list = [](QWidget* dialog, const char* name) {
        return dialog->findChild<QComboBox*>(name)->currentText();
    };
    EXPECT_EQ(list(form.writeDialog(), "ComPortSelect"), "/dev/livex-none-0");

    // A typed device and another speed, as for a write that starts.
    form.writeDialog()->findChild<QComboBox*>("ComPortSelect")->setEditText("/dev/livex-none-7");
    form.writeDialog()->findChild<QComboBox*>("ComBaudSelect")->setCurrentText("9600");
    form.writeDialog()->findChild<QComboBox*>("ComStopSelect")->setCurrentText("2");
    // The signal is sent by hand in place of pressing the start button. The form passes the line
    // on to the other dialog when it hears it.
    emit form.writeDialog()->startRequested();
    EXPECT_EQ(list(form.readDialog(), "ComPortSelect"), "/dev/livex-none-7");

    // (No such devices: the exchanges that start end at once with a message.)
    // The read dialog's choice goes back to the write dialog; speed and stop bits stay.
    form.readDialog()->findChild<QComboBox*>("ComPortSelect")->setCurrentText("/dev/livex-none-1");
    emit form.readDialog()->startRequested();
    QApplication::processEvents();
    form.close();
    // The first window is destroyed before the second start, so the values found afterwards must
    // come from the settings file.
    window.form.reset();

    TMainForm& again = open();
    EXPECT_EQ(list(again.writeDialog(), "ComPortSelect"), "/dev/livex-none-1");
    // The read dialog started the last exchange, yet the speed and stop bits are still those
    // chosen for the write.
    EXPECT_EQ(list(again.writeDialog(), "ComBaudSelect"), "9600");
    EXPECT_EQ(list(again.writeDialog(), "ComStopSelect"), "2");
    EXPECT_EQ(list(again.readDialog(), "ComPortSelect"), "/dev/livex-none-1");
}

TEST_F(MainFormTest, ControlledInputsAreClampedWhileTyping) {
    TMainForm& form = Form(',');
    SmallTable(form);
    Enter(W("CPEdit"));
    // The third digit takes the number above 100, and the field is cut back to 100,0 while typing,
    // before anything is calculated.
    QTest::keyClicks(W("CPEdit"), "150");
    EXPECT_EQ(W("CPEdit")->text(), "100,0");
    QTest::keyClick(W("CPEdit"), Qt::Key_Return);
    // A full tank gives the whole volume of 3 and the top level of 20, so nothing is left up to
    // the flange: 20 - 20 = 0.
    EXPECT_EQ(W("CVEdit")->text(), "3,000");
    EXPECT_EQ(W("CLEdit")->text(), "20");
    EXPECT_EQ(W("LFEdit")->text(), "0");

    Enter(W("CPEdit"));
    QTest::keyClicks(W("CPEdit"), "0");
    // The other end of the range: zero is a valid input and gives zeros, not empty fields.
    QTest::keyClick(W("CPEdit"), Qt::Key_Return);
    EXPECT_EQ(W("CVEdit")->text(), "0,000");
    EXPECT_EQ(W("CLEdit")->text(), "0");
}

TEST_F(MainFormTest, ControlledPanelEdgeCases) {
    TMainForm& form = Form('.');
    // Without a table entering the fields changes nothing.
    Enter(W("CPEdit"));
    EXPECT_TRUE(W("CPEdit")->isReadOnly());
    EXPECT_FALSE(W<QPushButton>("CalcCL")->isEnabled());

    // A level between the last point and the top of the tank has no volume to show.
    SmallTable(form, 25.0f);
    Enter(W("CLEdit"));
    QTest::keyClicks(W("CLEdit"), "22");
    QTest::keyClick(W("CLEdit"), Qt::Key_Return);
    EXPECT_EQ(W("CVEdit")->text(), "выше таблицы");
    EXPECT_EQ(W("CLEdit")->text(), "22");

    // Entering the result field clears the three and leaves none editable.
    Enter(W("LFEdit"));
    for (const char* name : {"CPEdit", "CVEdit", "CLEdit"}) {
        EXPECT_EQ(W(name)->text(), "") << name;
        EXPECT_TRUE(W(name)->isReadOnly()) << name;
    }
    // With none of the three fields chosen there is nothing to calculate from, so the button
    // leaves the result empty and shows no message.
    W<QPushButton>("CalcCL")->click();
    EXPECT_EQ(W("LFEdit")->text(), "");
    EXPECT_TRUE(messages_.boxes.empty());
}

TEST_F(MainFormTest, GraphShowsOnePointPerRow) {
    TMainForm& form = Form('.');
    A("ShowGraph")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, "Сформируйте таблицу.");

    SmallTable(form);
    // Stays at -1 if the timer's code never runs, which no real count can be mistaken for.
    int points = -1;
    // Queued before the trigger because the graph is modal: the code runs in the window's own
    // event loop, counts the points and closes it, which lets the trigger return.
    QTimer::singleShot(0, [&] {
        auto* graph = form.findChild<TGraphForm*>();
        points = graph->Series()->count();
        graph->reject();
    });
    A("ShowGraph")->trigger();
    EXPECT_EQ(points, 3);
    EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST_F(MainFormTest, PrintsTheReportIntoAPdf) {
    // The shell reports a status other than 0 when the tool is not found, and the test is then
    // skipped and not failed.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TMainForm& form = Form('.');
    A("Print")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Предупреждение");

    SmallTable(form);
    dialogs_.details.push_back(std::nullopt); // the details dialog cancelled: nothing printed
    const auto pdf = dir_.path() / "report.pdf";
    // Set before the first print, so that the cancelled details dialog is the only reason why no
    // file appears.
    dialogs_.pdfPath = QString::fromStdString(pdf.string());
    A("Print")->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));

    dialogs_.details.push_back(ReportDetails{"ООО Резервуар", "ОРИН", "123", false});
    A("Print")->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const auto text = dir_.path() / "report.txt";
    // The PDF is turned into text that can be searched; a converter that fails stops the test
    // before the file is read.
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf.string() + " " + text.string()).c_str()), 0);
    const std::string report = ReadAll(text);
    EXPECT_NE(report.find("ООО Резервуар"), std::string::npos);
    EXPECT_NE(report.find("Лист"), std::string::npos);
    EXPECT_NE(report.find("3.000"), std::string::npos);
    EXPECT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(form.statusBar()->currentMessage(),
              QString::fromStdString("Отчет записан в файл " + pdf.string()));
}

TEST_F(MainFormTest, RefusedCalculationLeavesTheTableOnShow) {
    TMainForm& form = Form('.');
    Choose(0);
    // Comes after Choose(), as changing the type clears the table.
    SmallTable(form);
    W("DimEdit1")->setText("2000");
    W("DimEdit2")->setText("6000"); // no step
    A("Create")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, "Введите шаг градуировки.");
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 3);
    EXPECT_EQ(form.application().table().RowCount(), 3);
    // The header has to survive along with the rows: a step of 10 belongs to the old table, not to
    // the refused inputs.
    EXPECT_EQ(form.application().table().Header().step, 10.0f);
}

TEST_F(MainFormTest, FocusStaysWhereTheUserWasAfterACalculation) {
    TMainForm& form = Form('.');
    form.show();
    // Focus and key presses are tested as for a window in use, so the form is made the active one.
    QApplication::setActiveWindow(&form);
    Choose(0);
    W("DimEdit1")->setText("2000");
    W("DimEdit2")->setText("6000");
    W("DimEdit4")->setText("10");
    W("DimEdit4")->setFocus();
    A("Create")->trigger(); // F5
    EXPECT_TRUE(form.IsBusy());
    // Waits for the new table as well as for the end of the run, so that the focus is not looked
    // at too early.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form.application().table().RowCount() == 201 && !form.IsBusy(); }, 20000));
    EXPECT_EQ(form.focusWidget(), W("DimEdit4"));
    // An arrow key now does not reach the type list, which would change the type.
    QTest::keyClick(form.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), 0);
    EXPECT_EQ(form.application().table().RowCount(), 201);
}

TEST_F(MainFormTest, FlangeDistanceOfATiltedTankIsInWholeMillimetres) {
    TMainForm& form = Form(',');
    // Such a top is not a whole number of millimetres; the flange field drops the fraction and
    // shows 2515.
    SmallTable(form, 2515.32373046875f);
    Enter(W("CLEdit"));
    EXPECT_EQ(W("FEdit")->text(), "2515");
}

TEST_F(MainFormTest, AnErrorOnTheWorkerThreadIsReportedAndEndsTheRun) {
    // Generation that throws (here: a number of decimals no text can have) must not end the
    // program from the worker thread; the error comes back as the outcome.
    GenerationJob job;
    // Empty until the job reports, so the wait below can tell "not yet finished" from "finished
    // with an error".
    std::optional<std::pair<bool, QString>> outcome;
    QObject::connect(&job, &GenerationJob::finished, [&](bool completed, const QString& error) {
        outcome = std::make_pair(completed, error);
    });
    // The least the generation needs: a step and a top level, so that there are levels to work
    // through.
    Tank tank;
    tank.step = 10;
    tank.maxLevel = 100;
    GenerationOptions options;
    // The exception starts inside the generation, on the worker thread, as soon as a volume is to
    // be corrected.
    options.volumeCorrection = [](double) -> double {
        throw std::runtime_error("no correction");
    };
    job.Start(tank, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    EXPECT_FALSE(outcome->first);
    EXPECT_FALSE(outcome->second.isEmpty());
}

TEST_F(MainFormTest, ANumberOutOfRangeInTheSettingsIsNotUsed) {
    std::string ini = kCatalogue;
    // Both keys are inserted in front of LANGUAGE, which puts them into the [General] section. A
    // negative precision and a period of zero are turned down in favour of 6 and 7000.
    ini.insert(ini.find("LANGUAGE"), "KPrecision=-3\r\nTIME_INTERVAL=0\r\n");
    dir_.WriteIni(ini);
    TMainForm& form = Form('.');
    EXPECT_EQ(form.application().settings().kPrecision(), 6);
    EXPECT_EQ(form.application().settings().exchangePeriodMs(), 7000);
}

TEST_F(MainFormTest, PrintingToAFileThatCannotBeWrittenIsReported) {
    TMainForm& form = Form('.');
    SmallTable(form);
    const auto pdf = dir_.path() / "report.pdf";
    {
        // The inner block closes the stream, so the old text is on disk before the right to write
        // is taken away.
        std::ofstream old(pdf, std::ios::binary);
        old << "an older report";
    }
    // Takes away only the owner's right to write. Reading stays possible, which the last check
    // needs, and the test relies on a user who is bound by file permissions.
    std::filesystem::permissions(pdf, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    dialogs_.pdfPath = QString::fromStdString(pdf.string());
    dialogs_.details.push_back(ReportDetails{"ООО Резервуар", "ОРИН", "123", false});
    A("Print")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    EXPECT_TRUE(messages_.boxes[0].text.contains("report.pdf"))
        << messages_.boxes[0].text.toStdString();
    // The refusal must come before the file is emptied, or the user would lose the older report.
    EXPECT_EQ(ReadAll(pdf), "an older report");
}

TEST(DialogFilters, WorkbookFiltersBecomeQtFiltersAndTheirSuffixes) {
    // The resource string alternates names and patterns parted by bars. Qt wants each name with
    // its pattern in brackets and the filters parted by two semicolons.
    const QString qt = ToQtFilter(RsQ(rs::Id::OfficeSaveFilter));
    const QStringList filters = qt.split(";;");
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0], "Текстовые файлы (*.txt)");
    EXPECT_EQ(filters[3], "Таблица OpenDocument (*.ods)");
    const QString expected[] = {"txt", "xls", "xlsx", "ods"};
    // The suffix is taken from the pattern in brackets, so a chosen filter tells which extension
    // the file gets.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FilterSuffix(filters[i]), expected[i]);
    // Several patterns in one filter are parted by semicolons in the resource string and by spaces
    // in Qt.
    EXPECT_EQ(ToQtFilter("Все известные типы|*.txt;*.xls"), "Все известные типы (*.txt *.xls)");
    // A pattern for all files names no extension, so there is none to add.
    EXPECT_EQ(FilterSuffix("Все файлы (*)"), "");
}

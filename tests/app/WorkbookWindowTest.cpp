// "Сохранить" and "Открыть" with workbooks from the window, through the test program's own
// office: the transfers run on a worker while the window stays alive.

#include "app/MainForm.h"
#include "app/MeasureForm.h"
#include "app/ProgressForm.h"
#include "core/RowTexts.h"
#include "tests/app/RecordingMessageService.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/app/TestProgramDir.h"
#include "tests/common/OfficeFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class WorkbookWindowTest : public ::testing::Test {
protected:
    WorkbookWindowTest() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        officetest::Office();
        // One catalogue entry, so index 0 is the cylinder and -1 can only mean that no type is
        // chosen.
        dir_.WriteIni(
            "[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Цилиндр\r\n[Index]\r\nIDX1=0\r\n"
            "[Bitmap]\r\nBMP1=a.png\r\n");
        dir_.AddPicture("a.png");
        dir_.AddPicture("white.bmp");
        dir_.AddOfficeTemplates();
        AppEnvironment env;
        env.programDir = dir_.path();
        // The comma is what makes the expected texts read "18,850" and "100,0".
        env.decimalSeparator = ',';
        env.messages = &messages_;
        env.dialogs = &dialogs_;
        // An empty list keeps the serial ports of the machine running the test out of the window.
        env.listSerialPorts = [] {
            return QStringList{};
        };
        // Records the file instead of starting a viewer; returning true tells the window that the
        // desktop accepted it.
        env.openWithDesktop = [this](const QString& file) {
            openedWithDesktop_.push_back(file);
            return true;
        };
        form_ = std::make_unique<TMainForm>(env);
        form_->show();
    }

    // Finds a child by type and object name, a line edit unless told otherwise. findChild gives
    // null when nothing matches and the callers dereference at once, so a renamed widget crashes
    // the test rather than failing it.
    template <typename T = QLineEdit>
    T* W(const char* name) {
        return form_->findChild<T*>(name);
    }
    QAction* A(const char* name) { return W<QAction>(name); }

    // Computes the table that most tests start from. Levels run from 0 to 2000 in steps of 10,
    // which makes 2000 / 10 + 1 = 201 rows. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void CreateCylinder() {
        auto* combo = W<QComboBox>("TypeCombo");
        combo->setCurrentIndex(0);
        // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would
        // not reach a handler of that signal.
        emit combo->activated(0);
        QApplication::processEvents(); // the type change is queued
        W("DimEdit1")->setText("2000");
        W("DimEdit2")->setText("6000");
        W("DimEdit4")->setText("10");
        A("Create")->trigger();
        // Generation goes on after trigger() returns; qWaitFor keeps the event loop turning so
        // that its end can be delivered, for 20 seconds at the longest.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->IsBusy(); }, 20000));
        ASSERT_EQ(form_->application().table().RowCount(), 201);
    }

    // Queues the answer to a file dialog and so must come before the action is triggered. The
    // filter index counts from 1, and the same number means different formats when opening and
    // when saving.
    void Choose(const std::filesystem::path& file, int filterIndex) {
        dialogs_.files.push_back(
            Dialogs::FileChoice{QString::fromStdString(file.string()), filterIndex});
    }

    // The window holds pointers to messages_ and dialogs_ and a callback into the fixture. Members
    // are destroyed in reverse order, so form_ stays last in order to go first.
    TestProgramDir dir_;
    RecordingMessageService messages_;
    ScriptedDialogs dialogs_;
    std::vector<QString> openedWithDesktop_;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(WorkbookWindowTest, ASavedWorkbookOpensAgainWithTheSameRows) {
    EXPECT_TRUE(A("ToWord")->isEnabled());
    CreateCylinder();
    // Kept apart from the window's table, which the later open replaces, so the two can be
    // compared.
    const std::vector<TableRow> created = rowtext::Rows(form_->application().table());
    const auto file = dir_.path() / "tank.xls";
    Choose(file, 2);
    A("FileSave")->trigger();
    // The streamed text is evaluated only when the check fails, and then boxes[0] exists.
    EXPECT_TRUE(messages_.boxes.empty()) << messages_.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs_.lastFilters.contains("Файлы Microsoft Office Excel 97-2003|*.xls"))
        << dialogs_.lastFilters.toStdString();
    EXPECT_TRUE(std::filesystem::exists(file));
    // Checked straight after trigger() with no waiting: a save returns to its caller only once the
    // transfer is over.
    EXPECT_FALSE(form_->IsBusy());
    EXPECT_FALSE(form_->progressWindow()->isVisible());

    Choose(file, 1); // "Все известные типы": the name ends in .xls
    // The answer to the question about the step. With 10 again, the reopened table has the same
    // 201 rows.
    dialogs_.steps.push_back(10);
    A("FileOpen")->trigger();
    ASSERT_TRUE(messages_.boxes.empty()) << messages_.boxes[0].text.toStdString();
    EXPECT_TRUE(dialogs_.lastFilters.startsWith("Все известные типы|*.txt;*.xls;*.xlsx;*.ods|"));
    EXPECT_TRUE(form_->isEnabled());
    // A workbook does not bring back a tank type, so the list shows its placeholder although the
    // dimensions are filled in.
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->placeholderText(), "Неизвестно");
    EXPECT_EQ(W("DimEdit1")->text(), "2000");
    // The full volume on show has to agree with the volume in the last row, the one at the top
    // level.
    EXPECT_EQ(W("DimEdit5")->text().toStdString(),
              rowtext::Rows(form_->application().table()).back().volume);
    EXPECT_EQ(W("DimEdit4")->text(), "10");
    ASSERT_EQ(W<QTableView>("Table")->model()->rowCount(), 201);
    // Samples both ends and the middle; row 200 is the last, at 100 percent.
    for (int i : {0, 1, 100, 200})
        EXPECT_EQ(rowtext::Row(form_->application().table(), i).level, created[i].level);
    EXPECT_EQ(rowtext::Row(form_->application().table(), 200).percent, "100,0");
}

// A refused open costs nothing: the table, the type and the fields on show stay.
TEST_F(WorkbookWindowTest, AFaultyWorkbookLeavesTheTableOnShow) {
    CreateCylinder();
    const auto file = dir_.path() / "bad.xls";
    {
        // The faulty source is converted to .xls so that the window reads a format it offers. The
        // block ends before the open, so the book is no longer held by then.
        auto book = officetest::Office().OpenWorkbook(std::filesystem::path(LIVEX_TEST_DATA_DIR) /
                                                      "workbooks" / "text-volumes-bad-row.fods");
        ASSERT_TRUE(book);
        ASSERT_TRUE((*book)->SaveAs(file, office::SpreadsheetFormat::Excel97));
    }
    Choose(file, 3);
    dialogs_.steps.push_back(10);
    A("FileOpen")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    // The message has to name the faulty cell, so that the user can find it in the workbook.
    EXPECT_TRUE(messages_.boxes[0].text.contains("ячейка C12"));
    EXPECT_EQ(form_->application().table().RowCount(), 201);
    EXPECT_EQ(W<QTableView>("Table")->model()->rowCount(), 201);
    // Both the list and the application's own index are checked, since a half-done open could
    // change one without the other.
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), 0);
    EXPECT_EQ(form_->application().shownTypeIndex(), 0);
    EXPECT_EQ(W("DimEdit2")->text(), "6000");
    EXPECT_TRUE(A("Create")->isEnabled());
    EXPECT_TRUE(form_->isEnabled());
    EXPECT_FALSE(form_->IsBusy());
}

// The extension typed decides the format whatever filter is chosen.
TEST_F(WorkbookWindowTest, TheExtensionTypedDecidesTheFormatOfASave) {
    CreateCylinder();
    const auto workbook = dir_.path() / "tank.xlsx";
    Choose(workbook, 1); // under "Текстовые файлы"
    A("FileSave")->trigger();
    ASSERT_TRUE(messages_.boxes.empty()) << messages_.boxes[0].text.toStdString();
    auto book = officetest::Office().OpenWorkbook(workbook);
    ASSERT_TRUE(book) << book.error().message;
    // The table starts at row 9, so its 201 rows end at row 9 + 200 = 209, where the level is
    // 2000.
    const auto top = (*book)->Values({1, 209}, 2, 1);
    ASSERT_TRUE(top);
    EXPECT_EQ((*top)[0][0], office::CellValue(2000.0));

    const auto text = dir_.path() / "tank.txt";
    Choose(text, 2); // under the .xls filter
    A("FileSave")->trigger();
    ASSERT_TRUE(messages_.boxes.empty()) << messages_.boxes[0].text.toStdString();
    // Binary mode leaves the line ending alone: getline removes the "\n" and the "\r" stays, which
    // proves that lines end in CR LF.
    std::ifstream in(text, std::ios::binary);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "2000\t18,850\r");
}

// A close request during a transfer is kept until the transfer has ended; then the window
// closes with the file complete.
TEST_F(WorkbookWindowTest, ClosingDuringATransferWaitsForItsEnd) {
    CreateCylinder();
    const auto file = dir_.path() / "closing.ods";
    Choose(file, 4);
    // A zero timer fires only when events are next processed. That happens inside trigger(), while
    // the save waits for its worker, so the close request lands in the middle of the transfer.
    QTimer::singleShot(0, form_.get(), [&] { form_->close(); });
    A("FileSave")->trigger();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(messages_.boxes.empty());
    auto book = officetest::Office().OpenWorkbook(file);
    ASSERT_TRUE(book) << book.error().message;
    const auto last = (*book)->Values({1, 209}, 2, 1);
    ASSERT_TRUE(last);
    // Row 209 holds the last level and the row after it is empty, so the file has the whole table
    // and nothing beyond it.
    EXPECT_EQ((*last)[0][0], office::CellValue(2000.0));
    EXPECT_EQ((*last)[1][0], office::CellValue());
}

TEST_F(WorkbookWindowTest, ToWordMakesTheCertificateAndOpensItWithTheDesktopWhereHeadless) {
    A("ToWord")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, "Сформируйте таблицу.");
    // Cleared so that the indexes below count only the boxes of the second attempt.
    messages_.boxes.clear();

    CreateCylinder();
    const auto file = dir_.path() / "certificate.pdf";
    Choose(file, 3);
    // Answers are used in the order of the questions, which the two checks on the box texts below
    // confirm.
    messages_.answers = {true, true}; // provided by the customer; show it
    A("ToWord")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 2u) << messages_.boxes.back().text.toStdString();
    EXPECT_EQ(messages_.boxes[0].text.left(35), "Таблица предоставлена заказчиком? Е");
    EXPECT_EQ(messages_.boxes[1].text, "Показать созданный документ?");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(form_->progressWindow()->isVisible());
    ASSERT_EQ(openedWithDesktop_.size(), 1u);
    EXPECT_EQ(openedWithDesktop_[0].toStdString(), file.string());
    // Saving the certificate also makes its folder the program's table folder.
    EXPECT_EQ(form_->application().tableDir(), dir_.path());
}

// The failure comes at the last step, when the finished document should take its name. The window
// must then report it, close the progress window and leave no partial file behind.
TEST_F(WorkbookWindowTest, ACertificateThatCannotBeWrittenIsReportedAndLeavesNoProgressWindow) {
    CreateCylinder();
    // A folder of that name: the document is written beside it and cannot take its place.
    std::filesystem::create_directory(dir_.path() / "folder.doc");
    Choose(dir_.path() / "folder.doc", 1);
    // One answer is enough: the customer question is asked, but after the error there is no
    // document to offer to show.
    messages_.answers = {false};
    A("ToWord")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 2u);
    EXPECT_EQ(messages_.boxes[1].kind, MessageService::Kind::Error);
    EXPECT_TRUE(messages_.boxes[1].text.startsWith("Документ Microsoft Office Word не сохранен"))
        << messages_.boxes[1].text.toStdString();
    EXPECT_FALSE(form_->progressWindow()->isVisible());
    EXPECT_TRUE(A("ToWord")->isEnabled());
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "folder.doc"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / ".folder.doc.livex-partial"));
}

} // namespace

// pandas' layout (the table in B and C from row 2): the window asks before reading from row 9;
// a "no" keeps the table on show, a "yes" reads from row 9 on.
TEST_F(WorkbookWindowTest, NumbersAboveRowNineAreAskedAbout) {
    CreateCylinder();
    const auto file =
        std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks" / "openpyxl-pandas.xlsx";
    // "No" has to come first, while the cylinder is still on show; the "yes" pass replaces it.
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        messages_.boxes.clear();
        messages_.answers = {goOn};
        Choose(file, 3);
        // Step 100 from 700 to 2000 gives 1300 / 100 + 1 = 14 rows. Both passes queue the same
        // step, so one left unused would not change the result.
        dialogs_.steps.push_back(100);
        A("FileOpen")->trigger();
        ASSERT_FALSE(messages_.boxes.empty());
        EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Question);
        EXPECT_TRUE(messages_.boxes[0].text.contains("(строка 2)"));
        EXPECT_TRUE(messages_.boxes[0].text.endsWith("Читать таблицу со строки 9?"));
        const auto& rows = rowtext::Rows(form_->application().table());
        EXPECT_EQ(rows.size(), goOn ? 14u : 201u); // 700..2000 mm, or the cylinder kept
        EXPECT_EQ(rows.front().level, goOn ? "700" : "0");
    }
}

// The measurements window asks which sheet of a workbook with several, and which columns where
// more than two hold numbers, then names what it read.
TEST_F(WorkbookWindowTest, MeasuredPointsComeFromTheSheetAndColumnsChosen) {
    TMeasureForm* window = form_->measureWindow();
    window->show();
    const auto file =
        std::filesystem::path(LIVEX_TEST_DATA_DIR) / "workbooks" / "openpyxl-points.xlsx";
    Choose(file, 1);
    PointsSheetChoice first;
    first.sheet = "Замеры";
    PointsSheetChoice columns = first;
    // Columns count from 0, so 0 and 1 are the A and B named in the label at the end.
    columns.levelColumn = 0;
    columns.volumeColumn = 1;
    // Two answers for two questions: the first picks only the sheet, the second repeats it and
    // adds the columns.
    dialogs_.pointsSources = {first, columns};
    window->findChild<QPushButton*>("LoadButton")->click();
    EXPECT_EQ(dialogs_.offeredSheets, (std::vector<std::string>{"Замеры", "Старый резервуар"}));
    // Three columns hold numbers, one more than a table of points needs, hence the second
    // question.
    EXPECT_TRUE(dialogs_.pointsSourceQuestion.contains("A, B, C"));
    EXPECT_TRUE(messages_.boxes.empty());
    EXPECT_EQ(window->findChild<QTableWidget*>("Points")->rowCount(), 19);
    EXPECT_EQ(window->findChild<QLabel*>("PointsSource")->text(),
              "Точки прочитаны с листа «Замеры», столбцы A и B.");
    window->hide();
}

// "Считать таблицу" from the main window against gauge-sim on a pseudo-terminal: a table
// written from the window comes back row by row into the window in loaded-table mode, and
// the check after a write reports agreement, or the point a poked byte changed.

#include "app/ProgressForm.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "core/Rs.h"
#include "gauge/Float24.h"
#include "gauge/ui/ReadForm.h"
#include "tests/app/GaugeWindowTest.h"
#include "tests/gauge/SimulatorConsole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

using apptest::DialogAnswer;

// Drives the read and write commands of the main window against a simulated gauge and judges them
// by the recorded message boxes, the table and the state of the widgets. WriteTo and ReadFrom
// build callbacks that fill in a dialog and press its button. A test stores such a callback in
// answers_ under the dialog's class name, then triggers the action, so the answer has to be in
// place first. An exchange with a gauge goes on after trigger() returns, and its outcome is waited
// for as a message; a port that does not open is reported before that.
QString Message(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return QString::fromStdString(rs::Format(id, args));
}

// The arguments are captured by value because the callback runs later, when the dialog opens, and
// by then they are gone. The address is looked up by its text, and the port is typed in, since the
// path of a pseudo-terminal need not be among the listed ports.
DialogAnswer WriteTo(QString port, QString address, bool verify = false) {
    return [=](QDialog& dialog) {
        dialog.findChild<QComboBox*>("TypeCombo")->setCurrentIndex(0);
        auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
        addresses->setCurrentIndex(addresses->findText(address));
        dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(port);
        dialog.findChild<QCheckBox*>("CBVerify")->setChecked(verify);
        dialog.findChild<QPushButton*>("Button1")->click();
        return true;
    };
}

// Sets no gauge type, unlike WriteTo: the read dialog has a single type and its box is disabled.
DialogAnswer ReadFrom(QString port, QString address) {
    return [=](QDialog& dialog) {
        auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
        addresses->setCurrentIndex(addresses->findText(address));
        dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(port);
        dialog.findChild<QPushButton*>("Button1")->click();
        return true;
    };
}

// The volume as an "ОРИН" gauge keeps it.
float AsKept(const std::string& volumeText) {
    // The text has to be a valid number with a decimal comma, as the result of the parse is
    // dereferenced. Encoding and decoding then give the value the 24-bit form can hold, which lets
    // the tests compare volumes exactly instead of within a tolerance.
    const auto volume = static_cast<float>(*numtext::ParseFloat(volumeText, ','));
    return gauge::DecodeFloat24(gauge::EncodeFloat24(volume));
}

class ReadTableTest : public apptest::GaugeWindowTest {
protected:
    // Writes the table on show and returns once the gauge has taken it. A failed assertion in here
    // ends this helper but not the test that called it, which goes on with its next line.
    void WriteAndWait(const QString& port, const QString& address, bool verify = false) {
        answers_["TSensorForm"] = WriteTo(port, address, verify);
        A("WriteTable")->trigger();
        ASSERT_TRUE(WaitForMessage(Message(rs::Id::GaugeWriteDone)));
    }
};

// Checks the dialog as it stands before anybody touches it; no simulator is needed, as nothing is
// sent.
TEST_F(ReadTableTest, TheReadDialogOffersOneGaugeTypeAtAFixedRate) {
    TMainForm& form = Form();
    QDialog* dialog = form.readDialog();
    auto* types = W<QComboBox>("TypeCombo", dialog);
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->currentText(), "ОРИН");
    EXPECT_FALSE(types->isEnabled());
    auto* rates = W<QComboBox>("ComBaudSelect", dialog);
    EXPECT_EQ(rates->currentText(), "19200");
    EXPECT_FALSE(rates->isEnabled());
    auto* addresses = W<QComboBox>("AddrCombo", dialog);
    // Addresses run from 0 to 254, which makes 255 entries, and the first and last texts show that
    // an entry's index equals its address.
    EXPECT_EQ(addresses->count(), 255);
    EXPECT_EQ(addresses->itemText(0), "0");
    EXPECT_EQ(addresses->itemText(254), "254");
    EXPECT_EQ(addresses->currentText(), "1");
    auto* ports = W<QComboBox>("ComPortSelect", dialog);
    EXPECT_TRUE(ports->isEditable());
    EXPECT_EQ(ports->currentText(), "/dev/ttyS0");
    EXPECT_EQ(dialog->windowTitle(), "Чтение таблицы");
}

// The full round trip: compute, write, read back, compare. The window is checked twice, while the
// rows are arriving and again after the closing message.
TEST_F(ReadTableTest, TheTableWrittenFromTheWindowIsReadBackIntoIt) {
    gauge::test::SimulatorConsole simulator({"--type", "orin", "--address", "3"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    ComputeTable();
    // Kept as a copy, because the read below replaces the table these rows came from.
    const std::vector<TableRow> written = rowtext::Rows(form.application().table());
    WriteAndWait(simulator.PortPath(), "3");

    answers_["TReadForm"] = ReadFrom(simulator.PortPath(), "3");
    A("ReadTable")->trigger();
    // The window is in loaded-table mode from "ОК" on, and busy while the rows arrive.
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->placeholderText(), "Неизвестно");
    // Checked straight after the trigger, without a wait, so the commands have to be disabled
    // before control returns to the event loop.
    EXPECT_FALSE(A("Create")->isEnabled());
    EXPECT_FALSE(A("ReadTable")->isEnabled());
    ASSERT_TRUE(WaitForMessage(Message(rs::Id::GaugeTableRead)));
    EXPECT_EQ(messages_.boxes.back().caption, "Информация");
    EXPECT_EQ(messages_.boxes.back().kind, MessageService::Kind::Information);

    const auto& read = rowtext::Rows(form.application().table());
    // Asserted before the loop, which indexes both lists by the same i.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].level, written[i].level) << i;
        // Levels must come back as the same text, but a volume has been through the gauge's 24-bit
        // form, so it is compared with the rounded value and not with the one computed.
        EXPECT_EQ(form.application().table().Volume(int(i)), AsKept(written[i].volume)) << i;
    }
    // Levels from 0 to 2000 in steps of 100 give 2000 / 100 + 1 = 21 rows.
    EXPECT_EQ(form.application().table().RowCount(), 21);
    EXPECT_EQ(W("DimEdit1")->text(), "2000");
    EXPECT_EQ(W("DimEdit4")->text(), "100");
    // The full volume of the cylinder, 2000 across and 6000 long: π·1²·6 = 18.8496 m³, shown to
    // three decimals with a comma.
    EXPECT_EQ(W("DimEdit5")->text(), "18,850");
    EXPECT_FALSE(W("DimEdit1")->isEnabled());
    EXPECT_TRUE(A("ReadTable")->isEnabled());
    // Writing is allowed again after the read, while computing stays disabled: a loaded table has
    // no tank type to compute from.
    EXPECT_TRUE(A("WriteTable")->isEnabled());
    EXPECT_FALSE(A("Create")->isEnabled());
}

// The computed table is there so that the row count of 0 means something: it shows that the old
// table is dropped even when the read gets no further than the port.
TEST_F(ReadTableTest, APortThatDoesNotOpenLeavesAnEmptyLoadedTable) {
    TMainForm& form = Form();
    ComputeTable();
    answers_["TReadForm"] = ReadFrom("/nonexistent/livex-tty", "1");
    A("ReadTable")->trigger();
    // Nothing is waited for here, so the failure has to be reported before trigger() returns.
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    EXPECT_EQ(messages_.boxes[0].text,
              Message(rs::Id::PortOpenFailedNamed, {std::string("/nonexistent/livex-tty")}));
    EXPECT_EQ(form.application().table().RowCount(), 0);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentIndex(), -1);
    EXPECT_EQ(W<QComboBox>("TypeCombo")->placeholderText(), "Неизвестно");
    EXPECT_TRUE(A("ReadTable")->isEnabled());
}

TEST_F(ReadTableTest, AGaugeThatDoesNotAnswerEndsTheRead) {
    gauge::test::SimulatorConsole simulator({"--type", "orin", "--address", "3"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    // Called to open the window; the reference it returns is not needed here.
    Form();
    // Nobody answers at address 4: the request is sent four times, the exchange period apart.
    answers_["TPeriodForm"] = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("PeriodEdit")->setText("0,5");
        return true;
    };
    // The period is shortened before the read starts, so that four unanswered requests take up
    // little of the wait for the message.
    A("SetPeriod")->trigger();
    answers_["TReadForm"] = ReadFrom(simulator.PortPath(), "4");
    A("ReadTable")->trigger();
    ASSERT_TRUE(WaitForMessage(Message(rs::Id::GaugeNotAnswering)));
    EXPECT_EQ(messages_.boxes.back().caption, "Ошибка");
    EXPECT_TRUE(A("ReadTable")->isEnabled());
}

TEST_F(ReadTableTest, AWriteWithItsCheckClosesWithOneMessageSayingBoth) {
    TMainForm& form = Form();
    ComputeTable();
    const std::vector<TableRow> shown = rowtext::Rows(form.application().table());
    const QString written = Message(rs::Id::GaugeWriteDone);
    const auto writeAndCheck = [&](const QString& port) {
        // Cleared so that a box found by the wait below belongs to this write and not to the one
        // before it.
        messages_.boxes.clear();
        answers_["TSensorForm"] = WriteTo(port, "3", true);
        A("WriteTable")->trigger();
        // Waits for the message and for the end of the busy state, as the callers go on to check
        // both the box and the enabled actions. The result is returned so that the test itself can
        // assert on it.
        return QTest::qWaitFor([&] { return !messages_.boxes.empty() && !form.IsBusy(); }, 60000);
    };

    gauge::test::SimulatorConsole agreeing({"--type", "orin", "--address", "3"});
    ASSERT_FALSE(agreeing.PortPath().isEmpty());
    ASSERT_TRUE(writeAndCheck(agreeing.PortPath()));
    QTest::qWait(200); // nothing more follows
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].text, written + "\n" + Message(rs::Id::GaugeTableMatches));
    EXPECT_EQ(messages_.boxes[0].caption, "Информация");
    // The table read back does not replace the table on show.
    EXPECT_EQ(rowtext::Rows(form.application().table()).size(), shown.size());
    // The type box still names the tank type, so a check after a write does not put the window
    // into loaded-table mode as a read does.
    EXPECT_EQ(W<QComboBox>("TypeCombo")->currentText(), "Плоские 2");

    // A faulty cell keeps the third byte of point 5 whatever is written there.
    const QString cell = QString::number(12 + 3 * 5 + 2) + "=0x12";
    // Points take three bytes each and are counted from 0, so the cell is 12 + 3 * 5 + 2 = 29 and
    // the option reads "29=0x12".
    gauge::test::SimulatorConsole faulty(
        {"--type", "orin", "--address", "3", "--stuck-byte", cell});
    ASSERT_FALSE(faulty.PortPath().isEmpty());
    ASSERT_TRUE(writeAndCheck(faulty.PortPath()));
    QTest::qWait(200);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    // One point differs, and it is named as 5, the same count from 0 as in the cell's offset. The
    // write itself is still reported as done, on the first line.
    EXPECT_EQ(messages_.boxes[0].text,
              written + "\n" +
                  Message(rs::Id::GaugeTableDiffers, {std::int64_t{1}, std::string("5")}));
    EXPECT_EQ(messages_.boxes[0].caption, "Предупреждение");
    EXPECT_TRUE(A("WriteTable")->isEnabled());
}

} // namespace

// Cancel has to take effect within the click: everything after it is checked without another wait,
// although the simulator still owes its answer.
TEST_F(ReadTableTest, CancelStopsAReadAtOnce) {
    // A gauge that answers long after the exchange period: the read waits on it.
    gauge::test::SimulatorConsole simulator(
        {"--type", "orin", "--address", "3", "--delay", "20000"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    answers_["TReadForm"] = ReadFrom(simulator.PortPath(), "3");
    A("ReadTable")->trigger();
    auto* progress = form.progressWindow();
    // The progress window on screen shows that the read is under way; pressing its button earlier
    // would not test the interruption of a running read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 10000));
    progress->findChild<QPushButton*>("CancelButton")->click();
    EXPECT_FALSE(progress->isVisible());
    ASSERT_FALSE(messages_.boxes.empty());
    EXPECT_EQ(messages_.boxes.back().text,
              "Чтение прервано. В окне только точки, считанные до отмены.");
    EXPECT_TRUE(A("ReadTable")->isEnabled());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(form.IsBusy());
}

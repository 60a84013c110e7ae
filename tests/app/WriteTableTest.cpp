// "Записать таблицу" from the main window: the write dialog prepared at start-up, the
// refusals, and a table computed in the window written into gauge-sim on a pseudo-terminal.

#include "app/ProgressForm.h"
#include "core/NumberText.h"
#include "core/RowTexts.h"
#include "gauge/Float24.h"
#include "gauge/ui/SensorForm.h"
#include "tests/app/GaugeWindowTest.h"
#include "tests/gauge/SimulatorProcess.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the user chooses in the write dialog before pressing "ОК".
struct Choice {
    int typeIndex = 0;
    QString address = "1";
    QString port;
};

class WriteTableTest : public apptest::GaugeWindowTest {
protected:
    // The write dialog answered with `choice`, "ОК" pressed.
    void Answer(const Choice& choice) {
        answers_["TSensorForm"] = [choice](QDialog& dialog) {
            dialog.findChild<QComboBox*>("TypeCombo")->setCurrentIndex(choice.typeIndex);
            auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
            addresses->setCurrentIndex(addresses->findText(choice.address));
            dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(choice.port);
            dialog.findChild<QPushButton*>("Button1")->click();
            return true;
        };
    }
    int DialogsShown() { return shown_["TSensorForm"]; }
};

// The table area of an "ОРИН" gauge as hexadecimal text: start level, step, height and full
// volume in metres and m³, then every row's volume.
QString TableArea(const CalibrationTable& table, float step, float height, float fullVolume) {
    gauge::Bytes area;
    for (const float value : {0.0f, step, height, fullVolume})
        gauge::AppendFloat24(area, value);
    for (const TableRow& row : rowtext::Rows(table))
        gauge::AppendFloat24(area, static_cast<float>(*numtext::ParseFloat(row.volume, ',')));
    return QByteArray(reinterpret_cast<const char*>(area.data()),
                      static_cast<qsizetype>(area.size()))
        .toHex()
        .toUpper();
}

} // namespace

TEST_F(WriteTableTest, ShowingTheWindowPreparesTheWriteDialogForTheFirstGaugeType) {
    TMainForm& form = Form();
    auto* types = form.writeDialog()->findChild<QComboBox*>("TypeCombo");
    auto* addresses = form.writeDialog()->findChild<QComboBox*>("AddrCombo");
    EXPECT_EQ(types->currentText(), "ОРИН");
    EXPECT_EQ(addresses->count(), 255);
    EXPECT_EQ(addresses->currentText(), "1");
    EXPECT_EQ(form.writeDialog()->findChild<QComboBox*>("ComPortSelect")->currentText(),
              "/dev/ttyS0");
    EXPECT_TRUE(A("WriteTable")->isEnabled());
}

TEST_F(WriteTableTest, WithoutATableTheWriteAsksForOne) {
    Form();
    A("WriteTable")->trigger();
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Warning);
    EXPECT_EQ(messages_.boxes[0].caption, "Предупреждение");
    EXPECT_EQ(messages_.boxes[0].text, "Сформируйте таблицу.");
    EXPECT_EQ(DialogsShown(), 0);
}

TEST_F(WriteTableTest, APortThatDoesNotExistIsReportedAndNothingRuns) {
    Form();
    ComputeTable();
    Answer(Choice{0, "1", "/nonexistent/livex-tty"});
    A("WriteTable")->trigger();
    EXPECT_EQ(DialogsShown(), 1);
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Error);
    EXPECT_EQ(messages_.boxes[0].caption, "Ошибка");
    EXPECT_EQ(messages_.boxes[0].text, "Ошибка открытия порта /nonexistent/livex-tty.");
    EXPECT_TRUE(A("WriteTable")->isEnabled());
}

TEST_F(WriteTableTest, TableComputedInTheWindowIsWrittenIntoAnOrinGauge) {
    gauge::test::SimulatorProcess simulator({"--type", "orin", "--address", "3"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    ComputeTable();
    Answer(Choice{0, "3", simulator.PortPath()});
    A("WriteTable")->trigger();

    // The gauge actions stay off while the exchange runs.
    EXPECT_FALSE(A("WriteTable")->isEnabled());
    EXPECT_FALSE(A("ReadTable")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return HasMessage("Запись таблицы завершена."); }, 60000));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].caption, "Информация");
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Information);
    EXPECT_TRUE(A("WriteTable")->isEnabled());
    EXPECT_TRUE(A("ReadTable")->isEnabled());
    EXPECT_EQ(W<QLineEdit>("DimEdit5")->text(), "18,850");

    const auto memory = simulator.StopAndDump();
    EXPECT_EQ(memory.at("parameter 0x27"), "21");
    EXPECT_EQ(memory.at("parameter 0x24"), "2");
    EXPECT_EQ(memory.at("table-area"), TableArea(form.application().table(), 0.1f, 2.0f, 18.85f));
}

TEST_F(WriteTableTest, CancelStopsAWriteAtOnceAndSaysTheGaugeMayHoldPartOfTheTable) {
    // A gauge that answers long after the exchange period: the write waits on it.
    gauge::test::SimulatorProcess simulator(
        {"--type", "orin", "--address", "3", "--delay", "20000"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    ComputeTable();
    Answer({0, "3", simulator.PortPath()});
    A("WriteTable")->trigger();
    auto* progress = form.progressWindow();
    auto* cancel = progress->findChild<QPushButton*>("CancelButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 10000));
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_FALSE(A("WriteTable")->isEnabled());

    cancel->click();
    EXPECT_FALSE(progress->isVisible());
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Warning);
    EXPECT_EQ(messages_.boxes[0].text, "Запись прервана. Таблица в датчике может быть неполной: "
                                       "запишите таблицу заново.");
    EXPECT_TRUE(A("WriteTable")->isEnabled());
    // A file operation's progress has no button: it cannot be stopped half-way.
    progress->Begin("...", 0, 1);
    EXPECT_FALSE(cancel->isVisible());
    progress->hide();
}

// "Записать таблицу" from the main window: the write dialog prepared at start-up, the
// refusals, and a table computed in the window written into gauge-sim on a pseudo-terminal.

#include "../gauge/SimulatorProcess.h"
#include "Float24.h"
#include "MainForm.h"
#include "NumberText.h"
#include "RecordingMessageService.h"
#include "SensorForm.h"
#include "TestProgramDir.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One catalogue entry of geometry code 0, a cylinder with flat ends.
const char* const kCatalogue = "[General]\r\nLANGUAGE=RU\r\n"
                               "[Strings]\r\nTXT1=Плоские\r\nTXT2=Плоские 2\r\n"
                               "[Index]\r\nIDX1=0\r\nIDX2=0\r\n"
                               "[Bitmap]\r\nBMP1=a.png\r\nBMP2=a.png\r\n";

// What the user chooses in the write dialog before pressing "ОК".
struct Choice {
    int typeIndex = 0;
    QString address = "1";
    QString port;
};

class WriteTableTest : public ::testing::Test {
protected:
    WriteTableTest() : dir_(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        dir_.WriteIni(kCatalogue);
        dir_.AddPicture("a.png");
    }

    TMainForm& Form() {
        AppEnvironment env;
        env.programDir = dir_.path();
        env.decimalSeparator = ',';
        env.messages = &messages_;
        env.listSerialPorts = [] {
            return QStringList{"/dev/ttyS0"};
        };
        env.showGaugeDialog = [this](QDialog& dialog) {
            ++dialogsShown_;
            if (!choice_)
                return false;
            dialog.findChild<QComboBox*>("TypeCombo")->setCurrentIndex(choice_->typeIndex);
            auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
            addresses->setCurrentIndex(addresses->findText(choice_->address));
            dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(choice_->port);
            dialog.findChild<QPushButton*>("Button1")->click();
            return true;
        };
        form_ = std::make_unique<TMainForm>(env);
        form_->show();
        return *form_;
    }

    template <typename T = QLineEdit>
    T* W(const char* name) {
        T* widget = form_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QAction* A(const char* name) { return W<QAction>(name); }

    // A flat-ended cylinder 2000 × 6000 mm by 100 mm: 21 rows.
    void ComputeTable() {
        W("DimEdit1")->setText("2000");
        W("DimEdit2")->setText("6000");
        W("DimEdit4")->setText("100");
        A("Create")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form_->IsBusy(); }, 20000));
        ASSERT_EQ(form_->table().RowCount(), 21);
    }

    bool HasMessage(const QString& text) const {
        for (const auto& box : messages_.boxes) {
            if (box.text == text)
                return true;
        }
        return false;
    }

    TestProgramDir dir_;
    RecordingMessageService messages_;
    std::optional<Choice> choice_;
    int dialogsShown_ = 0;
    std::unique_ptr<TMainForm> form_;
};

// The table area of an "ОРИН" gauge as hexadecimal text: start level, step, height and full
// volume in metres and m³, then every row's volume.
QString TableArea(const CalibrationTable& table, float step, float height, float fullVolume) {
    gauge::Bytes area;
    for (const float value : {0.0f, step, height, fullVolume})
        gauge::AppendFloat24(area, value);
    for (const TableRow& row : table.Rows())
        gauge::AppendFloat24(area, static_cast<float>(*numtext::ParseFloat(row.volume, ',')));
    return QByteArray(reinterpret_cast<const char*>(area.data()),
                      static_cast<qsizetype>(area.size()))
        .toHex()
        .toUpper();
}

} // namespace

TEST_F(WriteTableTest, ShowingTheWindowPreparesTheWriteDialogForTheFirstGaugeType) {
    TMainForm& form = Form();
    auto* types = form.SensorForm()->findChild<QComboBox*>("TypeCombo");
    auto* addresses = form.SensorForm()->findChild<QComboBox*>("AddrCombo");
    EXPECT_EQ(types->currentText(), "ОРИН");
    EXPECT_EQ(addresses->count(), 255);
    EXPECT_EQ(addresses->currentText(), "1");
    EXPECT_EQ(form.SensorForm()->findChild<QComboBox*>("ComPortSelect")->currentText(),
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
    EXPECT_EQ(dialogsShown_, 0);
}

TEST_F(WriteTableTest, APortThatDoesNotExistIsReportedAndNothingRuns) {
    Form();
    ComputeTable();
    choice_ = Choice{0, "1", "/nonexistent/livex-tty"};
    A("WriteTable")->trigger();
    EXPECT_EQ(dialogsShown_, 1);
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
    choice_ = Choice{0, "3", simulator.PortPath()};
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
    EXPECT_EQ(memory.at("table-area"), TableArea(form.table(), 0.1f, 2.0f, 18.85f));
}

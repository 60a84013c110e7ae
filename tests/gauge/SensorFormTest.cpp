// The write dialog: its pages and lists, the addresses per gauge type, the port list that
// takes a typed device path, and how it closes.

#include "gauge/ui/SensorForm.h"

#include "gauge/WritePreparation.h"
#include "tests/gauge/WidgetTestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works the write dialog through its widgets, as a user would, and reads the outcome back from
// ChosenType, ChosenAddress, ChosenPort and the dialog result. The fixture builds a new form for
// each test, so no choice carries over. Widgets are found by object name, which ties these tests
// to the names set in the form. Like all Qt widgets, the form needs a QApplication to exist first.
class SensorFormTest : public testing::Test {
protected:
    // Combo boxes are the default type; others are named in the call. A wrong name or type fails
    // the expectation, which prints the name, and gives null.
    template <typename T = QComboBox>
    T* W(const char* name) {
        T* widget = form_.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QStringList Items(const char* combo) {
        QStringList items;
        for (int i = 0; i < W(combo)->count(); ++i)
            items << W(combo)->itemText(i);
        return items;
    }

    TSensorForm form_;
};

TEST_F(SensorFormTest, CaptionPagesAndTheFourGaugeTypesInOrder) {
    EXPECT_EQ(form_.windowTitle(), "Запись таблицы");
    auto* pages = W<QTabWidget>("PageControl");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Запись");
    EXPECT_EQ(pages->tabText(1), "Сведения");
    // The order matters: the index in this list has to match the one in kGaugeTypes, as the
    // address test checks.
    EXPECT_EQ(Items("TypeCombo"), (QStringList{"ОРИН", "УЗК-310-Б204", "УЗК-400", "УЗК-310-Б211"}));
    EXPECT_FALSE(W("TypeCombo")->isEditable());
    EXPECT_FALSE(W("AddrCombo")->isEditable());
    EXPECT_TRUE(W("ComPortSelect")->isEditable());
    // The access-code field belongs to the access-level exchange and stays hidden here.
    EXPECT_TRUE(W<QLineEdit>("EditPass")->isHidden());
}

struct AddressCase {
    int typeIndex;
    int count;
    const char* first;
    const char* last;
    const char* selected;
};

TEST_F(SensorFormTest, TypeChangeRebuildsTheAddressList) {
    // Neighbouring cases have different types, because setting a combo box to the index it already
    // has signals no change and would rebuild nothing. Address 1 is selected wherever the list has
    // it, otherwise 0.
    const AddressCase cases[] = {
        {2, 16, "1", "16", "1"},  // УЗК-400
        {1, 1, "0", "0", "0"},    // УЗК-310-Б204
        {3, 32, "0", "31", "1"},  // УЗК-310-Б211
        {0, 255, "0", "254", "1"} // ОРИН
    };
    for (const AddressCase& c : cases) {
        W("TypeCombo")->setCurrentIndex(c.typeIndex);
        const QStringList items = Items("AddrCombo");
        ASSERT_EQ(items.size(), c.count) << c.typeIndex;
        EXPECT_EQ(items.front(), c.first);
        EXPECT_EQ(items.back(), c.last);
        EXPECT_EQ(W("AddrCombo")->currentText(), c.selected);
        EXPECT_EQ(form_.ChosenType(), gauge::kGaugeTypes[c.typeIndex]);
    }
    // The address byte sent is the number shown.
    W("TypeCombo")->setCurrentIndex(2);
    // The list for this type starts at 1, so "12" stands at index 11; returning the index instead
    // of the number would fail here.
    W("AddrCombo")->setCurrentIndex(W("AddrCombo")->findText("12"));
    EXPECT_EQ(form_.ChosenAddress(), 12);
}

TEST_F(SensorFormTest, PortListOffersTheSystemsPortsAndTakesATypedPath) {
    form_.SetPorts({"/dev/ttyS0", "/dev/ttyS1"});
    EXPECT_EQ(Items("ComPortSelect"), (QStringList{"/dev/ttyS0", "/dev/ttyS1"}));
    EXPECT_EQ(form_.ChosenPort().portName, "/dev/ttyS0");
    EXPECT_EQ(form_.ChosenPort().baudRate, 19200);
    EXPECT_EQ(form_.ChosenPort().stopBits, QSerialPort::OneStop);

    // Selecting the text first makes the typed path replace the port name instead of being added
    // to it.
    W("ComPortSelect")->lineEdit()->selectAll();
    QTest::keyClicks(W("ComPortSelect")->lineEdit(), "/dev/pts/7");
    EXPECT_EQ(form_.ChosenPort().portName, "/dev/pts/7");
    EXPECT_EQ(W("ComPortSelect")->count(), 2); // a typed path is used, not added to the list

    // The values come from the texts "2" and "9600", so the test does not depend on their places
    // in the lists.
    W("ComStopSelect")->setCurrentIndex(W("ComStopSelect")->findText("2"));
    W("ComBaudSelect")->setCurrentIndex(W("ComBaudSelect")->findText("9600"));
    EXPECT_EQ(form_.ChosenPort().stopBits, QSerialPort::TwoStop);
    EXPECT_EQ(form_.ChosenPort().baudRate, 9600);
}

TEST_F(SensorFormTest, WithoutPortsTheListIsEmptyButStillTakesAPath) {
    form_.SetPorts({});
    EXPECT_EQ(W("ComPortSelect")->count(), 0);
    W("ComPortSelect")->setEditText("/dev/ttyUSB0");
    EXPECT_EQ(form_.ChosenPort().portName, "/dev/ttyUSB0");
}

TEST_F(SensorFormTest, InformationPageShowsWhatIsSentAndWritePageComesFirst) {
    gauge::WritePreparation data;
    data.heightText = "2000";
    data.fullVolumeText = "6,28";
    data.pointsText = "201";
    data.stepText = "10";
    // Starting from the second page shows that ShowInformation itself goes back to the write page.
    W<QTabWidget>("PageControl")->setCurrentIndex(1);
    form_.ShowInformation(data);
    EXPECT_EQ(W<QTabWidget>("PageControl")->currentWidget()->objectName(), "Sheet1");
    const std::pair<const char*, const char*> fields[] = {
        {"HEdit", "2000"}, {"VEdit", "6,28"}, {"NEdit", "201"}, {"SEdit", "10"}};
    for (const auto& [name, text] : fields) {
        EXPECT_EQ(W<QLineEdit>(name)->text(), text) << name;
        EXPECT_TRUE(W<QLineEdit>(name)->isReadOnly()) << name;
    }
}

TEST_F(SensorFormTest, OkAsksForTheStartThenClosesEscAndCancelDoNot) {
    QSignalSpy starts(&form_, &TSensorForm::startRequested);
    struct Case {
        const char* how;
        std::function<void()> close;
        int result;
        int starts;
    };
    // One form and one spy serve all cases, so the start count adds up. The two ways that must not
    // start come first and leave it at 0, and OK then brings it to 1.
    const Case cases[] = {
        {"Esc", [&] { QTest::keyClick(&form_, Qt::Key_Escape); }, QDialog::Rejected, 0},
        {"Отмена", [&] { W<QPushButton>("Button2")->click(); }, QDialog::Rejected, 0},
        {"ОК", [&] { W<QPushButton>("Button1")->click(); }, QDialog::Accepted, 1},
    };
    for (const Case& c : cases) {
        form_.show();
        // The window has to be on screen before the key press or click, and shown again for each
        // case since the one before closed it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        c.close();
        EXPECT_FALSE(form_.isVisible()) << c.how;
        EXPECT_EQ(form_.result(), c.result) << c.how;
        EXPECT_EQ(starts.count(), c.starts) << c.how;
    }
}

} // namespace

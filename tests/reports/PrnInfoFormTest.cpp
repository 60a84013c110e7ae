/*
 * Drives the report details dialog as a user would, with key presses and clicks, and reads the
 * outcome from its result code, its visibility and Details(). The fixture gives each test a fresh
 * form, so entries carry over only between showings within one test.
 */
#include "reports/prn_info.h"
#include "tests/reports/WidgetApp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrnInfoFormTest : public ::testing::Test {
protected:
    template <class T>
    T* Control(const char* name) {
        // Both the object name and the type must match, so renaming a control in the form breaks
        // these tests at run time, not when they are compiled.
        T* control = form_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Members are built in the order they are declared, and Qt allows no widget before the
    // application exists, so these two must not change places.
    QApplication& app_ = App(); // before the form
    TPrnInfoForm form_;
};

} // namespace

TEST_F(PrnInfoFormTest, StartsComputedAndEmpty) {
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("Сведения "));
    EXPECT_EQ(form_.RGItemIndex(), 0);
    const ReportDetails details = form_.Details();
    EXPECT_EQ(details.organisation, "");
    EXPECT_FALSE(details.providedByCustomer);
}

TEST_F(PrnInfoFormTest, EntriesAreCutAtTheirLimits) {
    const struct {
        const char* edit;
        int limit;
        std::string ReportDetails::*field;
    } cases[] = {
        {"OrgEdit", 55, &ReportDetails::organisation},
        {"TypeEdit", 66, &ReportDetails::gaugeType},
        {"NumEdit", 70, &ReportDetails::serialNumber},
    };
    for (const auto& c : cases) {
        QLineEdit* edit = Control<QLineEdit>(c.edit);
        ASSERT_NE(edit, nullptr);
        // Five letters too many are typed: OrgEdit gets 60 and 55 must remain.
        QTest::keyClicks(edit, QString(c.limit + 5, QChar('W')));
        EXPECT_EQ(QString::fromStdString(form_.Details().*(c.field)), QString(c.limit, QChar('W')))
            << c.edit;
    }
}

TEST_F(PrnInfoFormTest, CustomerChoiceAndEntriesSurviveTheNextShowing) {
    Control<QLineEdit>("OrgEdit")->setText(QStringLiteral("ООО Ромашка"));
    Control<QRadioButton>("RGItem1")->click();
    // Unlike exec(), open() returns at once, which lets the test go on and click.
    form_.open();
    QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(form_.result(), QDialog::Accepted);

    form_.open();
    EXPECT_EQ(form_.RGItemIndex(), 1);
    const ReportDetails details = form_.Details();
    EXPECT_EQ(details.organisation, "ООО Ромашка");
    EXPECT_TRUE(details.providedByCustomer);
    form_.reject();
}

TEST_F(PrnInfoFormTest, EscapeAndCancelEndWithCancel) {
    form_.open();
    QTest::keyClick(Control<QLineEdit>("TypeEdit"), Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Rejected);

    form_.open();
    QTest::mouseClick(Control<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Rejected);
}

TEST_F(PrnInfoFormTest, EnterInAFieldIsOk) {
    form_.open();
    // The key goes to the edit, not to a button, so the form has to turn it into an acceptance.
    QTest::keyClick(Control<QLineEdit>("NumEdit"), Qt::Key_Return);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Accepted);
}

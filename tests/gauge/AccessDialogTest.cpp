// The gauge dialogs' own behaviour, offscreen: the access-code fields' keys, showing the
// code, the check box of the read-back, and a new exchange period reaching both timers.

#include "gauge/LinkState.h"
#include "gauge/ui/PwdForm.h"
#include "gauge/ui/ReadForm.h"
#include "gauge/ui/ReadTableCommand.h"
#include "gauge/ui/SensorForm.h"
#include "gauge/ui/WriteTableCommand.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/WidgetTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Text in the field, caret position, keys typed and the text that must result. The tests build the
// real forms, find their widgets by object name and send them key presses and clicks, then read
// the widgets' state. The last test goes past the forms to the write and read commands built on
// them and checks their timers.
struct KeyCase {
    const char* start;
    int caret;
    const char* typed;
    const char* result;
};

class AccessCodeKeys : public testing::TestWithParam<KeyCase> {};

// Both code fields take the same keys.
TEST_P(AccessCodeKeys, TheCodeFieldsTakeDigitsOnePointAndALeadingMinus) {
    const KeyCase& c = GetParam();
    TSensorForm sensor;
    // Dressing the form for the administrator level is what puts the starting code into its field;
    // the prompt's field is filled directly.
    sensor.DressForAccessLevel(gauge::AccessLevel::Administrator, c.start);
    TPwdForm prompt;
    prompt.AccessCodeField()->setText(c.start);
    for (QLineEdit* field : {sensor.findChild<QLineEdit*>("EditPass"), prompt.AccessCodeField()}) {
        // Placing the caret also clears any selection, so each key is inserted and replaces
        // nothing.
        field->setCursorPosition(c.caret);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.result) << field->objectName().toStdString();
    }
}

// Refused keys are dropped one by one while the rest go in: ".7" after 12.5 leaves only the 7,
// giving 12.57, and "a5-+" after 80 leaves only the 5. A minus enters 51 at position 0 but not at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, AccessCodeKeys,
    testing::Values(KeyCase{"12", 2, ",5", "12.5"}, KeyCase{"12.5", 4, ".7", "12.57"},
                    KeyCase{"80", 2, "a5-+", "805"}, KeyCase{"51", 0, "-", "-51"},
                    KeyCase{"-51", 0, "-", "-51"}, KeyCase{"51", 1, "-", "51"}));

TEST(AccessCodeKeys, EscCancelsTheDialogFromTheCodeField) {
    TPwdForm prompt;
    // Rejected is also the result a QDialog starts with, so the dialog has to be on screen first:
    // its disappearing is what shows that Esc worked.
    prompt.show();
    QTest::keyClick(prompt.AccessCodeField(), Qt::Key_Escape);
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_FALSE(prompt.isVisible());
}

TEST(SensorFormAccess, ShowingTheCodeFollowsTheCheckBox) {
    TSensorForm form;
    form.DressForAccessLevel(gauge::AccessLevel::Administrator, "8051");
    auto* code = form.findChild<QLineEdit*>("EditPass");
    auto* show = form.findChild<QCheckBox*>("CBShowPass");
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    show->click();
    EXPECT_EQ(code->echoMode(), QLineEdit::Normal);
    show->click();
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
    // Dressed again, the code is masked whatever the box showed before.
    show->click();
    // The box is left ticked on purpose, so the form must untick it and mask the code itself when
    // it is dressed again.
    form.RestoreFromAccessLevel();
    form.DressForAccessLevel(gauge::AccessLevel::Administrator, "8051");
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(code->echoMode(), QLineEdit::Password);
}

TEST(SensorFormAccess, TheReadBackIsOfferedForOrinOnly) {
    TSensorForm form;
    auto* verify = form.findChild<QCheckBox*>("CBVerify");
    EXPECT_EQ(verify->text(), "Проверить после записи");
    // Ticked before the types are gone through, so a false VerifyRequested for types 1 to 3 comes
    // from the type and not from an empty box.
    verify->setChecked(true);
    for (int type = 0; type < 4; ++type) {
        form.GaugeTypeList()->setCurrentIndex(type);
        EXPECT_EQ(verify->isEnabled(), type == 0) << type;
        EXPECT_EQ(form.VerifyRequested(), type == 0) << type;
    }
}

TEST(ExchangePeriod, ANewPeriodReachesTheWriteAndReadTimers) {
    // The host, link, table and forms are declared before the commands, which are destroyed first
    // and so never outlive what they were given.
    gauge::test::RecordingHost host;
    gauge::LinkState link;
    CalibrationTable table;
    TSensorForm sensor;
    TReadForm read;
    gauge::WriteTableCommand write(sensor, host, link, 7000, nullptr);
    gauge::ReadTableCommand reading(read, host, link, table, 7000, nullptr);
    // Checked before the change, so the later 2200 is known to come from SetExchangePeriod.
    EXPECT_EQ(write.TimerInterval(), 7000);
    EXPECT_EQ(reading.TimerInterval(), 7000);
    write.SetExchangePeriod(2200);
    reading.SetExchangePeriod(2200);
    EXPECT_EQ(write.TimerInterval(), 2200);
    // The write command keeps the period in its timings as well as in the timer, and both have to
    // move together.
    EXPECT_EQ(write.Timings().exchangePeriodMs, 2200);
    EXPECT_EQ(reading.TimerInterval(), 2200);
}

} // namespace

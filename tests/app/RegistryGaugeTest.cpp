// The registry and the gauges from the window: a write of a registered table recorded on its
// tank with the check's result, and a whole site commissioned from the "Реестр" window against
// gauge-sim answering at several addresses on one pseudo-terminal, one of them never.

#include "app/RegistryForm.h"
#include "application/RegistryDesk.h"
#include "gauge/ui/SensorForm.h"
#include "platform/IniFile.h"
#include "tests/app/GaugeWindowTest.h"
#include "tests/app/ScriptedDialogs.h"
#include "tests/gauge/SimulatorProcess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks what the registry holds after gauges are written from the window, first for one
// registered table and then for a whole site. The fixture points LIVEX_REGISTRY at a database in a
// temporary folder before the window opens. Both tests save the computed table through
// RegistryDesk first, so that the later write has a tank to be recorded on. They queue the dialog
// answers, start the work, wait for its end and compare the single message box with the events
// read back from the registry.
class RegistryGaugeTest : public apptest::GaugeWindowTest {
protected:
    RegistryGaugeTest() {
        qputenv("LIVEX_REGISTRY", scratch_.filePath("registry.sqlite").toUtf8());
        dialogs_ = &scripted_;
    }
    // The variable belongs to the whole process, so without this later tests would be sent to a
    // folder that is deleted with the fixture.
    ~RegistryGaugeTest() override { qunsetenv("LIVEX_REGISTRY"); }

    // The fields of ComputeTable's tank.
    static TankFields Fields() {
        TankFields fields;
        fields.typeIndex = 0;
        // The texts go by position, and the empty strings hold the places of fields this tank
        // leaves blank. They have to agree with what ComputeTable enters, or the revision would be
        // saved with fields that do not match its table.
        fields.texts = {"2000", "6000", "", "100", "", "0", "1"};
        return fields;
    }

    // Opens a desk of its own, so the events come from the stored registry and not from an object
    // the test already holds. The site and the tank must have been saved before.
    std::vector<registry::Event> EventsOf(const std::string& site, const std::string& tank) {
        RegistryDesk desk(form_->application());
        auto registry = desk.Registry();
        EXPECT_TRUE(registry);
        const auto found = (*registry)->FindTank(*(*registry)->FindSite(site), tank);
        EXPECT_TRUE(found);
        return *(*registry)->Events(found->id);
    }

    // Removes its folder, and the database in it, when the fixture is destroyed.
    QTemporaryDir scratch_;
    ScriptedDialogs scripted_;
};

} // namespace

TEST_F(RegistryGaugeTest, AWriteOfARegisteredTableIsRecordedWithItsCheck) {
    gauge::test::SimulatorProcess simulator({"--type", "orin", "--address", "3"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    TMainForm& form = Form();
    ComputeTable();
    RegistryDesk desk(form.application());
    // Has to come before the write: the event is recorded on a tank because the table on show is
    // known to be that tank's revision.
    ASSERT_TRUE(desk.SaveTableOnShow("АЗС 14", "Р-1", "", Fields()));
    const QString port = simulator.PortPath();
    answers_["TSensorForm"] = [port](QDialog& dialog) {
        auto* addresses = dialog.findChild<QComboBox*>("AddrCombo");
        addresses->setCurrentIndex(addresses->findText("3"));
        dialog.findChild<QComboBox*>("ComPortSelect")->setEditText(port);
        dialog.findChild<QCheckBox*>("CBVerify")->setChecked(true);
        dialog.findChild<QPushButton*>("Button1")->click();
        return true;
    };
    A("WriteTable")->trigger();
    // Waits for the action to be enabled again rather than for a message, so that both the write
    // and the check asked for in the dialog are over before the boxes are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return A("WriteTable")->isEnabled(); }, 60000));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Information)
        << messages_.boxes[0].text.toStdString();

    const auto events = EventsOf("АЗС 14", "Р-1");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, registry::EventKind::Written);
    EXPECT_EQ(events[0].succeeded, true);
    // Ties the event to the revision that was written, not just to the tank.
    EXPECT_TRUE(events[0].revisionId);
    // The gauge is not in the registry: the record names its line and address.
    EXPECT_FALSE(events[0].gaugeId);
    EXPECT_NE(events[0].message.find(port.toStdString()), std::string::npos) << events[0].message;
}

TEST_F(RegistryGaugeTest, ASiteIsCommissionedFromTheRegistryWindowFailuresFirst) {
    gauge::test::SimulatorProcess simulator(
        {"--type", "orin", "--addresses", "1,2,3", "--refuse-address", "2"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const std::string line = simulator.PortPath().toStdString();
    // The gauge that never answers is given up after its resends at the shortest period.
    ASSERT_TRUE(IniFile(dir_.path() / "table.ini").WriteString("General", "TIME_INTERVAL", "500"));
    // Opened after the interval is stored in the settings file, so that the window starts with the
    // short period.
    TMainForm& form = Form();
    ComputeTable();
    {
        // Three tanks with the computed table in force, each with its gauge on the one line.
        RegistryDesk desk(form.application());
        auto registry = desk.Registry();
        ASSERT_TRUE(registry);
        // Makes tanks "Р-1" to "Р-3" for addresses 1 to 3, so a tank's name tells which gauge it
        // has. The tank is looked up after the save because the gauge is attached by the tank's
        // id.
        for (int address : {1, 2, 3}) {
            const std::string tank = "Р-" + std::to_string(address);
            ASSERT_TRUE(desk.SaveTableOnShow("АЗС 14", tank, "", Fields()));
            const auto found = (*registry)->FindTank(*(*registry)->FindSite("АЗС 14"), tank);
            ASSERT_TRUE((*registry)->AddGauge({0, found->id, 0, address, line, ""}));
        }
    }
    scripted_.commissioningLines.push_back(Dialogs::CommissioningLine{simulator.PortPath(), true});
    const QString report = scratch_.filePath("commissioning.pdf");
    scripted_.files.push_back(Dialogs::FileChoice{report, 1});

    A("Registry")->trigger();
    TRegistryForm* window = form.registryWindow();
    auto* tanks = window->findChild<QTreeWidget*>("Tanks");
    // Top-level items are sites and their children are tanks, so this selects the whole site.
    tanks->setCurrentItem(tanks->topLevelItem(0));
    window->findChild<QPushButton*>("CommissionButton")->click();
    EXPECT_FALSE(A("WriteTable")->isEnabled()); // the line is the pass's meanwhile
    // One box closes the whole pass; the long limit leaves room for three gauges in turn and the
    // resends to the one that is silent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.boxes.empty(); }, 120000));
    ASSERT_EQ(messages_.boxes.size(), 1u);
    EXPECT_EQ(messages_.boxes[0].kind, MessageService::Kind::Warning);
    EXPECT_EQ(messages_.boxes[0].text, "Объект «АЗС 14»: с ошибкой 1 из 3 уровнемеров. Подробности "
                                       "— в отчете и в истории резервуаров.");
    EXPECT_TRUE(A("WriteTable")->isEnabled());
    // The report names the gauge that failed first.
    QProcess text;
    // Needs the pdftotext program on the machine; "-" sends the text to standard output. If the
    // program cannot be started, the wait below returns false and the test stops there.
    text.start("pdftotext", {"-layout", report, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const qsizetype failed = printed.indexOf("Резервуар «Р-2»");
    // indexOf gives -1 for a text that is not found, and -1 would pass the comparisons below, so
    // the presence of "Р-2" is asserted first. The other two need no such step: a missing one
    // gives -1, which is not greater than failed.
    ASSERT_GE(failed, 0) << printed.toStdString();
    EXPECT_LT(failed, printed.indexOf("Резервуар «Р-1»"));
    EXPECT_LT(failed, printed.indexOf("Резервуар «Р-3»"));

    for (int address : {1, 2, 3}) {
        const auto events = EventsOf("АЗС 14", "Р-" + std::to_string(address));
        ASSERT_EQ(events.size(), 1u) << address;
        EXPECT_EQ(events[0].kind, registry::EventKind::Written);
        // True for addresses 1 and 3 and false for 2: a failed write is recorded as an event too.
        EXPECT_EQ(events[0].succeeded, address != 2) << address;
        // Here the gauges are in the registry, so the event refers to one, unlike the single write
        // in the test above.
        EXPECT_TRUE(events[0].gaugeId);
    }
    window->hide();
}

// The write command as the main window calls it: the preparation's refusals, the gauge
// limits and an unopenable port before anything is sent, and a write to gauge-sim on a
// pseudo-terminal with the progress window and the closing message.

#include "gauge/ui/WriteTableCommand.h"

#include "core/Rs.h"
#include "tests/gauge/GaugeTestSupport.h"
#include "tests/gauge/SimulatorProcess.h"
#include "tests/gauge/WidgetTestSupport.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace gauge {
namespace {

QString ResourceText(rs::Id id, const std::vector<rs::FormatArg>& args = {}) {
    return QString::fromStdString(rs::Format(id, args));
}

class WriteTableCommandTest : public testing::Test {
protected:
    // 25 points from 0 by 10 mm, 0.01 m³ per point.
    static CalibrationTable SmallTable() {
        return test::MakeTable(25, 10, [](int i) { return 0.01 * i; });
    }

    void Execute(const CalibrationTable& table, const std::string& height = "2000",
                 const std::string& fullVolume = "5", double tankVolume = 5.0) {
        command_.WriteTableExecute({table, height, fullVolume, tankVolume, ','});
    }

    QWidget mainWindow_;
    TSensorForm form_{&mainWindow_};
    test::RecordingHost host_;
    LinkState link_;
    WriteTableCommand command_{form_, host_, link_, 200, &mainWindow_};
    QSignalSpy running_{&command_, &WriteTableCommand::runningChanged};
};

TEST_F(WriteTableCommandTest, RefusalsOfThePreparationComeBeforeTheDialog) {
    struct Case {
        const char* what;
        CalibrationTable table;
        std::string fullVolume;
        MessageKind kind;
        QString text;
    };
    const Case cases[] = {
        {"no table", CalibrationTable{}, "5", MessageKind::Warning,
         ResourceText(rs::Id::CreateTableFirst)},
        {"volume above 9999", SmallTable(), "10000", MessageKind::Plain,
         ResourceText(rs::Id::VolumeOver9999)},
        {"volume not a number", SmallTable(), "много", MessageKind::Error,
         ResourceText(rs::Id::NotANumber, {std::string("много")})},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        Execute(c.table, "2000", c.fullVolume);
        ASSERT_EQ(host_.messages.size(), 1u) << c.what;
        EXPECT_EQ(host_.messages[0].owner, &mainWindow_) << c.what;
        EXPECT_EQ(host_.messages[0].kind, c.kind) << c.what;
        EXPECT_EQ(host_.messages[0].text, c.text) << c.what;
    }
    EXPECT_EQ(host_.dialogsShown, 0);
    EXPECT_EQ(running_.count(), 0);
}

TEST_F(WriteTableCommandTest, CancelledDialogSendsNothing) {
    Execute(SmallTable());
    EXPECT_EQ(host_.dialogsShown, 1);
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_EQ(host_.progressMaximum, -1);
    EXPECT_FALSE(command_.IsRunning());
}

// A port that cannot exist: if the command tried to open it, the port message would come.
constexpr const char* kNoSuchPort = "/nonexistent/livex-tty";

TEST_F(WriteTableCommandTest, GaugeLimitsAreRefusedBeforeThePortIsOpened) {
    struct Case {
        const char* what;
        int typeIndex;
        CalibrationTable table;
        QString text;
        std::string height = "6100";
        std::string fullVolume = "700";
    };
    // Levels up to 6100 mm: beyond the 6015 mm of the УЗК-400 image.
    const CalibrationTable tall = test::MakeTable(62, 100, [](int i) { return 0.1 * i; });
    // 700 m³ at the top: beyond the 655.35 m³ that 16 bits of hundredths hold.
    const CalibrationTable large = test::MakeTable(11, 100, [](int i) { return 70.0 * i; });
    const Case cases[] = {
        {"level", 2, tall,
         ResourceText(rs::Id::GaugeLevelTooHigh,
                      {std::int64_t{6100}, std::string("УЗК-400"), std::int64_t{6015}})},
        {"volume", 2, large,
         ResourceText(rs::Id::GaugeVolumeTooLarge,
                      {std::string("700"), std::string("УЗК-400"), std::string("655,35")})},
        // 7000 mm in tenths does not fit the 16 bits of the closing frame.
        {"height", 2, SmallTable(),
         ResourceText(rs::Id::GaugeHeightOutOfRange,
                      {std::int64_t{7000}, std::string("УЗК-400"), std::int64_t{6553}}),
         "7000"},
        // 1 m³ full scales by 1000: a point of 700 m³ would be 700000 counts.
        {"scaled volume", 3, large,
         ResourceText(rs::Id::GaugeScaledVolumeOutOfRange,
                      {std::string("700"), std::string("УЗК-310-Б211"), std::string("1"),
                       std::string("65,535")}),
         "2000", "1"},
    };
    for (const Case& c : cases) {
        host_.messages.clear();
        host_.answer = test::DialogAnswer{c.typeIndex, "1", kNoSuchPort};
        Execute(c.table, c.height, c.fullVolume, 700.0);
        ASSERT_EQ(host_.messages.size(), 1u) << c.what;
        EXPECT_EQ(host_.messages[0].owner, &form_) << c.what;
        EXPECT_EQ(host_.messages[0].kind, MessageKind::Error) << c.what;
        EXPECT_EQ(host_.messages[0].text, c.text) << c.what;
    }
    EXPECT_EQ(host_.progressMaximum, -1);
    EXPECT_EQ(running_.count(), 0);
}

TEST_F(WriteTableCommandTest, PortThatDoesNotOpenIsReportedOverTheDialog) {
    host_.answer = test::DialogAnswer{0, "1", kNoSuchPort};
    Execute(SmallTable());
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].owner, &form_);
    EXPECT_EQ(host_.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host_.messages[0].text,
              ResourceText(rs::Id::PortOpenFailedNamed, {std::string(kNoSuchPort)}));
    EXPECT_EQ(host_.progressMaximum, -1); // the progress window was never shown
    EXPECT_FALSE(command_.IsRunning());
    EXPECT_EQ(running_.count(), 0);
}

TEST_F(WriteTableCommandTest, WritesAScaledTableIntoGaugeSimAndEndsWithTheMessage) {
    test::SimulatorProcess simulator({"--type", "b211", "--address", "7"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    host_.answer = test::DialogAnswer{3, "7", simulator.PortPath()};
    Execute(SmallTable());
    EXPECT_TRUE(command_.IsRunning());
    EXPECT_TRUE(host_.progressVisible);
    EXPECT_EQ(host_.progressCaption, ResourceText(rs::Id::GaugeWriting));
    EXPECT_EQ(host_.progressMaximum, 25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !command_.IsRunning(); }, 60000));

    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].owner, &mainWindow_);
    EXPECT_EQ(host_.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(host_.messages[0].text, ResourceText(rs::Id::GaugeWriteDone));
    EXPECT_FALSE(host_.progressVisible);
    ASSERT_EQ(running_.count(), 2);
    EXPECT_TRUE(running_[0][0].toBool());
    EXPECT_FALSE(running_[1][0].toBool());

    const auto memory = simulator.StopAndDump();
    // 5 m³ keeps three decimals within 9999: 0.01 m³ per point is 10.
    EXPECT_EQ(memory.at("header"), "start=0 height=2000 volume=5000 decimals=3 step=10 points=25");
    QStringList points;
    for (int i = 0; i < 25; ++i)
        points << QString::number(10 * i);
    EXPECT_EQ(memory.at("points"), points.join(' '));
}

TEST_F(WriteTableCommandTest, AWriteTheGaugeRefusesIsNotReadBack) {
    test::SimulatorProcess simulator({"--type", "orin", "--address", "4", "--refuse-count"});
    ASSERT_FALSE(simulator.PortPath().isEmpty());
    const test::DialogAnswer write{0, "4", simulator.PortPath()};
    host_.answer = [&write](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("CBVerify")->setChecked(true);
        return write(dialog);
    };
    Execute(SmallTable());
    ASSERT_TRUE(QTest::qWaitFor([&] { return running_.count() == 2; }, 60000));
    // The refusal is the program's information box; no check follows it.
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(host_.messages[0].text, ResourceText(rs::Id::GaugeTableNotWritten));
    EXPECT_FALSE(command_.IsRunning());
}

// The check after the write compares the header sent with the one the gauge holds: a tank of
// 2395 mm (metres a Float24 holds a little short) matches, a stuck top byte of the height
// (table-area byte 8) is named.
TEST_F(WriteTableCommandTest, AVerifiedWriteComparesTheHeaderTheGaugeHolds) {
    struct Case {
        QStringList simulatorFaults;
        MessageKind kind;
        QString check;
    };
    const Case cases[] = {
        {{}, MessageKind::Information, ResourceText(rs::Id::GaugeTableMatches)},
        {{"--stuck-byte", "8=0x41"},
         MessageKind::Warning,
         ResourceText(rs::Id::GaugeHeaderDiffers, {rs::Text(rs::Id::GaugeHeaderHeight)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulatorFaults.join(' ').toStdString());
        host_.messages.clear();
        running_.clear();
        test::SimulatorProcess simulator(QStringList{"--type", "orin", "--address", "4"} +
                                         c.simulatorFaults);
        ASSERT_FALSE(simulator.PortPath().isEmpty());
        const test::DialogAnswer write{0, "4", simulator.PortPath()};
        host_.answer = [&write](QDialog& dialog) {
            dialog.findChild<QCheckBox*>("CBVerify")->setChecked(true);
            return write(dialog);
        };
        Execute(SmallTable(), "2395");
        ASSERT_TRUE(QTest::qWaitFor([&] { return running_.count() == 2; }, 60000));
        ASSERT_EQ(host_.messages.size(), 1u);
        EXPECT_EQ(host_.messages[0].kind, c.kind);
        EXPECT_EQ(host_.messages[0].text, ResourceText(rs::Id::GaugeWriteDone) + "\n" + c.check);
    }
}

} // namespace
} // namespace gauge

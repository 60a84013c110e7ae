// "График" from the main window: it plots the rows of the table on show and refuses when there
// are none, even while the numbers of an earlier table remain.

#include "reports/graph_form.h"
#include "tests/app/MainWindowHarness.h"

#include <QAction>
#include <QLineSeries>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A table of three points at steps of 10 mm.
void ThreePoints(CalibrationTable& table) {
    table.ClearRows();
    table.AppendRow({"0", "0,000000", "0,000000", "0,0"});
    table.AppendRow({"10", "1,000000", "0,100000", "33,3"});
    table.AppendRow({"20", "3,000000", "0,200000", "100,0"});
    table.Volume(0) = 0.0f;
    table.Volume(1) = 1.0f;
    table.Volume(2) = 3.0f;
    table.Header().step = 10;
    table.StepMm() = 10;
    table.RowCount() = 3;
    table.levelSteps = 2;
    table.Header().fullVolume = 3;
    table.Header().maxLevel = 20;
}

struct EmptyCase {
    const char* name;
    void (*empty)(CalibrationTable&);
};

void PrintTo(const EmptyCase& c, std::ostream* out) {
    *out << c.name;
}

class GraphOfNoRows : public testing::TestWithParam<EmptyCase> {};

} // namespace

TEST_P(GraphOfNoRows, IsRefusedAndTheGraphStaysClosed) {
    MainWindowHarness window(std::string("graph_") + GetParam().name);
    window.dir.WriteIni("[General]\r\nLANGUAGE=RU\r\n");
    TMainForm& form = window.Open(',');
    auto* graph = form.findChild<TGraphForm*>();
    ASSERT_NE(graph, nullptr);
    int shown = 0;
    int pointsShown = -1;
    // Closes the graph as soon as it is open, counting the showings.
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, graph, [&] {
            if (graph->isVisible()) {
                ++shown;
                pointsShown = static_cast<int>(graph->Series()->count());
                graph->reject();
            }
        });
    };

    // A table on show first, so that the graph has an earlier curve and axes to keep.
    ThreePoints(form.application().table());
    form.TableRowsChanged();
    closeWhenShown();
    window.Find<QAction>("ShowGraph")->trigger();
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(pointsShown, 3);
    EXPECT_TRUE(window.messages.boxes.empty());

    GetParam().empty(form.application().table());
    form.TableRowsChanged();
    closeWhenShown();
    window.Find<QAction>("ShowGraph")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(graph->isVisible());
    ASSERT_EQ(window.messages.boxes.size(), 1u);
    EXPECT_EQ(window.messages.boxes[0].kind, MessageService::Kind::Warning);
    EXPECT_EQ(window.messages.boxes[0].caption, "Предупреждение");
    EXPECT_EQ(window.messages.boxes[0].text, "Сформируйте таблицу.");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GraphOfNoRows,
    testing::Values(
        // A read from a gauge that got no answer: the rows went, the numbers stayed.
        EmptyCase{"RowsGoneNumbersKept",
                  [](CalibrationTable& table) {
                      table.ClearRows();
                  }},
        // A read that got the point count but not one row.
        EmptyCase{"CountWithoutRows",
                  [](CalibrationTable& table) {
                      table.ClearRows();
                      table.levelSteps = 40;
                      table.RowCount() = 40;
                  }},
        // No table at all.
        EmptyCase{"NoTable",
                  [](CalibrationTable& table) {
                      table.ClearRows();
                      table.levelSteps = 0;
                      table.RowCount() = 0;
                  }}),
    [](const auto& instance) { return std::string(instance.param.name); });

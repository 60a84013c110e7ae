// "График" from the main window: it plots the rows of the table on show and refuses when there
// are none, even while the numbers of an earlier table remain.

#include "reports/graph_form.h"
#include "tests/app/MainWindowHarness.h"
#include "tests/common/TestTables.h"

#include <QAction>
#include <QLineSeries>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A table of three points at steps of 10 mm.
void ThreePoints(CalibrationTable& table) {
    TableHeader header;
    header.step = 10;
    header.fullVolume = 3;
    header.maxLevel = 20;
    header.percentBase = 3;
    table = TableOfPoints({{0, 0}, {10, 1}, {20, 3}}, header);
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

INSTANTIATE_TEST_SUITE_P(Tables, GraphOfNoRows,
                         testing::Values(
                             // A read that got the gauge's header but not one row.
                             EmptyCase{"HeaderWithoutRows",
                                       [](CalibrationTable& table) {
                                           TableHeader header;
                                           header.step = 10;
                                           header.fullVolume = 3;
                                           table = CalibrationTable(header);
                                       }},
                             // No table at all.
                             EmptyCase{"NoTable",
                                       [](CalibrationTable& table) {
                                           table = CalibrationTable();
                                       }}),
                         [](const auto& instance) { return std::string(instance.param.name); });

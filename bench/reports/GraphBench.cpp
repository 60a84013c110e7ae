// Opening the graph of the largest (25005-row) table: the curve filled, the window shown and
// drawn once; and "График" from the main window, up to the graph on show. Runs on the
// offscreen platform unless QT_QPA_PLATFORM names another (xcb with a display, say).

#include "app/MainForm.h"
#include "app/MessageService.h"
#include "reports/graph_form.h"

#include <QAction>
#include <QApplication>
#include <QLineSeries>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

CalibrationTable LargestTable() {
    constexpr int kRows = CalibrationTable::kMaxPoints;
    TableHeader header;
    header.step = 1;
    header.maxLevel = kRows - 1;
    header.fullVolume = 0.001f * (kRows - 1);
    CalibrationTable table(header);
    for (int i = 0; i < kRows; ++i)
        (void)table.Append(i, 0.001 * i);
    return table;
}

void BM_OpenGraphOfTheLargestTable(benchmark::State& state) {
    const CalibrationTable table = LargestTable();
    for (auto _ : state) {
        TGraphForm form;
        form.FillSeries(table);
        form.show();
        benchmark::DoNotOptimize(form.grab()); // draws the chart once, as the screen does
        form.hide();
    }
}
BENCHMARK(BM_OpenGraphOfTheLargestTable)->Unit(benchmark::kMillisecond);

class SilentMessages final : public MessageService {
public:
    void Show(QWidget*, Kind, const QString&, const QString&) override {}
    bool Ask(QWidget*, const QString&, const QString&) override { return false; }
};

// From the action to the graph drawn on show (closed as soon as it is).
void BM_ShowGraphFromTheMainWindow(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "livex-graph-bench";
    std::filesystem::create_directories(dir);
    SilentMessages messages;
    AppEnvironment environment;
    environment.programDir = dir;
    environment.messages = &messages;
    TMainForm form(environment);
    form.application().table() = LargestTable();
    form.TableRowsChanged();
    form.show();
    auto* graph = form.findChild<TGraphForm*>();
    for (auto _ : state) {
        QTimer::singleShot(0, graph, [graph] {
            benchmark::DoNotOptimize(graph->grab());
            graph->reject();
        });
        form.findChild<QAction*>("ShowGraph")->trigger();
    }
    if (graph->Series()->count() != CalibrationTable::kMaxPoints)
        state.SkipWithError("the graph did not show the table");
    form.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShowGraphFromTheMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // or the screen given, e.g. xcb
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

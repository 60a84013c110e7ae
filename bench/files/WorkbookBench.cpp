// Saving and opening a workbook of the largest table (25005 rows) through a real LibreOffice,
// started once for the program with a private profile. The first use (starting the office and
// connecting) is measured on its own; the transfers are measured with the office running.

#include "core/NumberText.h"
#include "files/WorkbookReader.h"
#include "files/WorkbookWriter.h"
#include "platform/office/uno/LibreOffice.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kRows = 25005;

const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("livex-workbook-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

office::uno::OfficeSetup BenchSetup() {
    ::setenv("XDG_CACHE_HOME", (WorkDir() / "cache").c_str(), 1);
    auto setup = office::uno::DefaultOfficeSetup("");
    setup.headless = true;
    return setup;
}

std::unique_ptr<office::uno::LibreOffice>& Office() {
    static std::unique_ptr<office::uno::LibreOffice> office;
    return office;
}

// One row per millimetre, volumes with six decimals, as generation makes them.
CalibrationTable LargestTable() {
    CalibrationTable table(TableHeader{});
    for (int level = 0; level < kRows; ++level)
        (void)table.Append(level, level * 0.00123456);
    return table;
}

const std::filesystem::path kTemplate =
    std::filesystem::path(LIVEX_BIN_DIR) / "tables" / "RU_template.xlt";

// Starting the office and connecting to it: once, measured as one iteration.
void BM_FirstUseStartsTheOffice(benchmark::State& state) {
    for (auto _ : state) {
        auto reached = office::uno::ReachOffice(BenchSetup());
        if (!reached) {
            state.SkipWithError(reached.error().message.c_str());
            return;
        }
        Office() = std::move(*reached);
    }
}
BENCHMARK(BM_FirstUseStartsTheOffice)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveWorkbook25005Rows(benchmark::State& state) {
    if (!Office()) {
        state.SkipWithError("no office");
        return;
    }
    const CalibrationTable table = LargestTable();
    const auto format = static_cast<office::SpreadsheetFormat>(state.range(0));
    const auto file =
        WorkDir() / (format == office::SpreadsheetFormat::Excel97 ? "t.xls" : "t.xlsx");
    FileProgress quiet;
    for (auto _ : state) {
        const auto saved = WriteWorkbook(*Office(), kTemplate, file, format, table, {}, quiet);
        if (!saved) {
            state.SkipWithError(saved.error().message.c_str());
            return;
        }
    }
}
BENCHMARK(BM_SaveWorkbook25005Rows)
    ->Arg(static_cast<int>(office::SpreadsheetFormat::Excel97))
    ->Arg(static_cast<int>(office::SpreadsheetFormat::Excel2007))
    ->Unit(benchmark::kMillisecond);

void BM_OpenWorkbook25005Rows(benchmark::State& state) {
    if (!Office()) {
        state.SkipWithError("no office");
        return;
    }
    const auto format = static_cast<office::SpreadsheetFormat>(state.range(0));
    const auto file =
        WorkDir() / (format == office::SpreadsheetFormat::Excel97 ? "t.xls" : "t.xlsx");
    CalibrationTable table;
    FileProgress quiet;
    for (auto _ : state) {
        const WorkbookLoad load = ReadWorkbook(*Office(), file, {1, {'.', 6}, false}, table, quiet);
        if (!load.outcome || table.RowCount() != kRows) {
            state.SkipWithError("the workbook did not open as a full table");
            return;
        }
    }
}
BENCHMARK(BM_OpenWorkbook25005Rows)
    ->Arg(static_cast<int>(office::SpreadsheetFormat::Excel97))
    ->Arg(static_cast<int>(office::SpreadsheetFormat::Excel2007))
    ->Unit(benchmark::kMillisecond);

// The office started here is ended with the program.
void BM_QuitTheOffice(benchmark::State& state) {
    for (auto _ : state) {
        if (Office())
            (void)Office()->Quit();
        Office().reset();
    }
    std::error_code error;
    std::filesystem::remove_all(WorkDir(), error);
}
BENCHMARK(BM_QuitTheOffice)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

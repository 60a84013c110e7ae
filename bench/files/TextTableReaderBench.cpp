// Opening a text table file of the largest size a table can have: 25005 points.

#include "files/TextTableReader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kPoints = 25005;

// A file as the program saves it: one point per millimetre, volumes with 3 decimals.
std::filesystem::path WriteLargestTable() {
    const auto file = std::filesystem::temp_directory_path() / "livex-bench-25005-points.txt";
    std::ofstream out(file, std::ios::binary);
    out << kPoints - 1 << "\t" << (kPoints - 1) * 0.002 << "\r\n";
    char line[64];
    for (int level = 0; level < kPoints; ++level) {
        std::snprintf(line, sizeof line, "%d\t%d,%03d\r\n", level, level * 2 / 1000,
                      level * 2 % 1000);
        out << line;
    }
    out << "-\r\n";
    return file;
}

void BM_OpenTextTable25005Points(benchmark::State& state) {
    const auto file = WriteLargestTable();
    CalibrationTable table;
    FileProgress progress;
    for (auto _ : state) {
        const TextTableLoad load = ReadTextTable(file, 1, {',', 6}, table, progress);
        if (!load.outcome || table.RowCount() != kPoints) {
            state.SkipWithError("the file did not open as a full table");
            break;
        }
        benchmark::DoNotOptimize(table.Points().data());
    }
    std::filesystem::remove(file);
}

} // namespace

BENCHMARK(BM_OpenTextTable25005Points)->Unit(benchmark::kMillisecond);

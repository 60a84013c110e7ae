// Reading a language file of many sections as the window does at its start: the ini file
// and the localizer's sections. The time grows with the file's size, not with its square.

#include "ancillary/Localizer.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Sections of a window's size: a caption and a few parts with a caption and a hint each.
std::filesystem::path WriteLanguageFile(int sections) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("livex-bench-" + std::to_string(sections) + "-sections.lng");
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < sections; ++i) {
        out << "[TForm" << i << "]\r\nCaption=Окно " << i << "\r\n";
        for (int part = 0; part < 4; ++part)
            out << "Part" << part << ".Caption=Надпись " << part << "\r\nPart" << part
                << ".Hint=Подсказка " << part << "\r\n";
        out << "\r\n";
    }
    return file;
}

void BM_ReadLanguageFile(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    const auto file = WriteLanguageFile(sections);
    for (auto _ : state) {
        const IniFile languageFile(file);
        const Localizer localizer(languageFile);
        benchmark::DoNotOptimize(&localizer);
    }
    state.SetItemsProcessed(state.iterations() * sections);
    std::filesystem::remove(file);
}
// Several runs each: a single run of the larger file is dominated by its first touch of fresh
// memory.
BENCHMARK(BM_ReadLanguageFile)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(10.0)
    ->Unit(benchmark::kMillisecond);

} // namespace

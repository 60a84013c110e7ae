// The certificate of a 2001-row and of the largest (25005-row) table through a real
// LibreOffice, started once for the program with a private profile: the document made from
// the template, filled, laid out to count its pages, saved as .doc and closed. The office is
// running before the first measured export.

#include "core/NumberText.h"
#include "platform/office/uno/LibreOffice.h"
#include "reports/Certificate.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

const std::filesystem::path& WorkDir() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("livex-certificate-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

std::unique_ptr<office::uno::LibreOffice>& Office() {
    static std::unique_ptr<office::uno::LibreOffice> office;
    return office;
}

// One row per millimetre, as generation writes them.
CalibrationTable TableOf(int rows) {
    TableHeader header;
    header.style = {'.', 6};
    header.percentBase = (rows - 1) * 0.00123456;
    CalibrationTable table(header);
    for (int level = 0; level < rows; ++level)
        (void)table.Append(level, level * 0.00123456);
    return table;
}

const std::filesystem::path kTemplate =
    std::filesystem::path(LIVEX_BIN_DIR) / "tables" / "RU_template.dot";

void BM_StartTheOffice(benchmark::State& state) {
    for (auto _ : state) {
        ::setenv("XDG_CACHE_HOME", (WorkDir() / "cache").c_str(), 1);
        auto setup = office::uno::DefaultOfficeSetup("");
        setup.headless = true;
        auto reached = office::uno::ReachOffice(setup);
        if (!reached) {
            state.SkipWithError(reached.error().message.c_str());
            return;
        }
        Office() = std::move(*reached);
    }
}
BENCHMARK(BM_StartTheOffice)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Certificate(benchmark::State& state) {
    if (!Office()) {
        state.SkipWithError("no office");
        return;
    }
    const CalibrationTable table = TableOf(static_cast<int>(state.range(0)));
    const CertificateFields fields{
        "Горизонтальный цилиндр", "плоские", "2000", "6000", "0", "1", "18.85", false, "1.0", '.'};
    FileProgress quiet;
    for (auto _ : state) {
        auto document = Office()->NewDocumentFromTemplate(kTemplate);
        if (!document) {
            state.SkipWithError(document.error().message.c_str());
            return;
        }
        const auto written = WriteCertificate(**document, fields, table, WorkDir() / "c.doc",
                                              office::DocumentFormat::Word97, quiet);
        if (!written) {
            state.SkipWithError(written.error().message.c_str());
            return;
        }
        (void)(*document)->Close();
    }
}
BENCHMARK(BM_Certificate)->Arg(2001)->Arg(25005)->Iterations(1)->Unit(benchmark::kMillisecond);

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

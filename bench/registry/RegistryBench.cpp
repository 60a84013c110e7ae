// The registry window over a registry of 10 000 tanks (100 sites of 100 tanks, three
// revisions of 2001 rows each, one gauge) in a scratch SQLite file made once per run: what
// opening the window reads (RegistryDesk::Browse("")) and the tree it builds
// (TRegistryForm::Refresh), a tank searched by its name, a tank chosen (its history), and a
// revision opened (RegistryDesk::LoadRevision, and the registry's RevisionTable on its own).
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.
//
// The registry is filled through Registry in one transaction (AllOrNothing); every revision
// opened is checked against its checksum as the window's are.

#include "app/MessageService.h"
#include "app/RegistryForm.h"
#include "application/RegistryDesk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kSites = 100;
constexpr int kTanksPerSite = 100;
constexpr int kRevisions = 3;
constexpr int kRows = 2001;
constexpr const char* kSearched = "Р-5017";

std::string TankName(int site, int tank) {
    return QString("Р-%1").arg(site * kTanksPerSite + tank + 1, 4, 10, QChar('0')).toStdString();
}

// A table of 2001 rows at 1 mm, its volumes `scale` times a cylinder's.
CalibrationTable Table(double scale) {
    TableHeader header;
    header.step = 1;
    header.maxLevel = kRows - 1;
    header.fullVolume = float(scale * 50.0);
    header.style = {'.', TableTextStyle::kDefaultKPrecision};
    CalibrationTable table(header);
    for (int i = 0; i < kRows; ++i)
        (void)table.Append(i, scale * 50.0 * i / (kRows - 1));
    return table;
}

class SilentMessages final : public MessageService {
public:
    void Show(QWidget*, Kind, const QString&, const QString&) override {}
    bool Ask(QWidget*, const QString&, const QString&) override { return false; }
};

// The program folder, the registry file and the program over them, made at the first use.
class Scene {
public:
    static Scene& Get() {
        if (!made_)
            made_.reset(new Scene);
        return *made_;
    }
    // Ends the program and removes its folder while Qt is still up.
    static void Release() { made_.reset(); }
    ~Scene() {
        desk.reset();
        app.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string error; // why the scene could not be made
    std::unique_ptr<Application> app;
    std::unique_ptr<RegistryDesk> desk;
    registry::Tank searched;
    registry::Revision revision;

private:
    Scene()
        : dir_(fs::temp_directory_path() / ("livex-registry-bench-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "images");
        fs::create_directories(dir_ / "tables");
        std::ofstream(dir_ / "table.ini", std::ios::binary)
            << "[General]\r\nLANGUAGE=RU\r\n[Strings]\r\nTXT1=Цилиндр\r\n[Index]\r\nIDX1=0\r\n";
        const fs::path file = dir_ / "registry.sqlite";
        qputenv("LIVEX_REGISTRY", QByteArray::fromStdString(file.string()));
        QElapsedTimer timer;
        timer.start();
        if (!Fill(file))
            return;
        std::cerr << "registry of " << kSites * kTanksPerSite << " tanks made in "
                  << timer.elapsed() << " ms\n";
        app = std::make_unique<Application>(ApplicationSetup{dir_, true, ',', {}, {}, false});
        desk = std::make_unique<RegistryDesk>(*app);
        const auto found = desk->Browse(kSearched);
        if (!found || found->size() != 1 || found->front().tanks.size() != 1) {
            error = "the searched tank is not found once";
            return;
        }
        searched = found->front().tanks.front();
        const auto history = desk->History(searched);
        if (!history || history->revisions.size() != std::size_t(kRevisions)) {
            error = "the tank's revisions are not read";
            return;
        }
        revision = history->revisions.front();
        if (const auto shown = desk->LoadRevision(searched, revision);
            !shown || shown->table.RowCount() != kRows)
            error = "a revision does not read back";
    }

    // Every record through Registry, in one transaction.
    bool Fill(const fs::path& file) {
        registry::Location place;
        place.file = file;
        auto opened = registry::Registry::Open(place, "bench");
        if (!opened) {
            error = opened.error().message;
            return false;
        }
        registry::Registry& r = **opened;
        std::vector<CalibrationTable> tables;
        for (int n = 0; n < kRevisions; ++n)
            tables.push_back(Table(1.0 + 0.01 * n));
        const auto filled = r.AllOrNothing([&]() -> Result<> {
            for (int s = 0; s < kSites; ++s) {
                const std::string name =
                    QString("Объект %1").arg(s + 1, 3, 10, QChar('0')).toStdString();
                const auto site = r.AddSite({0, name, "", ""});
                if (!site)
                    return std::unexpected(site.error());
                for (int t = 0; t < kTanksPerSite; ++t) {
                    registry::Tank made{0, site->id, TankName(s, t), {}};
                    made.setup.typeCode = 0;
                    made.setup.inputs = {2000, 6000, 0, 1, 0, 0, 1};
                    const auto tank = r.AddTank(made);
                    if (!tank)
                        return std::unexpected(tank.error());
                    if (auto gauge = r.AddGauge({0, tank->id, 0, t + 1, name + " line", ""});
                        !gauge)
                        return std::unexpected(gauge.error());
                    for (const CalibrationTable& table : tables) {
                        if (auto saved = r.SaveRevision(*tank, table, {}); !saved)
                            return std::unexpected(saved.error());
                    }
                }
            }
            return {};
        });
        if (!filled)
            error = filled.error().message;
        return bool(filled);
    }

    fs::path dir_;
    static inline std::unique_ptr<Scene> made_;
};

// Skips the benchmark, saying why, when the scene could not be made.
Scene* Ready(benchmark::State& state) {
    Scene& scene = Scene::Get();
    if (!scene.error.empty() || !scene.desk) {
        state.SkipWithError(scene.error.empty() ? "no scene" : scene.error.c_str());
        return nullptr;
    }
    return &scene;
}

void BM_BrowseEverything(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    std::size_t tanks = 0;
    for (auto _ : state) {
        const auto browsed = scene->desk->Browse("");
        tanks = 0;
        for (const auto& site : *browsed)
            tanks += site.tanks.size();
    }
    if (tanks != std::size_t(kSites * kTanksPerSite))
        state.SkipWithError("not every tank was browsed");
}
BENCHMARK(BM_BrowseEverything)->Unit(benchmark::kMillisecond);

void BM_RegistryWindowTree(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    SilentMessages messages;
    TRegistryForm form({scene->desk.get(), &messages, {}, {}, {}}, nullptr);
    bool read = true;
    for (auto _ : state)
        read = form.Refresh() && read;
    if (!read)
        state.SkipWithError("the window did not read the registry");
}
BENCHMARK(BM_RegistryWindowTree)->Unit(benchmark::kMillisecond);

void BM_SearchTankByName(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->desk->Browse(kSearched));
}
BENCHMARK(BM_SearchTankByName)->Unit(benchmark::kMillisecond);

// A tank chosen in the tree: its revisions, events and gauges.
void BM_TankHistory(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    std::size_t gauges = 0;
    for (auto _ : state)
        gauges = scene->desk->History(scene->searched)->gauges.size();
    if (gauges != 1)
        state.SkipWithError("the tank's gauge was not read");
}
BENCHMARK(BM_TankHistory)->Unit(benchmark::kMillisecond);

void BM_OpenRevision(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->desk->LoadRevision(scene->searched, scene->revision));
}
BENCHMARK(BM_OpenRevision)->Unit(benchmark::kMillisecond);

void BM_RevisionTable(benchmark::State& state) {
    Scene* scene = Ready(state);
    if (!scene)
        return;
    registry::Registry* registry = *scene->desk->Registry();
    for (auto _ : state)
        benchmark::DoNotOptimize(registry->RevisionTable(scene->searched, scene->revision));
}
BENCHMARK(BM_RevisionTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // or the screen given, e.g. xcb
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Scene::Release();
    return 0;
}

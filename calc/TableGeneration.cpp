#include "calc/TableGeneration.h"

#include "calc/ExactVolume.h"
#include "calc/LevelVolume.h"
#include "core/RowTexts.h"

#include <algorithm>

namespace {

// Both methods keep every digit they have until the volumes are written as texts.
std::optional<std::vector<double>> Volumes(const Tank& tank, const std::vector<float>& levels,
                                           const GenerationOptions& options) {
    const double vessels = tank.vesselCount;
    if (options.method == VolumeMethod::Exact)
        return ComputeVolumes(
            levels, [&](float t) { return vessels * ExactLevelVolume(tank, t); }, options.threads,
            options.progress);
    const LevelVolumeRule rule(tank);
    const auto volumesAt = [&](std::span<const float> chunk, std::span<double> volumes) {
        rule(chunk, volumes);
        for (double& v : volumes)
            v *= vessels;
    };
    return ComputeVolumes(levels, BatchVolumes(volumesAt), options.threads, options.progress);
}

// A tank holds more the higher it is filled. A correction by measurements, or a rounding
// where a table barely rises, can make a volume come out a little below the one a step
// lower; such a volume takes the one below it, so every table rises (a file written from it
// opens again). A table that already rises is left exactly as it was.
void MakeNonDecreasing(std::vector<double>& volumes) {
    for (std::size_t i = 1; i < volumes.size(); ++i)
        volumes[i] = std::max(volumes[i], volumes[i - 1]);
}

} // namespace

std::vector<float> TableLevels(const Tank& tank, int limit) {
    std::vector<float> levels;
    for (float level = 0; level <= tank.maxLevel && int(levels.size()) < limit; level += tank.step)
        levels.push_back(level);
    return levels;
}

bool GenerateTable(const Tank& tank, const GenerationOptions& options, CalibrationTable& table) {
    const std::vector<float> levels = TableLevels(tank);
    auto volumes = Volumes(tank, levels, options);
    if (!volumes)
        return false;
    if (options.volumeCorrection) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            (*volumes)[i] = std::max((*volumes)[i] + options.volumeCorrection(levels[i]), 0.0);
    }
    MakeNonDecreasing(*volumes);

    const TableTextStyle style{options.decimalSeparator, options.kPrecision};
    table.ClearRows();
    table.ReserveRows(int(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const float level = levels[i];
        const double v = (*volumes)[i];
        table.volumes[std::size_t(level / tank.step)] = float(v);
        table.AppendRow(rowtext::NextRow(table, level, v, tank.fullVolume, style));
    }
    table.tableRows = int(levels.size());
    table.step = tank.step;
    table.stepMm = int(tank.step);
    table.fullVolume = tank.fullVolume;
    table.maxLevel = tank.maxLevel;
    table.levelSteps = tank.maxLevel / tank.step;
    table.startLevel = 0;
    table.vesselCount = tank.vesselCount;
    table.origin = {};
    table.origin.tiltDeg = tank.tiltDeg;
    table.origin.vesselCount = tank.vesselCount;
    table.origin.exactMethod = options.method == VolumeMethod::Exact;
    table.origin.correctedByMeasurements = bool(options.volumeCorrection);
    table.uncertainties.clear();
    if (options.volumeUncertainty) {
        double largest = 0;
        for (const float level : levels) {
            const double u = options.volumeUncertainty(level);
            table.uncertainties.push_back(float(u));
            largest = std::max(largest, u);
        }
        table.origin.expandedUncertainty = {
            2 * largest, tank.fullVolume > 0 ? 200 * largest / tank.fullVolume : 0};
        table.origin.tolerances = options.tolerances;
    }
    return true;
}

#include "calc/TableGeneration.h"

#include "calc/ExactVolume.h"
#include "calc/LevelVolume.h"
#include "calc/TankKind.h"

#include <algorithm>

namespace {

bool UsesExactVolumes(const Tank& tank, const GenerationOptions& options) {
    const TankKind* kind = tankkind::Find(tank.code);
    return options.method == VolumeMethod::Exact || (kind && !kind->TakesMethod());
}

// Both methods keep every digit they have until the volumes are written as texts.
std::optional<std::vector<double>> Volumes(const Tank& tank, const std::vector<float>& levels,
                                           const GenerationOptions& options) {
    const double vessels = tank.vesselCount;
    if (UsesExactVolumes(tank, options))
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

std::optional<CalibrationTable> GenerateTable(const Tank& tank, const GenerationOptions& options) {
    const std::vector<float> levels = TableLevels(tank);
    auto volumes = Volumes(tank, levels, options);
    if (!volumes)
        return std::nullopt;
    if (options.volumeCorrection) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            (*volumes)[i] = std::max((*volumes)[i] + options.volumeCorrection(levels[i]), 0.0);
    }
    MakeNonDecreasing(*volumes);

    TableHeader header;
    header.step = tank.step;
    header.fullVolume = tank.fullVolume;
    header.maxLevel = tank.maxLevel;
    header.vesselCount = tank.vesselCount;
    header.percentBase = tank.fullVolume;
    header.style = options.style;
    header.origin.tiltDeg = tank.tiltDeg;
    header.origin.vesselCount = tank.vesselCount;
    header.origin.exactMethod = UsesExactVolumes(tank, options);
    header.origin.correctedByMeasurements = bool(options.volumeCorrection);
    std::vector<double> uncertainties;
    if (options.volumeUncertainty) {
        double largest = 0;
        for (const float level : levels) {
            uncertainties.push_back(options.volumeUncertainty(level));
            largest = std::max(largest, uncertainties.back());
        }
        header.origin.expandedUncertainty = {
            2 * largest, tank.fullVolume > 0 ? 200 * largest / tank.fullVolume : 0};
        header.origin.tolerances = options.tolerances;
    }

    CalibrationTable table(std::move(header));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The levels rise and are at most kMaxPoints: every row is taken.
        [[maybe_unused]] const bool added = table.Append(levels[i], (*volumes)[i]);
    }
    if (!uncertainties.empty()) {
        [[maybe_unused]] const bool set = table.SetUncertainties(std::move(uncertainties));
    }
    return table;
}

#pragma once
// Runs a volume function over many levels on several threads.

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Called on the calling thread with the number of levels done; returning false cancels.
using ProgressCallback = std::function<bool(int done)>;

// volumeAt(levels[i]) for every i, computed on `threads` threads (0: one per core).
// `volumeAt` must be safe to call from several threads at once. Nothing when cancelled.
std::optional<std::vector<double>> ComputeVolumes(const std::vector<float>& levels,
                                                  const std::function<double(float)>& volumeAt,
                                                  int threads, const ProgressCallback& progress);

// The same with the volumes of a few neighbouring levels computed in one call:
// volumesAt(levels, volumes) fills volumes[i] for levels[i].
using BatchVolumes = std::function<void(std::span<const float> levels, std::span<double> volumes)>;
std::optional<std::vector<double>> ComputeVolumes(const std::vector<float>& levels,
                                                  const BatchVolumes& volumesAt, int threads,
                                                  const ProgressCallback& progress);

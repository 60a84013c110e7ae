/*
 * Evaluates a volume function over a list of levels on worker threads while the calling thread
 * reports progress and can cancel. Both public functions end in ComputeInChunks, the one for
 * single levels by wrapping its function in a loop. Workers claim chunks through an atomic counter
 * and write to separate parts of the result, so just the count of finished levels needs the mutex.
 */
#include "calc/ParallelVolumes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Rows differ in cost (one to four integrals), so threads take small chunks in turn.
constexpr int kChunk = 16;
constexpr auto kProgressPeriod = std::chrono::milliseconds(50);

// hardware_concurrency may return 0, hence the floor of 1. There are no more threads than levels:
// 3 levels on 8 cores start 3.
int ThreadCount(int requested, std::size_t work) {
    int count = requested > 0 ? requested : int(std::thread::hardware_concurrency());
    count = std::max(count, 1);
    return int(std::min<std::size_t>(std::size_t(count), std::max<std::size_t>(work, 1)));
}

template <class Batch>
std::optional<std::vector<double>> ComputeInChunks(const std::vector<float>& levels,
                                                   const Batch& volumesAt, int threads,
                                                   const ProgressCallback& progress) {
    const int total = int(levels.size());
    std::vector<double> volumes(levels.size());
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;

    const auto work = [&] {
        for (;;) {
            // Each claim is unique, so no two workers share a chunk. 40 levels give 0–15, 16–31
            // and 32–39; later claims start past the end and stop the worker. Cancelling is
            // noticed here, between chunks.
            const int first = next.fetch_add(kChunk);
            if (first >= total || cancelled)
                return;
            const int last = std::min(first + kChunk, total);
            volumesAt(std::span(levels).subspan(std::size_t(first), std::size_t(last - first)),
                      std::span(volumes).subspan(std::size_t(first), std::size_t(last - first)));
            std::lock_guard lock(mutex);
            done += last - first;
            changed.notify_one();
        }
    };
    std::vector<std::jthread> workers;
    const int count = ThreadCount(threads, levels.size());
    for (int i = 0; i < count; ++i)
        workers.emplace_back(work);

    std::unique_lock lock(mutex);
    // The lock is dropped during the callback so that workers can go on recording. If the last
    // chunk lands meanwhile, the loop ends without reporting the full count.
    while (done < total && !cancelled) {
        changed.wait_for(lock, kProgressPeriod);
        const int reported = done;
        lock.unlock();
        if (progress && !progress(reported))
            cancelled = true;
        lock.lock();
    }
    // Clearing the workers joins them, and each needs the mutex to record its current chunk;
    // holding it here would deadlock.
    lock.unlock();
    workers.clear();
    if (cancelled)
        return std::nullopt;
    return volumes;
}

} // namespace

std::optional<std::vector<double>> ComputeVolumes(const std::vector<float>& levels,
                                                  const std::function<double(float)>& volumeAt,
                                                  int threads, const ProgressCallback& progress) {
    const auto each = [&](std::span<const float> chunk, std::span<double> volumes) {
        for (std::size_t i = 0; i < chunk.size(); ++i)
            volumes[i] = volumeAt(chunk[i]);
    };
    return ComputeInChunks(levels, each, threads, progress);
}

std::optional<std::vector<double>> ComputeVolumes(const std::vector<float>& levels,
                                                  const BatchVolumes& volumesAt, int threads,
                                                  const ProgressCallback& progress) {
    return ComputeInChunks(levels, volumesAt, threads, progress);
}

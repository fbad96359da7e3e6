/*
 * Runs AnalyzePile over many records on a pool of threads: each thread claims the next index from
 * a shared atomic counter and writes its result into that index's preset slot, and the first
 * exception is kept and rethrown after all threads end.
 */
#include "analysis/pile_analysis_batch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace kx {

std::vector<PileAnalysis> AnalyzePiles(const std::vector<const PileRecord*>& records,
                                       unsigned threads) {
    std::vector<PileAnalysis> out(records.size());
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    // With no records this makes threads 0, so the single-thread path runs and its loop ends at
    // once, returning an empty vector.
    threads = static_cast<unsigned>(std::min<size_t>(threads, records.size()));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    // The records are taken one at a time, so a slow pile holds up only its own thread.
    const auto work = [&] {
        for (size_t i = next++; i < records.size(); i = next++) {
            try {
                out[i] = AnalyzePile(*records[i]);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                // Moving the counter past the end fails every thread's next claim, so the others
                // stop after their current pile.
                next = records.size();
            }
        }
    };
    if (threads <= 1) {
        work();
    } else {
        // Each jthread joins as the pool is destroyed, so every thread has stopped before failure
        // is read.
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back(work);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return out;
}

}  // namespace kx

/*
 * Runs pile analyses on one background thread and keeps up to kKept results, each in a
 * PileAnalysisCache, oldest first. Ask replaces the queue, and the worker pops one record at a
 * time and analyses it with m_lock released. Find, Put and WaitUntilIdle share the queue,
 * m_working and the kept results under m_lock.
 */
#include "workspace/pile_analysis_prefetch.h"

#include <utility>

#include "workspace/thread_priority.h"

namespace kx {

PileAnalysisPrefetch::PileAnalysisPrefetch()
    : m_thread([this](std::stop_token stop) { Run(std::move(stop)); }) {}

PileAnalysisPrefetch::~PileAnalysisPrefetch() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // Emptied before the stop request, so the worker's wait sees an empty queue and returns
        // false instead of taking another record.
        m_queue.clear();
    }
    // The stop request wakes the worker's condition_variable_any wait, and join then waits for any
    // pile still under way.
    m_thread.request_stop();
    m_thread.join();
}

bool PileAnalysisPrefetch::Kept(const PileRecord& rec) const {
    for (const PileAnalysisCache& k : m_kept) {
        if (k.Holds(rec)) {
            return true;
        }
    }
    return false;
}

void PileAnalysisPrefetch::Ask(std::vector<PileRecord> records) {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // The old queue is dropped, not added to. A record given twice is queued twice, and the
        // second result is not kept again.
        m_queue.clear();
        for (PileRecord& rec : records) {
            if (!Kept(rec)) {
                m_queue.push_back(std::move(rec));
            }
        }
    }
    m_wake.notify_one();
}

std::optional<PileAnalysis> PileAnalysisPrefetch::Find(const PileRecord& rec) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    // The newest first: a record changed back and forth matches its latest analysis.
    for (auto k = m_kept.rbegin(); k != m_kept.rend(); ++k) {
        if (k->Holds(rec)) {
            return k->Result();
        }
    }
    return std::nullopt;
}

void PileAnalysisPrefetch::Put(const PileRecord& rec, PileAnalysis analysis) {
    const std::lock_guard<std::mutex> lock(m_lock);
    Keep(rec, std::move(analysis));
}

void PileAnalysisPrefetch::Keep(const PileRecord& rec, PileAnalysis analysis) {
    // Drops the oldest result so that no more than kKept are ever held.
    if (m_kept.size() >= kKept) {
        m_kept.pop_front();
    }
    m_kept.emplace_back().Keep(rec, std::move(analysis));
}

void PileAnalysisPrefetch::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_lock);
    // m_working is needed as well, because the queue is already empty while its last record is
    // still being analysed.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_working; });
}

void PileAnalysisPrefetch::Run(std::stop_token stop) {
    // Work nobody waits for yet: the window, the loader and a report come first.
    GiveWayToTheWindow();
    std::unique_lock<std::mutex> lock(m_lock);
    while (m_wake.wait(lock, stop, [this] { return !m_queue.empty(); })) {
        const PileRecord rec = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before the lock is let go, so WaitUntilIdle cannot see the prefetcher as idle while
        // this record is under way.
        m_working = true;
        lock.unlock();
        std::optional<PileAnalysis> analysis;
        try {
            analysis = AnalyzePile(rec);
        } catch (...) {
            // Left to the window, which analyses the pile itself when it is opened and says
            // what went wrong then.
        }
        lock.lock();
        m_working = false;
        // Put may have kept this record while the lock was free.
        if (analysis && !Kept(rec)) {
            Keep(rec, std::move(*analysis));
        }
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
    // Reached once a stop is requested; waiters are released so that none is left blocked.
    m_working = false;
    m_idle.notify_all();
}

}  // namespace kx

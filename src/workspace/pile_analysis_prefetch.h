// Analyses worked out ahead, on a thread of their own: the piles the engineer is likely to open
// next (the rows after the shown one), and those the site summary analysed, so that opening one
// shows its proposed class, depth scale and profile without waiting for the analysis. Each is
// kept with what it read (the stacked waveform, sample count, sampling interval, pile length,
// wave speed) and given only to a record that matches it to the bit.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "analysis/pile_analysis.h"
#include "analysis/pile_analysis_cache.h"
#include "record/pile_record.h"

namespace kx {

class PileAnalysisPrefetch {
public:
    PileAnalysisPrefetch();
    // Drops what is still queued and waits for the pile under way, if any.
    ~PileAnalysisPrefetch();
    PileAnalysisPrefetch(const PileAnalysisPrefetch&) = delete;
    PileAnalysisPrefetch& operator=(const PileAnalysisPrefetch&) = delete;

    // Queues these records (copies, in the order given) for analysis in place of those still
    // waiting; records already analysed are left out.
    void Ask(std::vector<PileRecord> records);
    // AnalyzePile(rec) where one was worked out for a record that matches rec.
    std::optional<PileAnalysis> Find(const PileRecord& rec) const;
    // Keeps an analysis worked out elsewhere (AnalyzePile(rec)).
    void Put(const PileRecord& rec, PileAnalysis analysis);
    // Waits until nothing is queued or under way.
    void WaitUntilIdle();

    // How many analyses are kept at most (the oldest go first): each with its waveform and
    // impedance profile at most about 13 KB, 13 MB in all.
    static constexpr size_t kKept = 1024;

private:
    void Run(std::stop_token stop);
    // With m_lock held.
    bool Kept(const PileRecord& rec) const;
    void Keep(const PileRecord& rec, PileAnalysis analysis);

    mutable std::mutex m_lock;
    std::condition_variable_any m_wake;
    std::condition_variable m_idle;
    std::deque<PileRecord> m_queue;
    bool m_working = false;
    std::deque<PileAnalysisCache> m_kept;  // oldest first
    std::jthread m_thread;                 // last: started once the rest exists, stopped first
};

}  // namespace kx

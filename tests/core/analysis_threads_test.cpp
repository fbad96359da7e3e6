// The analysis of a site's piles shared out among threads: each pile's result is the one it has
// analysed alone, in its own place, whatever the number of threads. Run under ThreadSanitizer
// too.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "analysis/pile_analysis_batch.h"
#include "analysis/pile_analysis_cache.h"
#include "synth_test_util.h"
#include "workspace/pile_analysis_prefetch.h"

namespace kx {
namespace {

// Five synthetic piles of different length and wave speed. Three carry one defect parsed from its
// text spec, and the others have none.
std::vector<PileRecord> FewPiles() {
    std::vector<PileRecord> piles;
    for (const auto& [length, speed, defect] :
         std::vector<std::tuple<double, double, const char*>>{{8, 3600, ""},
                                                              {12, 3900, "5:0.6:0.6"},
                                                              {15, 4100, "7:1:1.6"},
                                                              {10, 3800, "3:0.5:0.5"},
                                                              {18, 3700, ""}}) {
        synth::SynthOptions o;
        o.pile.lengthM = length;
        o.pile.speedMps = speed;
        if (*defect != '\0') {
            synth::Defect d;
            EXPECT_TRUE(synth::ParseDefect(defect, d));
            o.pile.defects.push_back(d);
        }
        piles.push_back(test::LoadedSynthRecord(o));
    }
    return piles;
}

// Compares with exact equality, not a tolerance: results from threads or from the prefetcher must
// match the analysis of the pile alone exactly.
void ExpectSame(const PileAnalysis& a, const PileAnalysis& b) {
    EXPECT_EQ(a.toe.timeUs, b.toe.timeUs);
    EXPECT_EQ(a.toe.confidence, b.toe.confidence);
    EXPECT_EQ(a.metresPerUs, b.metresPerUs);
    ASSERT_EQ(a.defects.size(), b.defects.size());
    for (size_t i = 0; i < a.defects.size(); ++i) {
        EXPECT_EQ(a.defects[i].depthM, b.defects[i].depthM);
        EXPECT_EQ(a.defects[i].ratio, b.defects[i].ratio);
    }
}

TEST(AnalysisThreads, EachPileAsAnalysedAloneInItsOwnPlace) {
    const std::vector<PileRecord> piles = FewPiles();
    std::vector<const PileRecord*> records;
    std::vector<PileAnalysis> alone;
    for (const PileRecord& p : piles) {
        records.push_back(&p);
        alone.push_back(AnalyzePile(p));
    }
    // Thread counts run from 0 to 8, more than the five piles. Every count must give the same
    // results, in the order of the input.
    for (unsigned threads : {0u, 1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const std::vector<PileAnalysis> together = AnalyzePiles(records, threads);
        ASSERT_EQ(together.size(), piles.size());
        for (size_t i = 0; i < piles.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectSame(together[i], alone[i]);
        }
    }
    // An empty list gives an empty result.
    EXPECT_TRUE(AnalyzePiles({}).empty());
}

TEST(AnalysisThreads, AnalysesWorkedOutAheadAreThoseOfEachPileAlone) {
    std::vector<PileRecord> piles = FewPiles();
    PileAnalysisPrefetch ahead;
    // Three piles are queued for the background thread, a fourth is kept directly with Put, and
    // the fifth is never asked for.
    ahead.Ask({piles[0], piles[1], piles[2]});
    ahead.Put(piles[3], AnalyzePile(piles[3]));
    // Without this wait, Find could run before the background results are kept.
    ahead.WaitUntilIdle();
    for (size_t i = 0; i < piles.size(); ++i) {
        SCOPED_TRACE(i);
        const std::optional<PileAnalysis> found = ahead.Find(piles[i]);
        // Only the fifth pile, never asked for, has no analysis.
        ASSERT_EQ(found.has_value(), i < 4);
        if (found) {
            ExpectSame(*found, AnalyzePile(piles[i]));
        }
    }
    // What the analysis reads changed: not that pile's any more.
    piles[1].pileLength += 1.0f;
    EXPECT_FALSE(ahead.Find(piles[1]));
    // Asked again while it works, and dropped with work still queued: it stops cleanly.
    ahead.Ask({piles[4], piles[1]});
    // The second Ask replaces the queue left by the first, and the prefetcher is then destroyed at
    // the end of the test with records possibly still queued.
    ahead.Ask({piles[1], piles[4], piles[0]});
}

TEST(PileAnalysisCache, KeepsAResultWorkedOutElsewhere) {
    std::vector<PileRecord> piles = FewPiles();
    PileAnalysisCache cache;
    EXPECT_FALSE(cache.Holds(piles[1]));
    // The result comes from the batch of one pile and is handed in, not worked out by the cache.
    cache.Keep(piles[1], AnalyzePiles({&piles[1]}).front());
    EXPECT_TRUE(cache.Holds(piles[1]));
    EXPECT_FALSE(cache.Holds(piles[2]));
    ExpectSame(cache.For(piles[1]), AnalyzePile(piles[1]));
    // No analysis was worked out by the cache itself.
    EXPECT_EQ(cache.Computations(), 0);
    // Changing one stacked sample is enough for the record no longer to match.
    piles[1].waves[kStackedSlot][300] += 500;
    EXPECT_FALSE(cache.Holds(piles[1]));
}

}  // namespace
}  // namespace kx

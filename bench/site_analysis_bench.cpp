// The site summary's analysis: every pile of a site analysed (bench_site.h's FieldPiles), on
// one thread and on every core.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/pile_analysis_batch.h"
#include "bench_site.h"

namespace {

const std::vector<kx::PileRecord>& FieldSite() {
    static const std::vector<kx::PileRecord> site = kx::bench::FieldPiles();
    return site;
}

// Argument: threads (0: one a core).
void BM_AnalyzeSite(benchmark::State& state) {
    std::vector<const kx::PileRecord*> records;
    for (const kx::PileRecord& p : FieldSite()) {
        records.push_back(&p);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(kx::AnalyzePiles(records, static_cast<unsigned>(state.range(0))));
    }
}
BENCHMARK(BM_AnalyzeSite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The site summary's analysis: every pile of a site analysed, on one thread and on every core.
// Twelve field-model piles of 8-30 m (soil, damping, a real hammer, noise; two with a necking),
// as the project loader leaves them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "analysis/pile_analysis_batch.h"
#include "record/raw_file_writer.h"
#include "synth/synth_record.h"
#include "workspace/load_steps.h"

namespace {

const std::vector<kx::PileRecord>& FieldSite() {
    static const std::vector<kx::PileRecord> site = [] {
        std::vector<kx::PileRecord> piles;
        for (int k = 0; k < 12; ++k) {
            kx::synth::SynthOptions o;
            o.pile.lengthM = 8.0 + 2 * k;
            o.field.enabled = true;
            o.seed = static_cast<uint32_t>(k + 1);
            if (k % 5 == 2) {
                o.pile.defects.push_back({0.4 * o.pile.lengthM, 0.8, 0.6, 0.3});
            }
            const kx::synth::SynthResult made = kx::synth::MakeSynthRecord(o);
            std::vector<uint8_t> bytes;
            kx::PileRecord rec;
            if (!made.status || !kx::RawFileBytes(made.record, made.stamp, bytes) ||
                !rec.ReadTestBytes(nullptr, bytes, true)) {
                std::abort();
            }
            kx::ApplyLoadSteps(rec);
            piles.push_back(rec);
        }
        return piles;
    }();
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

/*
 * Answers the analysis from one stored result and recomputes it through AnalyzePile only when the
 * record's stacked wave, sample count, interval, length or speed differ from the copies Keep
 * stored beside it.
 */
#include "analysis/pile_analysis_cache.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace kx {

bool PileAnalysisCache::Holds(const PileRecord& rec) const {
    // Bit for bit, so that a NaN read from a file matches itself.
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    // m_valid stops a fresh cache, whose zeroed fields could match an empty record, from answering
    // before anything is kept.
    return m_valid && m_sampleCount == rec.sampleCount && m_intervalUs == rec.sampleIntervalUs &&
           bits(m_pileLength) == bits(rec.pileLength) && bits(m_waveSpeed) == bits(rec.waveSpeed) &&
           m_wave == rec.waves[kStackedSlot];
}

const PileAnalysis& PileAnalysisCache::For(const PileRecord& rec) {
    if (!Holds(rec)) {
        Keep(rec, AnalyzePile(rec));
        ++m_computations;
    }
    return m_result;
}

void PileAnalysisCache::Keep(const PileRecord& rec, PileAnalysis result) {
    m_result = std::move(result);
    m_valid = true;
    m_wave = rec.waves[kStackedSlot];
    m_sampleCount = rec.sampleCount;
    m_intervalUs = rec.sampleIntervalUs;
    m_pileLength = rec.pileLength;
    m_waveSpeed = rec.waveSpeed;
}

}  // namespace kx

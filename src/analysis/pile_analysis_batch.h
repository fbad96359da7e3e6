// The analysis of many piles at once (a site's summary, its wave speed): AnalyzePile reads
// nothing but its record, so the piles are shared out among the machine's cores.
#pragma once

#include <vector>

#include "analysis/pile_analysis.h"
#include "record/pile_record.h"

namespace kx {

// AnalyzePile of each record, each result in its record's place, on `threads` threads (0: one a
// core), never more than there are records. An exception thrown by an analysis is thrown here
// once every thread has stopped.
std::vector<PileAnalysis> AnalyzePiles(const std::vector<const PileRecord*>& records,
                                       unsigned threads = 0);

}  // namespace kx

// A toe the rules are not sure of, weighed against the toes near it by fits of the whole trace
// (trace_model.h) over one span, the shaft's changes as the analysis found them, each toe
// free, in rock and on a spring.
#pragma once

#include <optional>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_analysis.h"
#include "analysis/trace_model.h"

namespace kx {

struct RefitTry {
    double startUs = 0;
    double residual = 0;
    TraceModel model;  // as fitted: its toe, the toe's time (travelUs), the soil and damping
};

struct ToeRefit {
    double rulesUs = 0;        // the rules' toe
    double rulesResidual = 0;  // the best fit of a toe of any kind at the rules' time
    double rulesWave = 0;      // the size of the wave the rules' toe was read from, signed
    double riseUs = 0;         // the blow's rise
    std::vector<RefitTry> tries;
};

// The nine fits, `runs` model runs each: a toe of each kind at the rules' time, and with its
// time fitted too (from 2.5 rises before the rules' toe to one after), started from the rules'
// toe and from a rise before it. No tries where the rules found no toe.
ToeRefit RefitToe(const EchoScan& scan, const PileAnalysis& analysis, int runs);

// The refit's toe the analysis takes: where the rules read an inverted wave (a toe in rock), a
// free or spring toe 0.4 of a rise or more before it that explains the trace `margin` times
// better than any toe in rock and than the rules' toe, and is soft: free, or on a spring of at
// most 500 Hz, its dashpot at most half the pile's impedance. A stiff spring on a heavy dashpot
// is how the model bends a toe in rock's echo to its own damping, a rise early; and the soil's
// answer to a free toe's eaten echo, or a spring's second half, is what the rules then read.
// From the refit's tries.
std::optional<double> SoftEarlierToe(const ToeRefit& refit, double margin);

// The margin SoftEarlierToe asks for in the analysis, and the runs of each of its fits.
inline constexpr double kSoftToeMargin = 1.2;
inline constexpr int kRefitRuns = 60;

}  // namespace kx

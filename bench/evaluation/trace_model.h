// A forward model of the test of the evaluation's own, to fit a record whole without knowing
// how it was made: the pile as a chain of cells of one travel time each, the waves handed on
// from joint to joint by characteristics; the shaft's soil a spring and dashpot at every joint;
// the toe free on a dashpot, fixed, or on a spring and dashpot; the concrete's damping a small
// smoothing of every wave a joint sends on. The model is linear, so the blow need not be
// modelled: the force that makes the record's own start, as the sensor saw it (its ringing,
// a double hit and the blows' spread in the stack included), is found by running the model
// backwards over the blow, and the rest of the record is what that force makes. Not a rule of
// the analysis: a probe of whether a fit a program could make tells apart the toes the rules
// confuse.
#pragma once

#include <optional>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_analysis.h"
#include "model_fit.h"
#include "synth/synth_record.h"

namespace kx::eval {

// A change of the shaft, placed by its echoes: its top's and its far end's two-way times.
struct ModelChange {
    double startUs = 0;
    double endUs = 0;
    double ratio = 1;  // its impedance against the shaft's
};

// The defects the analysis found as the model's changes, in time order: each from its echo
// (or where the one before ends) to its way back (a metre on by `metresPerUs` where none was
// seen), of the ratio read (0.5 or 1.6 where none was); only those starting a rise or more
// before `clearOfUs` (the earliest toe a fit may put its echo at), ending half a rise before it.
std::vector<ModelChange> ChangesFound(std::vector<PileDefect> defects, double metresPerUs,
                                      double clearOfUs, double riseUs);

struct TraceModel {
    double travelUs = 0;        // the toe's echo back at the head after the blow left it
    double soilLoss = 0;        // the share of the toe's echo the shaft's soil takes, below 1
    double soilSpringHz = 250;  // the soil's spring against its dashpot, k / (2 pi c)
    double smoothing = 0;       // 0 .. 0.5: how much of each wave a joint sends on lags a step
    synth::ToeCondition toe = synth::ToeCondition::kFree;
    double toeDashpot = 0.25;  // the soil under the toe against the pile's impedance
    double toeSpringHz = 400;
    std::vector<ModelChange> changes;
};

// The head's velocity at `count` samples `intervalUs` apart for a unit force (in units of the
// pile's impedance) over the first interval.
std::vector<double> ImpulseResponse(const TraceModel& m, double intervalUs, int count);

// The model's record of `observed` (its scan): the force over the blow, a value a sample from
// the blow's onset, found from the record's velocity and `response` until it has been pushing
// and lets go (at most four rises), then the velocity that force makes over the whole record.
std::vector<double> ModelVelocity(const EchoScan& observed, const std::vector<double>& response);

// That record band-passed as the analysis's scan band-passes a record, around its blow, over
// `span` (empty where the scan finds no blow).
std::vector<double> TraceModelBand(const EchoScan& observed, const TraceModel& m, FitSpan span);

struct TraceFit {
    double residual = 0;  // sum of squares over the span
    TraceModel model;
};

// The soil, the concrete's damping and the soil under the toe fitted over `span` for a toe of
// condition `toe` whose echo is back at `travelUs`, the shaft's changes as given; `runs` model
// runs at the most. With `latestUs` after `earliestUs` the toe's time is fitted too, between
// the two, from `travelUs`.
TraceFit FitToeWhole(const EchoScan& observed, synth::ToeCondition toe, double travelUs,
                     const std::vector<ModelChange>& changes, FitSpan span, int runs,
                     double earliestUs = 0, double latestUs = 0);

// A toe the rules are not sure of, weighed against the toes near it by fits of the whole
// trace over one span, the shaft's changes as the analysis found them, each toe free, in rock
// and on a spring: the rules' toe and each wave within 2.5 rises of it, or with `fitTime` the
// rules' toe and a rise before it as starts of fits that move the toe's time too (from 2.5
// rises before the rules' toe to one after). The best fit's toe is taken where it lies 0.4 of
// a rise or more from the rules' and leaves `margin` times less than the rules' toe's best.
struct RefitTry {
    double startUs = 0;
    double residual = 0;
    TraceModel model;  // as fitted: its toe, the toe's time (travelUs), the soil and damping
};
struct ToeRefit {
    std::optional<double> timeUs;  // the toe taken; none: the rules' toe stands
    double rulesResidual = 0;
    double bestResidual = 0;
    double rulesWave = 0;  // the size of the wave the rules' toe was read from, signed
    double riseUs = 0;     // the blow's rise
    std::vector<RefitTry> tries;
};
ToeRefit RefitToe(const EchoScan& scan, const PileAnalysis& analysis, double margin, bool fitTime,
                  int runs);

// A toe's echo with what the shaft's changes send back around it taken out: the model fitted
// over the trace before the toe (the changes as the analysis found them, the toe beyond the
// span), its trace subtracted from the record's over the toe's echo, and the front of the wave
// the rules read the toe from read again there.
struct CleanedToe {
    bool done = false;
    double shiftUs = 0;    // how far the front moved
    double predicted = 0;  // the largest of the model's trace within 1.5 rises before the wave
                           // and half a rise after it, against the wave's height
    double residual = 0;   // of the fit, against the sum of squares of the trace fitted
};
struct CleanOptions {
    int refine = 0;         // 1: the changes' ratios fitted after the soil, 2: their ends too
    bool onlyNear = false;  // only where an echo of two or three of the changes' ends comes
                            // back from 1.5 rises before the wave to half a rise after it
    const char* dumpPath = nullptr;  // "time us,observed,changes' trace,cleaned" a sample
};
CleanedToe CleanToeFront(const EchoScan& scan, const PileAnalysis& analysis, int runs,
                         const CleanOptions& options);

}  // namespace kx::eval

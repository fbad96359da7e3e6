// A forward model of the test, to fit a record whole without knowing how it was made: the pile
// as a chain of cells of one travel time each, the waves handed on from joint to joint by
// characteristics; the shaft's soil a spring and dashpot at every joint; the toe free on a
// dashpot, fixed, or on a spring and dashpot; the concrete's damping a small smoothing of every
// wave a joint sends on. The model is linear, so the blow need not be modelled: the force that
// makes the record's own start, as the sensor saw it (its ringing, a double hit and the blows'
// spread in the stack included), is found by running the model backwards over the blow, and
// the rest of the record is what that force makes. Where the rules, reading one wave at a
// time, cannot tell what a wave is (a toe's echo or what the shaft's changes send back around
// it), what a whole trace of the pile makes of it can.
#pragma once

#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_defects.h"

namespace kx {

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

// How the toe meets the ground below it (numbered as the evaluation's dumps number them).
enum class ModelToe { kFree, kFixed, kSpring };

struct TraceModel {
    double travelUs = 0;        // the toe's echo back at the head after the blow left it
    double soilLoss = 0;        // the share of the toe's echo the shaft's soil takes, below 1
    double soilSpringHz = 250;  // the soil's spring against its dashpot, k / (2 pi c)
    double smoothing = 0;       // 0 .. 0.5: how much of each wave a joint sends on lags a step
    ModelToe toe = ModelToe::kFree;
    double toeDashpot = 0.25;  // the soil under the toe against the pile's impedance
    double toeSpringHz = 400;
    std::vector<ModelChange> changes;
};

// What the fits search, each unknown over [0, 1] mapped onto its range: the share of the toe's
// echo the shaft's soil takes (up to this), its spring's corner frequency, the concrete's
// damping, the soil under a free or spring toe against the pile's impedance and a spring toe's
// corner frequency.
inline constexpr double kMostSoilLoss = 0.95;
inline constexpr double kSoilSpringHz[] = {100.0, 500.0};
inline constexpr double kModelSmoothing[] = {0.0, 0.5};
inline constexpr double kToeDashpot[] = {0.05, 0.65};
inline constexpr double kToeSpringHz[] = {100.0, 800.0};

// The head's velocity at `count` samples `intervalUs` apart for a unit force (in units of the
// pile's impedance) over the first interval. The cells are of about a sample's travel each way.
std::vector<double> ImpulseResponse(const TraceModel& m, double intervalUs, int count);

// The model's record of `observed` (its scan), `response` samples long at the most: the force
// over the blow, a value a sample from the blow's onset, found from the record's velocity and
// `response` until it has been pushing and lets go (at most four rises), then the velocity
// that force makes.
std::vector<double> ModelVelocity(const EchoScan& observed, const std::vector<double>& response);

// The samples fitted: from `before` samples before the blow's peak to `after` after it.
struct FitSpan {
    int before = 0;
    int after = 0;
};

// The scan's band-passed trace over `span` around its blow (zero beyond the record); empty
// where the scan found no blow.
std::vector<double> BandAroundBlow(const EchoScan& scan, FitSpan span);

// The model's record of `observed`, band-passed as the scan band-passed the record, over
// `span` around the blow (empty where the scan found no blow).
std::vector<double> TraceModelBand(const EchoScan& observed, const TraceModel& m, FitSpan span);

// The most samples the fits give a blow's rise: a record whose rise spans more is fitted at a
// coarser rate (FitScan), which the band-pass, smoothing over a sixth of a rise, loses nothing
// of what it passes at.
inline constexpr int kFitSamplesPerRise = 12;

// The scan as the fits read it. Where the blow's rise spans twice kFitSamplesPerRise samples
// or more, the record is taken every `step`-th sample from the blow's peak (step the rise over
// kFitSamplesPerRise), each the mean of the `step` samples around it, and band-passed at that
// rate: the model's runs, its band-pass and its force then cost step squared times less. The
// scan itself otherwise. Only what the fits read is there (no arrivals, no match).
EchoScan FitScan(const EchoScan& scan);

// The sum of squared differences; infinite where the lengths differ (a model run that failed).
double SumOfSquares(const std::vector<double>& a, const std::vector<double>& b);

struct TraceFit {
    double residual = 0;  // sum of squares over the span
    TraceModel model;
};

// The soil, the concrete's damping and the soil under the toe fitted over `span` for a toe of
// kind `toe` whose echo is back at `travelUs`, the shaft's changes as given; `runs` model runs
// at the most. With `latestUs` after `earliestUs` the toe's time is fitted too, between the
// two, from `travelUs`.
TraceFit FitToeWhole(const EchoScan& observed, ModelToe toe, double travelUs,
                     const std::vector<ModelChange>& changes, FitSpan span, int runs,
                     double earliestUs = 0, double latestUs = 0);

}  // namespace kx

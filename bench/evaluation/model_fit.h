// A pile's trace fitted whole with the synthetic pile model itself. Given the pile as drawn
// (its defects, blow, sensor, speed profile and trigger), the shaft's soil, the concrete's Q and
// the soil under the toe are fitted for a toe of a given condition whose echo is back at a
// given time; what is left is how well that toe explains the whole record. Not a rule of the
// analysis: a probe of what a fit of the whole trace can tell where the rules, reading one
// wave at a time, cannot (a toe in rock's answer from a free toe's echo, a spring toe's halves).
#pragma once

#include <vector>

#include "analysis/trace_model.h"
#include "record/pile_record.h"
#include "synth/synth_record.h"

namespace kx::eval {

// The stacked trace of a loaded record band-passed as the analysis scans it, the blow's peak 1,
// over `span` (zero beyond the record); empty where the scan finds no blow. The spans, the
// unknowns' ranges and the sum of squares are the analysis's own model's (trace_model.h).
std::vector<double> BandAroundBlow(const PileRecord& rec, FitSpan span);

struct ModelFit {
    double residual = 0;          // sum of squares over the span
    synth::SynthOptions options;  // the model fitted
};

// Fits a toe of condition `toe` whose echo is back `travelUs` after the blow (the pile's speed
// scaled from `drawnTravelUs`, the drawn pile's travel time) to `observed` (BandAroundBlow of
// the observed record over `span`), by Nelder-Mead over the soil's share of the toe echo and
// its spring's corner frequency (one even layer), the concrete's Q, and the soil under a free
// or spring toe and a spring toe's spring; `runs` model runs at the most. The model is run
// with one blow, noise-free, without blow-to-blow spread or double hits, and with the defects of
// `drawn` (none, for a shaft the fit knows nothing of) moved and stretched with the speed so that
// their echoes stay where the record has them, whichever toe is tried.
ModelFit FitWholeTrace(const synth::SynthOptions& drawn, double drawnTravelUs,
                       synth::ToeCondition toe, double travelUs,
                       const std::vector<double>& observed, FitSpan span, int runs);

}  // namespace kx::eval

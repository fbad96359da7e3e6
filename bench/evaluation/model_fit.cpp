#include "model_fit.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/nelder_mead.h"
#include "loaded_record.h"
#include "record/raw_file_writer.h"

namespace kx::eval {

namespace {

// Q, searched with the shared unknowns of model_fit.h.
constexpr double kQ[] = {15.0, 100.0};
// Where the search starts: a soil taking 60 %, the other unknowns 0.4 of the way along their range.
constexpr double kStart[] = {0.6 / kMostSoilLoss, 0.4, 0.4, 0.4, 0.4};

// The model's record, loaded as the project loader leaves it, band-passed over `span`.
std::vector<double> ModelBand(const synth::SynthOptions& options, FitSpan span) {
    const synth::SynthResult made = synth::MakeSynthRecord(options);
    std::vector<uint8_t> bytes;
    PileRecord rec;
    if (!made.status || !RawFileBytes(made.record, made.stamp, bytes) ||
        !LoadTestBytes(bytes, true, rec)) {
        return {};
    }
    return BandAroundBlow(rec, span);
}

}  // namespace

std::vector<double> BandAroundBlow(const PileRecord& rec, FitSpan span) {
    return BandAroundBlow(ScanEchoes(rec), span);
}

ModelFit FitWholeTrace(const synth::SynthOptions& drawn, double drawnTravelUs,
                       synth::ToeCondition toe, double travelUs,
                       const std::vector<double>& observed, FitSpan span, int runs) {
    synth::SynthOptions base = drawn;
    base.blows = 1;
    base.noise = 0;
    base.field.pulseSpread = 0;
    base.field.doubleHit = 0;
    base.field.soilLayers.clear();
    base.pile.toe = toe;
    // The toe back at `travelUs`: the speed scaled, and every defect moved and stretched with it
    // so that its echoes stay where the record has them (a fit places a change where its echo
    // is seen, whichever toe it tries).
    const double scale = drawnTravelUs / travelUs;
    base.pile.speedMps = drawn.pile.speedMps * scale;
    // A change that would lie past a toe tried earlier is not in that pile; one reaching past it
    // ends a centimetre above it.
    std::vector<synth::Defect> moved;
    for (synth::Defect d : base.pile.defects) {
        d.depthM *= scale;
        d.lengthM = std::min(d.lengthM * scale, base.pile.lengthM - 0.01 - d.depthM);
        d.taperM = std::min(d.taperM * scale, d.lengthM / 2);
        if (d.lengthM > 0.01) {
            moved.push_back(d);
        }
    }
    base.pile.defects = std::move(moved);
    const bool toeSoil = toe != synth::ToeCondition::kFixed;
    const bool toeSpring = toe == synth::ToeCondition::kSpring;
    const auto model = [&](const std::vector<double>& x) {
        synth::SynthOptions o = base;
        o.field.soilLoss = kMostSoilLoss * x[0];
        o.field.soilSpringHz = Mapped(x[1], kSoilSpringHz);
        o.field.q = Mapped(x[2], kQ);
        if (toeSoil) {
            o.field.toeDashpot = Mapped(x[3], kToeDashpot);
        }
        if (toeSpring) {
            o.field.toeSpringHz = Mapped(x[4], kToeSpringHz);
        }
        return o;
    };
    const size_t unknowns = 3 + (toeSoil ? 1 : 0) + (toeSpring ? 1 : 0);
    const auto [best, residual] = MinimizeOnUnitCube(
        [&](const std::vector<double>& x) {
            return SumOfSquares(ModelBand(model(x), span), observed);
        },
        std::vector<double>(std::begin(kStart), std::begin(kStart) + unknowns), runs);
    return {residual, model(best)};
}

}  // namespace kx::eval

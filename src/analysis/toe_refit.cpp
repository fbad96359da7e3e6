/*
 * Weighs a toe the rules read against nearby toes. RefitToe fits the whole-trace model for each
 * toe kind at the rules' time, and with the time free from two starts, keeping every fit's start,
 * residual and model. SoftEarlierToe then picks from those tries a soft toe clearly earlier than
 * the rules' toe and better than any toe in rock.
 */
#include "analysis/toe_refit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

ToeRefit RefitToe(const EchoScan& scan, const PileAnalysis& analysis, int runs) {
    ToeRefit out;
    const Arrival* wave = ToeArrival(scan, analysis.toe);
    // `rulesWave` stays 0 here, so SoftEarlierToe returns nothing for this refit.
    if (!scan.ok || wave == nullptr || !(analysis.metresPerUs > 0)) {
        return out;
    }
    const double riseUs = scan.width * scan.intervalUs;
    const double rulesUs = *analysis.toe.timeUs;
    out.riseUs = riseUs;
    out.rulesUs = rulesUs;
    out.rulesWave = wave->amplitude;
    // With the rules' toe at 2000 µs and a 100 µs rise, for example, the toe may move from 1750 µs
    // to 2100 µs.
    const double earliestUs = rulesUs - 2.5 * riseUs;
    const double latestUs = rulesUs + riseUs;
    // Every fit over the same span, with the same changes: the defects found clear of the
    // earliest toe the fits can move to.
    const EchoScan fits = FitScan(scan);
    // The span reaches four rises past the latest toe a fit may move to, so every try's echo lies
    // inside one shared span.
    const FitSpan span{fits.width, static_cast<int>(latestUs / fits.intervalUs) + 4 * fits.width};
    const std::vector<ModelChange> changes =
        ChangesFound(analysis.defects, analysis.metresPerUs, earliestUs, riseUs);
    out.rulesResidual = std::numeric_limits<double>::infinity();
    for (ModelToe toe : {ModelToe::kFree, ModelToe::kSpring, ModelToe::kFixed}) {
        const TraceFit atRules = FitToeWhole(fits, toe, rulesUs, changes, span, runs);
        out.rulesResidual = std::min(out.rulesResidual, atRules.residual);
        out.tries.push_back({rulesUs, atRules.residual, atRules.model});
        for (double startUs : {rulesUs, rulesUs - riseUs}) {
            const TraceFit moved =
                FitToeWhole(fits, toe, startUs, changes, span, runs, earliestUs, latestUs);
            out.tries.push_back({startUs, moved.residual, moved.model});
        }
    }
    return out;
}

std::optional<double> SoftEarlierToe(const ToeRefit& refit, double margin) {
    if (!(refit.rulesWave < 0)) {
        return std::nullopt;
    }
    double inRock = std::numeric_limits<double>::infinity();
    const RefitTry* upright = nullptr;
    // Rock tries only give their best residual, while free and spring tries compete to be the
    // single best upright one.
    for (const RefitTry& t : refit.tries) {
        if (t.model.toe == ModelToe::kFixed) {
            inRock = std::min(inRock, t.residual);
        } else if (upright == nullptr || t.residual < upright->residual) {
            upright = &t;
        }
    }
    if (upright == nullptr) {
        return std::nullopt;
    }
    const TraceModel& m = upright->model;
    const bool early =
        m.travelUs < refit.rulesUs && std::fabs(m.travelUs - refit.rulesUs) > 0.4 * refit.riseUs;
    // With a margin of 1.2, a best rock residual of 10 and a rules' residual of 9, the upright try
    // needs a residual under 7.5.
    const bool better = upright->residual * margin < std::min(inRock, refit.rulesResidual);
    const bool soft = !(m.toe == ModelToe::kSpring && m.toeSpringHz > 500) && !(m.toeDashpot > 0.5);
    if (early && better && soft) {
        return m.travelUs;
    }
    return std::nullopt;
}

}  // namespace kx

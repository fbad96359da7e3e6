#include "analysis/toe_refit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

double ToeWave(const EchoScan& scan, const PileToe& toe) {
    if (!toe.timeUs) {
        return 0;
    }
    double nearest = std::numeric_limits<double>::infinity();
    double wave = 0;
    for (const Arrival& a : scan.arrivals) {
        const double apart = std::fabs(a.timeUs - toe.echoUs.value_or(*toe.timeUs));
        if (apart < nearest) {
            nearest = apart;
            wave = a.amplitude;
        }
    }
    return wave;
}

ToeRefit RefitToe(const EchoScan& scan, const PileAnalysis& analysis, double margin, bool fitTime,
                  int runs) {
    ToeRefit out;
    if (!scan.ok || !analysis.toe.timeUs || !(analysis.metresPerUs > 0)) {
        return out;
    }
    const double riseUs = scan.width * scan.intervalUs;
    const double rulesUs = *analysis.toe.timeUs;
    out.riseUs = riseUs;
    out.rulesUs = rulesUs;
    out.rulesWave = ToeWave(scan, analysis.toe);
    // Where a fit starts; with `fitTime` the toe's time is free over [earliest, latest].
    std::vector<double> starts = {rulesUs};
    double earliestUs = rulesUs, latestUs = rulesUs;
    if (fitTime) {
        starts.push_back(rulesUs - riseUs);
        earliestUs = rulesUs - 2.5 * riseUs;
        latestUs = rulesUs + riseUs;
    } else {
        for (const Arrival& a : scan.arrivals) {
            const double apart = std::fabs(a.timeUs - rulesUs);
            if (!a.insideBlow && apart <= 2.5 * riseUs && apart > 0.4 * riseUs) {
                starts.push_back(a.timeUs);
                earliestUs = std::min(earliestUs, a.timeUs);
                latestUs = std::max(latestUs, a.timeUs);
            }
        }
    }
    // Every hypothesis over the same span, with the same changes: the defects found clear of
    // the earliest toe tried.
    const EchoScan fits = FitScan(scan);
    const FitSpan span{fits.width, static_cast<int>(latestUs / fits.intervalUs) + 4 * fits.width};
    const std::vector<ModelChange> changes =
        ChangesFound(analysis.defects, analysis.metresPerUs, earliestUs, riseUs);
    out.rulesResidual = out.bestResidual = std::numeric_limits<double>::infinity();
    double bestUs = rulesUs;
    for (ModelToe toe : {ModelToe::kFree, ModelToe::kSpring, ModelToe::kFixed}) {
        for (size_t i = 0; i < starts.size(); ++i) {
            const bool rules = i == 0;
            TraceFit fit = FitToeWhole(fits, toe, starts[i], changes, span, runs);
            if (fitTime) {
                if (rules) {
                    out.rulesResidual = std::min(out.rulesResidual, fit.residual);
                    out.tries.push_back({starts[i], fit.residual, fit.model});
                }
                fit = FitToeWhole(fits, toe, starts[i], changes, span, runs, earliestUs, latestUs);
            } else if (rules) {
                out.rulesResidual = std::min(out.rulesResidual, fit.residual);
            }
            out.tries.push_back({starts[i], fit.residual, fit.model});
            if (fit.residual < out.bestResidual) {
                out.bestResidual = fit.residual;
                bestUs = fit.model.travelUs;
            }
        }
    }
    if (std::fabs(bestUs - rulesUs) > 0.4 * riseUs &&
        out.bestResidual * margin < out.rulesResidual) {
        out.timeUs = bestUs;
    }
    return out;
}

std::optional<double> SoftEarlierToe(const ToeRefit& refit, double margin) {
    if (!(refit.rulesWave < 0)) {
        return std::nullopt;
    }
    double inRock = std::numeric_limits<double>::infinity();
    const RefitTry* upright = nullptr;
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
    const bool better = upright->residual * margin < std::min(inRock, refit.rulesResidual);
    const bool soft = !(m.toe == ModelToe::kSpring && m.toeSpringHz > 500) && !(m.toeDashpot > 0.5);
    if (early && better && soft) {
        return m.travelUs;
    }
    return std::nullopt;
}

}  // namespace kx

/*
 * Fits the shaft's changes with a fixed toe placed past the wave on the downsampled scan, from a
 * rise before the blow's peak to two rises before the wave, then refines the changes' ratios and
 * ends. It then subtracts the refined model, run at the full rate, from the band-passed record and
 * times the wave's leading edge again.
 */
#include "analysis/toe_front.h"

#include <algorithm>
#include <cmath>

#include "analysis/nelder_mead.h"
#include "analysis/trace_model.h"

namespace kx {

CleanedToe CleanToeFront(const EchoScan& scan, const PileAnalysis& analysis, int runs) {
    CleanedToe out;
    // Without a toe time, an echo time or any defect there is nothing to take out.
    if (!scan.ok || !analysis.toe.timeUs || !analysis.toe.echoUs || analysis.defects.empty()) {
        return out;
    }
    const double dt = scan.intervalUs;
    const int w = scan.width;
    const double riseUs = w * dt;
    const Arrival* wave = ToeArrival(scan, analysis.toe);
    if (wave == nullptr || wave->insideBlow) {
        return out;
    }
    const std::vector<ModelChange> changes =
        ChangesFound(analysis.defects, analysis.metresPerUs, wave->timeUs, riseUs);
    if (changes.empty()) {
        return out;
    }
    // Fitted up to a rise before the wave (at the fits' rate); the toe's echo lies beyond the
    // whole span.
    const int waveAfter = wave->index - scan.peak;
    const FitSpan whole{w, waveAfter + 2 * w};
    // The fit would end less than two rises after the blow's peak: a wave 3w after the peak, for
    // example, leaves only w.
    if (waveAfter - 2 * w < 2 * w) {
        return out;
    }
    const EchoScan fits = FitScan(scan);
    const int step = static_cast<int>(std::lround(fits.intervalUs / dt));
    // `step` is the number of fine samples per fitted sample, so the fit span's end is given at
    // the coarser rate.
    const FitSpan before{fits.width, (waveAfter - 2 * w) / step};
    const double farUs = (waveAfter + 6 * w) * dt;
    TraceFit fit = FitToeWhole(fits, ModelToe::kFixed, farUs, changes, before, runs);
    const std::vector<double> target = BandAroundBlow(fits, before);
    {
        // Then the changes' ratios, each within a factor of two of the one read, and their two
        // ends' times, each within 0.3 of a rise.
        const TraceModel soil = fit.model;
        const auto refined = [&](const std::vector<double>& x) {
            TraceModel m = soil;
            for (size_t i = 0; i < m.changes.size(); ++i) {
                // Each unknown lies in [0, 1]: 0.5 keeps the fitted value, 0 halves a ratio and 1
                // doubles it, and the times move by up to 0.3 rise either way.
                m.changes[i].ratio = changes[i].ratio * std::exp2(2 * x[3 * i] - 1);
                m.changes[i].startUs += (2 * x[3 * i + 1] - 1) * 0.3 * riseUs;
                m.changes[i].endUs += (2 * x[3 * i + 2] - 1) * 0.3 * riseUs;
            }
            return m;
        };
        const auto [best, residual] = MinimizeOnUnitCube(
            [&](const std::vector<double>& x) {
                return SumOfSquares(TraceModelBand(fits, refined(x), before), target);
            },
            std::vector<double>(3 * changes.size(), 0.5), 2 * runs);
        // The refinement replaces the first fit only where it lowers the residual.
        if (residual < fit.residual) {
            fit = {residual, refined(best)};
        }
    }
    out.residual = fit.residual /
                   std::max(1e-12, SumOfSquares(target, std::vector<double>(target.size(), 0.0)));
    const std::vector<double> observed = BandAroundBlow(scan, whole);
    const std::vector<double> model = TraceModelBand(scan, fit.model, whole);
    if (observed.size() != model.size()) {
        return out;
    }
    std::vector<double> cleaned = observed;
    for (size_t i = 0; i < cleaned.size(); ++i) {
        cleaned[i] -= model[i];
    }
    // The span's vectors start `whole.before` samples before the blow's peak, so this is the
    // wave's own sample in them.
    const int at = whole.before + waveAfter;
    const int sign = wave->amplitude > 0 ? 1 : -1;
    double most = 0;
    for (int i = std::max(0, at - 3 * w / 2); i <= std::min<int>(model.size() - 1, at + w / 2);
         ++i) {
        most = std::max(most, std::fabs(model[i]));
    }
    out.predicted = most / std::max(1e-9, std::fabs(observed[at]));
    // Both edges are read at the same sample with the wave's sign, and their difference in fine
    // samples is scaled by the fine interval.
    out.shiftUs = (LeadingEdge(cleaned, at, sign, w) - LeadingEdge(observed, at, sign, w)) * dt;
    out.done = true;
    return out;
}

}  // namespace kx

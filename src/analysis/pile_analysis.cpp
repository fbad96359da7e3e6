#include "analysis/pile_analysis.h"

#include <cmath>

#include "analysis/proposed_class.h"
#include "analysis/toe_front.h"
#include "analysis/toe_refit.h"

namespace kx {

namespace {

// Where the whole trace puts the toe elsewhere than the rules: a soft toe before the inverted
// wave an unsure toe was read from, or else the toe's front read with the shaft's changes taken
// out. None: the rules' toe stands.
std::optional<double> MovedToe(const EchoScan& scan, const PileAnalysis& rules) {
    const PileToe& toe = rules.toe;
    if (!toe.timeUs) {
        return std::nullopt;
    }
    const Arrival* wave = ToeArrival(scan, toe);
    if (toe.confidence < kSureToe && wave != nullptr && wave->amplitude < 0) {
        const ToeRefit refit = RefitToe(scan, rules, kRefitRuns);
        if (const std::optional<double> soft = SoftEarlierToe(refit, kSoftToeMargin)) {
            return soft;
        }
    }
    // A shift under half a sample is the fit's own wobble, not another front.
    const CleanedToe cleaned = CleanToeFront(scan, rules);
    if (cleaned.done && std::fabs(cleaned.shiftUs) >= 0.5 * scan.intervalUs) {
        return *toe.timeUs + cleaned.shiftUs;
    }
    return std::nullopt;
}

}  // namespace

int RepeatsOf(const EchoScan& scan, double timeUs, double amplitude) {
    const double riseUs = scan.width * scan.intervalUs;
    if (!scan.ok || !(timeUs > riseUs)) {
        return 0;
    }
    int repeats = 0;
    for (int k = 2;; ++k) {
        bool found = false;
        for (const Arrival& a : scan.arrivals) {
            found = found || (std::fabs(a.timeUs - k * timeUs) <= riseUs &&
                              (a.amplitude > 0) == (amplitude > 0));
        }
        if (!found) {
            return repeats;
        }
        ++repeats;
    }
}

PileAnalysis AnalyzeForToe(const PileRecord& rec, const EchoScan& scan, const PileToe& toe) {
    PileAnalysis out;
    out.toe = toe;
    out.metresPerUs = MetresPerMicrosecond(rec, out.toe);
    out.defects = PickDefects(scan, ShaftEndUs(rec, out.toe), out.metresPerUs);
    // Under a severe necking the toe's echo is weak beside the necking's own coming back
    // again: the toe found there is never sure.
    const double severe = ClassThresholds{}.severeNecking;
    for (const PileDefect& d : out.defects) {
        if (d.kind == DefectKind::kNecking && d.ratio && *d.ratio < severe) {
            out.toe.confidence *= kUnsureToe;
            break;
        }
    }
    out.impedance = ImpedanceFromDefects(scan, out.toe, out.defects, out.metresPerUs);
    for (const PileDefect& d : out.defects) {
        if (d.kind == DefectKind::kNecking) {
            out.periodicEchoes = RepeatsOf(scan, d.timeUs, 1.0);
            break;
        }
    }
    return out;
}

PileAnalysis AnalyzeByRules(const PileRecord& rec, const EchoScan& scan) {
    return AnalyzeForToe(rec, scan, PickPileToe(scan, rec.pileLength, rec.waveSpeed));
}

PileAnalysis AnalyzePile(const PileRecord& rec) {
    const EchoScan scan = ScanEchoes(rec);
    PileToe toe = PickPileToe(scan, rec.pileLength, rec.waveSpeed);
    const PileAnalysis rules = AnalyzeForToe(rec, scan, toe);
    if (const std::optional<double> moved = MovedToe(scan, rules)) {
        // The defects found again for the toe moved: every depth is scaled by it.
        toe.timeUs = moved;
        return AnalyzeForToe(rec, scan, toe);
    }
    return rules;
}

}  // namespace kx

#include "analysis/trace_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/nelder_mead.h"

namespace kx {

namespace {

// The blow's force is found over this many rises from its onset at the most.
constexpr int kBlowRises = 4;

// `band` over `span` around the scan's blow, zero beyond it.
std::vector<double> Around(const EchoScan& scan, const std::vector<double>& band, FitSpan span) {
    if (!scan.ok) {
        return {};
    }
    std::vector<double> out;
    out.reserve(static_cast<size_t>(std::max(0, span.before + span.after + 1)));
    for (int k = -span.before; k <= span.after; ++k) {
        const int i = scan.peak + k;
        out.push_back(i >= 0 && i < static_cast<int>(band.size()) ? band[i] : 0.0);
    }
    return out;
}

}  // namespace

std::vector<ModelChange> ChangesFound(std::vector<PileDefect> defects, double metresPerUs,
                                      double clearOfUs, double riseUs) {
    std::sort(defects.begin(), defects.end(),
              [](const PileDefect& a, const PileDefect& b) { return a.timeUs < b.timeUs; });
    const double metreUs = metresPerUs > 0 ? 1.0 / metresPerUs : riseUs;
    std::vector<ModelChange> out;
    for (const PileDefect& d : defects) {
        const double startUs = out.empty() ? d.timeUs : std::max(d.timeUs, out.back().endUs);
        if (startUs >= clearOfUs - riseUs) {
            break;
        }
        const double endUs =
            std::min(d.endUs > d.timeUs ? d.endUs : d.timeUs + metreUs, clearOfUs - 0.5 * riseUs);
        if (endUs > startUs) {
            out.push_back(
                {startUs, endUs, d.ratio.value_or(d.kind == DefectKind::kBulge ? 1.6 : 0.5)});
        }
    }
    return out;
}

std::vector<double> ImpulseResponse(const TraceModel& m, double intervalUs, int count) {
    std::vector<double> out(static_cast<size_t>(std::max(count, 0)), 0.0);
    if (count <= 0 || !(m.travelUs > 0) || !(intervalUs > 0)) {
        return out;
    }
    // Cells of about a sample's travel each way; every wave a joint sends on lags by
    // `smoothing` steps on average, so the step is shortened to keep the toe's echo at its time.
    const int cells = std::max(4, static_cast<int>(std::ceil(m.travelUs / (2.0 * intervalUs))));
    const double b = std::clamp(m.smoothing, 0.0, 0.5);
    const double tau = m.travelUs / (2.0 * cells * (1.0 + b));
    std::vector<double> z(static_cast<size_t>(cells), 1.0);
    for (int j = 0; j < cells; ++j) {
        const double middleUs = m.travelUs * (j + 0.5) / cells;
        for (const ModelChange& c : m.changes) {
            if (middleUs >= c.startUs && middleUs < c.endUs) {
                z[j] = c.ratio;
            }
        }
    }
    // An even soil: a dashpot at each joint takes its share of a passing wave both ways.
    const double c = -std::log(1.0 - std::clamp(m.soilLoss, 0.0, 0.99)) / cells;
    const double k = c * 2.0 * std::numbers::pi * m.soilSpringHz * 1e-6;
    const bool fixedToe = m.toe == ModelToe::kFixed;
    const double ct = m.toeDashpot * z[cells - 1];
    const double kt =
        m.toe == ModelToe::kSpring ? ct * 2.0 * std::numbers::pi * m.toeSpringHz * 1e-6 : 0.0;
    // down[j]: the wave in cell j on its way to joint j + 1; up[j]: on its way to joint j. The
    // last unsmoothed wave each joint sent is kept for the smoothing. A joint's velocity is
    // in[j] * from[j] + back[j] * toward[j] - x[j] * held[j] (its displacement x held by the
    // soil's spring), each factor over the joint's impedances and soil, worked out once.
    std::vector<double> down(cells, 0.0), up(cells, 0.0), nextDown(cells), nextUp(cells);
    std::vector<double> sentDown(cells, 0.0), sentUp(cells, 0.0);
    std::vector<double> x(static_cast<size_t>(cells) + 1, 0.0);
    std::vector<double> from(cells + 1, 0.0), toward(cells + 1, 0.0), held(cells + 1, 0.0);
    for (int j = 0; j <= cells; ++j) {
        double d = 0;
        if (j == 0) {
            d = z[0] + c + k * tau;
            toward[j] = 2 * z[0] / d;
            held[j] = k / d;
        } else if (j < cells) {
            d = z[j - 1] + z[j] + c + k * tau;
            from[j] = 2 * z[j - 1] / d;
            toward[j] = 2 * z[j] / d;
            held[j] = k / d;
        } else if (!fixedToe) {
            d = z[j - 1] + ct + kt * tau;
            from[j] = 2 * z[j - 1] / d;
            held[j] = kt / d;
        }
    }
    const double blowToward = 1.0 / (z[0] + c + k * tau);
    double lastV = 0, lastT = 0;
    int sample = 0;
    // A joint a wave has not reached yet holds nothing, and what a joint does at step n reaches
    // the head no sooner than as many steps later as it lies joints down: each step only the
    // joints from the head to the front, and no further than the head can still hear before the
    // last step, are worked out (the record is the same as with every joint, to the last bit).
    const long lastStep = static_cast<long>(std::ceil((count - 1) * intervalUs / tau)) + 1;
    for (long n = 0; sample < count; ++n) {
        const long reach = std::min(n, lastStep - n + 1);
        const double t = n * tau;
        // The head, pushed by the blow over the first interval.
        const double head =
            (t < intervalUs ? blowToward : 0.0) + up[0] * toward[0] - x[0] * held[0];
        x[0] += head * tau;
        {
            const double raw = head - up[0];
            nextDown[0] = (1 - b) * raw + b * sentDown[0];
            sentDown[0] = raw;
        }
        const int last = static_cast<int>(std::min<long>(cells - 1, reach));
        for (int j = 1; j <= last; ++j) {
            const double in = down[j - 1];
            const double back = up[j];
            const double v = in * from[j] + back * toward[j] - x[j] * held[j];
            x[j] += v * tau;
            const double rawUp = v - in;
            nextUp[j - 1] = (1 - b) * rawUp + b * sentUp[j - 1];
            sentUp[j - 1] = rawUp;
            const double rawDown = v - back;
            nextDown[j] = (1 - b) * rawDown + b * sentDown[j];
            sentDown[j] = rawDown;
        }
        if (cells <= reach) {
            // The toe: free or on the soil under it; fixed, it does not move.
            const double in = down[cells - 1];
            const double v = in * from[cells] - x[cells] * held[cells];
            x[cells] += v * tau;
            const double rawUp = v - in;
            nextUp[cells - 1] = (1 - b) * rawUp + b * sentUp[cells - 1];
            sentUp[cells - 1] = rawUp;
        }
        std::swap(down, nextDown);
        std::swap(up, nextUp);
        for (; sample < count && sample * intervalUs <= t; ++sample) {
            const double s = sample * intervalUs;
            out[sample] = n == 0 ? head : lastV + (head - lastV) * (s - lastT) / (t - lastT);
        }
        lastV = head;
        lastT = t;
    }
    return out;
}

std::vector<double> ModelVelocity(const EchoScan& observed, const std::vector<double>& response) {
    const std::vector<double>& v = observed.velocity;
    const int n = std::min(static_cast<int>(v.size()), static_cast<int>(response.size()));
    std::vector<double> out(static_cast<size_t>(std::max(n, 0)), 0.0);
    if (n == 0 || !(std::fabs(response[0]) > 0)) {
        return out;
    }
    // The force from the blow's onset, sample by sample: what the record's velocity has beyond
    // what the force so far makes, until the force has risen and fallen back to nothing.
    const int onset = std::max(0, observed.peak - observed.width + 1);
    const int last = std::min(n - 1, onset + kBlowRises * observed.width);
    std::vector<double> force;
    double strongest = 0;
    for (int i = onset; i <= last; ++i) {
        double made = 0;
        for (size_t k = 0; k < force.size(); ++k) {
            made += force[k] * response[i - onset - k];
        }
        const double f = (v[i] - made) / response[0];
        if (strongest > 0 && f <= 0) {
            break;
        }
        strongest = std::max(strongest, f);
        force.push_back(f);
    }
    for (int i = onset; i < n; ++i) {
        double sum = 0;
        for (size_t k = 0; k < force.size() && static_cast<int>(k) <= i - onset; ++k) {
            sum += force[k] * response[i - onset - k];
        }
        out[i] = sum;
    }
    return out;
}

EchoScan FitScan(const EchoScan& scan) {
    const int step = scan.width / kFitSamplesPerRise;
    if (!scan.ok || step < 2) {
        return scan;
    }
    EchoScan out;
    const int first = scan.peak % step;  // the first fine sample taken
    const int n = static_cast<int>(scan.velocity.size());
    out.sampleCount = (n - first + step - 1) / step;
    out.intervalUs = scan.intervalUs * step;
    out.peak = (scan.peak - first) / step;
    out.width = std::max(2, static_cast<int>(std::lround(static_cast<double>(scan.width) / step)));
    out.velocity.assign(static_cast<size_t>(out.sampleCount), 0.0);
    for (int k = 0; k < out.sampleCount; ++k) {
        const int centre = first + k * step;
        const int lo = std::max(0, centre - step / 2);
        const int hi = std::min(n - 1, lo + step - 1);
        double sum = 0;
        for (int i = lo; i <= hi; ++i) {
            sum += scan.velocity[i];
        }
        out.velocity[k] = sum / (hi - lo + 1);
    }
    out.band = BandLikeScan(out, out.velocity, 0, out.sampleCount - 1);
    out.ok = true;
    return out;
}

double SumOfSquares(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return std::numeric_limits<double>::infinity();
    }
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    }
    return sum;
}

std::vector<double> BandAroundBlow(const EchoScan& scan, FitSpan span) {
    return Around(scan, scan.band, span);
}

std::vector<double> TraceModelBand(const EchoScan& observed, const TraceModel& m, FitSpan span) {
    if (!observed.ok) {
        return {};
    }
    // The record is made only as far as the band-pass over the span reaches (its slow side
    // smooths over four rises either way): what lies beyond leaves the span as it is.
    const int count =
        std::clamp(observed.peak + span.after + 5 * observed.width + 1, 0, observed.sampleCount);
    const std::vector<double> v =
        ModelVelocity(observed, ImpulseResponse(m, observed.intervalUs, count));
    return Around(
        observed,
        BandLikeScan(observed, v, observed.peak - span.before, observed.peak + span.after), span);
}

TraceFit FitToeWhole(const EchoScan& observed, ModelToe toe, double travelUs,
                     const std::vector<ModelChange>& changes, FitSpan span, int runs,
                     double earliestUs, double latestUs) {
    const bool freeTime = latestUs > earliestUs;
    const std::vector<double> target = BandAroundBlow(observed, span);
    const bool toeSoil = toe != ModelToe::kFixed;
    const bool toeSpring = toe == ModelToe::kSpring;
    const auto model = [&](const std::vector<double>& x) {
        TraceModel m;
        m.travelUs = freeTime ? earliestUs + (latestUs - earliestUs) * x.back() : travelUs;
        m.changes = changes;
        m.toe = toe;
        m.soilLoss = kMostSoilLoss * x[0];
        m.soilSpringHz = Mapped(x[1], kSoilSpringHz);
        m.smoothing = Mapped(x[2], kModelSmoothing);
        if (toeSoil) {
            m.toeDashpot = Mapped(x[3], kToeDashpot);
        }
        if (toeSpring) {
            m.toeSpringHz = Mapped(x[4], kToeSpringHz);
        }
        return m;
    };
    std::vector<double> start = {0.6 / kMostSoilLoss, 0.4, 0.2, 0.4, 0.4};
    start.resize(3 + (toeSoil ? 1 : 0) + (toeSpring ? 1 : 0));
    if (freeTime) {
        start.push_back(std::clamp((travelUs - earliestUs) / (latestUs - earliestUs), 0.0, 1.0));
    }
    const auto [best, residual] = MinimizeOnUnitCube(
        [&](const std::vector<double>& x) {
            return SumOfSquares(TraceModelBand(observed, model(x), span), target);
        },
        start, runs);
    return {residual, model(best)};
}

}  // namespace kx

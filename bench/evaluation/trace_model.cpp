#include "trace_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

#include "nelder_mead.h"
#include "record/pile_record.h"

namespace kx::eval {

namespace {

// The concrete's damping, searched with the shared unknowns of model_fit.h.
constexpr double kSmoothing[] = {0.0, 0.5};
// The model's head velocity is written as counts of this many to the micro-unit.
constexpr double kCounts = 1e6;
// The blow's force is found over this many rises from its onset at the most.
constexpr int kBlowRises = 4;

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
    // Cells of about half a sample's travel each way; every wave a joint sends on lags by
    // `smoothing` steps on average, so the step is shortened to keep the toe's echo at its time.
    const int cells = std::max(4, static_cast<int>(std::ceil(m.travelUs / intervalUs)));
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
    const bool fixedToe = m.toe == synth::ToeCondition::kFixed;
    const double ct = m.toeDashpot * z[cells - 1];
    const double kt = m.toe == synth::ToeCondition::kSpring
                          ? ct * 2.0 * std::numbers::pi * m.toeSpringHz * 1e-6
                          : 0.0;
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
    for (long n = 0; sample < count; ++n) {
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
        for (int j = 1; j < cells; ++j) {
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
        {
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

std::vector<double> TraceModelBand(const EchoScan& observed, const TraceModel& m, FitSpan span) {
    // The record is made only as far as the band-pass over the span reaches (its slow side
    // smooths over four rises either way): what lies beyond leaves the span as it is.
    const int count = std::clamp(observed.peak + span.after + 5 * observed.width + 1, 0,
                                 std::min(observed.sampleCount, kMaxSamples));
    const std::vector<double> v =
        ModelVelocity(observed, ImpulseResponse(m, observed.intervalUs, count));
    PileRecord rec;
    rec.sampleCount = static_cast<int16_t>(count);
    rec.sampleIntervalUs = static_cast<int32_t>(observed.intervalUs);
    rec.integrated = true;
    rec.waveAbsent[kStackedSlot] = false;
    for (int i = 0; i < count && i < static_cast<int>(v.size()); ++i) {
        rec.waves[kStackedSlot][i] = static_cast<int32_t>(std::lround(kCounts * v[i]));
    }
    return BandAroundBlow(rec, span);
}

TraceFit FitToeWhole(const EchoScan& observed, synth::ToeCondition toe, double travelUs,
                     const std::vector<ModelChange>& changes, FitSpan span, int runs,
                     double earliestUs, double latestUs) {
    const bool freeTime = latestUs > earliestUs;
    const std::vector<double> target = BandAroundBlow(observed, span);
    const bool toeSoil = toe != synth::ToeCondition::kFixed;
    const bool toeSpring = toe == synth::ToeCondition::kSpring;
    const auto model = [&](const std::vector<double>& x) {
        TraceModel m;
        m.travelUs = freeTime ? earliestUs + (latestUs - earliestUs) * x.back() : travelUs;
        m.changes = changes;
        m.toe = toe;
        m.soilLoss = kMostSoilLoss * x[0];
        m.soilSpringHz = Mapped(x[1], kSoilSpringHz);
        m.smoothing = Mapped(x[2], kSmoothing);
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

ToeRefit RefitToe(const EchoScan& scan, const PileAnalysis& analysis, double margin, bool fitTime,
                  int runs) {
    ToeRefit out;
    if (!scan.ok || !analysis.toe.timeUs || !(analysis.metresPerUs > 0)) {
        return out;
    }
    const double riseUs = scan.width * scan.intervalUs;
    const double rulesUs = *analysis.toe.timeUs;
    out.riseUs = riseUs;
    double nearest = std::numeric_limits<double>::infinity();
    for (const Arrival& a : scan.arrivals) {
        const double apart = std::fabs(a.timeUs - analysis.toe.echoUs.value_or(rulesUs));
        if (apart < nearest) {
            nearest = apart;
            out.rulesWave = a.amplitude;
        }
    }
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
    const FitSpan span{scan.width, static_cast<int>(latestUs / scan.intervalUs) + 4 * scan.width};
    const std::vector<ModelChange> changes =
        ChangesFound(analysis.defects, analysis.metresPerUs, earliestUs, riseUs);
    out.rulesResidual = out.bestResidual = std::numeric_limits<double>::infinity();
    double bestUs = rulesUs;
    for (synth::ToeCondition toe :
         {synth::ToeCondition::kFree, synth::ToeCondition::kSpring, synth::ToeCondition::kFixed}) {
        for (size_t i = 0; i < starts.size(); ++i) {
            const bool rules = i == 0;
            TraceFit fit = FitToeWhole(scan, toe, starts[i], changes, span, runs);
            if (fitTime) {
                if (rules) {
                    out.rulesResidual = std::min(out.rulesResidual, fit.residual);
                    out.tries.push_back({starts[i], fit.residual, fit.model});
                }
                fit = FitToeWhole(scan, toe, starts[i], changes, span, runs, earliestUs, latestUs);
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

CleanedToe CleanToeFront(const EchoScan& scan, const PileAnalysis& analysis, int runs,
                         const CleanOptions& options) {
    CleanedToe out;
    if (!scan.ok || !analysis.toe.timeUs || !analysis.toe.echoUs || analysis.defects.empty()) {
        return out;
    }
    const double dt = scan.intervalUs;
    const int w = scan.width;
    const double riseUs = w * dt;
    const Arrival* wave = nullptr;
    for (const Arrival& a : scan.arrivals) {
        if (wave == nullptr || std::fabs(a.timeUs - *analysis.toe.echoUs) <
                                   std::fabs(wave->timeUs - *analysis.toe.echoUs)) {
            wave = &a;
        }
    }
    if (wave == nullptr || wave->insideBlow) {
        return out;
    }
    const std::vector<ModelChange> changes =
        ChangesFound(analysis.defects, analysis.metresPerUs, wave->timeUs, riseUs);
    if (changes.empty()) {
        return out;
    }
    if (options.onlyNear) {
        // ends[0] = 0 is no pass: ends[i] + ends[j] + ends[0] is an echo of two.
        std::vector<double> ends = {0.0};
        for (const ModelChange& c : changes) {
            ends.push_back(c.startUs);
            ends.push_back(c.endUs);
        }
        bool near = false;
        for (size_t i = 1; i < ends.size(); ++i) {
            for (size_t j = i; j < ends.size(); ++j) {
                for (size_t k = 0; k <= j; ++k) {
                    const double lag = ends[i] + ends[j] + ends[k] - wave->timeUs;
                    near = near || (lag >= -1.5 * riseUs && lag <= 0.5 * riseUs);
                }
            }
        }
        if (!near) {
            return out;
        }
    }
    // Fitted up to a rise before the wave; the toe's echo lies beyond the whole span.
    const int waveAfter = wave->index - scan.peak;
    const FitSpan before{w, waveAfter - 2 * w};
    const FitSpan whole{w, waveAfter + 2 * w};
    if (before.after < 2 * w) {
        return out;
    }
    const double farUs = (waveAfter + 6 * w) * dt;
    TraceFit fit = FitToeWhole(scan, synth::ToeCondition::kFixed, farUs, changes, before, runs);
    const std::vector<double> target = BandAroundBlow(scan, before);
    if (options.refine > 0) {
        // The changes' ratios too, each within a factor of two of the one read, and their two
        // ends' times, each within 0.3 of a rise.
        const bool times = options.refine > 1;
        const size_t each = times ? 3 : 1;
        const TraceModel soil = fit.model;
        const auto refined = [&](const std::vector<double>& x) {
            TraceModel m = soil;
            for (size_t i = 0; i < m.changes.size(); ++i) {
                m.changes[i].ratio = changes[i].ratio * std::exp2(2 * x[each * i] - 1);
                if (times) {
                    m.changes[i].startUs += (2 * x[each * i + 1] - 1) * 0.3 * riseUs;
                    m.changes[i].endUs += (2 * x[each * i + 2] - 1) * 0.3 * riseUs;
                }
            }
            return m;
        };
        const auto [best, residual] = MinimizeOnUnitCube(
            [&](const std::vector<double>& x) {
                return SumOfSquares(TraceModelBand(scan, refined(x), before), target);
            },
            std::vector<double>(each * changes.size(), 0.5), times ? 2 * runs : runs);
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
    if (options.dumpPath != nullptr) {
        if (std::FILE* f = std::fopen(options.dumpPath, "w"); f != nullptr) {
            for (size_t i = 0; i < cleaned.size(); ++i) {
                std::fprintf(f, "%d,%g,%g,%g\n",
                             static_cast<int>((static_cast<int>(i) - whole.before) * dt),
                             observed[i], model[i], cleaned[i]);
            }
            std::fclose(f);
        }
    }
    const int at = whole.before + waveAfter;
    const int sign = wave->amplitude > 0 ? 1 : -1;
    double most = 0;
    for (int i = std::max(0, at - 3 * w / 2); i <= std::min<int>(model.size() - 1, at + w / 2);
         ++i) {
        most = std::max(most, std::fabs(model[i]));
    }
    out.predicted = most / std::max(1e-9, std::fabs(observed[at]));
    out.shiftUs = (LeadingEdge(cleaned, at, sign, w) - LeadingEdge(observed, at, sign, w)) * dt;
    out.done = true;
    return out;
}

}  // namespace kx::eval

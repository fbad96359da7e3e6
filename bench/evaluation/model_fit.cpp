#include "model_fit.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "analysis/echo_scan.h"
#include "loaded_record.h"
#include "record/raw_file_writer.h"

namespace kx::eval {

namespace {

// The unknowns, each mapped from [0, 1]: the soil's share of the toe echo, its spring's corner
// frequency, Q, the soil under the toe, the toe's spring (the last two where the toe has them).
constexpr double kMostSoilLoss = 0.95;
constexpr double kSoilSpringHz[] = {100.0, 500.0};
constexpr double kQ[] = {15.0, 100.0};
constexpr double kToeDashpot[] = {0.05, 0.65};
constexpr double kToeSpringHz[] = {100.0, 800.0};
// Where the search starts: a soil taking 60 %, the other unknowns 0.4 of the way along their range.
constexpr double kStart[] = {0.6 / kMostSoilLoss, 0.4, 0.4, 0.4, 0.4};

double Mapped(double x, const double (&range)[2]) {
    return range[0] + (range[1] - range[0]) * x;
}

// Nelder-Mead on the unit cube (points clamped into it); the best point and its value.
std::pair<std::vector<double>, double> Minimize(
    const std::function<double(const std::vector<double>&)>& f, std::vector<double> start,
    int runs) {
    const size_t n = start.size();
    const auto clamped = [](std::vector<double> x) {
        for (double& e : x) {
            e = std::clamp(e, 0.0, 1.0);
        }
        return x;
    };
    std::vector<std::vector<double>> p(n + 1, start);
    for (size_t i = 0; i < n; ++i) {
        p[i + 1][i] += start[i] < 0.5 ? 0.25 : -0.25;
    }
    std::vector<double> y(n + 1);
    int used = 0;
    const auto value = [&](const std::vector<double>& x) {
        ++used;
        return f(clamped(x));
    };
    for (size_t i = 0; i <= n; ++i) {
        y[i] = value(p[i]);
    }
    while (used < runs) {
        std::vector<size_t> order(n + 1);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return y[a] < y[b]; });
        std::vector<std::vector<double>> sortedP;
        std::vector<double> sortedY;
        for (size_t i : order) {
            sortedP.push_back(p[i]);
            sortedY.push_back(y[i]);
        }
        p = std::move(sortedP);
        y = std::move(sortedY);
        std::vector<double> centre(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            for (size_t k = 0; k < n; ++k) {
                centre[k] += p[i][k] / static_cast<double>(n);
            }
        }
        // The point `t` of the way from the centre to the worst (negative: through the centre).
        const auto along = [&](double t) {
            std::vector<double> x(n);
            for (size_t k = 0; k < n; ++k) {
                x[k] = centre[k] + t * (p[n][k] - centre[k]);
            }
            return clamped(x);
        };
        const std::vector<double> reflected = along(-1.0);
        const double yr = value(reflected);
        if (yr < y[0]) {
            const std::vector<double> expanded = along(-2.0);
            const double ye = value(expanded);
            p[n] = ye < yr ? expanded : reflected;
            y[n] = std::min(ye, yr);
        } else if (yr < y[n - 1]) {
            p[n] = reflected;
            y[n] = yr;
        } else {
            const std::vector<double> contracted = along(yr < y[n] ? -0.5 : 0.5);
            const double yc = value(contracted);
            if (yc < std::min(yr, y[n])) {
                p[n] = contracted;
                y[n] = yc;
            } else {
                for (size_t i = 1; i <= n; ++i) {
                    for (size_t k = 0; k < n; ++k) {
                        p[i][k] = p[0][k] + 0.5 * (p[i][k] - p[0][k]);
                    }
                    y[i] = value(p[i]);
                }
            }
        }
    }
    const size_t best = static_cast<size_t>(std::min_element(y.begin(), y.end()) - y.begin());
    return {clamped(p[best]), y[best]};
}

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

}  // namespace

std::vector<double> BandAroundBlow(const PileRecord& rec, FitSpan span) {
    return BandAroundBlow(ScanEchoes(rec), span);
}

std::vector<double> BandAroundBlow(const EchoScan& scan, FitSpan span) {
    if (!scan.ok) {
        return {};
    }
    std::vector<double> out;
    for (int k = -span.before; k <= span.after; ++k) {
        const int i = scan.peak + k;
        out.push_back(i >= 0 && i < static_cast<int>(scan.band.size()) ? scan.band[i] : 0.0);
    }
    return out;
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
    const auto [best, residual] = Minimize(
        [&](const std::vector<double>& x) {
            return SumOfSquares(ModelBand(model(x), span), observed);
        },
        std::vector<double>(std::begin(kStart), std::begin(kStart) + unknowns), runs);
    return {residual, model(best)};
}

}  // namespace kx::eval

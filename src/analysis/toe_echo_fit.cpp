#include "analysis/toe_echo_fit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

#include "waveform/complex_fft.h"

namespace kx {

namespace {

// The concrete's quality factors tried (besides no damping at all), on light soil only.
constexpr double kQualities[] = {160.0, 80.0, 40.0, 25.0, 16.0};
// Memories of the toe's spring, in rises of the blow.
constexpr double kSpringRises[] = {0.3, 0.6, 1.0, 1.7, 3.0};
// The fit's lags: this many rises before the echo's peak in the match, half a rise after.
constexpr double kEarliestRises = 2.0;
// A shape must explain this share more of the trace than the blow alone: a damped blow a
// little (it is the blow, only as the concrete leaves it, and its peak trails the travel time
// by as much as a percent of it), a spring's shape clearly (it has two more unknowns).
constexpr double kDampedBetterBy = 0.01;
constexpr double kSpringBetterBy = 0.05;
// The travel time of a damped shape is counted at this frequency, about where a blow's energy
// lies (its peak stays where that travel time puts it).
constexpr double kReferenceHz = 1000.0;
// The soil's answer to a toe in rock's echo is at most this many times the echo itself (as
// weights of the blow and of its running sum).
constexpr double kMostAnswer = 1.5;

// `shape` after `tStar` (travel time over Q, in samples) of constant-Q damping, `tail`
// samples longer.
std::vector<double> Damped(const std::vector<double>& shape, double tStar, double intervalUs,
                           int tail) {
    std::vector<double> out(shape);
    out.resize(shape.size() + static_cast<size_t>(tail), 0.0);
    if (tStar <= 0) {
        return out;
    }
    size_t n = 1;
    while (n < out.size()) {
        n <<= 1;
    }
    std::vector<std::complex<double>> x(n);
    std::copy(out.begin(), out.end(), x.begin());
    ComplexFft(x, false);
    const double reference = 2.0 * std::numbers::pi * kReferenceHz * 1e-6 * intervalUs;
    for (size_t k = 1; k < n; ++k) {
        const double kk = k <= n / 2 ? static_cast<double>(k) : static_cast<double>(k) - n;
        const double omega = 2.0 * std::numbers::pi * kk / n;
        const double w = std::fabs(omega);
        // The loss, and the delay that keeps it causal: the group delay is tStar x
        // ln(reference / w) / pi more than the travel time.
        const double lag = (std::log(w / reference) - 1.0) / std::numbers::pi;
        x[k] *= std::exp(std::complex<double>(-0.5 * w * tStar, omega * tStar * lag));
    }
    ComplexFft(x, true);
    for (size_t j = 0; j < out.size(); ++j) {
        out[j] = x[j].real();
    }
    return out;
}

// The running sum of `shape` with a memory of `tau` samples, of unit area: what a spring
// gives back of the blow as it takes the load.
std::vector<double> RunningSum(const std::vector<double>& shape, double tau, size_t size) {
    std::vector<double> out(size, 0.0);
    const double keep = std::exp(-1.0 / tau);
    double run = 0;
    for (size_t j = 0; j < size; ++j) {
        run = run * keep + (j < shape.size() ? shape[j] : 0.0) * (1.0 - keep);
        out[j] = run;
    }
    return out;
}

// The sums of a lag: the trace with p and r, and p and r with themselves and each other, over
// the samples the trace has.
struct Sums {
    double xp = 0, xr = 0, pp = 0, rr = 0, pr = 0;
};

Sums SumsAt(const std::vector<double>& x, const std::vector<double>& p,
            const std::vector<double>* r, int start) {
    Sums s;
    const int n = static_cast<int>(x.size());
    const int from = std::max(0, -start);
    const int to = std::min(static_cast<int>(p.size()), n - start);
    for (int j = from; j < to; ++j) {
        const double xv = x[start + j], pv = p[j];
        s.xp += xv * pv;
        s.pp += pv * pv;
        if (r != nullptr) {
            const double rv = (*r)[j];
            s.xr += xv * rv;
            s.rr += rv * rv;
            s.pr += pv * rv;
        }
    }
    return s;
}

// The echo a p + b r of a toe on soil: b = -(1 + c0) A and a = c0 A for some A > 0 and a
// dashpot share c0 in (-1, 1], which is b < 0 and b <= -2a. Or, `answered`, a toe in rock's
// inverted echo and the soil's upright answer to it: a < 0 < b <= -kMostAnswer a. What it
// explains; 0 when the best a and b are no such echo.
double SpringExplained(const Sums& s, bool answered) {
    const double det = s.pp * s.rr - s.pr * s.pr;
    if (!(det > 1e-12 * s.pp * s.rr)) {
        return 0;
    }
    const double a = (s.xp * s.rr - s.xr * s.pr) / det;
    const double b = (s.xr * s.pp - s.xp * s.pr) / det;
    if (answered) {
        return a < 0 && b > 0 && b <= -kMostAnswer * a ? a * s.xp + b * s.xr : 0.0;
    }
    return b < 0 && b <= -2.0 * a ? a * s.xp + b * s.xr : 0.0;
}

}  // namespace

ToeEchoFitter::ToeEchoFitter(const EchoScan& scan, const Arrival& toe, bool springsFirstHalf)
    : scan_(scan), toe_(toe) {
    usable_ = scan.ok && !scan.likeness.empty() && !scan.band.empty();
    if (!usable_) {
        return;
    }
    tryDamping_ = LostToSoil(scan, toe.timeUs) < kLightSoil;
    // A spring sends the blow back inverted in the end: only an inverted echo can be one, or
    // an upright one whose inverted half is known to follow.
    // Where the soil takes nearly all of the echo, a toe in rock's inverted echo is answered
    // by the soil's springs upright, a rise later and often stronger (the same memory, of the
    // other sign): an upright echo there may be that answer, the toe's own echo before it.
    answered_ = toe.amplitude > 0 && LostToSoil(scan, toe.timeUs) >= kMostlyLost;
    spring_ = toe.amplitude < 0 || answered_ || springsFirstHalf;
}

void ToeEchoFitter::FitShapes(std::span<const double> qualities) {
    const int w = scan_.width;
    const int from = toe_.index - static_cast<int>(kEarliestRises * w);
    const int to = toe_.index + w / 2;
    const int travel = std::max(1, toe_.index - scan_.peak);
    for (double q : qualities) {
        const double tStar = q > 0 ? travel / q : 0.0;
        const int tail = static_cast<int>(std::ceil(3.0 * tStar)) +
                         (spring_ ? static_cast<int>(std::ceil(5.0 * kSpringRises[4] * w)) : 0);
        const std::vector<double> p = Damped(scan_.likeness, tStar, scan_.intervalUs, tail);
        std::vector<std::vector<double>> springs;
        if (spring_) {
            for (double rises : kSpringRises) {
                springs.push_back(RunningSum(p, rises * w, p.size()));
            }
        }
        for (int lag = from; lag <= to; ++lag) {
            const int start = lag - scan_.likenessPeak;
            const Sums s = SumsAt(scan_.band, p, nullptr, start);
            if (s.pp > 0) {
                const double e = s.xp * s.xp / s.pp;
                if (q == 0 && e > plain_.explained) {
                    plain_ = {lag, e};
                }
                if (e > damped_.explained) {
                    damped_ = {lag, e};
                }
            }
            for (const std::vector<double>& r : springs) {
                const double e = SpringExplained(SumsAt(scan_.band, p, &r, start), answered_);
                if (e > sprung_.explained) {
                    sprung_ = {lag, e};
                }
            }
        }
    }
}

void ToeEchoFitter::FitUndamped() {
    if (!undampedFitted_) {
        constexpr double kUndamped[] = {0.0};
        FitShapes(kUndamped);
        undampedFitted_ = true;
    }
}

void ToeEchoFitter::FitDamped() {
    FitUndamped();
    if (!dampedFitted_) {
        FitShapes(kQualities);
        dampedFitted_ = true;
    }
}

double ToeEchoFitter::TimeUs(int lag) const {
    return (lag - scan_.peak) * scan_.intervalUs;
}

std::optional<ToeEchoFit> ToeEchoFitter::Verdict() const {
    const bool dampedBetter = damped_.explained > (1.0 + kDampedBetterBy) * plain_.explained;
    if (sprung_.lag >= 0 && sprung_.explained > damped_.explained &&
        sprung_.explained > (1.0 + kSpringBetterBy) * plain_.explained) {
        // A spring's shape has two more unknowns than a damped blow, and starting early it can
        // pass for the damping of a toe in rock's echo: where a damped blow explains the echo
        // nearly as well, the damped blow's time is taken, less sure.
        if (dampedBetter && sprung_.explained <= (1.0 + kSpringBetterBy) * damped_.explained) {
            return ToeEchoFit{TimeUs(damped_.lag), false, true};
        }
        return ToeEchoFit{TimeUs(sprung_.lag), true};
    }
    if (damped_.lag < 0 || sprung_.explained > damped_.explained || !dampedBetter) {
        return std::nullopt;
    }
    return ToeEchoFit{TimeUs(damped_.lag), false};
}

std::optional<ToeEchoFit> ToeEchoFitter::Fit() {
    if (!usable_) {
        return std::nullopt;
    }
    if (tryDamping_) {
        FitDamped();
    } else {
        FitUndamped();
    }
    const std::optional<ToeEchoFit> fit = Verdict();
    // On stronger soil the same holds: a toe in rock's echo, broadened by the concrete and the
    // soil, is explained by a spring's two halves starting 1-3 % early. The damped blows are
    // tried there before a spring's shape is taken; one that fits nearly as well times the echo
    // where damping could have delayed its peak from there, and from the spring's start
    // (further on, the spring's memory is what the echo shows).
    if (fit && fit->spring && !tryDamping_) {
        const double springUs = fit->timeUs;
        const double peakUs = TimeUs(toe_.index);
        FitDamped();
        const std::optional<ToeEchoFit> damping = Verdict();
        if (damping && !damping->spring && damping->timeUs <= peakUs &&
            damping->timeUs >= (1.0 - kMostDampingLag) * peakUs &&
            damping->timeUs <= (1.0 + kMostDampingLag) * springUs) {
            return damping;
        }
    }
    return fit;
}

std::optional<ToeEchoFit> ToeEchoFitter::FitWithDamping() {
    if (!usable_) {
        return std::nullopt;
    }
    FitDamped();
    return Verdict();
}

bool ToeEchoFitter::OneDampedBlow(double margin) {
    if (!usable_) {
        return false;
    }
    FitDamped();
    return damped_.explained > 0 && sprung_.explained <= (1.0 + margin) * damped_.explained;
}

}  // namespace kx

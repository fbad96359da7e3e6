#include "analysis/echo_scan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/numerics.h"

namespace kx {

namespace {

constexpr int kMinSamples = 32;
// The blow is the first wave higher than this share of the trace's highest.
constexpr double kBlowShare = 0.4;
// The blow starts where the trace first rises above this share of its peak.
constexpr double kOnsetLevel = 0.03;
// Band-pass: the low side smooths over a sixth of the blow's rise (the sensor's ringing and the
// noise go), the high side takes away what is slower than the blow (the soil's swing, drift).
constexpr double kLowSmoothing = 1.0 / 6.0;
constexpr double kHighSmoothing = 1.0;
// Peaks of the match weaker than this many noise deviations are no arrivals.
constexpr double kArrivalSigmas = 3.0;
// Below this the match's noise is taken as this: what the trace's shape leaves of the blow's
// likeness where there is no echo, whatever its noise.
constexpr double kNoiseFloor = 0.004;
// The soil's pull on the blow lets go over this many rises.
constexpr double kPullRises = 3.0;
// What an echo unlike the blow leaves beside it once its likeness is taken out: within three
// rises of it (a toe echo damped on a long way through the concrete is broad) at most 0.35 of
// it, within five rises at most 0.1.
constexpr double kNearLobeRises = 3.0;
constexpr double kNearLobeShare = 0.35;
constexpr double kFarLobeRises = 5.0;
constexpr double kFarLobeShare = 0.1;
// Arrivals taken out of the match at the most.
constexpr int kMostArrivals = 40;
// An arrival this soon after the blow's peak (in rises) came back while the blow lasted.
constexpr double kInsideBlowRises = 1.5;
// A wave's front is read against the lowest of the trace this many rises before its peak: its
// own onset and the lobe the band leaves before it lie within that; further back lies the tail
// of whatever came before (the soil's slow swing, an earlier echo's lobe), whose bottom would
// stand for the trough and put the front early.
constexpr double kFrontLookBackRises = 1.75;
// Just after the blow, within this many rises of its peak, that look back reaches into the
// blow's falling half.
constexpr int kOnBlowsTailRises = 3;

// Gaussian smoothing of deviation `sigma` samples, zero outside the record; only the samples
// from `from` to `to` are worked out (the rest left 0).
std::vector<double> Smooth(const std::vector<double>& x, double sigma, int from, int to) {
    const int n = static_cast<int>(x.size());
    from = std::max(from, 0);
    to = std::min(to, n - 1);
    std::vector<double> out(x.size(), 0.0);
    if (sigma < 0.3) {
        for (int i = from; i <= to; ++i) {
            out[i] = x[i];
        }
        return out;
    }
    const int r = static_cast<int>(std::ceil(4.0 * sigma));
    std::vector<double> kernel(static_cast<size_t>(2 * r + 1));
    double sum = 0;
    for (int k = -r; k <= r; ++k) {
        sum += kernel[k + r] = std::exp(-0.5 * k * k / (sigma * sigma));
    }
    for (double& k : kernel) {
        k /= sum;
    }
    for (int i = from; i <= to; ++i) {
        double s = 0;
        const int lo = std::max(-r, -i), hi = std::min(r, n - 1 - i);
        for (int k = lo; k <= hi; ++k) {
            s += kernel[k + r] * x[i + k];
        }
        out[i] = s;
    }
    return out;
}

double LowSmoothing(int width) {
    return std::max(0.5, kLowSmoothing * width);
}

double HighSmoothing(int width) {
    return kHighSmoothing * width;
}

// `x` band-passed, the samples from `from` to `to` only (the rest left 0).
std::vector<double> BandPass(const std::vector<double>& x, double low, double high, int from = 0,
                             int to = std::numeric_limits<int>::max()) {
    std::vector<double> b = Smooth(x, low, from, to);
    const std::vector<double> slow = Smooth(x, high, from, to);
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] -= slow[i];
    }
    return b;
}

// The blow's likeness as the match uses it: the blow with its pull, band-passed, laid out
// around `pad` (the blow's peak) and trimmed to where it is not negligible.
struct Likeness {
    std::vector<double> tb;
    int pad = 0;
    int first = 0, last = 0;  // the part of tb the match uses
    double energy = 0;        // of that part
    double areaUs = 0;        // the blow's area, for the soil's pull

    // The match of x at sample i: x against the likeness with its peak at i, 1 for the blow.
    double MatchAt(const std::vector<double>& x, int i) const {
        double sum = 0;
        for (int k = first; k <= last; ++k) {
            const int j = i + k - pad;
            if (j >= 0 && j < static_cast<int>(x.size())) {
                sum += x[j] * tb[k];
            }
        }
        return sum / energy;
    }
};

// The blow's peak, its rise and the trace scaled to it (scan.peak, scan.width,
// scan.velocity); false where the record holds no blow far enough from its end.
bool FindBlow(const WaveSlot& s, int n, EchoScan& scan) {
    int top = 0;
    for (int i = 1; i < n; ++i) {
        if (s[i] > s[top]) {
            top = i;
        }
    }
    if (s[top] <= 0) {
        return false;
    }
    // The blow is the first wave that rises to a good share of the trace's highest: on a pile
    // with little soil the free head doubles the toe's echo, which can then stand higher than
    // the blow, never twice as high.
    int peak = 0;
    while (s[peak] < kBlowShare * s[top]) {
        ++peak;
    }
    for (int i = peak; i < n && s[i] >= kBlowShare * s[top]; ++i) {
        if (s[i] > s[peak]) {
            peak = i;
        }
    }
    if (peak >= n - kMinSamples / 2) {
        return false;
    }
    scan.peak = peak;
    scan.velocity.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        scan.velocity[i] = static_cast<double>(s[i]) / s[peak];
    }
    const std::vector<double>& v = scan.velocity;
    int onset = peak;
    while (onset > 0 && v[onset - 1] > kOnsetLevel) {
        --onset;
    }
    scan.width = std::max(2, peak - onset + 1);
    return true;
}

// The blow as the head gives it back, band-passed as the trace is: what every echo is matched
// against. Nothing where it has no energy.
std::optional<Likeness> BlowLikeness(const EchoScan& scan, double low, double high) {
    const std::vector<double>& v = scan.velocity;
    const int n = scan.sampleCount;
    const int peak = scan.peak;
    const int w = scan.width;
    Likeness like;
    // The blow as it would be alone: its rising half mirrored (what follows the peak may already
    // hold echoes and the soil's pull).
    const int pad = static_cast<int>(std::ceil(4.0 * high)) + static_cast<int>(kPullRises * 3) * w;
    like.pad = pad;
    std::vector<double> blow(static_cast<size_t>(2 * pad + 1), 0.0);
    double area = 0;
    for (int k = 0; k < w && peak - k >= 0; ++k) {
        blow[pad - k] = blow[pad + k] = v[peak - k];
        area += (k == 0 ? 1.0 : 2.0) * v[peak - k];
    }
    like.areaUs = area * scan.intervalUs;
    // The blow as the head gives it back: the soil along the shaft pulls at the passing wave,
    // which the head sees as the pulse's running sum, inverted and slowly let go (its springs).
    // Its size comes from the trace right after the peak.
    std::vector<double> pulled(blow.size(), 0.0);
    const double keep = std::exp(-1.0 / (kPullRises * w));
    for (size_t j = 1; j < blow.size(); ++j) {
        pulled[j] = pulled[j - 1] * keep + blow[j - 1];
    }
    double num = 0, den = 0;
    for (int k = 1; k <= 2 * w && peak + k < n && pad + k < static_cast<int>(blow.size()); ++k) {
        num += (blow[pad + k] - v[peak + k]) * pulled[pad + k];
        den += pulled[pad + k] * pulled[pad + k];
    }
    const double pullShare = den > 0 ? std::max(0.0, num / den) : 0.0;
    std::vector<double> alone = blow;
    for (size_t j = 0; j < alone.size(); ++j) {
        alone[j] -= pullShare * pulled[j];
    }
    // Every wave back at the head drags the soil's pull behind it as the blow does: the blow
    // with its pull is the likeness echoes are matched against.
    like.tb = BandPass(alone, low, high);
    const std::vector<double>& tb = like.tb;
    int first = 0, last = static_cast<int>(tb.size()) - 1;
    double tbMax = 0;
    for (double x : tb) {
        tbMax = std::max(tbMax, std::fabs(x));
    }
    while (first < pad && std::fabs(tb[first]) < 1e-3 * tbMax) {
        ++first;
    }
    while (last > pad && std::fabs(tb[last]) < 1e-3 * tbMax) {
        --last;
    }
    double energy = 0;
    for (int k = first; k <= last; ++k) {
        energy += tb[k] * tb[k];
    }
    if (!(energy > 0)) {
        return std::nullopt;
    }
    like.first = first;
    like.last = last;
    like.energy = energy;
    return like;
}

// The match's noise deviation: the accelerometer's white noise (robustly, from the second
// differences of its samples, where the smooth echoes hardly show) carried through the
// band-pass and the match, which integrate a step of the trace into a bump of known energy.
double MatchNoise(const EchoScan& scan, const Likeness& like, double low, double high) {
    const std::vector<double>& v = scan.velocity;
    const int n = scan.sampleCount;
    std::vector<double> d2;
    for (int i = 3; i < n; ++i) {
        d2.push_back(std::fabs(v[i] - 3 * v[i - 1] + 3 * v[i - 2] - v[i - 3]));
    }
    // The third difference of the trace is the second of the acceleration: 6 x its variance.
    const double accelNoise = 1.4826 * Median(d2) / std::sqrt(6.0);
    const int span = 2 * like.pad + 1;
    std::vector<double> step(static_cast<size_t>(2 * span), 0.0);
    for (int i = span; i < 2 * span; ++i) {
        step[i] = 1.0;
    }
    const std::vector<double> stepBand = BandPass(step, low, high);
    double gain = 0;
    for (int i = 0; i < 2 * span; ++i) {
        const double g = like.MatchAt(stepBand, i);
        gain += g * g;
    }
    return std::max(kNoiseFloor, accelNoise * std::sqrt(gain));
}

// Damping of an echo per µs of travel from the soil's pull right after the blow: -fade x the
// blow's area (each depth sends back a little of the passing wave, the free head doubles it).
// Where the rise after the blow shows none (a light top layer, or a second hit of the hammer
// lying there), the next one.
double FadePerUs(const EchoScan& scan, double blowAreaUs) {
    const std::vector<double>& v = scan.velocity;
    const int n = scan.sampleCount;
    const int peak = scan.peak;
    const int w = scan.width;
    const auto pullFrom = [&](int rises) {
        std::vector<double> tail;
        for (int i = peak + rises * w; i < std::min(n, peak + (rises + 1) * w); ++i) {
            tail.push_back(v[i]);
        }
        return Median(tail);
    };
    double pull = pullFrom(1);
    if (!(pull < 0)) {
        pull = pullFrom(2);
    }
    if (pull < 0 && blowAreaUs > 0) {
        return std::min(-pull / blowAreaUs, 1.0 / (w * scan.intervalUs));
    }
    return 0.0;
}

// The arrivals one by one, strongest first, each taking its whole likeness (its side lobes
// included) out of what is left, so that lobes and overlapping echoes do not pass for waves of
// their own. A peak within half a rise of an arrival already taken adds to it.
void TakeOutArrivals(EchoScan& scan) {
    const int n = scan.sampleCount;
    const int reach = static_cast<int>(scan.selfMatch.size()) / 2;
    std::vector<double> left = scan.match;
    const int half = std::max(1, scan.width / 2);
    for (int round = 0; round < kMostArrivals; ++round) {
        int at = -1;
        for (int i = scan.peak + 1; i < n; ++i) {
            if (at < 0 || std::fabs(left[i]) > std::fabs(left[at])) {
                at = i;
            }
        }
        if (at < 0 || std::fabs(left[at]) < kArrivalSigmas * scan.noise) {
            break;
        }
        const double amplitude = left[at];
        for (int lag = -reach; lag <= reach; ++lag) {
            if (at + lag >= 0 && at + lag < n) {
                left[at + lag] -= amplitude * scan.selfMatch[lag + reach];
            }
        }
        Arrival* near = nullptr;
        for (Arrival& a : scan.arrivals) {
            if (std::abs(a.index - at) <= half) {
                near = &a;
            }
        }
        if (near != nullptr) {
            near->amplitude += amplitude;
            continue;
        }
        Arrival a;
        a.index = at;
        a.amplitude = amplitude;
        scan.arrivals.push_back(a);
    }
}

// Each arrival's time, from front to front: the blow's front in the band-passed trace, and the
// wave's. Just after the blow a wave's front is read with the blow taken out: the look back
// for the trough before it reaches into the blow's falling half, whose height would stand for
// that trough and put the front a rise early (a shallow bulge's echo on the blow's tail).
void TimeArrivals(EchoScan& scan, const Likeness& like) {
    const int n = scan.sampleCount;
    const int peak = scan.peak;
    const int w = scan.width;
    const std::vector<double>& b = scan.band;
    const double blowFront = LeadingEdge(b, peak, 1, w);
    std::vector<double> withoutBlow = b;
    for (int i = 0; i < n; ++i) {
        const int k = i - peak + like.pad;
        if (k >= 0 && k < static_cast<int>(like.tb.size())) {
            withoutBlow[i] -= like.tb[k];
        }
    }
    for (Arrival& a : scan.arrivals) {
        const int i = a.index;
        const bool onBlowsTail =
            i - peak >= kInsideBlowRises * w && i - peak < kOnBlowsTailRises * w;
        const double front =
            LeadingEdge(onBlowsTail ? withoutBlow : b, i, a.amplitude > 0 ? 1 : -1, w);
        a.timeUs =
            std::clamp(front - blowFront, i - peak - 1.0 * w, i - peak + 0.5 * w) * scan.intervalUs;
        a.sigmas = std::fabs(a.amplitude) / scan.noise;
        a.insideBlow = i - peak < kInsideBlowRises * w;
    }
}

// What an echo unlike the blow leaves beside it once its likeness is taken out is no wave of
// its own; nor is a wave that no longer stands out of the noise. The rest in time order.
void DropLobes(EchoScan& scan) {
    const int w = scan.width;
    std::vector<Arrival> kept;
    for (const Arrival& a : scan.arrivals) {
        bool lobe = false;
        for (const Arrival& b : scan.arrivals) {
            const double apart = std::fabs(a.timeUs - b.timeUs) / scan.intervalUs;
            const double share = std::fabs(a.amplitude) / std::fabs(b.amplitude);
            lobe = lobe || (&b != &a && ((apart <= kNearLobeRises * w && share < kNearLobeShare) ||
                                         (apart <= kFarLobeRises * w && share < kFarLobeShare)));
        }
        if (!lobe && a.sigmas >= kArrivalSigmas) {
            kept.push_back(a);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const Arrival& x, const Arrival& y) { return x.index < y.index; });
    scan.arrivals = std::move(kept);
}

}  // namespace

double LeadingEdge(const std::vector<double>& x, int at, int sign, int w) {
    const int n = static_cast<int>(x.size());
    int top = std::clamp(at, 0, n - 1);
    for (int k = std::max(0, at - w / 2); k <= std::min(n - 1, at + w / 2); ++k) {
        if (sign * x[k] > sign * x[top]) {
            top = k;
        }
    }
    double trough = sign * x[top];
    for (int k = std::max(0, top - static_cast<int>(kFrontLookBackRises * w)); k < top; ++k) {
        trough = std::min(trough, sign * x[k]);
    }
    const double half = 0.5 * (sign * x[top] + trough);
    int k = top;
    while (k > 0 && sign * x[k - 1] > half && top - k < 2 * w) {
        --k;
    }
    if (k == 0 || sign * x[k - 1] > half) {
        return top;
    }
    const double a = sign * x[k - 1], b = sign * x[k];
    return (k - 1) + (b != a ? (half - a) / (b - a) : 0.0);
}

EchoScan ScanEchoes(const PileRecord& rec) {
    EchoScan scan;
    const int n = rec.SampleCount();
    if (n < kMinSamples || rec.sampleIntervalUs <= 0) {
        return scan;
    }
    if (!FindBlow(rec.waves[kStackedSlot], n, scan)) {
        return scan;
    }
    scan.sampleCount = n;
    scan.intervalUs = rec.sampleIntervalUs;
    // Band-pass around the blow's own frequencies.
    const double low = LowSmoothing(scan.width);
    const double high = HighSmoothing(scan.width);
    const std::optional<Likeness> like = BlowLikeness(scan, low, high);
    if (!like) {
        return scan;
    }
    // The match of the trace, less the blow's own (its lobes).
    scan.band = BandPass(scan.velocity, low, high);
    scan.likeness.assign(like->tb.begin() + like->first, like->tb.begin() + like->last + 1);
    scan.likenessPeak = like->pad - like->first;
    const int reach = like->last - like->first;  // the likeness spreads this far either side
    scan.selfMatch.assign(static_cast<size_t>(2 * reach + 1), 0.0);
    for (int lag = -reach; lag <= reach; ++lag) {
        scan.selfMatch[lag + reach] = like->MatchAt(like->tb, like->pad + lag);
    }
    // The blow's own match, as far as the laid-out blow reaches: its self-match, and past the
    // likeness's reach what the faint ends of the band-passed blow still meet.
    scan.match.assign(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const int lag = i - scan.peak;
        double own = 0;
        if (lag + like->pad >= 0 && lag + like->pad < static_cast<int>(like->tb.size())) {
            own = std::abs(lag) <= reach ? scan.selfMatch[lag + reach]
                                         : like->MatchAt(like->tb, lag + like->pad);
        }
        scan.match[i] = like->MatchAt(scan.band, i) - own;
    }
    scan.noise = MatchNoise(scan, *like, low, high);
    scan.fadePerUs = FadePerUs(scan, like->areaUs);
    TakeOutArrivals(scan);
    TimeArrivals(scan, *like);
    DropLobes(scan);
    scan.ok = true;
    return scan;
}

std::vector<double> BandLikeScan(const EchoScan& scan, const std::vector<double>& velocity,
                                 int from, int to) {
    return BandPass(velocity, LowSmoothing(scan.width), HighSmoothing(scan.width), from, to);
}

double LostToSoil(const EchoScan& scan, double timeUs) {
    return 1.0 - std::exp(-scan.fadePerUs * timeUs);
}

double SelfMatch(const EchoScan& scan, int lag) {
    const int reach = static_cast<int>(scan.selfMatch.size()) / 2;
    return std::abs(lag) <= reach && !scan.selfMatch.empty() ? scan.selfMatch[lag + reach] : 0.0;
}

bool EchoOfTwo(const EchoScan& scan, const Arrival& c, const std::vector<const Arrival*>& among,
               double withinUs, double margin) {
    const double riseUs = scan.width * scan.intervalUs;
    for (size_t i = 0; i < among.size(); ++i) {
        for (size_t j = i; j < among.size(); ++j) {
            const Arrival* a = among[i];
            const Arrival* b = among[j];
            if (a == &c || b == &c || a->timeUs < riseUs || b->timeUs < riseUs) {
                continue;
            }
            const double expected = (i == j ? 0.5 : 1.0) * a->amplitude * b->amplitude;
            if (std::fabs(a->timeUs + b->timeUs - c.timeUs) <= withinUs &&
                (expected > 0) == (c.amplitude > 0) &&
                std::fabs(c.amplitude) <= margin * std::fabs(expected)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kx

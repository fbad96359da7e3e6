#include "analysis/pile_toe.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/pile_analysis.h"
#include "analysis/toe_echo_fit.h"

namespace kx {

namespace {

// Margin on the window of travel times, for speeds just outside the usual range.
constexpr double kWindowMargin = 0.03;
// A toe echo must be at least this share of the blow (where the shaft's soil takes nearly all of
// it, a hundredth is what comes back)...
constexpr double kWeakestToe = 0.01;
// ...and this many noise deviations strong.
constexpr double kToeSigmas = 4.0;
// The two halves of a spring toe's echo lie within this many rises of each other, the first
// at least this share of the second.
constexpr double kToeHalvesRises = 2.5;
constexpr double kToeFirstHalfShare = 0.3;
// An echo this many noise deviations strong is as believable as any.
constexpr double kSureSigmas = 20.0;
// A blow whose rise lasts this share of the toe's travel time is long.
constexpr double kLongBlow = 0.1;
// The soil's answer to an upright toe echo (see SoilsAnswer) shows the echo's upright half: in
// the match, once the inverted answer's likeness is taken out, a peak of at least this share of
// it 1.0-1.8 rises before it...
constexpr double kUprightHalfShare = 0.15;
constexpr double kUprightHalfFromRises = 1.0;
constexpr double kUprightHalfToRises = 1.8;
// ...and nothing upright after it (0.3-1.7 rises) of more than this share, which an inverted
// toe's own echo leaves: the soil's answer to it, upright. The soil answers its own answer
// too, upright and weaker: up to a fifth of it where it has taken nearly all of the echo.
constexpr double kAnswerFollowedShare = 0.2;
constexpr double kAnswerFollowedFromRises = 0.3;
constexpr double kAnswerFollowedToRises = 1.7;
// Where the soil is read to take this share or more, the echo's upright half can be gone
// whole (see SoilsAnswer). What the soil answers with there is faint: an inverted wave over
// this share of the blow is a toe in rock's own echo, the soil read too strong.
constexpr double kAllButLost = 0.98;
constexpr double kFaintestAnswer = 0.15;
// The soil's answer carries the memory of the soil's springs; a toe in rock's echo is the blow
// as the concrete left it. Where a damped blow explains the inverted wave within this share of
// every spring's shape, it is the toe's own echo, its upright lobe what the damping left.
// Not where the soil has taken nine tenths: what is left there is slowed by the soil's springs,
// whatever the toe.
constexpr double kOneBlowMargin = 0.02;

// An upright toe echo in light soil followed, half a rise to two rises later, by an inverted
// wave of at least this share of it is a toe on a spring whose first half is the stronger.
constexpr double kSecondHalfFromRises = 0.5;
constexpr double kSecondHalfToRises = 2.0;
constexpr double kSecondHalfShare = 0.4;

// A wave in the window back after the strongest and at least this share of it is the toe
// where the strongest has a way back or a way in (see WayBack, WayIn).
constexpr double kNearTie = 0.8;
// A change's way back (kWayBackLeast-kWayBackMost of its echo) lies from a rise to as far below
// it as the longest defect reaches (4 m at the lowest speed of a pile).
constexpr double kWayBackFromRises = 1.0;
constexpr double kWayBackLongestM = 4.0;
// A change's way in: the same, before it, 0.8-2.5 times its echo.
constexpr double kWayInLeast = 0.8;
constexpr double kWayInMost = 2.5;
// Past a change whose echo is inverted (a bulge's) and whose far end's echo is back after it,
// a wave of at least this share of it is the toe: on a soft toe the toe's echo, having crossed
// the change twice, can be the weaker of the two.
constexpr double kPastFarEndShare = 0.5;

// Past what looks like a spring toe's two halves, a wave back this many rises after the second
// half or more and at least this share of the first as sent back is the toe (see
// WithItsFirstHalf).
constexpr int kPastTwoHalvesRises = 2;
constexpr double kPastTwoHalvesShare = 1.25;

// Waves in the window are compared as the pile sent them back: a wave from deeper has crossed
// more of the soil along the shaft, which takes its share on the way down and back. Only half
// of that fading is undone, for the share read from the soil's pull just after the blow runs
// high.
constexpr double kFadeUndoneShare = 0.5;

// An echo back within this many rises of the sum of two others' times, and up to this many
// times the size an echo of the two would have, is taken for one (see EchoOfTwo).
constexpr double kMultipleRises = 0.3;
constexpr double kMultipleMargin = 3.0;

// Where the soil along the shaft is strong, a toe that sends the blow back as it came (free,
// or on a dashpot) comes back in two halves: its own echo, weakened by the soil's springs,
// and the soil's inverted answer to it about a rise later, the stronger of the two. Matched
// against the blow, the answer stands out and the toe's own half is taken for one of its side
// lobes. It shows as an inverted echo with an upright half before it and nothing upright after
// it (a toe in rock, inverted itself, is answered upright). True: `toe` is such an answer.
bool SoilsAnswer(const EchoScan& scan, const Arrival& toe) {
    const int n = static_cast<int>(scan.match.size());
    if (toe.amplitude >= 0 || LostToSoil(scan, toe.timeUs) < kAnsweringSoil ||
        scan.selfMatch.empty() || toe.index < 0 || toe.index >= n) {
        return false;
    }
    const double amplitude = scan.match[toe.index];
    if (!(amplitude < 0)) {
        return false;
    }
    // The largest upright peak left between `from` and `to` rises after the echo, as a share
    // of it.
    const auto upright = [&](double from, double to) {
        double most = 0;
        const int w = scan.width;
        for (int lag = static_cast<int>(std::ceil(from * w));
             lag <= static_cast<int>(std::floor(to * w)); ++lag) {
            const int i = toe.index + lag;
            if (i >= 0 && i < n) {
                most =
                    std::max(most, (scan.match[i] - amplitude * SelfMatch(scan, lag)) / -amplitude);
            }
        }
        return most;
    };
    // Where the soil is read to take all but a sliver, nothing of the upright half may be
    // left: the answer shows by no upright wave back after it at all (a toe in rock's echo
    // keeps the soil's upright answer there).
    const double riseUs = scan.width * scan.intervalUs;
    if (LostToSoil(scan, toe.timeUs) >= kAllButLost && -toe.amplitude <= kFaintestAnswer &&
        std::none_of(scan.arrivals.begin(), scan.arrivals.end(), [&](const Arrival& u) {
            const double lag = u.timeUs - toe.timeUs;
            return u.amplitude > 0 && lag >= kAnswerFollowedFromRises * riseUs &&
                   lag <= kAnswerFollowedToRises * riseUs;
        })) {
        return true;
    }
    return upright(-kUprightHalfToRises, -kUprightHalfFromRises) >= kUprightHalfShare &&
           upright(kAnswerFollowedFromRises, kAnswerFollowedToRises) <= kAnswerFollowedShare;
}

// Whether `b` can be the echo of the far end of the change that sent `a` back: of the other
// sign, of a like size, back where the change's far end would send it. A toe's echo has none:
// nothing lies below the toe.
bool IsWayBack(const EchoScan& scan, const Arrival& a, const Arrival& b) {
    const double riseUs = scan.width * scan.intervalUs;
    const double longestUs = 2e6 * kWayBackLongestM / kLowestPileSpeed;
    const double lag = b.timeUs - a.timeUs;
    const double share = std::fabs(b.amplitude) / std::fabs(a.amplitude);
    return (b.amplitude > 0) != (a.amplitude > 0) && lag >= kWayBackFromRises * riseUs &&
           lag <= longestUs && share >= kWayBackLeast && share <= kWayBackMost;
}

// The first wave back that can be the way back of `a` (the arrivals are in time order); none
// when there is none.
const Arrival* WayBack(const EchoScan& scan, const Arrival& a) {
    const auto it = std::find_if(scan.arrivals.begin(), scan.arrivals.end(),
                                 [&](const Arrival& b) { return IsWayBack(scan, a, b); });
    return it == scan.arrivals.end() ? nullptr : &*it;
}

// Whether `a` is the far end of a change: a wave of the other sign back before it, from a rise
// to as far above as the longest defect reaches, its start's echo (a bulge's inverted, a
// necking's upright). A change's start sends back more than its far end, up to kWayInMost
// times as much where a short change's far end comes back into its start's echo; a spring
// toe's first half, also of the other sign and before, is the weaker.
bool WayIn(const EchoScan& scan, const Arrival& a) {
    const double riseUs = scan.width * scan.intervalUs;
    const double longestUs = 2e6 * kWayBackLongestM / kLowestPileSpeed;
    return std::any_of(scan.arrivals.begin(), scan.arrivals.end(), [&](const Arrival& b) {
        const double lag = a.timeUs - b.timeUs;
        const double share = std::fabs(b.amplitude) / std::fabs(a.amplitude);
        return !b.insideBlow && (b.amplitude > 0) != (a.amplitude > 0) &&
               lag >= kWayBackFromRises * riseUs && lag <= longestUs && share >= kWayInLeast &&
               share <= kWayInMost;
    });
}

// Whether the upright echo `toe` is a spring toe's first half, its dashpot's, with the spring's
// inverted half after it (see kSecondHalfShare). Matched against the blow alone such an echo
// peaks early: the spring's half, taking the load, cuts it short. A free toe's echo is
// followed by nothing of the kind where the soil is light.
bool SpringsFirstHalf(const EchoScan& scan, const Arrival& toe) {
    if (toe.amplitude <= 0 || LostToSoil(scan, toe.timeUs) >= kLightSoil) {
        return false;
    }
    const double riseUs = scan.width * scan.intervalUs;
    return std::any_of(scan.arrivals.begin(), scan.arrivals.end(), [&](const Arrival& a) {
        const double lag = a.timeUs - toe.timeUs;
        return a.amplitude < 0 && lag >= kSecondHalfFromRises * riseUs &&
               lag <= kSecondHalfToRises * riseUs &&
               -a.amplitude >= kSecondHalfShare * toe.amplitude;
    });
}

// The waves that may be the toe's echo: back where the toe can be (after the blow), strong
// enough and standing out of the noise; and how they rank.
class ToeCandidates {
public:
    ToeCandidates(const EchoScan& scan, const ToeWindow& window) : scan_(scan), window_(window) {
        for (const Arrival& a : scan.arrivals) {
            if (!a.insideBlow) {
                all_.push_back(&a);
            }
        }
    }

    // Back after the blow, where the toe can be.
    bool InWindow(const Arrival& a) const {
        return !a.insideBlow && a.timeUs >= window_.earliest && a.timeUs <= window_.latest;
    }

    bool Contains(const Arrival& a) const {
        return InWindow(a) && std::fabs(a.amplitude) >= kWeakestToe && a.sigmas >= kToeSigmas;
    }

    // First whether the wave is no echo of two others, then its size as the pile sent it back
    // (see kFadeUndoneShare).
    std::pair<bool, double> Rank(const Arrival& a) const {
        const double riseUs = scan_.width * scan_.intervalUs;
        return std::pair(
            !EchoOfTwo(scan_, a, all_, kMultipleRises * riseUs, kMultipleMargin),
            std::fabs(a.amplitude) * std::exp(kFadeUndoneShare * scan_.fadePerUs * a.timeUs));
    }

    // The strongest wave back where the toe can be, as sent back. Not the first strong one: on
    // a long pile in strong soil the toe's echo is weak beside a defect's, and the first strong
    // wave in the window is the defect's echo or its echo's echo. An echo of two others is
    // taken only where nothing else is left: a defect's echo coming back twice, or the two ends
    // of a long one each once, can be stronger than the toe's.
    const Arrival* Strongest() const {
        const Arrival* best = nullptr;
        std::pair<bool, double> bestRank;
        for (const Arrival& a : scan_.arrivals) {
            if (!Contains(a)) {
                continue;
            }
            const std::pair<bool, double> r = Rank(a);
            if (best == nullptr || r > bestRank) {
                best = &a;
                bestRank = r;
            }
        }
        return best;
    }

    // The strongest wave back more than `gap` samples after `a` and at least `least` strong
    // that is no echo of two others; none when there is no such wave.
    const Arrival* StrongestAfter(const Arrival& a, int gap, double least) const {
        const Arrival* later = nullptr;
        for (const Arrival& b : scan_.arrivals) {
            if (Contains(b) && b.index > a.index + gap && std::fabs(b.amplitude) >= least &&
                Rank(b).first &&
                (later == nullptr || std::fabs(b.amplitude) > std::fabs(later->amplitude))) {
                later = &b;
            }
        }
        return later;
    }

    // The strongest wave back more than `gap` samples after `a` that is no echo of two others
    // and, as sent back, at least `share` of `a`; none when there is no such wave.
    const Arrival* StrongerAfter(const Arrival& a, int gap, double share) const {
        const double least = share * Rank(a).second;
        const Arrival* later = nullptr;
        double laterSize = 0;
        for (const Arrival& b : scan_.arrivals) {
            if (!Contains(b) || b.index <= a.index + gap) {
                continue;
            }
            const std::pair<bool, double> r = Rank(b);
            if (r.first && r.second >= least && (later == nullptr || r.second > laterSize)) {
                later = &b;
                laterSize = r.second;
            }
        }
        return later;
    }

    // The size of the strongest other wave in the window, the toe's own side lobes (within two
    // rises) aside.
    double StrongestBeside(const Arrival& toe) const {
        double second = 0;
        for (const Arrival& a : scan_.arrivals) {
            if (&a == &toe || !InWindow(a) || std::fabs(a.index - toe.index) <= 2 * scan_.width) {
                continue;
            }
            second = std::max(second, std::fabs(a.amplitude));
        }
        return second;
    }

private:
    const EchoScan& scan_;
    ToeWindow window_;
    std::vector<const Arrival*> all_;  // every arrival after the blow, for EchoOfTwo
};

// A deep change's echo can match the toe's in size. Where the two are close, the change gives
// itself away by its way back, or, its far end's echo, by its start's; the toe is then the
// wave after them. A bulge's inverted echo can also outdo a soft toe's by more: with its far
// end's echo back after it, the toe is the strongest wave past that of at least
// kPastFarEndShare of it. Not where the soil is strong enough to answer every echo (see
// kAnsweringSoil): a toe in rock's echo is then followed by the soil's upright answer, which
// looks like a far end's echo.
const Arrival* PastADeepChange(const EchoScan& scan, const ToeCandidates& candidates,
                               const Arrival* best) {
    const double size = std::fabs(best->amplitude);
    const Arrival* farEnd = WayBack(scan, *best);
    const Arrival* later = candidates.StrongestAfter(*best, 2 * scan.width, kNearTie * size);
    if (later != nullptr &&
        ((farEnd != nullptr && farEnd->index < later->index) || WayIn(scan, *best))) {
        return later;
    }
    if (farEnd != nullptr && best->amplitude < 0 &&
        LostToSoil(scan, best->timeUs) < kAnsweringSoil) {
        if (const Arrival* past =
                candidates.StrongestAfter(*farEnd, scan.width / 2, kPastFarEndShare * size)) {
            return past;
        }
    }
    return best;
}

// The toe's echo with the whole-echo fit of it where one was made on the way.
struct ToeEcho {
    const Arrival* arrival = nullptr;
    std::optional<ToeEchoFit> fit;
    // `fit` is made (the fit is the costly step): of `arrival`, or, where `arrival` is a spring
    // toe's first half, of the inverted half after it, whose spring's shape times the toe.
    bool fitted = false;
};

// A toe on a spring (or soft soil under a stiff one) sends the blow back first as it came and
// then, once the spring has taken the load, inverted and often stronger: the echo begins with
// the first half. Never the other way round: what comes before a free toe's echo inverted is
// what damping on the way leaves of it, not a half of its own. Where a stronger wave follows
// the two halves, they were a change's two ends, and the echo is that wave's.
ToeEcho WithItsFirstHalf(const EchoScan& scan, const ToeCandidates& candidates,
                         const Arrival* best) {
    ToeEcho echo{best, std::nullopt, false};
    for (const Arrival& a : scan.arrivals) {
        if (&a != best && candidates.Contains(a) && a.index < best->index &&
            best->index - a.index <= kToeHalvesRises * scan.width && a.amplitude > 0 &&
            best->amplitude < 0 &&
            std::fabs(a.amplitude) >= kToeFirstHalfShare * std::fabs(best->amplitude)) {
            // A toe in rock, its echo damped on the way, leaves a weaker upright lobe before
            // it too. Where the soil is light the whole-echo fit tells them apart: an inverted
            // echo that a damped or plain blow explains better than a spring's two halves is
            // the toe itself. A spring's shape times the toe from its first half; without a
            // fit, the first half's own fit is still to be made.
            if (LostToSoil(scan, best->timeUs) < kLightSoil) {
                echo.fit = ToeEchoFitter(scan, *best).Fit();
                echo.fitted = echo.fit.has_value();
            }
            if (!echo.fit || echo.fit->spring) {
                echo.arrival = &a;
                // Nothing primary comes back after a toe's echo. A wave later in the window
                // that no echo of two explains, stronger than the first half as sent back,
                // shows the pair to be a deep necking's start and its far end, the soil's
                // answer to the start on it (only soil that answers makes a far end that much
                // stronger than its start): the toe is that wave.
                const int gap = best->index - a.index + kPastTwoHalvesRises * scan.width;
                const Arrival* later = LostToSoil(scan, best->timeUs) >= kAnsweringSoil
                                           ? candidates.StrongerAfter(a, gap, kPastTwoHalvesShare)
                                           : nullptr;
                if (later != nullptr) {
                    return ToeEcho{later, std::nullopt, false};
                }
            }
            break;
        }
    }
    return echo;
}

}  // namespace

ToeWindow WindowForToe(double pileLengthM, double waveSpeedMps, double recordUs) {
    ToeWindow w{0.0, recordUs, 0.0};
    // A length or speed that is not a positive number (a damaged header) counts as unset.
    if (pileLengthM > 0 && std::isfinite(pileLengthM)) {
        w.earliest = 2e6 * pileLengthM / kHighestPileSpeed * (1.0 - kWindowMargin);
        w.latest = 2e6 * pileLengthM / kLowestPileSpeed * (1.0 + kWindowMargin);
        if (waveSpeedMps > 0 && std::isfinite(waveSpeedMps)) {
            w.expected = 2e6 * pileLengthM / waveSpeedMps;
            w.earliest = std::min(w.earliest, w.expected * 0.85);
            w.latest = std::max(w.latest, w.expected * 1.15);
        }
    }
    return w;
}

PileToe PickPileToe(const EchoScan& scan, double pileLengthM, double waveSpeedMps) {
    PileToe toe;
    if (!scan.ok) {
        return toe;
    }
    const double recordUs = (scan.sampleCount - 1 - scan.peak) * scan.intervalUs;
    const ToeCandidates candidates(scan, WindowForToe(pileLengthM, waveSpeedMps, recordUs));
    const Arrival* strongest = candidates.Strongest();
    if (strongest == nullptr) {
        return toe;
    }
    ToeEcho echo = WithItsFirstHalf(scan, candidates, PastADeepChange(scan, candidates, strongest));
    const Arrival& best = *echo.arrival;
    const double second = candidates.StrongestBeside(best);
    toe.timeUs = best.timeUs;
    toe.echoUs = best.timeUs;
    // The soil's answer to the toe's echo: the echo began a rise earlier. Otherwise its time
    // from the whole echo, where a damped or spring-borne shape fits it better (a spring's
    // shapes tried on an upright echo too where the spring's half shows after it).
    // A toe in rock's echo, damped on its way, leaves an upright lobe before it too; where a
    // damped blow explains the wave as well as a spring's shape, it is that echo, timed by the
    // damped blow (see kOneBlowMargin).
    std::optional<ToeEchoFitter> fitter;
    bool answer = SoilsAnswer(scan, best);
    bool oneBlow = false;
    if (answer && LostToSoil(scan, best.timeUs) < kMostlyLost) {
        oneBlow = fitter.emplace(scan, best).OneDampedBlow(kOneBlowMargin);
        answer = !oneBlow;
    }
    const bool firstHalf = !answer && SpringsFirstHalf(scan, best);
    std::optional<ToeEchoFit>& fit = echo.fit;
    if (answer) {
        fit.reset();
        toe.timeUs = best.timeUs - kAnswerLagRises * scan.width * scan.intervalUs;
    } else {
        if (oneBlow) {
            fit = fitter->FitWithDamping();
        } else if (!echo.fitted) {
            fit = fitter.emplace(scan, best, firstHalf).Fit();
        }
        if (fit) {
            toe.timeUs = fit->timeUs;
        }
    }
    const double support = std::min(1.0, best.sigmas / kSureSigmas);
    // The chosen echo need not be the strongest (an earlier one may be taken): never below 0.
    toe.confidence = support * std::max(0.0, 1.0 - second / std::fabs(best.amplitude));
    // Its time is less sure where the soil's answer stood for the echo (its time is the
    // answer's less a rise), where the toe's spring has changed the echo's shape or may have
    // (the time then depends on which shape the fit took), where the blow lasts long against the
    // travel time (the echo comes back into the blow's own tail and the soil's pull behind it), or
    // where the soil has taken nearly all of the echo (what is left of it is slowed by the
    // soil's springs as much as it is the toe's, and peaks late).
    const double lost = LostToSoil(scan, *toe.timeUs);
    if (answer || firstHalf || (fit && (fit->spring || fit->springNear)) ||
        scan.width * scan.intervalUs >= kLongBlow * *toe.timeUs || lost >= kMostlyLost) {
        toe.confidence *= kUnsureToe;
    }
    // A clear upright echo is timed by its shape whatever the soil is read to take: that
    // reading runs high (a third of the echo taken reads as nearly half), and an echo that
    // stands out sure is clean enough for the concrete's damping to show in it. On concrete of
    // low Q its peak trails the travel time by more than the percent a toe is read to.
    if (fitter && !fit && best.amplitude > 0 && lost >= kLightSoil && toe.confidence >= kSureToe) {
        const auto damped = fitter->FitWithDamping();
        if (damped && !damped->spring && damped->timeUs <= *toe.timeUs &&
            damped->timeUs >= (1.0 - kMostDampingLag) * *toe.timeUs) {
            toe.timeUs = damped->timeUs;
        }
    }
    return toe;
}

const Arrival* ToeArrival(const EchoScan& scan, const PileToe& toe) {
    if (!toe.timeUs) {
        return nullptr;
    }
    const double echoUs = toe.echoUs.value_or(*toe.timeUs);
    const Arrival* nearest = nullptr;
    for (const Arrival& a : scan.arrivals) {
        if (nearest == nullptr ||
            std::fabs(a.timeUs - echoUs) < std::fabs(nearest->timeUs - echoUs)) {
            nearest = &a;
        }
    }
    return nearest;
}

PileToe FindPileToe(const PileRecord& rec) {
    return AnalyzePile(rec).toe;
}

}  // namespace kx

#include "analysis/pile_defects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "analysis/pile_analysis.h"

namespace kx {

namespace {

// An echo up to this many times the size an echo of two echoes would have, back within a rise
// of the sum of their times, is taken for one.
constexpr double kMultipleMargin = 2.0;
// The soil's answer to an echo comes back this many rises after it; the echo stands this many
// noise deviations out and is at least this share of its answer.
constexpr double kAnswerFromRises = 0.8;
constexpr double kAnswerToRises = 1.8;
constexpr double kAnsweredSigmas = 4.0;
constexpr double kAnsweredShare = 0.3;
// Rises of the blow before the toe's peak that are the toe's own echo.
constexpr double kToeEchoRises = 2.0;
// Rises of the blow within which rises of the impedance without a way back are one broad pull
// of the soil along the shaft.
constexpr double kSoilReachRises = 1.5;
// A necking's echo as large as a free end's shows the shaft broken there, not how little of
// it is left: no ratio below this is read from it.
constexpr double kSmallestNecking = 0.05;
// No bulge of a pile is this many times its shaft: an echo that large is the blow's own shape
// or another wave on top of the defect's, and gives no ratio.
constexpr double kLargestBulge = 5.0;
// Nor does a bulge with no way back, in soil that answers, send back more than a bulge this
// many times its shaft would: an echo that large there is the soil's answer to a necking.
constexpr double kLargestUnclosedBulge = 3.0;

// The impedance ratio a reflection coefficient r gives, falling (necking) or rising (bulge);
// none where no section of a pile sends back that much.
std::optional<double> RatioOf(double r, DefectKind kind) {
    r = std::max(r, 0.0);
    if (kind == DefectKind::kNecking) {
        return std::max((1.0 - r) / (1.0 + r), kSmallestNecking);
    }
    if (r >= 1.0 || (1.0 + r) / (1.0 - r) > kLargestBulge) {
        return std::nullopt;
    }
    return (1.0 + r) / (1.0 - r);
}

// The share of the wave a change sends back: its echo at the head is twice that, faded on
// its way.
double Reflection(const EchoScan& scan, const Arrival& a) {
    return 0.5 * std::fabs(a.amplitude) * std::exp(scan.fadePerUs * a.timeUs);
}

// The share of the band-passed trace within `rises` rises either side of an arrival that the
// blow's likeness explains there. An echo of a change of section is the blow come back and
// explains most of it; a wiggle on a broader wave (where the soil's layers change, the slow
// swing the soil gives the trace before the toe's echo) little. The trace before sample `from`
// is left out. 1 where the scan keeps no trace to compare.
double Explained(const EchoScan& scan, const Arrival& a, double rises, int from = 0) {
    if (scan.band.empty() || scan.likeness.empty()) {
        return 1.0;
    }
    const int reach = static_cast<int>(rises * scan.width);
    const int size = static_cast<int>(scan.likeness.size());
    const int n = static_cast<int>(scan.band.size());
    double xy = 0, xx = 0, yy = 0;
    for (int k = std::max(0, scan.likenessPeak - reach);
         k <= std::min(size - 1, scan.likenessPeak + reach); ++k) {
        const int j = a.index + k - scan.likenessPeak;
        if (j >= std::max(from, 0) && j < n) {
            xy += scan.band[j] * scan.likeness[k];
            xx += scan.likeness[k] * scan.likeness[k];
            yy += scan.band[j] * scan.band[j];
        }
    }
    return xx > 0 && yy > 0 ? xy * xy / (xx * yy) : 0.0;
}

// Whether `a`, back just past the blow's tail, is a bulge's start whose far end is seen
// (`closed`), which the blow's likeness explains once the trace's part in the blow's tail is
// left out: there, the window either side of it still holds the tail, which would pass the
// start for a wiggle and its far end for a necking of its own.
bool BulgeStartOffBlowsTail(const EchoScan& scan, const Arrival& a, bool closed,
                            const DefectOptions& options) {
    const int tailEnd = scan.peak + static_cast<int>(options.earlyRises * scan.width);
    return a.amplitude < 0 && closed &&
           Explained(scan, a, options.likeRises, tailEnd) >= options.leastExplained;
}

// Whether an echo sends back at least `share` of what a change must (one inside the blow has
// no size to judge).
bool SendsBack(const EchoScan& scan, const Arrival& a, const DefectOptions& options, double share) {
    return a.insideBlow ||
           Reflection(scan, a) >= share * (a.amplitude < 0 ? options.smallestBulgeReflection
                                                           : options.smallestReflection);
}

// The echoes that may be changes of section: back after the blow's own peak and before the
// toe's echo (`end`), standing out enough and sending back at least `share` of what a change
// must.
std::vector<const Arrival*> StandingEchoes(const EchoScan& scan, double end,
                                           const DefectOptions& options, double share) {
    const double riseUs = scan.width * scan.intervalUs;
    std::vector<const Arrival*> echoes;
    for (const Arrival& a : scan.arrivals) {
        // Inside the blow, and just after it, only a strong echo stands out of what the blow's
        // own shape leaves.
        const bool early = a.timeUs < options.earlyRises * riseUs;
        // There, the soil's pull and the blow's tail (and at a free head with no soil, its
        // release) bring the trace below its rest, which matches like a bulge: a rising
        // impedance must stand out more.
        const double smallest = !(a.insideBlow || early) ? 0.0
                                : a.amplitude < 0        ? options.smallestBulgeNearBlow
                                : a.insideBlow           ? options.smallestInsideBlow
                                                         : options.smallestJustAfterBlow;
        // Within half a rise of the blow's peak a wave is the blow itself, shaped a little
        // otherwise than the blow's likeness (a double hit, the hammer's bounce).
        if (a.timeUs >= 0.5 * riseUs && a.timeUs < end && a.sigmas >= options.sigmas &&
            std::fabs(a.amplitude) >= smallest && SendsBack(scan, a, options, share)) {
            echoes.push_back(&a);
        }
    }
    return echoes;
}

// The echoes among `echoes` that are no echo of two others of them: an echo of two echoes is
// no change of its own.
std::vector<const Arrival*> WithoutEchoesOfTwo(const EchoScan& scan,
                                               const std::vector<const Arrival*>& echoes) {
    const double riseUs = scan.width * scan.intervalUs;
    std::vector<const Arrival*> changes;
    for (const Arrival* a : echoes) {
        if (!EchoOfTwo(scan, *a, echoes, riseUs, kMultipleMargin)) {
            changes.push_back(a);
        }
    }
    return changes;
}

// The soil along the shaft answers every echo as it answers the toe's: it pulls at the
// returning wave, and the head sees it come back, of the other sign, about a rise later.
// Where the answer stands out more than the echo it answers (a long weak necking's start,
// band-passed, comes back weaker than the soil's answer to it), the answer would pass for a
// change of the other kind a metre or so deeper. The change is where the answered echo came
// back, and its answer stands for its way back, which falls about there on a short defect and
// is lost in the answer on a long one. A necking's start counts so even where it would not
// alone; a bulge's must count alone, for a strong upright echo broadened on its way (a weak
// section reaching down to the toe) leaves a faint inverted lobe a rise or so before it once
// its likeness is taken out of the match.
struct SoilsAnswers {
    std::vector<std::pair<const Arrival*, const Arrival*>> pairs;  // (echo, its answer)
    std::vector<const Arrival*> starts;  // answered echoes that did not count alone

    // Whether `answer` is the soil's answer to `echo`.
    bool Answering(const Arrival* echo, const Arrival* answer) const {
        return std::find(pairs.begin(), pairs.end(), std::make_pair(echo, answer)) != pairs.end();
    }
    // Whether the soil answers `echo`.
    bool Answered(const Arrival* echo) const {
        return std::any_of(pairs.begin(), pairs.end(),
                           [&](const auto& p) { return p.first == echo; });
    }
};

SoilsAnswers FindSoilsAnswers(const EchoScan& scan, const std::vector<const Arrival*>& echoes,
                              const DefectOptions& options) {
    const double riseUs = scan.width * scan.intervalUs;
    SoilsAnswers answers;
    for (const Arrival* e : echoes) {
        if (e->timeUs < (options.earlyRises + kAnswerFromRises) * riseUs) {
            continue;
        }
        // The strongest wave of the other sign where the echo answered would be.
        const Arrival* start = nullptr;
        for (const Arrival& u : scan.arrivals) {
            const double lag = (e->timeUs - u.timeUs) / riseUs;
            if (u.timeUs >= options.earlyRises * riseUs &&
                (u.amplitude > 0) != (e->amplitude > 0) && lag >= kAnswerFromRises &&
                lag <= kAnswerToRises &&
                (start == nullptr || std::fabs(u.amplitude) > std::fabs(start->amplitude))) {
                start = &u;
            }
        }
        if (start == nullptr || start->sigmas < kAnsweredSigmas ||
            std::fabs(start->amplitude) < kAnsweredShare * std::fabs(e->amplitude) ||
            std::fabs(start->amplitude) * kWayBackMost >= std::fabs(e->amplitude)) {
            continue;
        }
        const bool counted = std::find(echoes.begin(), echoes.end(), start) != echoes.end();
        if (!counted &&
            (start->amplitude < 0 || EchoOfTwo(scan, *start, echoes, riseUs, kMultipleMargin))) {
            continue;
        }
        answers.pairs.emplace_back(start, e);
        if (!counted && std::find(answers.starts.begin(), answers.starts.end(), start) ==
                            answers.starts.end()) {
            answers.starts.push_back(start);
        }
    }
    return answers;
}

// The echoes under the share a change must send back that count only with their way back
// (see DefectOptions::pairedShare).
struct FaintEchoes {
    std::vector<const Arrival*> echoes;

    bool Contains(const Arrival* a) const {
        return std::find(echoes.begin(), echoes.end(), a) != echoes.end();
    }
};

// Where the shaft comes back below the change that sent `echoes[i]`: the next echo of the
// other sign from `echoes[from]` on within `longestUs`, neither much weaker nor much stronger,
// before any stronger one of the same sign (its index; none where the way back is not seen).
// A faint echo is only a faint one's way back.
std::optional<size_t> WayBack(const std::vector<const Arrival*>& echoes, size_t i, double longestUs,
                              const SoilsAnswers& answers, const FaintEchoes& faint,
                              size_t from = 0) {
    const Arrival& a = *echoes[i];
    const bool faintStart = faint.Contains(&a);
    for (size_t j = std::max(i + 1, from);
         j < echoes.size() && echoes[j]->timeUs - a.timeUs <= longestUs; ++j) {
        const Arrival& b = *echoes[j];
        if ((b.amplitude > 0) == (a.amplitude > 0)) {
            if (std::fabs(b.amplitude) > std::fabs(a.amplitude)) {
                break;
            }
            continue;
        }
        if (!faintStart && faint.Contains(&b)) {
            continue;
        }
        // A change the soil answers is no other change's way back.
        if (answers.Answered(&b)) {
            continue;
        }
        // Much stronger, it is a change of its own (a weak wave before a necking is no bulge
        // that the necking closes).
        if (std::fabs(b.amplitude) > kWayBackMost * std::fabs(a.amplitude) &&
            !answers.Answering(&a, &b)) {
            break;
        }
        if (std::fabs(b.amplitude) >= kWayBackLeast * std::fabs(a.amplitude)) {
            return j;
        }
    }
    return std::nullopt;
}

}  // namespace

double MetresPerMicrosecond(const PileRecord& rec, const PileToe& toe) {
    if (toe.timeUs && *toe.timeUs > 0 && rec.pileLength > 0 && std::isfinite(rec.pileLength)) {
        return rec.pileLength / *toe.timeUs;
    }
    return rec.waveSpeed > 0 && std::isfinite(rec.waveSpeed) ? rec.waveSpeed * 0.5e-6 : 0.0;
}

double ShaftEndUs(const PileRecord& rec, const PileToe& toe) {
    const double recordUs = rec.SampleCount() * static_cast<double>(rec.sampleIntervalUs);
    if (toe.timeUs) {
        return *toe.timeUs;
    }
    const double earliest = WindowForToe(rec.pileLength, rec.waveSpeed, recordUs).earliest;
    return earliest > 0 ? earliest : recordUs;
}

std::vector<PileDefect> PickDefects(const EchoScan& scan, double endUs, double metresPerUs,
                                    const DefectOptions& options) {
    std::vector<PileDefect> defects;
    if (!scan.ok) {
        return defects;
    }
    // The toe's own echo, its rise before the peak and the lobe the blow's band leaves before
    // it included, is no part of the shaft.
    const double end = endUs - kToeEchoRises * scan.width * scan.intervalUs;
    const double riseUs = scan.width * scan.intervalUs;
    // Every echo that may be a change, faint ones included; those that send back all a change
    // must are judged as echoes of two against each other alone, the faint ones against all.
    const std::vector<const Arrival*> standing =
        StandingEchoes(scan, end, options, std::min(options.pairedShare, 1.0));
    std::vector<const Arrival*> strong, fainter;
    std::partition_copy(standing.begin(), standing.end(), std::back_inserter(strong),
                        std::back_inserter(fainter),
                        [&](const Arrival* a) { return SendsBack(scan, *a, options, 1.0); });
    std::vector<const Arrival*> echoes = WithoutEchoesOfTwo(scan, strong);
    const SoilsAnswers answers = FindSoilsAnswers(scan, echoes, options);
    echoes.insert(echoes.end(), answers.starts.begin(), answers.starts.end());
    FaintEchoes faint;
    for (const Arrival* a : fainter) {
        if (a->timeUs >= options.earlyRises * riseUs &&
            std::find(echoes.begin(), echoes.end(), a) == echoes.end() &&
            !EchoOfTwo(scan, *a, standing, riseUs, kMultipleMargin)) {
            faint.echoes.push_back(a);
        }
    }
    echoes.insert(echoes.end(), faint.echoes.begin(), faint.echoes.end());
    std::sort(echoes.begin(), echoes.end(),
              [](const Arrival* x, const Arrival* y) { return x->index < y->index; });
    const double longestUs = metresPerUs > 0 ? options.longestM / metresPerUs : 0.0;
    std::vector<bool> used(echoes.size(), false);
    for (size_t i = 0; i < echoes.size(); ++i) {
        // A wave the blow's likeness explains little of is no change of section of its own,
        // though it may be where one ends or where the soil pulls again. Not asked of a wave
        // just after the blow, whose surroundings hold the blow's own tail (the larger sizes
        // asked there stand for it); a bulge's start just past it, its far end seen, is asked
        // it of the trace after the tail alone.
        if (used[i]) {
            continue;
        }
        if (echoes[i]->timeUs >= options.earlyRises * riseUs &&
            Explained(scan, *echoes[i], options.likeRises) < options.leastExplained &&
            !BulgeStartOffBlowsTail(scan, *echoes[i],
                                    WayBack(echoes, i, longestUs, answers, faint).has_value(),
                                    options)) {
            continue;
        }
        const Arrival& a = *echoes[i];
        PileDefect d;
        d.timeUs = a.timeUs;
        d.kind = a.amplitude > 0 ? DefectKind::kNecking : DefectKind::kBulge;
        // A wave inside the blow has no size to compare with a way back.
        if (!a.insideBlow) {
            std::optional<size_t> back = WayBack(echoes, i, longestUs, answers, faint);
            // A first way back where the soil's answer to the change comes back is that answer
            // where one at least as large follows within the longest change: the change is
            // longer than that, and the later one is its far end (else read as a change of the
            // other kind below it).
            std::optional<size_t> answer;
            if (back) {
                const double lag = (echoes[*back]->timeUs - a.timeUs) / riseUs;
                const std::optional<size_t> further =
                    lag >= kAnswerFromRises && lag <= kAnswerToRises
                        ? WayBack(echoes, i, longestUs, answers, faint, *back + 1)
                        : std::nullopt;
                if (further &&
                    std::fabs(echoes[*further]->amplitude) >= std::fabs(echoes[*back]->amplitude)) {
                    answer = back;
                    back = further;
                }
            }
            // A faint echo counts only with its way back, clear of the soil's answer.
            if (faint.Contains(&a) &&
                (!back || echoes[*back]->timeUs - a.timeUs < options.pairedFromRises * riseUs)) {
                continue;
            }
            if (answer) {
                used[*answer] = true;
            }
            if (back) {
                d.endUs = echoes[*back]->timeUs;
                used[*back] = true;
            }
        }
        // A rise without its way back, with another rise within the soil's reach of it, is
        // the soil's broad pull on the shaft met more than once, not a change of section.
        if (d.kind == DefectKind::kBulge && d.endUs == 0 && !a.insideBlow &&
            std::any_of(echoes.begin(), echoes.end(), [&](const Arrival* b) {
                return b != &a && b->amplitude < 0 && !b->insideBlow && !faint.Contains(b) &&
                       std::fabs(b->timeUs - a.timeUs) <= kSoilReachRises * riseUs;
            })) {
            continue;
        }
        // Just after the blow, the blow's tail and the soil letting go of the shaft send back a
        // wave like a necking's with nothing after it: a necking there that does not come back
        // must stand out more.
        if (d.kind == DefectKind::kNecking && d.endUs == 0 && !a.insideBlow &&
            a.timeUs < options.earlyRises * riseUs &&
            a.amplitude < options.smallestUnclosedJustAfterBlow) {
            continue;
        }
        d.insideBlow = a.insideBlow;
        // Where the soil along the shaft has taken nearly all of a change's echo, what comes
        // back of it is the soil's answer: of the other sign and a rise late. An echo there
        // with no way back is such an answer: the change is a rise before it and of the other
        // kind, and its size is the soil's, not the change's (no ratio). So is, where the soil
        // answers at all, an inverted one with no way back too large for any bulge: the soil's
        // answer to a necking whose own echo it has taken.
        const bool unclosed =
            d.endUs == 0 && !a.insideBlow && a.timeUs >= options.earlyRises * riseUs;
        const double lost = LostToSoil(scan, a.timeUs);
        const auto tooLargeForABulge = [&] {
            const std::optional<double> r = RatioOf(Reflection(scan, a), DefectKind::kBulge);
            return !r || *r > kLargestUnclosedBulge;
        };
        if (unclosed && (lost >= kMostlyLost || (d.kind == DefectKind::kBulge &&
                                                 lost >= kAnsweringSoil && tooLargeForABulge()))) {
            d.kind = d.kind == DefectKind::kNecking ? DefectKind::kBulge : DefectKind::kNecking;
            d.timeUs = a.timeUs - kAnswerLagRises * riseUs;
        } else if (!a.insideBlow) {
            d.ratio = RatioOf(Reflection(scan, a), d.kind);
        }
        d.depthM = d.timeUs * metresPerUs;
        defects.push_back(d);
    }
    return defects;
}

std::vector<PileDefect> FindDefects(const PileRecord& rec) {
    return AnalyzePile(rec).defects;
}

}  // namespace kx

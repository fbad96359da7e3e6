// Accuracy of the analysis aids (toe, defects, impedance ratio, confidence) on piles of the
// field model (kxtool synth --field), in tiers of difficulty like a site's records. Each pile is
// made with the synthetic generator, written as a raw file and read back, and loaded as the
// project loader loads it; then, as in the field, the pile length is kept (as built) but the
// wave speed is set to a nominal 3,800 m/s and the marker times are cleared, so the toe and the
// defects must come from the waveform alone.
//
//   kx_analysis_eval [--tier easy|field|hard|nosoil|all] [--seed S] [--count N] [--jobs J]
//                    [--verbose] [--pulse-ms LO:HI] [--interval-us US] [--soil-loss LO:HI]
//                    [--pile I [--fit-toe KIND:US [--fit-runs N]
//                                           [--fit-bare|--fit-found] [--fit-own]]]
//   kx_analysis_eval --raw FILE [--trace OUT]
//
// --raw looks at one test file (raw or .kxc) as the project loader leaves it: its arrivals and
// what the analysis finds, and with --trace the trace and the match into OUT.
// KX_EVAL_TABLE=1 prints a line a pile: "pile,tier,index,toe,pulse ms,soil loss,Q,noise,
// length,interval,true toe us,found toe us (-1: none),confidence,right,reading,ms" (reading:
// the column of the table of how the toe was read, 0 the first; ms: the analysis's time).
// KX_EVAL_ARRIVALS=1 prints a JSON line a pile: the truth (the model's soil spring, toe dashpot
// and spring, Q and how the toe was read among it), the scan's arrivals ([time us,
// amplitude, sigmas, inside the blow, sample]), the whole match, the likeness, the band-passed
// trace and the defects found ([time us, depth m, 1 necking / -1 bulge, way back us or 0]).
// KX_EVAL_CACHE=DIR keeps the piles' raw files in DIR for the next run (see RawBytes).
// KX_EVAL_GIVEN_TOE=1 finds the defects with the true toe given (the toe's own figures stay the
// analysis's): how far the defect rules go where the toe is right.
// --pulse-ms, --interval-us and --soil-loss draw every pile's hammer pulse, sampling interval or
// shaft soil (the share of the toe's echo it takes) from the range given in place of its
// tier's (see Variation), the pile otherwise as drawn: how the analysis holds outside the tiers.
// --count is per tier. --pile I prints the truth and the analysis of pile I of the tier (same
// seed) and nothing else; with --fit-toe KIND:US also the pile's whole trace fitted with the
// model for its toe as drawn and for a toe of KIND (free, fixed, spring) back at US (see
// model_fit.h; --fit-runs N model runs a fit, 40 by default; --fit-bare without the drawn
// defects in the model, --fit-found with the defects the analysis found in their place;
// --fit-own with the analysis's own model, trace_model.h, in place of the generator;
// KX_EVAL_FIT_DUMP=FILE then writes "time us,observed,fit as drawn,other fit" a sample).
// KX_EVAL_RULES=1 measures the analysis by its rules alone (AnalyzeByRules), without the fits
// of the whole trace that move the toe. KX_EVAL_CLEAN_LINES=1 prints, for each pile whose
// toe's front the analysis can read with the shaft's changes taken out (CleanToeFront), "clean,
// pile's file,toe us,true toe us,tolerance us,shift us,the changes' trace over the toe's echo
// against it,the fit's residual share,confidence,sample interval us".
// KX_EVAL_REFIT=MARGIN (with KX_EVAL_RULES=1) weighs every toe the rules are not sure of
// against the toes near it by whole-trace fits with the analysis's model, the toe's time fitted
// too (RefitToe in toe_refit.h), and takes the best fit's toe where it wins by MARGIN; with
// --pile the fits are listed. KX_EVAL_REFIT_DUMP=1 prints each fit as a line, "refit,pile's
// file,rules' toe us,size of the wave it was read from (signed),true toe us,tolerance us,start
// us,toe (0 free, 1 fixed, 2 spring),fitted toe us,residual,rise us,soil's loss,soil spring
// Hz,smoothing, toe dashpot,toe spring Hz", for weighing rules that take the fits' toe outside the
// program (refit_rules.py). After the figures a second table says how each toe was read (see
// ToeReading): right as the scan timed its echo or by the echo's shape; wrong with the echo's own
// wave read, with the wave after it read (the soil's answer), with another wave read, or with the
// echo's wave not found at all.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_analysis.h"
#include "analysis/toe_front.h"
#include "analysis/toe_refit.h"
#include "analysis/trace_model.h"
#include "loaded_record.h"
#include "model_fit.h"
#include "record/raw_file_writer.h"
#include "synth/synth_random.h"
#include "synth/synth_record.h"

namespace {

using kx::synth::SynthRandom;

constexpr double kNominalSpeed = 3800.0;
constexpr int kIntervals[] = {10, 20, 25, 40, 50};

enum class Tier { kEasy, kField, kHard, kNoSoil };
constexpr const char* kTierNames[] = {"easy", "field", "hard", "nosoil"};

struct TrueDefect {
    double depthM = 0;  // where the change is half way (the middle of a taper)
    double ratio = 1;
};

// Which defects the model of a whole-trace fit has: as drawn, none, or those the analysis found.
enum class FitDefects { kDrawn, kNone, kFound };

struct Truth {
    kx::synth::SynthOptions options;
    std::vector<TrueDefect> defects;
    double toeUs = 0;
    std::string cacheName;  // with KX_EVAL_CACHE: the raw file's name in that folder
};

// How the toe was read, against the truth: from which wave (PileToe::echoUs) and whether its
// time was moved from that wave's by the echo's shape (the soil's answer, a spring's half, the
// whole-echo fit). Where the toe goes wrong, this says which step to look at. A wave within
// kSameWaveRises of the truth (or the toe's tolerance, where that is more) is the echo's own.
enum class ToeReading {
    kAsTimed,      // right: the echo's wave, as the scan timed it
    kByShape,      // right: moved onto the truth by the echo's shape
    kMistimed,     // wrong: the echo's own wave read, its time off
    kAnswerTaken,  // wrong: read from the wave up to kAnswerToRises after the echo's (the
                   // soil's answer, a spring's inverted half)
    kOtherWave,    // wrong: another wave read; the echo's is among the scan's arrivals
    kUnseen,       // wrong: the echo's wave is not among the scan's arrivals
    kNone,         // no toe given (the last)
};
constexpr int kReadings = static_cast<int>(ToeReading::kNone) + 1;
constexpr double kSameWaveRises = 0.4;
constexpr double kAnswerToRises = 1.4;

struct Outcome {
    Truth truth;
    kx::PileAnalysis analysis;
    bool toeOk = false;
    ToeReading reading = ToeReading::kNone;
    std::vector<bool> found;         // per true defect: a reported one of its kind within 0.3 m
    std::vector<double> ratioError;  // per true defect found (relative; -1 without a ratio)
    int falseDefects = 0;            // reported defects that match no true one
    double seconds = 0;
    // With KX_EVAL_REFIT: the whole-trace fits the rules' toe was weighed with, and whether the
    // fits moved it.
    std::vector<kx::RefitTry> refitTries;
    bool refitMoved = false;
};

int IntervalFor(double lengthM) {
    const double needUs = 1.5 * 2e6 * lengthM / kx::kLowestPileSpeed + 1500.0;
    for (int dt : kIntervals) {
        if (1024.0 * dt >= needUs) {
            return dt;
        }
    }
    return kIntervals[std::size(kIntervals) - 1];
}

double Between(SynthRandom& rng, double lo, double hi) {
    return lo + (hi - lo) * rng.Uniform();
}

bool Strong(double ratio) {
    return ratio <= 0.7 || ratio >= 1.3;
}

// A defect of `ratio` somewhere in [from, to] of the shaft, `taper` at each end.
kx::synth::Defect PlaceDefect(SynthRandom& rng, double from, double to, double ratio,
                              double taper) {
    const double length = std::min(to - from, Between(rng, 0.5, 2.5)) + 2 * taper;
    const double depth = Between(rng, from, std::max(from, to - length));
    return {depth, length, ratio, taper};
}

double DrawRatio(SynthRandom& rng, bool strong) {
    const bool necking = rng.Uniform() < 0.5;
    if (strong) {
        return necking ? Between(rng, 0.3, 0.7) : Between(rng, 1.3, 2.0);
    }
    return necking ? Between(rng, 0.7, 0.85) : Between(rng, 1.15, 1.3);
}

Truth DrawPile(SynthRandom& rng, Tier tier) {
    Truth t;
    kx::synth::SynthOptions& o = t.options;
    kx::synth::FieldOptions& f = o.field;
    f.enabled = true;
    o.blows = 4;
    o.pile.speedMps = Between(rng, 3300, 4300);
    o.pile.toe = rng.Uniform() < 0.6   ? kx::synth::ToeCondition::kFree
                 : rng.Uniform() < 0.5 ? kx::synth::ToeCondition::kFixed
                                       : kx::synth::ToeCondition::kSpring;
    f.toeDashpot = Between(rng, 0.1, 0.6);
    f.toeSpringHz = Between(rng, 100, 800);
    f.q = Between(rng, 20, 80);
    f.soilSpringHz = Between(rng, 100, 500);
    f.pulse =
        rng.Uniform() < 0.5 ? kx::synth::PulseShape::kHalfSine : kx::synth::PulseShape::kHaversine;
    f.resonanceHz = Between(rng, 10000, 30000);
    f.antiAlias = Between(rng, 0.6, 0.9);
    f.pretrigger = 4 + static_cast<int>(rng.Uniform() * 20);
    f.offset = Between(rng, -0.01, 0.01);
    int defects = 0;
    double taperMax = 0;
    switch (tier) {
        case Tier::kEasy:
            o.pile.lengthM = Between(rng, 6, 25);
            f.soilLoss = Between(rng, 0.05, 0.3);
            o.noise = Between(rng, 0.001, 0.005);
            f.pulseMs = Between(rng, 0.5, 1.0);
            f.pulseSpread = 0.03;
            defects = rng.Uniform() < 0.5 ? 1 : 0;
            break;
        case Tier::kField:
            o.pile.lengthM = Between(rng, 6, 30);
            f.soilLoss = Between(rng, 0.3, 0.8);
            o.noise = Between(rng, 0.003, 0.02);
            f.pulseMs = Between(rng, 0.4, 1.5);
            f.pulseSpread = 0.08;
            f.doubleHit = 0.1;
            f.drift = Between(rng, -0.02, 0.02);
            f.speedGradient = Between(rng, -0.05, 0.05);
            f.soilLayers = {Between(rng, 0.5, 2), Between(rng, 0.5, 2), Between(rng, 0.5, 2)};
            defects = rng.Uniform() < 0.5 ? 1 : 0;
            taperMax = 0.5;
            break;
        case Tier::kHard:
            o.pile.lengthM = Between(rng, 25, 45);
            f.soilLoss = Between(rng, 0.6, 0.9);
            o.noise = Between(rng, 0.003, 0.015);
            f.pulseMs = Between(rng, 0.6, 1.5);
            f.pulseSpread = 0.08;
            f.drift = Between(rng, -0.02, 0.02);
            f.speedGradient = Between(rng, -0.05, 0.05);
            defects = rng.Uniform() < 0.5 ? 2 : 0;
            taperMax = 0.5;
            break;
        case Tier::kNoSoil:
            o.pile.lengthM = Between(rng, 6, 30);
            f.soilLoss = Between(rng, 0.0, 0.03);
            o.noise = Between(rng, 0.001, 0.01);
            f.pulseMs = Between(rng, 0.4, 1.2);
            o.pile.toe = kx::synth::ToeCondition::kFree;
            f.toeDashpot = Between(rng, 0.0, 0.15);
            break;
    }
    // Defects keep 1.5 m clear of the head (the blow covers the first metres) and of the toe,
    // and apart from each other.
    const double top = 1.5, bottom = o.pile.lengthM - 1.5;
    for (int k = 0; k < defects; ++k) {
        const double from = top + (bottom - top) * k / defects;
        const double to = top + (bottom - top) * (k + 1) / defects - (defects > 1 ? 1.0 : 0.0);
        const double ratio = DrawRatio(rng, rng.Uniform() < 0.6);
        const double taper = taperMax > 0 && rng.Uniform() < 0.5 ? Between(rng, 0.1, taperMax) : 0;
        const kx::synth::Defect d = PlaceDefect(rng, from, to, ratio, taper);
        o.pile.defects.push_back(d);
        t.defects.push_back({d.depthM + d.taperM / 2, ratio});
    }
    o.intervalUs = IntervalFor(o.pile.lengthM);
    o.seed = static_cast<uint32_t>(rng.Next());
    const double g = f.speedGradient;
    const double oneWayS = std::fabs(g) < 1e-9
                               ? o.pile.lengthM / o.pile.speedMps
                               : o.pile.lengthM / (o.pile.speedMps * g) * std::log(1.0 + g);
    t.toeUs = 2e6 * oneWayS;
    return t;
}

// The tiers drawn otherwise, to see how the analysis holds outside them: every pile's hammer
// pulse, sampling interval or shaft soil drawn from the range given in place of its tier's.
// Each pile's other draws stay as they were (the ranges are drawn from the pile's own seed).
struct Variation {
    double pulseMs[2] = {0, 0};  // --pulse-ms LO:HI (0: the tier's)
    int intervalUs = 0;          // --interval-us US (0: by the pile's length; a record holds 1,024
                                 // samples, so too fine an interval leaves a long pile's toe out)
    double soilLoss[2] = {-1, -1};  // --soil-loss LO:HI (-1: the tier's)

    // What the cached raw files of varied piles are told apart by.
    std::string Suffix() const {
        std::string suffix;
        char part[64];
        if (pulseMs[1] > 0) {
            std::snprintf(part, sizeof part, "-pulse%g-%g", pulseMs[0], pulseMs[1]);
            suffix += part;
        }
        if (intervalUs > 0) {
            suffix += "-dt" + std::to_string(intervalUs);
        }
        if (soilLoss[1] >= 0) {
            std::snprintf(part, sizeof part, "-soil%g-%g", soilLoss[0], soilLoss[1]);
            suffix += part;
        }
        return suffix;
    }

    void Apply(Truth& t) const {
        kx::synth::SynthOptions& o = t.options;
        SynthRandom rng(o.seed ^ 0x5DEECE66Dull);
        if (pulseMs[1] > 0) {
            o.field.pulseMs = Between(rng, pulseMs[0], pulseMs[1]);
        }
        if (intervalUs > 0) {
            o.intervalUs = intervalUs;
        }
        if (soilLoss[1] >= 0) {
            o.field.soilLoss = Between(rng, soilLoss[0], soilLoss[1]);
        }
    }
};

// "LO:HI" into `range`, both within [least, most] and LO <= HI; false where it is not that.
bool ParseRange(const char* text, double least, double most, double range[2]) {
    double lo = 0, hi = 0;
    char end = 0;
    if (std::sscanf(text, "%lf:%lf%c", &lo, &hi, &end) != 2 || !(lo >= least) || !(hi <= most) ||
        !(lo <= hi)) {
        return false;
    }
    range[0] = lo;
    range[1] = hi;
    return true;
}

// The raw file of a pile: made by the synthetic generator, or with KX_EVAL_CACHE=DIR taken
// from DIR when an earlier run left it there (the model takes a second or two a pile, the
// analysis a millisecond; empty DIR whenever the generator changes).
bool RawBytes(const Truth& t, std::vector<uint8_t>& bytes) {
    const char* cache = std::getenv("KX_EVAL_CACHE");
    const std::filesystem::path path = cache != nullptr && *cache != 0
                                           ? std::filesystem::path(cache) / t.cacheName
                                           : std::filesystem::path();
    if (!path.empty()) {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            bytes.resize(1 << 20);
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
            if (!bytes.empty()) {
                return true;
            }
        }
    }
    const kx::synth::SynthResult res = kx::synth::MakeSynthRecord(t.options);
    if (!res.status || !kx::RawFileBytes(res.record, res.stamp, bytes)) {
        return false;
    }
    if (!path.empty()) {
        // A folder that is not there yet is made: a cache that silently keeps nothing would
        // make every run as slow as the first.
        std::error_code made;
        std::filesystem::create_directories(path.parent_path(), made);
        const std::filesystem::path part = path.string() + ".part";
        if (std::FILE* f = std::fopen(part.c_str(), "wb")) {
            const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (std::fclose(f) == 0 && ok) {
                std::error_code ec;
                std::filesystem::rename(part, path, ec);
            }
        }
    }
    return true;
}

bool LoadedRecord(const Truth& t, kx::PileRecord& rec) {
    std::vector<uint8_t> bytes;
    if (!RawBytes(t, bytes) || !kx::eval::LoadTestBytes(bytes, true, rec)) {
        return false;
    }
    rec.waveSpeed = static_cast<float>(kNominalSpeed);
    rec.pileTopTimeUs = 0;
    rec.pileBottomTimeUs = 0;
    rec.defectTimeUs = 0.0f;
    return true;
}

ToeReading Reading(double truthUs, double toleranceUs, const kx::PileToe& toe,
                   const kx::EchoScan& scan, bool toeOk) {
    if (!toe.timeUs) {
        return ToeReading::kNone;
    }
    if (toeOk) {
        return toe.echoUs && std::fabs(*toe.echoUs - truthUs) <= toleranceUs ? ToeReading::kAsTimed
                                                                             : ToeReading::kByShape;
    }
    const double riseUs = scan.width * scan.intervalUs;
    const double sameWaveUs = std::max(toleranceUs, kSameWaveRises * riseUs);
    if (toe.echoUs && std::fabs(*toe.echoUs - truthUs) <= sameWaveUs) {
        return ToeReading::kMistimed;
    }
    if (toe.echoUs && *toe.echoUs > truthUs && *toe.echoUs - truthUs <= kAnswerToRises * riseUs) {
        return ToeReading::kAnswerTaken;
    }
    const bool seen = std::any_of(scan.arrivals.begin(), scan.arrivals.end(), [&](const auto& a) {
        return !a.insideBlow && std::fabs(a.timeUs - truthUs) <= sameWaveUs;
    });
    return seen ? ToeReading::kOtherWave : ToeReading::kUnseen;
}

Outcome Evaluate(const Truth& t) {
    Outcome out;
    out.truth = t;
    kx::PileRecord rec;
    if (!LoadedRecord(t, rec)) {
        std::fprintf(stderr, "kx_analysis_eval: a synthetic pile could not be made\n");
        std::exit(2);
    }
    const auto start = std::chrono::steady_clock::now();
    const kx::EchoScan scan = kx::ScanEchoes(rec);
    if (const char* rules = std::getenv("KX_EVAL_RULES"); rules != nullptr && *rules == '1') {
        out.analysis = kx::AnalyzeByRules(rec, scan);
    } else {
        out.analysis = kx::AnalyzePile(rec);
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (const char* given = std::getenv("KX_EVAL_GIVEN_TOE"); given != nullptr && *given == '1') {
        // The defects as they would be found were the toe known: what the defect rules can do
        // on their own, apart from the toe's errors that rescale every depth.
        kx::PileToe toe;
        toe.timeUs = t.toeUs;
        toe.confidence = 1.0;
        out.analysis.defects = kx::AnalyzeForToe(rec, scan, toe).defects;
    }
    if (const char* refit = std::getenv("KX_EVAL_REFIT");
        refit != nullptr && out.analysis.toe.timeUs && out.analysis.toe.confidence < kx::kSureToe) {
        // A toe the rules are not sure of weighed against the toes near it by fits of the whole
        // trace (trace_model.h), taken where the best fit's toe lies 0.4 of a rise or more from
        // the rules' and wins by KX_EVAL_REFIT against the best at the rules' time.
        const double margin = std::max(1.0, std::atof(refit));
        const kx::ToeRefit r = kx::RefitToe(scan, out.analysis, 60);
        out.refitTries = r.tries;
        if (std::getenv("KX_EVAL_REFIT_DUMP") != nullptr) {
            for (const kx::RefitTry& x : r.tries) {
                const kx::TraceModel& m = x.model;
                std::printf(
                    "refit,%s,%.1f,%.4f,%.1f,%.1f,%.1f,%d,%.1f,%.6f,%.1f,%.3f,%.0f,%.3f,%.3f,%."
                    "0f\n",
                    t.cacheName.c_str(), *out.analysis.toe.timeUs, r.rulesWave, t.toeUs,
                    std::max(2.0 * t.options.intervalUs, 0.01 * t.toeUs), x.startUs,
                    static_cast<int>(m.toe), m.travelUs, x.residual, r.riseUs, m.soilLoss,
                    m.soilSpringHz, m.smoothing, m.toeDashpot, m.toeSpringHz);
            }
        }
        const kx::RefitTry* best = nullptr;
        for (const kx::RefitTry& x : r.tries) {
            if (best == nullptr || x.residual < best->residual) {
                best = &x;
            }
        }
        if (best != nullptr && std::fabs(best->model.travelUs - r.rulesUs) > 0.4 * r.riseUs &&
            best->residual * margin < r.rulesResidual) {
            out.analysis.toe.timeUs = best->model.travelUs;
            out.refitMoved = true;
        }
    }
    if (std::getenv("KX_EVAL_CLEAN_LINES") != nullptr) {
        // The cleaned front on the analysis as it stands (the rules' with KX_EVAL_RULES=1), for
        // weighing checks on it outside the program.
        const kx::CleanedToe c = kx::CleanToeFront(scan, out.analysis);
        if (c.done) {
            std::printf("clean,%s,%.1f,%.1f,%.1f,%.1f,%.3f,%.4f,%.3f,%.1f\n", t.cacheName.c_str(),
                        *out.analysis.toe.timeUs, t.toeUs,
                        std::max(2.0 * t.options.intervalUs, 0.01 * t.toeUs), c.shiftUs,
                        c.predicted, c.residual, out.analysis.toe.confidence, scan.intervalUs);
        }
    }
    const kx::PileToe& toe = out.analysis.toe;
    const double tolerance = std::max(2.0 * t.options.intervalUs, 0.01 * t.toeUs);
    out.toeOk = toe.timeUs && std::fabs(*toe.timeUs - t.toeUs) <= tolerance;
    out.reading = Reading(t.toeUs, tolerance, toe, scan, out.toeOk);
    out.found.assign(t.defects.size(), false);
    out.ratioError.assign(t.defects.size(), -1.0);
    for (const kx::PileDefect& d : out.analysis.defects) {
        bool matched = false;
        for (size_t k = 0; k < t.defects.size(); ++k) {
            const TrueDefect& td = t.defects[k];
            const bool kindOk = (d.kind == kx::DefectKind::kNecking) == (td.ratio < 1.0);
            if (kindOk && !out.found[k] && std::fabs(d.depthM - td.depthM) <= 0.3) {
                out.found[k] = true;
                if (d.ratio) {
                    out.ratioError[k] = std::fabs(*d.ratio - td.ratio) / td.ratio;
                }
                matched = true;
                break;
            }
        }
        out.falseDefects += !matched;
    }
    return out;
}

const char* ToeName(kx::synth::ToeCondition toe) {
    return toe == kx::synth::ToeCondition::kFree    ? "free"
           : toe == kx::synth::ToeCondition::kFixed ? "fixed"
                                                    : "spring";
}

// The analysis's model's toe of the generator's kind (numbered alike).
kx::ModelToe OwnToe(kx::synth::ToeCondition toe) {
    return static_cast<kx::ModelToe>(static_cast<int>(toe));
}

const char* ToeName(kx::ModelToe toe) {
    return ToeName(static_cast<kx::synth::ToeCondition>(static_cast<int>(toe)));
}

// The numbers of a JSON array, comma-separated, each printed with `format`.
void PrintNumbers(const std::vector<double>& values, const char* format) {
    for (size_t k = 0; k < values.size(); ++k) {
        if (k != 0) {
            std::printf(",");
        }
        std::printf(format, values[k]);
    }
}

void PrintPile(int index, const Outcome& o) {
    const Truth& t = o.truth;
    const kx::synth::SynthOptions& opt = t.options;
    std::printf(
        "pile %d: L %.2f m, c %.0f m/s (%+.0f %%), dt %d us, noise %.3f, soil %.0f %% (spring "
        "%.0f Hz), Q %.0f, toe %s (dashpot %.2f, spring %.0f Hz), pulse %.2f ms%s [%.0f ms]\n",
        index, opt.pile.lengthM, opt.pile.speedMps, 100 * opt.field.speedGradient, opt.intervalUs,
        opt.noise, 100 * opt.field.soilLoss, opt.field.soilSpringHz, opt.field.q,
        ToeName(opt.pile.toe), opt.field.toeDashpot, opt.field.toeSpringHz, opt.field.pulseMs,
        opt.field.doubleHit > 0 ? " (double hits)" : "", 1e3 * o.seconds);
    for (size_t k = 0; k < t.defects.size(); ++k) {
        const auto& d = opt.pile.defects[k];
        std::printf("  true defect at %.2f m (%.2f m long, taper %.2f), ratio %.2f%s\n",
                    t.defects[k].depthM, d.lengthM, d.taperM, d.ratio,
                    o.found[k] ? "" : "  MISSED");
    }
    // The pile as a test's fixture makes it again (tests/core/pile_analysis_test.cpp).
    std::printf("  as a test's DrawnPile: {ToeCondition::k%s, %.3f, %.1f, %.4f, %d, %uu, {",
                opt.pile.toe == kx::synth::ToeCondition::kFree    ? "Free"
                : opt.pile.toe == kx::synth::ToeCondition::kFixed ? "Fixed"
                                                                  : "Spring",
                opt.pile.lengthM, opt.pile.speedMps, opt.noise, opt.intervalUs, opt.seed);
    for (size_t k = 0; k < opt.pile.defects.size(); ++k) {
        const auto& d = opt.pile.defects[k];
        std::printf("%s{%.3f, %.3f, %.3f, %.3f}", k > 0 ? ", " : "", d.depthM, d.lengthM, d.ratio,
                    d.taperM);
    }
    const kx::synth::FieldOptions& f = opt.field;
    std::printf("}, {.enabled = true, .soilLoss = %.3f, .soilLayers = {", f.soilLoss);
    for (size_t k = 0; k < f.soilLayers.size(); ++k) {
        std::printf("%s%.3f", k > 0 ? ", " : "", f.soilLayers[k]);
    }
    std::printf(
        "}, .soilSpringHz = %.0f, .toeDashpot = %.3f, .toeSpringHz = %.0f, .q = %.2f, "
        ".speedGradient = %.4f, .pulse = synth::PulseShape::k%s, .pulseMs = %.3f, .pulseSpread = "
        "%.2f, .doubleHit = %.2f, .resonanceHz = %.0f, .antiAlias = %.4f, .pretrigger = %d, "
        ".offset = %.4f, .drift = %.4f}}\n",
        f.soilSpringHz, f.toeDashpot, f.toeSpringHz, f.q, f.speedGradient,
        f.pulse == kx::synth::PulseShape::kHalfSine ? "HalfSine" : "Haversine", f.pulseMs,
        f.pulseSpread, f.doubleHit, f.resonanceHz, f.antiAlias, f.pretrigger, f.offset, f.drift);
    std::printf("  true toe %.0f us; found ", t.toeUs);
    if (o.analysis.toe.timeUs) {
        std::printf("%.0f us (confidence %.2f)%s\n", *o.analysis.toe.timeUs,
                    o.analysis.toe.confidence, o.toeOk ? "" : "  WRONG");
    } else {
        std::printf("none  WRONG\n");
    }
    for (const kx::RefitTry& r : o.refitTries) {
        std::printf("  whole-trace fit from %.0f us, %-6s toe at %.0f us: residual %.5f\n",
                    r.startUs, ToeName(r.model.toe), r.model.travelUs, r.residual);
    }
    if (!o.refitTries.empty()) {
        std::printf("  %s\n", o.refitMoved ? "the fits moved the toe" : "the rules' toe stands");
    }
    for (const kx::PileDefect& d : o.analysis.defects) {
        std::printf("  reported %s at %.2f m (%.0f us), ratio ",
                    d.kind == kx::DefectKind::kNecking ? "necking" : "bulge", d.depthM, d.timeUs);
        if (d.ratio) {
            std::printf("%.2f", *d.ratio);
        } else {
            std::printf("none");
        }
        if (d.endUs > 0) {
            std::printf(", back at %.0f us", d.endUs);
        }
        std::printf("\n");
    }
}

void WriteTrace(const Truth& t, const std::string& path, const std::filesystem::path& home) {
    kx::PileRecord rec;
    if (!LoadedRecord(t, rec)) {
        return;
    }
    std::FILE* f = std::fopen((home / path).c_str(), "w");
    if (f == nullptr) {
        return;
    }
    const kx::EchoScan scan = kx::ScanEchoes(rec);
    for (int i = 0; i < rec.SampleCount(); ++i) {
        std::fprintf(f, "%d,%d,%g\n", i * rec.sampleIntervalUs, rec.waves[kx::kStackedSlot][i],
                     scan.ok ? scan.match[i] : 0.0);
    }
    std::fclose(f);
}

// The defects the analysis found, as the model's: placed by their echoes' times on the drawn
// pile (the toe's travel time `toeUs`), as long as their way back says (a metre where none was
// seen), of the ratio read (0.5 or 1.6 where none was), overlaps cut off.
std::vector<kx::synth::Defect> FoundDefects(const kx::PileRecord& rec, const Truth& t) {
    const double lengthM = t.options.pile.lengthM;
    std::vector<kx::PileDefect> found = kx::AnalyzePile(rec).defects;
    std::sort(found.begin(), found.end(),
              [](const kx::PileDefect& a, const kx::PileDefect& b) { return a.timeUs < b.timeUs; });
    std::vector<kx::synth::Defect> out;
    for (const kx::PileDefect& f : found) {
        kx::synth::Defect d;
        d.depthM = f.timeUs / t.toeUs * lengthM;
        d.lengthM = f.endUs > f.timeUs ? (f.endUs - f.timeUs) / t.toeUs * lengthM : 1.0;
        d.ratio =
            std::clamp(f.ratio.value_or(f.kind == kx::DefectKind::kBulge ? 1.6 : 0.5), 0.05, 5.0);
        if (!out.empty()) {
            d.depthM = std::max(d.depthM, out.back().depthM + out.back().lengthM + 0.01);
        }
        d.lengthM = std::min(d.lengthM, lengthM - 0.05 - d.depthM);
        if (d.depthM > 0.05 && d.lengthM > 0.05) {
            out.push_back(d);
        }
    }
    return out;
}

// The closing line of a comparison of two toes by whole-trace fits: which explains the trace
// better, and by how much.
void PrintBetterToe(double drawnResidual, double otherResidual) {
    std::printf("  %s explains the trace better, residuals %.2f : 1\n",
                drawnResidual <= otherResidual ? "the toe as drawn" : "the other toe",
                std::max(drawnResidual, otherResidual) /
                    std::max(1e-12, std::min(drawnResidual, otherResidual)));
}

// The pile loaded and scanned for a whole-trace fit; false, said, where it has no blow.
bool ScanForFit(const Truth& t, kx::PileRecord& rec, kx::EchoScan& scan) {
    scan = LoadedRecord(t, rec) ? kx::ScanEchoes(rec) : kx::EchoScan{};
    if (!scan.ok) {
        std::printf("  no blow found\n");
    }
    return scan.ok;
}

// The pile's whole trace fitted with the model itself (see model_fit.h), for its toe as drawn
// and for a toe of condition `other` back at `otherUs`: which explains the record better, from
// the blow to four rises past the later of the two.
void FitToes(const Truth& t, kx::synth::ToeCondition other, double otherUs, int runs,
             FitDefects defects) {
    kx::PileRecord rec;
    kx::EchoScan scan;
    if (!ScanForFit(t, rec, scan)) {
        return;
    }
    kx::synth::SynthOptions model = t.options;
    if (defects == FitDefects::kNone) {
        model.pile.defects.clear();
    } else if (defects == FitDefects::kFound) {
        model.pile.defects = FoundDefects(rec, t);
        for (const kx::synth::Defect& d : model.pile.defects) {
            std::printf("  model defect at %.2f m, %.2f m long, ratio %.2f\n", d.depthM, d.lengthM,
                        d.ratio);
        }
    }
    const kx::FitSpan span{
        scan.width,
        static_cast<int>(std::max(t.toeUs, otherUs) / t.options.intervalUs) + 4 * scan.width};
    const std::vector<double> observed = kx::BandAroundBlow(scan, span);
    const kx::eval::ModelFit drawn =
        kx::eval::FitWholeTrace(model, t.toeUs, t.options.pile.toe, t.toeUs, observed, span, runs);
    const kx::eval::ModelFit alternative =
        kx::eval::FitWholeTrace(model, t.toeUs, other, otherUs, observed, span, runs);
    for (const auto& [what, fit, us] : {std::tuple("as drawn", &drawn, t.toeUs),
                                        std::tuple("the other", &alternative, otherUs)}) {
        const kx::synth::FieldOptions& f = fit->options.field;
        const kx::synth::ToeCondition toe = fit->options.pile.toe;
        std::printf(
            "  %-9s %-6s toe at %6.0f us: residual %.5f (soil %.0f %%, spring %.0f Hz, Q %.0f",
            what, ToeName(toe), us, fit->residual, 100 * f.soilLoss, f.soilSpringHz, f.q);
        if (toe != kx::synth::ToeCondition::kFixed) {
            std::printf(", toe dashpot %.2f", f.toeDashpot);
        }
        if (toe == kx::synth::ToeCondition::kSpring) {
            std::printf(", toe spring %.0f Hz", f.toeSpringHz);
        }
        std::printf(")\n");
    }
    PrintBetterToe(drawn.residual, alternative.residual);
}

// The same question put to the evaluation's own model (trace_model.h), its blow the force that
// makes the record's start: what a program could ask of a record it knows nothing else of. The
// shaft's changes are the drawn ones, none, or those the analysis found, placed by their echoes.
void FitToesOwn(const Truth& t, kx::synth::ToeCondition other, double otherUs, int runs,
                FitDefects defects) {
    kx::PileRecord rec;
    kx::EchoScan scan;
    if (!ScanForFit(t, rec, scan)) {
        return;
    }
    const double lengthM = t.options.pile.lengthM;
    std::vector<kx::ModelChange> changes;
    if (defects == FitDefects::kDrawn) {
        for (const kx::synth::Defect& d : t.options.pile.defects) {
            changes.push_back({t.toeUs * d.depthM / lengthM,
                               t.toeUs * (d.depthM + d.lengthM) / lengthM, d.ratio});
        }
    } else if (defects == FitDefects::kFound) {
        // As the refit places them (trace_model.h), on the drawn pile's scale.
        changes = kx::ChangesFound(kx::AnalyzePile(rec).defects, lengthM / t.toeUs,
                                   std::min(t.toeUs, otherUs), scan.width * scan.intervalUs);
    }
    for (const kx::ModelChange& c : changes) {
        std::printf("  model change %.0f-%.0f us, ratio %.2f\n", c.startUs, c.endUs, c.ratio);
    }
    const double dt = scan.intervalUs;
    const kx::FitSpan span{scan.width,
                           static_cast<int>(std::max(t.toeUs, otherUs) / dt) + 4 * scan.width};
    const kx::TraceFit asDrawn =
        kx::FitToeWhole(scan, OwnToe(t.options.pile.toe), t.toeUs, changes, span, runs);
    const kx::TraceFit alternative =
        kx::FitToeWhole(scan, OwnToe(other), otherUs, changes, span, runs);
    for (const auto& [what, fit] :
         {std::pair("as drawn", &asDrawn), std::pair("the other", &alternative)}) {
        const kx::TraceModel& m = fit->model;
        std::printf(
            "  %-9s %-6s toe at %6.0f us: residual %.5f (soil %.0f %%, spring %.0f Hz, "
            "smoothing %.2f",
            what, ToeName(m.toe), m.travelUs, fit->residual, 100 * m.soilLoss, m.soilSpringHz,
            m.smoothing);
        if (m.toe != kx::ModelToe::kFixed) {
            std::printf(", toe dashpot %.2f", m.toeDashpot);
        }
        if (m.toe == kx::ModelToe::kSpring) {
            std::printf(", toe spring %.0f Hz", m.toeSpringHz);
        }
        std::printf(")\n");
    }
    if (const char* dump = std::getenv("KX_EVAL_FIT_DUMP")) {
        const int dtUs = static_cast<int>(dt);
        const std::vector<double> o = kx::BandAroundBlow(scan, span);
        const std::vector<double> a = kx::TraceModelBand(scan, asDrawn.model, span);
        const std::vector<double> b = kx::TraceModelBand(scan, alternative.model, span);
        if (std::FILE* f = std::fopen(dump, "w"); f != nullptr) {
            for (size_t i = 0; i < o.size() && i < a.size() && i < b.size(); ++i) {
                std::fprintf(f, "%d,%g,%g,%g\n", (static_cast<int>(i) - span.before) * dtUs, o[i],
                             a[i], b[i]);
            }
            std::fclose(f);
        }
    }
    PrintBetterToe(asDrawn.residual, alternative.residual);
}

// A test file (raw, or an analysis file .kxc) as the project loader leaves it, its arrivals, its
// analysis, and with a trace path the trace and the match there.
int ShowRawFile(const std::string& path, const std::string& tracePath) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        bytes.resize(1 << 20);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    kx::PileRecord rec;
    const bool raw = std::filesystem::path(path).extension() != ".kxc";
    if (!kx::eval::LoadTestBytes(bytes, raw, rec)) {
        std::fprintf(stderr, "kx_analysis_eval: %s is no test file\n", path.c_str());
        return 2;
    }
    const kx::EchoScan scan = kx::ScanEchoes(rec);
    const char* rulesOnly = std::getenv("KX_EVAL_RULES");
    const kx::PileAnalysis a = rulesOnly != nullptr && *rulesOnly == '1'
                                   ? kx::AnalyzeByRules(rec, scan)
                                   : kx::AnalyzePile(rec);
    std::printf("%s: L %.2f m, c %.0f m/s, dt %d us; scan: peak %d, width %d, noise %.4f\n",
                path.c_str(), rec.pileLength, rec.waveSpeed, rec.sampleIntervalUs, scan.peak,
                scan.width, scan.noise);
    for (const kx::Arrival& x : scan.arrivals) {
        std::printf("    %8.0f us %+.3f (%.1f sigma)%s\n", x.timeUs, x.amplitude, x.sigmas,
                    x.insideBlow ? " inside the blow" : "");
    }
    if (a.toe.timeUs) {
        std::printf("  toe %.0f us (confidence %.2f)\n", *a.toe.timeUs, a.toe.confidence);
    } else {
        std::printf("  no toe\n");
    }
    if (!tracePath.empty()) {
        if (std::FILE* f = std::fopen(tracePath.c_str(), "w")) {
            for (int i = 0; i < rec.SampleCount(); ++i) {
                std::fprintf(f, "%d,%d,%g\n", i * rec.sampleIntervalUs,
                             rec.waves[kx::kStackedSlot][i], scan.ok ? scan.match[i] : 0.0);
            }
            std::fclose(f);
        }
    }
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

std::vector<Outcome> Run(const std::vector<Truth>& piles, int jobs) {
    std::vector<Outcome> outcomes(piles.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j) {
        workers.emplace_back([&]() {
            for (size_t i; (i = next++) < piles.size();) {
                outcomes[i] = Evaluate(piles[i]);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    return outcomes;
}

struct Totals {
    int piles = 0, toeOk = 0, strong = 0, strongFound = 0, weak = 0, weakFound = 0, intact = 0,
        falseIntact = 0, sure = 0, sureOk = 0, reports = 0, unmatched = 0;
    int readings[kReadings] = {};
    std::vector<double> ratioErrors, times;
};

void Add(Totals& s, const Outcome& o) {
    ++s.piles;
    s.toeOk += o.toeOk;
    ++s.readings[static_cast<int>(o.reading)];
    s.times.push_back(o.seconds);
    if (o.analysis.toe.timeUs && o.analysis.toe.confidence >= kx::kSureToe) {
        ++s.sure;
        s.sureOk += o.toeOk;
    }
    s.reports += static_cast<int>(o.analysis.defects.size());
    s.unmatched += o.falseDefects;
    if (o.truth.defects.empty()) {
        ++s.intact;
        s.falseIntact += o.falseDefects > 0;
    }
    for (size_t k = 0; k < o.truth.defects.size(); ++k) {
        const bool strong = Strong(o.truth.defects[k].ratio);
        (strong ? s.strong : s.weak) += 1;
        (strong ? s.strongFound : s.weakFound) += o.found[k];
        if (o.ratioError[k] >= 0) {
            s.ratioErrors.push_back(o.ratioError[k]);
        }
    }
}

void PrintReadings(const char* name, const Totals& s) {
    std::printf("| %s |", name);
    for (int r : s.readings) {
        std::printf(" %d |", r);
    }
    std::printf("\n");
}

void PrintTotals(const char* name, Totals s) {
    auto pct = [](int a, int b) { return b > 0 ? 100.0 * a / b : NAN; };
    std::sort(s.times.begin(), s.times.end());
    std::printf(
        "| %s | %.1f %% (%d/%d) | %.1f %% (%d/%d) | %.1f %% (%d/%d) | %.1f %% (%d/%d) | "
        "%.1f %% (%d/%d) | %.1f %% | %.1f %% (%d/%d) | %.0f / %.0f / %.0f ms |\n",
        name, pct(s.toeOk, s.piles), s.toeOk, s.piles, pct(s.strongFound, s.strong), s.strongFound,
        s.strong, pct(s.weakFound, s.weak), s.weakFound, s.weak, pct(s.falseIntact, s.intact),
        s.falseIntact, s.intact, pct(s.unmatched, s.reports), s.unmatched, s.reports,
        100.0 * Median(s.ratioErrors), pct(s.sureOk, s.sure), s.sureOk, s.sure,
        1e3 * Median(s.times), 1e3 * s.times[s.times.size() * 99 / 100], 1e3 * s.times.back());
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 20261211;
    int count = 150;
    int jobs = 1;
    int onlyPile = -1;
    bool verbose = false;
    std::string rawPath;    // a test file of a real or demo pile to look at instead
    std::string tracePath;  // with --pile: the loaded trace, one "time_us,value" line a sample
    std::string fitToe;     // with --pile: "free|fixed|spring:US", the other toe fitted whole
    int fitRuns = 40;       // model runs a whole-trace fit may make
    FitDefects fitDefects = FitDefects::kDrawn;
    bool fitOwn = false;  // the evaluation's own model in place of the synthetic one
    Variation variation;
    std::vector<Tier> tiers = {Tier::kEasy, Tier::kField, Tier::kHard, Tier::kNoSoil};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kx_analysis_eval: %s needs a value\n", a.c_str());
                std::exit(1);
            }
            return argv[++i];
        };
        if (a == "--seed") {
            seed = std::strtoull(value(), nullptr, 10);
        } else if (a == "--count") {
            count = std::max(1, std::atoi(value()));
        } else if (a == "--jobs") {
            jobs = std::max(1, std::atoi(value()));
        } else if (a == "--pile") {
            onlyPile = std::atoi(value());
        } else if (a == "--tier") {
            const std::string name = value();
            tiers.clear();
            for (int k = 0; k < 4; ++k) {
                if (name == kTierNames[k] || name == "all") {
                    tiers.push_back(static_cast<Tier>(k));
                }
            }
            if (tiers.empty()) {
                std::fprintf(stderr, "kx_analysis_eval: no tier %s\n", name.c_str());
                return 1;
            }
        } else if (a == "--raw") {
            rawPath = value();
        } else if (a == "--trace") {
            tracePath = value();
        } else if (a == "--fit-toe") {
            fitToe = value();
        } else if (a == "--fit-bare") {
            fitDefects = FitDefects::kNone;
        } else if (a == "--fit-found") {
            fitDefects = FitDefects::kFound;
        } else if (a == "--fit-own") {
            fitOwn = true;
        } else if (a == "--fit-runs") {
            fitRuns = std::max(1, std::atoi(value()));
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--pulse-ms") {
            if (!ParseRange(value(), 0.1, 3.0, variation.pulseMs)) {
                std::fprintf(stderr, "kx_analysis_eval: --pulse-ms wants LO:HI within 0.1-3 ms\n");
                return 1;
            }
        } else if (a == "--interval-us") {
            variation.intervalUs = std::atoi(value());
            if (variation.intervalUs < 5 || variation.intervalUs > 100) {
                std::fprintf(stderr, "kx_analysis_eval: --interval-us wants 5 to 100\n");
                return 1;
            }
        } else if (a == "--soil-loss") {
            if (!ParseRange(value(), 0.0, 0.95, variation.soilLoss)) {
                std::fprintf(stderr, "kx_analysis_eval: --soil-loss wants LO:HI within 0-0.95\n");
                return 1;
            }
        } else {
            std::fprintf(stderr,
                         "usage: kx_analysis_eval [--tier easy|field|hard|nosoil|all] [--seed S] "
                         "[--count N] [--jobs J] [--verbose] [--pulse-ms LO:HI] [--interval-us US] "
                         "[--soil-loss LO:HI] [--pile I [--trace OUT] "
                         "[--fit-toe free|fixed|spring:US [--fit-runs N] [--fit-bare|--fit-found] "
                         "[--fit-own]]] | "
                         "--raw FILE\n");
            return 1;
        }
    }
    if (!rawPath.empty()) {
        return ShowRawFile(rawPath, tracePath);
    }
    kx::synth::ToeCondition otherToe = kx::synth::ToeCondition::kFree;
    double otherToeUs = 0;
    if (!fitToe.empty()) {
        const size_t colon = fitToe.find(':');
        const std::string kind = fitToe.substr(0, colon);
        otherToeUs = colon == std::string::npos ? 0.0 : std::atof(fitToe.c_str() + colon + 1);
        if (kind == "fixed") {
            otherToe = kx::synth::ToeCondition::kFixed;
        } else if (kind == "spring") {
            otherToe = kx::synth::ToeCondition::kSpring;
        } else if (kind != "free") {
            otherToeUs = 0;
        }
        if (!(otherToeUs > 0) || onlyPile < 0) {
            std::fprintf(stderr,
                         "kx_analysis_eval: --fit-toe wants --pile and free, fixed or spring:US, "
                         "the other toe's travel time in us\n");
            return 1;
        }
    }
    // The reader leaves diagnostic dump files in the current directory: work in a scratch one.
    std::string dir = (std::filesystem::temp_directory_path() / "kx-analysis-eval-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        std::perror("kx_analysis_eval: mkdtemp");
        return 2;
    }
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    const auto start = std::chrono::steady_clock::now();
    Totals all;
    std::vector<std::pair<const char*, Totals>> rows;
    for (Tier tier : tiers) {
        SynthRandom rng(seed + 1000003ull * static_cast<uint64_t>(tier));
        std::vector<Truth> piles;
        for (int i = 0; i < count; ++i) {
            piles.push_back(DrawPile(rng, tier));
            variation.Apply(piles.back());
            piles.back().cacheName = std::string(kTierNames[static_cast<int>(tier)]) + "-" +
                                     std::to_string(seed) + "-" + std::to_string(i) +
                                     variation.Suffix() + ".raw";
        }
        if (onlyPile >= 0) {
            if (onlyPile < count) {
                PrintPile(onlyPile, Evaluate(piles[onlyPile]));
                if (!fitToe.empty()) {
                    (fitOwn ? FitToesOwn : FitToes)(piles[onlyPile], otherToe, otherToeUs, fitRuns,
                                                    fitDefects);
                    continue;
                }
                if (std::getenv("KX_EVAL_ARRIVALS") != nullptr) {
                    kx::PileRecord rec;
                    LoadedRecord(piles[onlyPile], rec);
                    const kx::EchoScan scan = kx::ScanEchoes(rec);
                    std::printf("  scan: width %d, noise %.4f, fade %.2e /us\n", scan.width,
                                scan.noise, scan.fadePerUs);
                    for (const kx::Arrival& a : scan.arrivals) {
                        std::printf("    %8.0f us %+.3f (%.1f sigma)%s\n", a.timeUs, a.amplitude,
                                    a.sigmas, a.insideBlow ? " inside the blow" : "");
                    }
                }
                if (!tracePath.empty()) {
                    WriteTrace(piles[onlyPile], tracePath, home);
                }
            }
            continue;
        }
        Totals totals;
        const std::vector<Outcome> outcomes = Run(piles, jobs);
        for (size_t i = 0; i < outcomes.size(); ++i) {
            const Outcome& o = outcomes[i];
            Add(totals, o);
            Add(all, o);
            const bool missed = std::find(o.found.begin(), o.found.end(), false) != o.found.end();
            if (std::getenv("KX_EVAL_TABLE") != nullptr) {
                const kx::synth::SynthOptions& opt = o.truth.options;
                std::printf(
                    "pile,%s,%zu,%s,%.3f,%.2f,%.0f,%.3f,%.2f,%d,%.1f,%.1f,%.3f,%d,%d,%.0f\n",
                    kTierNames[static_cast<int>(tier)], i, ToeName(opt.pile.toe), opt.field.pulseMs,
                    opt.field.soilLoss, opt.field.q, opt.noise, opt.pile.lengthM, opt.intervalUs,
                    o.truth.toeUs, o.analysis.toe.timeUs ? *o.analysis.toe.timeUs : -1.0,
                    o.analysis.toe.confidence, o.toeOk ? 1 : 0, static_cast<int>(o.reading),
                    1e3 * o.seconds);
            }
            if (std::getenv("KX_EVAL_ARRIVALS") != nullptr) {
                // One JSON line a pile: the truth and the scan's arrivals.
                kx::PileRecord rec;
                LoadedRecord(o.truth, rec);
                const kx::EchoScan scan = kx::ScanEchoes(rec);
                const kx::synth::SynthOptions& opt = o.truth.options;
                std::printf(
                    "{\"tier\":\"%s\",\"i\":%zu,\"toe\":\"%s\",\"L\":%.3f,"
                    "\"truth\":%.1f,\"dt\":%d,\"width\":%d,\"noise\":%.5f,"
                    "\"pulse\":%.3f,\"soilHz\":%.1f,\"toeDashpot\":%.3f,\"toeHz\":%.1f,"
                    "\"q\":%.1f,\"reading\":%d,\"defects\":[",
                    kTierNames[static_cast<int>(tier)], i, ToeName(opt.pile.toe), opt.pile.lengthM,
                    o.truth.toeUs, opt.intervalUs, scan.width, scan.noise, opt.field.pulseMs,
                    opt.field.soilSpringHz, opt.field.toeDashpot, opt.field.toeSpringHz,
                    opt.field.q, static_cast<int>(o.reading));
                for (size_t k = 0; k < o.truth.defects.size(); ++k) {
                    std::printf("%s[%.3f,%.3f]", k ? "," : "", o.truth.defects[k].depthM,
                                o.truth.defects[k].ratio);
                }
                std::printf("],\"found\":%.1f,\"conf\":%.3f,\"ok\":%d,\"fade\":%.3e,\"arr\":[",
                            o.analysis.toe.timeUs ? *o.analysis.toe.timeUs : -1.0,
                            o.analysis.toe.confidence, o.toeOk ? 1 : 0, scan.fadePerUs);
                for (size_t k = 0; k < scan.arrivals.size(); ++k) {
                    const kx::Arrival& a = scan.arrivals[k];
                    std::printf("%s[%.1f,%.4f,%.1f,%d,%d]", k ? "," : "", a.timeUs, a.amplitude,
                                a.sigmas, a.insideBlow ? 1 : 0, a.index);
                }
                std::printf("],\"peak\":%d,\"match\":[", scan.peak);
                PrintNumbers(scan.match, "%.4f");
                std::printf("],\"likeness\":[");
                PrintNumbers(scan.likeness, "%.5f");
                std::printf("],\"likenessPeak\":%d,\"band\":[", scan.likenessPeak);
                PrintNumbers(scan.band, "%.5f");
                std::printf("],\"velocity\":[");
                PrintNumbers(scan.velocity, "%.4f");
                std::printf("],\"soil\":%.3f,\"defectsFound\":[", opt.field.soilLoss);
                for (size_t k = 0; k < o.analysis.defects.size(); ++k) {
                    const kx::PileDefect& d = o.analysis.defects[k];
                    std::printf("%s[%.1f,%.3f,%d,%.1f,%.3f]", k ? "," : "", d.timeUs, d.depthM,
                                d.kind == kx::DefectKind::kNecking ? 1 : -1, d.endUs,
                                d.ratio ? *d.ratio : -1.0);
                }
                std::printf("]}\n");
            }
            if (std::getenv("KX_EVAL_CONFIDENCE") != nullptr && o.analysis.toe.timeUs) {
                std::printf("confidence %.3f %s\n", o.analysis.toe.confidence,
                            o.toeOk ? "right" : "wrong");
            }
            if (verbose && (!o.toeOk || o.falseDefects > 0 || missed || o.seconds > 1.0)) {
                std::printf("[%s] ", kTierNames[static_cast<int>(tier)]);
                PrintPile(static_cast<int>(i), o);
            }
        }
        rows.emplace_back(kTierNames[static_cast<int>(tier)], totals);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    if (onlyPile >= 0) {
        return 0;
    }
    std::printf("seed %llu, %d piles per tier, %.1f s\n\n", static_cast<unsigned long long>(seed),
                count, seconds);
    std::printf(
        "| tier | toe within max(2 samples, 1 %%) | strong defects found (<= 0.7, >= 1.3) | "
        "weak defects found | intact piles with a false defect | reports matching no defect | "
        "median ratio error | toes with confidence >= 0.5 right | time median / 99th %% / "
        "longest |\n"
        "|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [name, totals] : rows) {
        PrintTotals(name, totals);
    }
    if (rows.size() > 1) {
        PrintTotals("all", all);
    }
    std::printf(
        "\nHow the toe was read (piles):\n\n"
        "| tier | right as the scan timed its echo | right by the echo's shape | wrong: the echo's "
        "own wave read, its time off | wrong: read from a wave up to %.1f rises after the echo's "
        "(the soil's answer) | wrong: another wave read, the echo's among the arrivals | wrong: "
        "the echo's wave not among the arrivals | no toe given |\n"
        "|---|---|---|---|---|---|---|---|\n",
        kAnswerToRises);
    for (const auto& [name, totals] : rows) {
        PrintReadings(name, totals);
    }
    if (rows.size() > 1) {
        PrintReadings("all", all);
    }
    return 0;
}

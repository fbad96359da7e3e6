// The echoes in the stacked waveform, found the way an engineer reads a trace: by their likeness
// to the blow. The trace is band-passed around the blow's own frequencies (which takes away the
// slow swing the soil's springs and the integrator's drift give it, and the sensor's ringing),
// and then matched against the blow itself, band-passed alike: wherever a wave comes back to
// the head, the match peaks with the wave's size and sign relative to the blow (positive where
// the impedance falls, at a necking or a free toe; negative where it rises, at a bulge or a toe
// in rock). An echo that comes back while the blow still lasts shows as what the blow's falling
// half has and its rising half has not.
#pragma once

#include <vector>

#include "record/pile_record.h"

namespace kx {

// A wave back at the head: a peak of the match.
struct Arrival {
    int index = 0;            // sample of the peak
    double timeUs = 0;        // from the blow's peak (two-way travel time)
    double amplitude = 0;     // the match there: the echo's size against the blow's, signed
    double sigmas = 0;        // how far it stands out of the match's noise
    bool insideBlow = false;  // it came back while the blow lasted: no size to be had
};

struct EchoScan {
    bool ok = false;  // false: no blow, too few samples or no sampling interval
    int sampleCount = 0;
    double intervalUs = 0;
    int peak = 0;      // the blow's peak
    int width = 0;     // the blow's rise from its onset to its peak, in samples
    double noise = 0;  // the match's noise deviation
    // Damping of an echo per µs of travel, from the soil's pull right after the blow.
    double fadePerUs = 0;
    std::vector<double> velocity;  // the trace, the blow's peak 1
    std::vector<double> match;     // the match, 1 at the blow's peak
    std::vector<double> band;      // the trace band-passed
    std::vector<double> likeness;  // the blow with its pull, band-passed alike...
    int likenessPeak = 0;          // ...the blow's peak in it
    // The likeness matched against itself, lags -(size - 1)..size - 1: what one echo leaves in
    // the match around its own peak (see SelfMatch).
    std::vector<double> selfMatch;
    std::vector<Arrival> arrivals;  // after the blow's onset, in time order
};

EchoScan ScanEchoes(const PileRecord& rec);

// `velocity` (on the scale of the scan's, the blow's peak 1) band-passed as the scan
// band-passed its record, the samples from `from` to `to` only (the rest left 0).
std::vector<double> BandLikeScan(const EchoScan& scan, const std::vector<double>& velocity,
                                 int from, int to);

// The share of a wave the soil along the shaft has taken by the time it is back at the head
// `timeUs` after the blow.
double LostToSoil(const EchoScan& scan, double timeUs);

// The soil along the shaft taking this share of a wave on its way or more: what is left of the
// wave's own echo is slowed by the soil's springs, and the soil's answer to it (its pull on the
// passing wave let go, of the other sign) may be all that stands out.
inline constexpr double kMostlyLost = 0.9;
// In soil that takes more than this share of a wave, an echo may be the soil's answer to
// another of the other sign a rise before it (see kAnswerLagRises).
inline constexpr double kAnsweringSoil = 0.55;
// The soil's answer to a wave comes back this many rises after the wave's front.
inline constexpr double kAnswerLagRises = 1.05;
// A change's way back, the echo where the shaft comes back below it, is of the other sign and
// at least this share of the change's own echo and at most this many times it.
inline constexpr double kWayBackLeast = 0.35;
inline constexpr double kWayBackMost = 1.5;

// Where the wave of sign `sign` that peaks near `at` in `x` (`w` the blow's rise, in samples)
// rises through half its height above the trough before it, in samples, between samples: the
// time its front arrives, which a wake behind it (the soil's pull, a spring toe's rebound) does
// not move as it moves the peak.
double LeadingEdge(const std::vector<double>& x, int at, int sign, int w);

// What an echo of amplitude 1 leaves in the match `lag` samples from its peak (0 beyond the
// likeness's reach).
double SelfMatch(const EchoScan& scan, int lag);

// Whether `c` is an echo of two of `among` (down to one change, back up to the head, down
// again to another): back at the sum of their times, within `withinUs`, with the sign of their
// product and no more than `margin` times its size (half of it for the same change twice: one
// way round instead of two). Only echoes back after the blow's rise count, `c` itself never,
// or what the blow's own shape leaves would explain every later wave as its own echo.
bool EchoOfTwo(const EchoScan& scan, const Arrival& c, const std::vector<const Arrival*>& among,
               double withinUs, double margin);

}  // namespace kx

// 自动识别桩底: the pile toe's reflection in the stacked waveform.
#pragma once

#include <optional>

#include "analysis/echo_scan.h"
#include "record/pile_record.h"

namespace kx {

struct PileToe {
    std::optional<double> timeUs;  // two-way travel time from the pile-top peak; none: not found
    double confidence = 0;         // 0..1
    // The wave read as the toe's echo, as the scan timed it: the toe's own time lies before it
    // where that wave is the soil's answer or a spring's inverted half, or where the echo's
    // whole shape puts its start elsewhere.
    std::optional<double> echoUs;
};

// A toe of this confidence or more is given as sure.
inline constexpr double kSureToe = 0.5;
// The share of its confidence a toe keeps where its time is not sure, found as it is: never
// sure then.
inline constexpr double kUnsureToe = 0.45;

// Wave speeds a concrete pile can have, for finding the toe of a pile of known length.
inline constexpr double kLowestPileSpeed = 3000.0;
inline constexpr double kHighestPileSpeed = 4500.0;

// Where the toe can be, in two-way travel times (µs) from the pile-top peak: with a pile
// length, its travel times at 3,000-4,500 m/s (widened to 0.85-1.15 of the travel time at the
// record's speed when it has one, which is then `expected`); without, the whole record.
struct ToeWindow {
    double earliest = 0;
    double latest = 0;
    double expected = 0;  // 0: no speed to expect
};
ToeWindow WindowForToe(double pileLengthM, double waveSpeedMps, double recordUs);

// The toe among the arrivals of a scan: the strongest wave back where the toe can be, of
// either sign (a free or soft toe sends the blow back as it came, a toe in rock inverted). With
// a pile length the toe lies within its travel times at 3,000-4,500 m/s; without, anywhere
// after the blow. Its confidence is how far it stands out of the noise and of every other
// arrival there.
PileToe PickPileToe(const EchoScan& scan, double pileLengthM, double waveSpeedMps);

// The arrival the toe was read from: the scan's nearest to its echo. None where the toe was not
// found or the scan has no arrivals.
const Arrival* ToeArrival(const EchoScan& scan, const PileToe& toe);

// The toe of the record's stacked waveform as the project loader leaves it, using its pile
// length and wave speed (each when set) as above.
PileToe FindPileToe(const PileRecord& rec);

}  // namespace kx

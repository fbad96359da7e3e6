// Defects along the shaft: where the impedance falls (necking: an echo like the blow, then one
// inverted where the shaft comes back) or rises (bulge: the other way round), between the pile
// top and the toe.
#pragma once

#include <optional>
#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_toe.h"
#include "record/pile_record.h"

namespace kx {

enum class DefectKind { kNecking, kBulge };

struct PileDefect {
    double depthM = 0;  // from the pile top to where the section changes
    double timeUs = 0;  // two-way travel time of its first echo from the pile-top peak
    double endUs = 0;   // the same of the echo where the shaft comes back; 0: not seen
    DefectKind kind = DefectKind::kNecking;
    // Impedance in the defect relative to the shaft above it; none where the trace cannot
    // show it (a shallow defect whose echo lies inside the blow, or an echo larger than any
    // bulge sends back).
    std::optional<double> ratio;
    bool insideBlow = false;  // its echo came back while the blow was still rising and falling
};

struct DefectOptions {
    // An echo counts when it stands this many noise deviations out of the match, sends back
    // at least this share of the wave (once its fading on the way is undone: an impedance
    // ratio below 0.92), a bulge's at least this share (above 1.1: faint inverted waves are
    // more often the soil's pull or the lobe a broadened echo leaves before it)...
    double sigmas = 5.0;
    double smallestReflection = 0.04;
    double smallestBulgeReflection = 0.05;
    // ...and is at least this share of the blow inside the blow, and within `earlyRises` of
    // the blow's rise after its peak the next; a bulge there, inside the blow or just after
    // it, the one after.
    double smallestInsideBlow = 0.15;
    double smallestJustAfterBlow = 0.08;
    double smallestBulgeNearBlow = 0.25;
    // A necking there whose way back is not seen, at least this.
    double smallestUnclosedJustAfterBlow = 0.2;
    double earlyRises = 2.5;
    // A defect's way back is looked for this far below its start.
    double longestM = 4.0;
    // Beyond `earlyRises`, an echo's likeness must explain at least this share of the
    // band-passed trace within `likeRises` rises either side of it.
    double leastExplained = 0.3;
    double likeRises = 1.5;
    // Beyond `earlyRises`, an echo sending back down to this share of what a change must
    // still counts where its way back follows it from `pairedFromRises` rises on: a change's
    // two ends, of the other sign and a like size, are no soil layer's swing nor noise. Such a
    // faint echo is no other change's way back.
    double pairedShare = 0.4;
    double pairedFromRises = 2.5;
};

// Metres per µs of two-way travel time, by the length-fixed rule: the pile length over the
// toe time when both are known, else half the wave speed (none: 0).
double MetresPerMicrosecond(const PileRecord& rec, const PileToe& toe);

// The defects in a scan between the blow and `endUs`: the toe, or without one where the toe
// could be earliest (the record's end when nothing is known; see ShaftEndUs).
std::vector<PileDefect> PickDefects(const EchoScan& scan, double endUs, double metresPerUs,
                                    const DefectOptions& options = {});

// Where the shaft ends for the defects: at the toe; without one, where the toe could be
// earliest for the pile length; without a length, at the record's end.
double ShaftEndUs(const PileRecord& rec, const PileToe& toe);

// The defects of the record's stacked waveform as the project loader leaves it; nothing for
// an intact pile.
std::vector<PileDefect> FindDefects(const PileRecord& rec);

}  // namespace kx

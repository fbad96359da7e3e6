// The toe's echo fitted whole. A toe sends the blow back changed: damped on its way down and
// back through the concrete (constant Q: the high frequencies lost, the low ones a little
// slower), and, on soil with a spring, first as it came (the soil's dashpot) and then inverted
// as the spring takes the load. Matched against the blow alone, such an echo peaks late (a
// spring toe's inverted half is the stronger; a damped echo's peak trails its travel time).
// Where the shaft's soil takes nearly all of it, a toe in rock's echo is followed by the soil's
// upright answer, which can be the stronger. The fit finds where the blow left that gave this
// echo.
#pragma once

#include <optional>

#include "analysis/echo_scan.h"

namespace kx {

// Soil along the shaft that takes less than this share of the toe's echo is light: the
// damped shapes are tried there (on stronger soil its springs take the low frequencies the
// concrete leaves, and the damping alone is no model; there they only keep a spring's shape
// from passing for the damping).
inline constexpr double kLightSoil = 0.4;

// Damping delays an echo's peak behind its travel time by at most this share of it (Q 16);
// a damped shape that fits the echo further off, or later, fits something else there too.
inline constexpr double kMostDampingLag = 0.03;

struct ToeEchoFit {
    double timeUs = 0;        // two-way travel time from the blow's peak
    bool spring = false;      // a shape with a spring's memory fitted best (a toe on a spring, or a
                              // toe in rock and the soil's answer); else a damped blow
    bool springNear = false;  // a damped blow, with a spring's shape nearly as good: the time
                              // is less sure
};

// The toe echo `toe` of the scan as the whole-shape fit finds it; nothing when no damped or
// spring shape explains the echo clearly better than the blow alone (its time from the scan
// then stands). A spring's shape is taken only where it explains the echo clearly better than
// every damped blow too; on stronger soil, where the damped shapes are not tried otherwise,
// they are tried before a spring's shape is taken, and a damped blow that explains the echo
// nearly as well times it where it puts the travel time before the echo's peak by at most
// kMostDampingLag, and after the spring's start by no more.
// `springsFirstHalf`: the echo is upright and known to be a spring toe's first half (the
// spring's inverted half shows after it): a spring's shapes are tried on it too.
// `dampedAnywhere`: the damped shapes are tried whatever the soil is read to take.
std::optional<ToeEchoFit> FitToeEcho(const EchoScan& scan, const Arrival& toe,
                                     bool springsFirstHalf = false, bool dampedAnywhere = false);

}  // namespace kx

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
#include <span>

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

// The whole-shape fits of one toe echo. Fitting is the costly step, so the shapes fitted are
// kept: the damped shapes asked for after a first verdict (FitWithDamping) are fitted on top of
// those already fitted, never fitted twice.
class ToeEchoFitter {
public:
    // `springsFirstHalf`: the echo is upright and known to be a spring toe's first half (the
    // spring's inverted half shows after it): a spring's shapes are tried on it too.
    ToeEchoFitter(const EchoScan& scan, const Arrival& toe, bool springsFirstHalf = false);

    // The toe echo as the whole-shape fit finds it; nothing when no damped or spring shape
    // explains the echo clearly better than the blow alone (its time from the scan then
    // stands). A spring's shape is taken only where it explains the echo clearly better than
    // every damped blow too; on stronger soil, where the damped shapes are not tried otherwise,
    // they are tried before a spring's shape is taken, and a damped blow that explains the echo
    // nearly as well times it where it puts the travel time before the echo's peak by at most
    // kMostDampingLag, and after the spring's start by no more.
    std::optional<ToeEchoFit> Fit();
    // The same verdict with the damped shapes tried whatever the soil is read to take.
    std::optional<ToeEchoFit> FitWithDamping();
    // Whether a damped blow explains the echo within `margin` (a share) of every spring's
    // shape: the echo is one blow as the concrete left it, with no spring's memory in it.
    bool OneDampedBlow(double margin);

private:
    // The best lag of a kind of shape and what it explains of the band-passed trace.
    struct Best {
        int lag = -1;
        double explained = 0;
    };

    // Fits the blow damped by each of `qualities` (0: no damping), and a spring's shapes on
    // each where the echo can be a spring's.
    void FitShapes(std::span<const double> qualities);
    void FitUndamped();
    void FitDamped();
    // What the shapes fitted so far make of the echo.
    std::optional<ToeEchoFit> Verdict() const;
    // Two-way travel time from the blow's peak of a lag in the trace.
    double TimeUs(int lag) const;

    const EchoScan& scan_;
    const Arrival& toe_;
    bool usable_ = false;
    bool tryDamping_ = false;  // the soil is light: the damped shapes belong to the first fit
    bool answered_ = false;    // an upright echo the soil may have answered a toe in rock with
    bool spring_ = false;      // the echo can be a spring's: its shapes are tried
    bool undampedFitted_ = false;
    bool dampedFitted_ = false;
    // The best undamped blow, the best blow damped or not, the best spring's shape.
    Best plain_, damped_, sprung_;
};

}  // namespace kx

// A toe's echo with what the shaft's changes send back around it taken out. Below a necking or
// a bulge the toe's echo comes back over their own echoes of two and three (down to one change,
// up to the head, down again to another) and the soil's answers to them; the front the rules
// read off the sum lies where the sum rises, not where the toe's echo does. The model of the
// pile (trace_model.h) with the changes the analysis found, their ratios and ends' times fitted
// too, and no toe, fitted from the blow to a rise before the toe's wave, is taken out of the
// record over the toe's echo, and the front of the wave read again there.
#pragma once

#include "analysis/echo_scan.h"
#include "analysis/pile_analysis.h"

namespace kx {

struct CleanedToe {
    bool done = false;
    double shiftUs = 0;    // how far the front moved
    double predicted = 0;  // the largest of the model's trace within 1.5 rises before the wave
                           // and half a rise after it, against the wave's height
    double residual = 0;   // of the fit, against the sum of squares of the trace fitted
};

// Nothing done (`done` false) where the toe has no wave of its own after the blow, the analysis
// found no change a rise or more before it, or the wave lies too soon after the blow to fit
// anything before it. `runs` model runs for the soil's fit, twice that for the changes' own.
CleanedToe CleanToeFront(const EchoScan& scan, const PileAnalysis& analysis, int runs = 60);

}  // namespace kx

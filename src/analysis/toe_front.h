// A toe's echo with what the shaft's changes send back around it taken out. Below a necking or
// a bulge the toe's echo comes back over their own echoes of two and three (down to one change,
// up to the head, down again to another) and the soil's answers to them; the front the rules
// read off the sum lies where the sum rises, not where the toe's echo does. The model of the
// pile (trace_model.h) with the changes the analysis found, their ratios and ends' times fitted
// too, and no toe, fitted from the blow to a rise before the toe's wave, is taken out of the
// record over the toe's echo, and the front of the wave read again there.
#pragma once

#include <vector>

#include "analysis/echo_scan.h"
#include "analysis/pile_analysis.h"

namespace kx {

struct CleanedToe {
    bool done = false;
    double shiftUs = 0;    // how far the front moved
    double predicted = 0;  // the largest of the model's trace within 1.5 rises before the wave
                           // and half a rise after it, against the wave's height
    double residual = 0;   // of the fit, against the sum of squares of the trace fitted
    // From a rise before the blow's peak to two rises past the wave, a sample apart: the trace
    // band-passed as the scan reads it, and the changes' trace the fit made of it.
    std::vector<double> observed, modelled;
};

struct CleanOptions {
    int refine = 2;         // 1: the changes' ratios fitted after the soil, 2: their ends too
    bool onlyNear = false;  // only where an echo of two or three of the changes' ends comes
                            // back from 1.5 rises before the wave to half a rise after it
    int runs = 60;          // model runs of the soil's fit (twice that for the changes' own)
};

// Nothing done (`done` false) where the toe has no wave of its own after the blow, the analysis
// found no change a rise or more before it, or the wave lies too soon after the blow to fit
// anything before it.
CleanedToe CleanToeFront(const EchoScan& scan, const PileAnalysis& analysis,
                         const CleanOptions& options = {});

}  // namespace kx

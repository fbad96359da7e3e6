// Nelder-Mead search for the trace model's fits: unknowns mapped onto [0, 1] each.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kx {

// Minimises `f` over the unit cube (points clamped into it) from `start`, evaluating it `runs`
// times at the most; the best point and its value.
std::pair<std::vector<double>, double> MinimizeOnUnitCube(
    const std::function<double(const std::vector<double>&)>& f, std::vector<double> start,
    int runs);

// `x` in [0, 1] mapped onto `range`.
inline double Mapped(double x, const double (&range)[2]) {
    return range[0] + (range[1] - range[0]) * x;
}

}  // namespace kx

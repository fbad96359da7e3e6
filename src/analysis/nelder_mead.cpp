/*
 * Minimizes f over the unit cube [0,1]^n by the Nelder–Mead simplex method, and f only ever sees
 * points clamped into the cube. The simplex starts at `start`, with one extra vertex per axis
 * stepped a quarter toward the cube's middle. Each round re-sorts the vertices best first and
 * reflects the worst through the centre of the others. It then expands, accepts, contracts or
 * shrinks toward the best, until `runs` evaluations are spent, and returns the best vertex with
 * its value.
 */
#include "analysis/nelder_mead.h"

#include <algorithm>
#include <numeric>

namespace kx {

std::pair<std::vector<double>, double> MinimizeOnUnitCube(
    const std::function<double(const std::vector<double>&)>& f, std::vector<double> start,
    int runs) {
    const size_t n = start.size();
    const auto clamped = [](std::vector<double> x) {
        for (double& e : x) {
            e = std::clamp(e, 0.0, 1.0);
        }
        return x;
    };
    std::vector<std::vector<double>> p(n + 1, start);
    for (size_t i = 0; i < n; ++i) {
        // Stepping toward the middle keeps the vertex inside the cube: a start of 0.3 gives 0.55,
        // and a start of 0.8 also gives 0.55.
        p[i + 1][i] += start[i] < 0.5 ? 0.25 : -0.25;
    }
    std::vector<double> y(n + 1);
    // Counts every call of f, but the loop checks it only once per round, so the last round can go
    // past `runs`, by as many as n + 1 when it shrinks.
    int used = 0;
    const auto value = [&](const std::vector<double>& x) {
        ++used;
        return f(clamped(x));
    };
    for (size_t i = 0; i <= n; ++i) {
        y[i] = value(p[i]);
    }
    while (used < runs) {
        std::vector<size_t> order(n + 1);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return y[a] < y[b]; });
        std::vector<std::vector<double>> sortedP;
        std::vector<double> sortedY;
        for (size_t i : order) {
            sortedP.push_back(p[i]);
            sortedY.push_back(y[i]);
        }
        p = std::move(sortedP);
        y = std::move(sortedY);
        std::vector<double> centre(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            for (size_t k = 0; k < n; ++k) {
                // The centre of the n best vertices, with the worst, p[n], left out.
                centre[k] += p[i][k] / static_cast<double>(n);
            }
        }
        // The point `t` of the way from the centre to the worst (negative: through the centre).
        const auto along = [&](double t) {
            std::vector<double> x(n);
            for (size_t k = 0; k < n; ++k) {
                x[k] = centre[k] + t * (p[n][k] - centre[k]);
            }
            return clamped(x);
        };
        const std::vector<double> reflected = along(-1.0);
        const double yr = value(reflected);
        if (yr < y[0]) {
            const std::vector<double> expanded = along(-2.0);
            const double ye = value(expanded);
            p[n] = ye < yr ? expanded : reflected;
            y[n] = std::min(ye, yr);
        } else if (yr < y[n - 1]) {
            p[n] = reflected;
            y[n] = yr;
        } else {
            // Contracts outside the simplex when the reflection beat the worst vertex, and inside
            // when it did not.
            const std::vector<double> contracted = along(yr < y[n] ? -0.5 : 0.5);
            const double yc = value(contracted);
            if (yc < std::min(yr, y[n])) {
                p[n] = contracted;
                y[n] = yc;
            } else {
                // Shrinks every vertex halfway toward the best one and evaluates each again.
                for (size_t i = 1; i <= n; ++i) {
                    for (size_t k = 0; k < n; ++k) {
                        p[i][k] = p[0][k] + 0.5 * (p[i][k] - p[0][k]);
                    }
                    y[i] = value(p[i]);
                }
            }
        }
    }
    const size_t best = static_cast<size_t>(std::min_element(y.begin(), y.end()) - y.begin());
    return {clamped(p[best]), y[best]};
}

}  // namespace kx

/*
 * Computes the discrete Fourier transform in place: the values are first put into bit-reversed
 * index order, then butterflies merge spans of length 2, 4, and so on up to n, each span turning a
 * twiddle factor step by step. The inverse uses the opposite angle sign and divides by n, and
 * sizes below 2 are returned unchanged.
 */
#include "waveform/complex_fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace kx {

void ComplexFft(std::vector<std::complex<double>>& x, bool inverse) {
    const size_t n = x.size();
    if (n < 2) {
        return;
    }
    // Bit reversal: j holds i's reversed index, moved on by adding 1 from the top bit down. For n
    // = 8, i = 3 gives j = 6, so x[3] and x[6] swap, and the test i < j makes each pair swap only
    // once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(x[i], x[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        // The angle is negative for the forward transform, matching e^(-2 pi i k n / N).
        const double angle = 2 * std::numbers::pi / static_cast<double>(len) * (inverse ? 1 : -1);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k];
                const std::complex<double> v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
    if (inverse) {
        for (auto& v : x) {
            v /= static_cast<double>(n);
        }
    }
}

}  // namespace kx

// A plain double-precision FFT: the field model of the synthetic pile tests runs the pile in
// the frequency domain with it, the analysis its losses of a wave on the way down and back.
#pragma once

#include <complex>
#include <vector>

namespace kx {

// In-place radix-2 transform of x (its size a power of two): X[k] = sum x[n] e^(-2 pi i k n / N),
// or with `inverse` the sum with e^(+...) divided by N.
void ComplexFft(std::vector<std::complex<double>>& x, bool inverse);

}  // namespace kx

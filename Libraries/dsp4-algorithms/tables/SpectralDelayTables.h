#pragma once

#include <array>

// The spectral delay's density patterns: the divisor of each of its 40 bands' delay (band delay =
// delay time / divisor), for densities 1 to 5, forward (slow bands low) and reversed. A divisor
// of 0 gives a band the longest length its line holds.
namespace tables {

constexpr int kSpectralDelayBands = 40;
constexpr int kSpectralDelayDensities = 5;
using SpectralDelayDivisors = std::array<std::array<float, kSpectralDelayBands>, kSpectralDelayDensities>;

extern const SpectralDelayDivisors kSpectralDelayForwardDivisors;
extern const SpectralDelayDivisors kSpectralDelayReverseDivisors;

} // namespace tables

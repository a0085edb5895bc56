#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Test signals and spectral probes of the pitch tests, at 44,100 Hz.
namespace tone_analysis {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.141592653589793;

// Sample n of a sine of hz.
inline float sine(int n, double hz, double amplitude = 0.5) {
    return static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * n / kRate));
}

// The power of x's component at hz (a single DFT bin at any frequency), normalised by the
// length, so that a sine of amplitude a gives about a²/4.
inline double powerAt(const std::vector<float>& x, double hz) {
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double phase = 2.0 * kPi * hz * static_cast<double>(i) / kRate;
        re += x[i] * std::cos(phase);
        im += x[i] * std::sin(phase);
    }
    const double n = static_cast<double>(x.size());
    return (re * re + im * im) / (n * n);
}

// The strongest component of x near expectedHz, in cents from it (a scan of ±100 cents in
// 2-cent steps).
inline float strongestCentsFrom(const std::vector<float>& x, double expectedHz) {
    int best = 0;
    double bestPower = -1.0;
    for (int cents = -100; cents <= 100; cents += 2) {
        const double power = powerAt(x, expectedHz * std::exp2(cents / 1200.0));
        if (power > bestPower) {
            bestPower = power;
            best = cents;
        }
    }
    return static_cast<float>(best);
}

} // namespace tone_analysis

#pragma once

// Measuring helpers for the filter tests: the magnitude a coefficient set describes, and the
// gain a processor actually applies to a sine.

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace filtertest {

constexpr double kSampleRate = 44100.0;
constexpr double kPi = 3.141592653589793;

// |H(e^jw)| in dB of a section stored as a1, a2, b2, b1, b0 (a0 = 1).
template <typename T>
double magnitudeDb(const T c[5], double freqHz, double sampleRate = kSampleRate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freqHz / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> num = double(c[4]) + double(c[3]) * z1 + double(c[2]) * z2;
    const std::complex<double> den = 1.0 + double(c[0]) * z1 + double(c[1]) * z2;
    return 20.0 * std::log10(std::abs(num / den));
}

template <typename T>
std::complex<double> response(const T c[5], double freqHz, double sampleRate = kSampleRate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freqHz / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    return (double(c[4]) + double(c[3]) * z1 + double(c[2]) * z2) / (1.0 + double(c[0]) * z1 + double(c[1]) * z2);
}

// Block processor: (input, output, count), output may alias input.
using BlockFn = std::function<void(const float*, float*, int)>;

// Runs one second of a sine through the processor in 512-sample blocks and returns the gain
// in dB measured (RMS) over the last quarter second, after the transient has died away.
inline double measuredGainDb(const BlockFn& process, double freqHz, double sampleRate = kSampleRate) {
    const int total = static_cast<int>(sampleRate);
    std::vector<float> in(total);
    std::vector<float> out(total);
    for (int n = 0; n < total; ++n) {
        in[n] = static_cast<float>(0.25 * std::sin(2.0 * kPi * freqHz * n / sampleRate));
    }
    const int block = 512;
    for (int start = 0; start < total; start += block) {
        const int count = std::min(block, total - start);
        process(in.data() + start, out.data() + start, count);
    }
    double inPower = 0.0;
    double outPower = 0.0;
    for (int n = total - total / 4; n < total; ++n) {
        inPower += double(in[n]) * in[n];
        outPower += double(out[n]) * out[n];
    }
    return 10.0 * std::log10(outPower / inPower);
}

inline std::vector<float> testSignal(int count, unsigned seed = 1) {
    // Deterministic noise plus a sine: exercises every state path of a filter.
    std::vector<float> x(count);
    unsigned s = seed;
    for (int n = 0; n < count; ++n) {
        s = s * 1664525u + 1013904223u;
        const float noise = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
        x[n] = 0.5f * noise + 0.3f * static_cast<float>(std::sin(0.05 * n));
    }
    return x;
}

} // namespace filtertest

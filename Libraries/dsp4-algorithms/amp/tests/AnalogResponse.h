#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "DspMeasure.h"

// Measuring the amps' linear networks against their analog models, and an amp's level envelope.
namespace analogresponse {

using dspmeasure::kPi;

inline double dB(double gain) {
    return dspmeasure::toDb(gain);
}

// |N / D| at hz of an analog network by ascending powers of s (a CircuitSection's Analog).
template <typename Network> double magnitude(const Network& h, double hz) {
    const std::complex<double> s(0.0, 2.0 * kPi * hz);
    std::complex<double> n = 0.0, d = 0.0, p = 1.0;
    for (std::size_t i = 0; i < h.n.size(); ++i) {
        n += h.n[i] * p;
        d += h.d[i] * p;
        p *= s;
    }
    return std::abs(n / d);
}

// The analog frequency the bilinear transform at `rate` maps onto hz.
inline double warped(double hz, double rate) {
    return rate / kPi * std::tan(kPi * hz / rate);
}

// Peak of a settled sine of hz through run(block), which filters `count` samples in place; the last
// quarter of `blocks` blocks is measured.
template <typename Run> double sineGain(Run run, int count, double hz, double rate, int blocks = 600) {
    return dspmeasure::sinePeakGain(run, count, rate, hz, blocks);
}

// A sequence of block levels: its swing (largest over smallest) and how often per second it crosses
// its mean, halved (the rate of a modulation).
struct Envelope {
    double swing;
    double hz;
};
inline Envelope envelopeOf(const std::vector<double>& levels, double levelsPerSecond) {
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    double mean = 0.0;
    for (double l : levels) {
        mean += l / static_cast<double>(levels.size());
    }
    int crossings = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        crossings += (levels[i] >= mean) != (levels[i - 1] >= mean) ? 1 : 0;
    }
    return {*hi / *lo, crossings / 2.0 / (static_cast<double>(levels.size()) / levelsPerSecond)};
}

// A steady tone of two cycles a block (amplitude 0.3) through a stereo amp of block size `block`:
// the envelope of its output's block RMS over `blocks` blocks after `skip`.
template <typename Amp> Envelope toneEnvelope(Amp& amp, int block, float rate, int skip, int blocks) {
    std::vector<float> in(static_cast<std::size_t>(block)), outL(in.size()), outR(in.size());
    std::vector<double> levels;
    long n = 0;
    for (int b = 0; b < skip + blocks; ++b) {
        for (float& x : in) {
            x = 0.3f * static_cast<float>(std::sin(4.0 * kPi * static_cast<double>(n++) / block));
        }
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        if (b >= skip) {
            double sum = 0.0;
            for (float y : outL) {
                sum += static_cast<double>(y) * y;
            }
            levels.push_back(std::sqrt(sum / static_cast<double>(block)));
        }
    }
    return envelopeOf(levels, static_cast<double>(rate) / block);
}

} // namespace analogresponse

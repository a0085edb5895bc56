#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Helpers shared by the reverb tests: block runners over any stereo algorithm with
// process(inL, inR, outL, outR), an impulse response, energies per window and a setter fuzz.
namespace reverbtest {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// Runs `blocks` blocks of the input given per sample by input(n) (the same on both sides).
template <typename Algorithm, typename Input>
Stereo run(Algorithm& algorithm, int blocks, Input input, int blockSize = kBlock) {
    Stereo out;
    std::vector<float> inL(static_cast<std::size_t>(blockSize)), inR(inL), outL(inL), outR(inL);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < blockSize; ++i) {
            inL[static_cast<std::size_t>(i)] = input(b * blockSize + i);
            inR[static_cast<std::size_t>(i)] = inL[static_cast<std::size_t>(i)];
        }
        algorithm.process(inL.data(), inR.data(), outL.data(), outR.data());
        out.left.insert(out.left.end(), outL.begin(), outL.end());
        out.right.insert(out.right.end(), outR.begin(), outR.end());
    }
    return out;
}

template <typename Algorithm> Stereo impulseResponse(Algorithm& algorithm, int blocks, int blockSize = kBlock) {
    return run(
        algorithm, blocks, [](int n) { return n == 0 ? 1.0f : 0.0f; }, blockSize);
}

// Energy of both sides in consecutive windows of `window` samples.
inline std::vector<double> windowEnergies(const Stereo& s, std::size_t window) {
    std::vector<double> energies;
    for (std::size_t start = 0; start + window <= s.left.size(); start += window) {
        double e = 0.0;
        for (std::size_t i = start; i < start + window; ++i) {
            e += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
        }
        energies.push_back(e);
    }
    return energies;
}

// Largest magnitude, or infinity when any sample is not finite.
inline float peakOrInfinity(const Stereo& s) {
    float peak = 0.0f;
    for (const auto* side : {&s.left, &s.right}) {
        for (float x : *side) {
            if (!std::isfinite(x)) {
                return std::numeric_limits<float>::infinity();
            }
            peak = std::max(peak, std::fabs(x));
        }
    }
    return peak;
}

// The values a setter fuzz sends to every control.
inline const std::vector<float>& fuzzValues() {
    static const std::vector<float> values{std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           -1e6f,
                                           -1.0f,
                                           0.0f,
                                           0.5f,
                                           1.0f,
                                           1.5f,
                                           100.0f,
                                           1e6f};
    return values;
}

// Noise at -6 dBFS from a fixed seed.
inline float noiseAt(int n) {
    unsigned seed = static_cast<unsigned>(n) * 2654435761u + 12345u;
    seed ^= seed >> 13;
    seed *= 1274126177u;
    return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
}

} // namespace reverbtest

#pragma once

#include <cmath>
#include <cstddef>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/SmoothedValue.h"

// Helpers shared by the reverb tests: block runners over any stereo algorithm with
// process(inL, inR, outL, outR), an impulse response, tail energies per span or window, blocks of
// loud noise through a process call (counting allocations, watching the peak and finiteness) and a
// setter fuzz.
namespace reverbtest {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// A smoother glides with the time constant of its figure, to half a unit of its last digit.
inline void expectGlideOf(const SmoothedValue& smoother, float seconds, float halfUnit, float rate,
                          const char* name) {
    const auto weight = [rate](float s) { return SmoothedValue(TimeConstantSec{s}, rate).getInputWeight(); };
    EXPECT_EQ(smoother.getInputWeight(), weight(seconds)) << name;
    EXPECT_NE(smoother.getInputWeight(), weight(seconds - halfUnit)) << name;
    EXPECT_NE(smoother.getInputWeight(), weight(seconds + halfUnit)) << name;
}

inline double energy(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double e = 0.0;
    for (std::size_t i = from; i < to && i < v.size(); ++i) {
        e += static_cast<double>(v[i]) * v[i];
    }
    return e;
}

// Whole blocks of the two inputs through process(inL, inR, outL, outR), one block per call.
template <typename Process>
Stereo runBlocks(const std::vector<float>& left, const std::vector<float>& right, int blockSize, Process process) {
    Stereo out{std::vector<float>(left.size()), std::vector<float>(left.size())};
    const auto block = static_cast<std::size_t>(blockSize);
    for (std::size_t at = 0; at + block <= left.size(); at += block) {
        process(left.data() + at, right.data() + at, out.left.data() + at, out.right.data() + at);
    }
    return out;
}

// An impulse's stereo tail: finite, its left energy falling over three spans of span samples, and
// the two sides different.
inline void expectFiniteDecayingTwoSidedTail(const Stereo& out, std::size_t span) {
    const double first = energy(out.left, 0, span);
    const double second = energy(out.left, span, 2 * span);
    const double third = energy(out.left, 2 * span, 3 * span);
    EXPECT_GT(first, 1e-6);
    EXPECT_LT(second, first);
    EXPECT_LT(third, second);
    EXPECT_NE(out.left, out.right);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
    }
}

// What loud input did to a process call: its output's peak and finiteness, and what it allocated.
struct NoiseRun {
    float peak = 0.0f;
    std::size_t allocations = 0;
    bool finite = true;

    // One call of process(), which writes count samples to outL and outR.
    template <typename Process> void measure(Process process, const float* outL, const float* outR, std::size_t count) {
        AllocationCounter counter;
        process();
        allocations += counter.count();
        for (std::size_t i = 0; i < count; ++i) {
            finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
            peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
        }
    }
};

// blocks blocks of uniform noise in [-1, 1) (a linear congruential sequence from seed) through
// process(input, outL, outR), one block of blockSize samples per call.
template <typename Process>
void runNoiseBlocks(int blocks, int blockSize, unsigned& seed, NoiseRun& run, Process process) {
    std::vector<float> in(static_cast<std::size_t>(blockSize));
    std::vector<float> outL(in.size());
    std::vector<float> outR(in.size());
    for (int block = 0; block < blocks; ++block) {
        for (float& x : in) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        run.measure([&] { process(in.data(), outL.data(), outR.data()); }, outL.data(), outR.data(), in.size());
    }
}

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

// Every unit control is sent every fuzz value in turn over 2 s of noise; the output stays finite
// and below peakBound, and process allocates nothing.
template <typename Reverb>
void fuzzControls(const char* name, std::vector<std::function<void(Reverb&, float)>> setters,
                  float peakBound = 16.0f) {
    Reverb reverb(kBlock, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    NoiseRun run;
    const int settings = static_cast<int>(setters.size() * fuzzValues().size());
    const int blocksPerValue = (172 + settings - 1) / settings; // at least the sweep's 2 s
    for (auto& set : setters) {
        for (float value : fuzzValues()) {
            set(reverb, value);
            for (int b = 0; b < blocksPerValue; ++b) {
                for (int i = 0; i < kBlock; ++i, ++n) {
                    inL[static_cast<std::size_t>(i)] = noiseAt(n);
                    inR[static_cast<std::size_t>(i)] = noiseAt(n + 7);
                }
                run.measure([&] { reverb.process(inL.data(), inR.data(), outL.data(), outR.data()); }, outL.data(),
                            outR.data(), outL.size());
            }
        }
    }
    EXPECT_TRUE(run.finite) << name;
    EXPECT_LT(run.peak, peakBound) << name;
    EXPECT_EQ(run.allocations, 0u) << name;
}

// The peak of the second half of a one-second unit sine run in place through
// filter.process(first, last, out).
template <typename Filter> float steadySinePeak(Filter& filter, float hz) {
    std::vector<float> s(static_cast<std::size_t>(kRate));
    for (std::size_t n = 0; n < s.size(); ++n) {
        s[n] = std::sin(6.2831853f * hz * static_cast<float>(n) / kRate);
    }
    filter.process(s.data(), s.data() + s.size(), s.data());
    float peak = 0.0f;
    for (std::size_t n = s.size() / 2; n < s.size(); ++n) {
        peak = std::max(peak, std::fabs(s[n]));
    }
    return peak;
}

// A control change and what it must give: set() then get() near expected.
struct SetterCase {
    const char* what;
    std::function<void()> set;
    std::function<float()> get;
    float expected;
};

// The cases in order (each may rely on the ones before); the tolerance is the larger of
// absolute and relative x |expected|.
// Every line of the comb bank damps at the corners asked for: its low-pass and low-cut
// coefficients are bit for bit those the bank's own design forms from lowPassHz and lowCutHz
// (the bank keeps only coefficients, from which a corner does not come back exactly).
inline void expectBankCorners(const FastHPFLPF& bank, int lines, float lowPassHz, float lowCutHz, float sampleRate,
                              const std::string& what) {
    const FastHPFLPF::Tap tap{10.0f, lowPassHz, lowCutHz, 0.5f};
    const FastHPFLPF design(&tap, 1, sampleRate);
    for (int i = 0; i < lines; ++i) {
        EXPECT_EQ(bank.getLPFCoef(i), design.getLPFCoef(0)) << what << ", line " << i;
        EXPECT_EQ(bank.getHPFCoef(i), design.getHPFCoef(0)) << what << ", line " << i;
    }
}

inline void expectSetterCases(const std::vector<SetterCase>& cases, float absolute, float relative = 0.0f) {
    for (const SetterCase& c : cases) {
        c.set();
        EXPECT_NEAR(c.get(), c.expected, std::max(absolute, relative * std::fabs(c.expected))) << c.what;
    }
}

// The energy of the impulse response falls from window to window after the first, until it is
// 120 dB under the first window: below that a tail may settle on a residue of rounding (a DC
// level near -160 dBFS) whose energy moves by a few parts in a million either way.
inline void expectDecayingEnergy(const Stereo& response, const std::string& name) {
    const std::vector<double> energies = windowEnergies(response, static_cast<std::size_t>(0.25f * kRate));
    ASSERT_GE(energies.size(), 8u) << name;
    EXPECT_GT(energies[0] + energies[1], 1e-6) << name << ": the impulse must reach the output";
    const double silence = energies[0] * 1e-12;
    for (std::size_t w = 2; w < energies.size(); ++w) {
        if (energies[w - 1] > silence) {
            EXPECT_LT(energies[w], energies[w - 1]) << name << " window " << w;
        } else {
            EXPECT_LE(energies[w], silence) << name << " window " << w << " rose out of silence";
        }
    }
    EXPECT_LT(energies.back(), energies[1] * 0.5) << name;
}

// A reverb set to Mix 0 at once passes the input (noise, the same on both sides) unchanged.
template <typename Reverb> void expectMixZeroPassesDry(const char* name, int blocks) {
    Reverb dry(kBlock, kRate);
    dry.setMix(0.0f, true);
    const Stereo out = run(dry, blocks, noiseAt);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], noiseAt(static_cast<int>(i))) << name << " left " << i;
        ASSERT_EQ(out.right[i], noiseAt(static_cast<int>(i))) << name << " right " << i;
    }
}

} // namespace reverbtest

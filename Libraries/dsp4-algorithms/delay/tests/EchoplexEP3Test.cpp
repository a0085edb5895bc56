#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/EchoplexEP3/EchoplexEP3.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/StandardTaper.h"
#include "delay/EchoplexEP3/EchoplexEP3Stereo.h"
#include "delay/EchoplexEP3/EchoplexPreamp.h"
#include "delay/EchoplexEP3/EchoplexTapeDelay.h"
#include "dsp4-math/kernels/PowerTanh.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/TapeDelay.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "tables/DelayReverbTables.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setSustain), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setRecordLevel), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setMix), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setBias), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setNoiseLevel), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setWowFlutter), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setBypassed), void (EchoplexEP3::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setSustain),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setRecordLevel),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setMix), void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setBias), void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setNoiseLevel),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setWowFlutter),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setBypassed), void (EchoplexEP3Stereo::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setDelayTime), void (EchoplexEP3::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3::setDelayTimeSeamless), void (EchoplexEP3::*)(float)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setDelayTimeLeft),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setDelayTimeRight),
                                    void (EchoplexEP3Stereo::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&EchoplexEP3Stereo::setDelayTimeSeamless),
                                    void (EchoplexEP3Stereo::*)(float, float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = delaytest::kFuzzBlock;
constexpr float kPi = 3.14159265f;
// The record and playback gain 10^0.15, worked in double and rounded once to a float.
const float kTapeGainFigure = static_cast<float>(std::pow(10.0, 0.15));
// The hiss level, -50 dB.
const float kHissFigure = static_cast<float>(std::pow(10.0, -50.0 / 20.0));

std::vector<float> runPreamp(const std::vector<float>& in) {
    EchoplexPreamp preamp(kBlock, kRate);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        preamp.process(&in[i], &in[i] + kBlock, &out[i]);
    }
    return out;
}

std::vector<float> sine(std::size_t count, float hz, float amplitude, float rate = kRate) {
    std::vector<float> v(count);
    for (std::size_t i = 0; i < count; ++i) {
        v[i] = amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(i) / rate);
    }
    return v;
}

int zeroCrossings(const std::vector<float>& v, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        count += (v[i - 1] < 0.0f) != (v[i] < 0.0f) ? 1 : 0;
    }
    return count;
}

TEST(EchoplexPreamp, PassesSmallSignalsAtAboutUnityAndClipsLargeOnesUnequally) {
    // A small 1 kHz sine: gain about 1.15, in phase.
    const std::vector<float> small = sine(22016, 1000.0f, 0.01f);
    const std::vector<float> out = runPreamp(small);
    float peak = 0.0f;
    float correlation = 0.0f;
    for (std::size_t i = 11000; i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        correlation += out[i] * small[i];
    }
    EXPECT_NEAR(peak / 0.01f, 1.151f, 0.05f);
    EXPECT_GT(correlation, 0.0f);
    // Its amplitude, read over whole periods: the stage's small-signal gain 1.1515 (its slope times the
    // output gain, held below) less what the 14 kHz roll-off and the 3x filters take at 1 kHz (0.998 and
    // 0.975), 1.12, rather than the round 1.15 that leaves the filters out; held to half a unit.
    double re = 0.0, im = 0.0;
    const std::size_t from = 10990, count = 11025; // 250 periods of 1 kHz at 44.1 kHz, within the run
    ASSERT_LE(from + count, out.size());
    for (std::size_t i = from; i < from + count; ++i) {
        const double phase = 2.0 * 3.14159265358979323846 * 1000.0 * static_cast<double>(i) / kRate;
        re += out[i] * std::cos(phase);
        im += out[i] * std::sin(phase);
    }
    EXPECT_NEAR(2.0 * std::hypot(re, im) / static_cast<double>(count) / 0.01, 1.12, 0.005);

    // A large one: clipped where the curve flattens, 8.24 at -3.5 and -7.87 at +3.5 times the
    // inverting gain, so about -2.41..+2.30.
    const std::vector<float> loud = runPreamp(sine(22016, 200.0f, 3.0f));
    float lo = 0.0f;
    float hi = 0.0f;
    for (std::size_t i = 11000; i < loud.size(); ++i) {
        lo = std::min(lo, loud[i]);
        hi = std::max(hi, loud[i]);
    }
    EXPECT_NEAR(lo, -2.41f, 0.1f);
    EXPECT_NEAR(hi, 2.30f, 0.1f);
    EXPECT_LT(hi + lo, 0.0f) << "the negative side reaches further";

    // A constant input decays to nothing through the 9 Hz blocker.
    const std::vector<float> dc = runPreamp(std::vector<float>(44032, 0.2f));
    EXPECT_LT(std::fabs(dc.back()), 1e-4f);
}

// A constant input dies away with the blocker's 9 Hz time constant, read on the output: one time
// constant, fs / (2 pi 9) samples (780 at 44.1 kHz, 849 at 48 kHz, 1698 at 96 kHz), takes it to 1/e.
// The level is small enough for the curve to be straight, and what the curve gives at 0 (a constant
// of its middle rows) is read off the settled end and taken away first.
TEST(EchoplexPreamp, AConstantInputDecaysWithTheNineHertzTimeConstant) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        const auto tau = static_cast<std::size_t>(std::lround(rate / (2.0 * 3.14159265358979323846 * 9.0)));
        const std::size_t count = 30 * tau / kBlock * kBlock;
        EchoplexPreamp preamp(kBlock, rate);
        const std::vector<float> in(count, 0.01f);
        std::vector<float> out(count);
        for (std::size_t i = 0; i < count; i += kBlock) {
            preamp.process(&in[i], &in[i] + kBlock, &out[i]);
        }
        const double rest = out.back();
        const std::size_t from = 200; // past the roll-off's and the 3x filters' own settling
        const double start = out[from] - rest;
        ASSERT_GT(start, 0.005) << "the step comes through at about the stage's gain";
        for (const std::size_t k : {tau, 2 * tau}) {
            const double expected = std::exp(-2.0 * 3.14159265358979323846 * 9.0 * static_cast<double>(k) / rate);
            EXPECT_NEAR((out[from + k] - rest) / start, expected, 0.002) << k << " samples on";
        }
    }
}

// The stage is its six steps one after another over whole blocks: the 9 Hz blocker, the 14 kHz
// roll-off, the repeat by 3 and the anti-imaging filter, the clamped curve, the anti-aliasing
// filter and every third sample, then the output gain, the float nearest -10^-0.5335 (-0.292752
// to six places). The stage runs its filters and curve chunk by chunk; the plain passes here give
// the same bits, with blocks of 3 x 128 samples that span more than one chunk.
TEST(EchoplexPreamp, IsTheSixStepsInOrderWithTheOutputGainNearestTheInvertingPower) {
    const float gain = static_cast<float>(-std::pow(10.0, -0.5335));
    EXPECT_NEAR(gain, -0.292752f, 5e-7f);

    constexpr int n = 128;
    EchoplexPreamp preamp(n, kRate);
    OnePoleLag blocker(9.0f, kRate, 0.0f);
    OnePoleLpf rollOff(14000.0f, kRate);
    UpDownSampler sampler(n, 3, 10);
    std::array<PiecewiseCubicShaper<float>::Row, 8> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = tables::kEchoplexPreampRows[r][k];
        }
    }
    const PiecewiseCubicShaper<float> curve(-3.5f, 3.5f, tables::kEchoplexPreampBreakpoints, rows, 1.0f, 3 * n);

    // Small, clipping and out-of-range levels, with an offset for the blocker to remove.
    std::vector<float> in = sine(8 * n, 440.0f, 0.02f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float level = i < 2 * n ? 1.0f : (i < 5 * n ? 150.0f : 300.0f);
        in[i] = level * in[i] + 0.3f;
    }
    std::vector<float> work(n);
    std::vector<float> up(3 * n);
    std::vector<float> expected(n);
    std::vector<float> out(n);
    for (std::size_t b = 0; b < in.size(); b += n) {
        const float* block = &in[b];
        blocker.processHighPass(block, block + n, work.data());
        for (float& x : work) {
            x = rollOff.process(x);
        }
        sampler.getUpsampler().upsample(work.data(), up.data(), n, 3);
        sampler.getUpFilter()->process(up.data(), up.data() + 3 * n, up.data());
        curve.process(up.data(), up.data() + 3 * n, up.data());
        sampler.getDownFilter()->process(up.data(), up.data() + 3 * n, up.data());
        sampler.getDownsampler().downsample(up.data(), expected.data(), n, 3);
        for (float& y : expected) {
            y = gain * y;
        }
        preamp.process(block, block + n, out.data());
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(std::memcmp(&out[i], &expected[i], sizeof(float)), 0)
                << "sample " << b + i << ": " << out[i] << " against " << expected[i];
        }
    }
}

// The saturation curve through its stated points to their two decimals, its slope at 0 (-3.933),
// and with the output gain the small-signal gain (+1.151) and the clipped range: 8.24 at -3.5 and
// -7.87 at +3.5 inverted again give -2.41 for large negative inputs and +2.30 for large positive
// ones (the negative side reaches further).
TEST(EchoplexPreamp, CurvePassesItsPointsAndSetsTheGainAndTheClippedRange) {
    std::array<PiecewiseCubicShaper<float>::Row, 8> rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = tables::kEchoplexPreampRows[r][k];
        }
    }
    const PiecewiseCubicShaper<float> curve(-3.5f, 3.5f, tables::kEchoplexPreampBreakpoints, rows, 1.0f, 1);
    const auto at = [&](float x) { return curve.calc(x); };
    struct Point {
        float x;
        float y;
    };
    for (const Point p : {Point{-3.5f, 8.24f}, Point{-2.43f, 8.19f}, Point{-2.15f, 7.89f}, Point{-1.45f, 5.65f},
                          Point{0.0f, 0.0f}, Point{1.45f, -5.76f}, Point{1.86f, -7.21f}, Point{2.15f, -7.62f},
                          Point{3.5f, -7.87f}, Point{-9.0f, 8.24f}, Point{9.0f, -7.87f}}) {
        EXPECT_NEAR(at(p.x), p.y, 0.005f) << p.x;
    }
    const float slope = (at(1e-4f) - at(-1e-4f)) / 2e-4f;
    EXPECT_NEAR(slope, -3.933f, 0.0005f);
    const float gain = static_cast<float>(-std::pow(10.0, -0.5335));
    // About +1.151: 3.933408 x 0.292752 = 1.15152.
    EXPECT_NEAR(slope * gain, 1.1515f, 0.0001f);
    EXPECT_NEAR(at(-3.5f) * gain, -2.41f, 0.005f);
    EXPECT_NEAR(at(3.5f) * gain, 2.30f, 0.005f);
}

TEST(EchoplexTapeDelay, ThePairedRecordShapingIsEachTapesOwnBitForBit) {
    // Two tapes of different bias and hiss (each built with its own hiss level) through the paired
    // form, two more through their own; the records run through silence, small and clipping levels
    // (beyond the curve's flat end).
    EchoplexTapeDelay pairedL(2.0f, 0.05f, kRate, -50.0f);
    EchoplexTapeDelay pairedR(2.0f, 0.05f, kRate, -40.0f);
    EchoplexTapeDelay ownL(2.0f, 0.05f, kRate, -50.0f);
    EchoplexTapeDelay ownR(2.0f, 0.05f, kRate, -40.0f);
    for (EchoplexTapeDelay* t : {&pairedL, &ownL}) {
        t->setBias(0.1f);
        t->setNoiseLevel(0.7f);
    }
    for (EchoplexTapeDelay* t : {&pairedR, &ownR}) {
        t->setBias(0.9f);
        t->setNoiseLevel(0.2f);
    }
    const std::vector<float> wave = sine(4000, 97.0f, 1.0f);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float level = i < 500 ? 0.0f : (i < 2000 ? 0.05f : 120.0f);
        const float xL = level * wave[i];
        const float xR = -0.5f * level * wave[(i * 7) % wave.size()];
        float yL = 0.0f;
        float yR = 0.0f;
        EchoplexTapeDelay::recordPair(pairedL, xL, pairedR, xR, yL, yR);
        const float expectedL = ownL.record(xL);
        const float expectedR = ownR.record(xR);
        ASSERT_EQ(std::memcmp(&yL, &expectedL, sizeof yL), 0) << "left, sample " << i;
        ASSERT_EQ(std::memcmp(&yR, &expectedR, sizeof yR), 0) << "right, sample " << i;
    }
}

// The record curve, y = sign(u)·tanh(1.1·|u|^(3 - k)) with k = 1.75 + 0.5·bias, through its fast
// logarithm and power of two: bias 0 (|u|^1.25, harder), 0.5 (plain tanh(1.1 u)) and 1 (|u|^0.75,
// softer), within the approximations' few parts in 1e4, and 0 at 0.
TEST(EchoplexTapeDelay, TheRecordCurveIsTanhOfAPowerSetByTheBias) {
    for (const float bias : {0.0f, 0.5f, 1.0f}) {
        const float exponent = 3.0f - (1.75f + 0.5f * bias);
        for (int i = -400; i <= 400; ++i) {
            const float u = 0.01f * static_cast<float>(i);
            const double expected =
                (u > 0.0f ? 1.0 : -1.0) * std::tanh(1.1 * std::pow(std::fabs(static_cast<double>(u)), exponent));
            EXPECT_NEAR(powertanh::plain(u, exponent), i == 0 ? 0.0 : expected, 5e-4) << bias << " at " << u;
        }
    }
    // The approximations' own figures: log2(c) = bits(c) 2^-23 - 124.22552 - 1.4980303 m
    // - 1.72588/(0.35208872 + m), m the mantissa in [0.5, 1); pow2(p) the float of bit pattern
    // (p' + 121.274055 + 27.728024/(4.8425255 - z) - 1.4901291 z) 2^23; e^z as pow2(1.442695 z).
    const auto log2Of = [](float c) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        const std::uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F000000u;
        float m = 0.0f;
        std::memcpy(&m, &mantissaBits, sizeof m);
        return static_cast<float>(bits) * 1.1920929e-7f - 124.22552f - 1.4980303f * m - 1.72588f / (0.35208872f + m);
    };
    const auto pow2Of = [](float p) {
        const float clipped = std::max(p, -126.0f);
        const float z = clipped - std::trunc(clipped) + (p < 0.0f ? 1.0f : 0.0f);
        const float v = (clipped + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f;
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
        float result = 0.0f;
        std::memcpy(&result, &bits, sizeof result);
        return result;
    };
    for (const float exponent : {1.25f, 1.0f, 0.75f}) {
        for (const float u : {0.03f, -0.2f, 0.5f, -0.9f, 1.3f, -2.7f}) {
            const float shaped = pow2Of(exponent * log2Of(std::fabs(u)));
            const float y = 2.0f / (1.0f + pow2Of(1.442695f * (-2.2f * shaped))) - 1.0f;
            EXPECT_FLOAT_EQ(powertanh::plain(u, exponent), u > 0.0f ? y : -y) << exponent << " at " << u;
        }
    }
}

// The tape's gains and hiss: playback adds 10^0.15; with no input the record path gives only the
// hiss, a [-1, 1) draw through the 8000 Hz low-pass and the 100 Hz high-pass (input minus its lag) at
// the level the tape is built with (-50 dB in the EP-3; -30 dB is ten times louder), times 10^0.15
// again.
TEST(EchoplexTapeDelay, PlaybackAndRecordGainsAndTheHiss) {
    // 2000 samples of silence recorded: the bare hiss of fresh filters from `draws` on, at `scale`,
    // the gate and the level (1 unless given): gate times level times scale times the band-passed
    // noise, taken left to right, then the tape gain.
    const auto expectBareHiss = [](EchoplexTapeDelay& tape, RandomUniform& draws, float scale, const char* what,
                                   float gate = 1.0f, float level = 1.0f) {
        OnePoleLpf lowPass(8000.0f, kRate);
        OnePoleLag highPass(100.0f, kRate, 0.0f);
        for (int n = 0; n < 2000; ++n) {
            const float s = lowPass.process(draws.next());
            float b = 0.0f;
            highPass.processHighPass(&s, &s + 1, &b);
            const float expected = gate * level * scale * b * kTapeGainFigure;
            ASSERT_EQ(tape.record(0.0f), expected) << what << ", sample " << n;
        }
    };
    for (const auto& [noiseDb, scale] : {std::pair{-50.0f, kHissFigure},
                                         std::pair{-30.0f, static_cast<float>(std::pow(10.0, -30.0 / 20.0))}}) {
        SCOPED_TRACE(noiseDb);
        EchoplexTapeDelay tape(1.5f, 0.03f, kRate, noiseDb);
        EXPECT_EQ(tape.playback(0, 1.0f, 0u), kTapeGainFigure);
        RandomUniform draws(-1.0f, 1.0f);
        expectBareHiss(tape, draws, scale, "as built");
    }
    // A gliding gate and a level between the ends: each factor in its place (the scale taken first
    // rounds the product apart in the last bit for the first and the last pair).
    for (const auto& [gate, level] : {std::pair{0.3f, 0.7f}, std::pair{0.55f, 0.9f}, std::pair{0.123f, 0.456f}}) {
        SCOPED_TRACE(gate);
        EchoplexTapeDelay tape(1.5f, 0.03f, kRate, -50.0f);
        tape.setNoiseEnable(gate);
        tape.setNoiseLevel(level);
        RandomUniform draws(-1.0f, 1.0f);
        expectBareHiss(tape, draws, kHissFigure, "gated", gate, level);
    }

    // resetFilters clears the 250 Hz lag, both oversampling filters and the hiss's 8000 Hz low-pass
    // and 100 Hz lag (the draws run on): after a loud tone, silence records the bare hiss of fresh
    // filters from the draw where the reset found it.
    EchoplexTapeDelay used(1.5f, 0.03f, kRate, -50.0f);
    RandomUniform later(-1.0f, 1.0f);
    for (int n = 0; n < 3000; ++n) {
        used.record(0.8f * std::sin(0.05f * static_cast<float>(n)));
        later.next();
    }
    used.resetFilters();
    expectBareHiss(used, later, kHissFigure, "after reset");
}

// The record path step by step against plain stages: three passes on each sample through the
// anti-imaging filter, the curve sign(u) tanh(1.1 |u|^(3 - k)) with k = 1.75 + 0.5 bias, and the
// anti-aliasing filter, the last pass kept; then the 250 Hz high-pass (input minus its lag) and the
// tape gain 10^0.15 (hiss off).
TEST(EchoplexTapeDelay, TheRecordPathRunsItsStagesInOrder) {
    for (const float bias : {0.0f, 0.5f, 1.0f}) {
        EchoplexTapeDelay tape(1.5f, 0.03f, kRate, -50.0f);
        tape.setNoiseLevel(0.0f);
        tape.setBias(bias);
        UpDownSampler::UpSampleFilter310 before, after;
        OnePoleLag highPass(250.0f, kRate, 0.0f);
        const float exponent = 3.0f - (1.75f + 0.5f * bias);
        for (int n = 0; n < 3000; ++n) {
            const float x = 0.6f * std::sin(0.021f * static_cast<float>(n)) + 0.2f * std::sin(0.37f * static_cast<float>(n));
            float v = 0.0f;
            float y[3];
            for (float& yi : y) {
                float u = 0.0f;
                before.runSerial(&x, &x + 1, &u);
                yi = powertanh::plain(u, exponent);
            }
            for (const float yi : y) {
                after.runSerial(&yi, &yi + 1, &v);
            }
            float h = 0.0f;
            highPass.processHighPass(&v, &v + 1, &h);
            const float expected = h * std::pow(10.0f, 0.15f);
            ASSERT_EQ(tape.record(x), expected) << bias << ", sample " << n;
        }
    }
}

// The tape as built records with k = 2 (plain tanh(1.1 u)), the hiss at full level and open; its
// three setters hold their values to 0..1: a bias past an end records as that end, a noise level or
// gate below 0 silences the hiss and one above 1 leaves it as at 1. Each tape against a twin set to
// the value it should land on, bit for bit, over a signal loud enough to reach the curve's shoulder.
TEST(EchoplexTapeDelay, StartsAtBiasTwoWithTheHissOpenAndHoldsItsSettersToZeroToOne) {
    struct Case {
        const char* name;
        void (EchoplexTapeDelay::*set)(float);
        float value;  // nothing set when NaN: the tape as built
        float landsOn;
    };
    const float kAsBuilt = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bias as built", &EchoplexTapeDelay::setBias, kAsBuilt, 0.5f},
        {"bias", &EchoplexTapeDelay::setBias, -1.0f, 0.0f},
        {"bias", &EchoplexTapeDelay::setBias, 2.0f, 1.0f},
        {"noise level as built", &EchoplexTapeDelay::setNoiseLevel, kAsBuilt, 1.0f},
        {"noise level", &EchoplexTapeDelay::setNoiseLevel, -0.5f, 0.0f},
        {"noise level", &EchoplexTapeDelay::setNoiseLevel, 3.0f, 1.0f},
        {"noise gate as built", &EchoplexTapeDelay::setNoiseEnable, kAsBuilt, 1.0f},
        {"noise gate", &EchoplexTapeDelay::setNoiseEnable, -2.0f, 0.0f},
        {"noise gate", &EchoplexTapeDelay::setNoiseEnable, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        EchoplexTapeDelay tape(1.5f, 0.03f, kRate, -50.0f);
        EchoplexTapeDelay twin(1.5f, 0.03f, kRate, -50.0f);
        if (!std::isnan(c.value)) {
            (tape.*c.set)(c.value);
        }
        (twin.*c.set)(c.landsOn);
        // Between the ends the setting is heard: the twin set a little inside differs.
        EchoplexTapeDelay inside(1.5f, 0.03f, kRate, -50.0f);
        (inside.*c.set)(c.landsOn > 0.5f ? c.landsOn - 0.25f : c.landsOn + 0.25f);
        bool differs = false;
        for (int n = 0; n < 2000; ++n) {
            const float x = 1.5f * std::sin(0.013f * static_cast<float>(n)) + (n % 7 == 0 ? 1e-4f : 0.0f);
            const float y = tape.record(x);
            const float expected = twin.record(x);
            ASSERT_EQ(std::memcmp(&y, &expected, sizeof y), 0) << "sample " << n;
            differs = differs || inside.record(x) != y;
        }
        EXPECT_TRUE(differs);
    }
}

// Bypassed, the hiss gate (smoother 8) aims at 0 but fades over its 0.01 s, never at once; the
// noise level (smoother 5) goes through the "t20" taper.
TEST(EchoplexEP3, TheHissFadesWhenBypassedAndTheNoiseLevelReadsT20) {
    EchoplexEP3 echo(kBlock, kRate);
    echo.setBypassed(true);
    EXPECT_EQ(echo.getSmoother(8).getTarget(), 0.0f);
    EXPECT_EQ(echo.getSmoother(8).getCurrent(), 1.0f) << "never at once";
    echo.setNoiseLevel(0.5f, true);
    EXPECT_EQ(echo.getSmoother(5).getCurrent(), StandardTaper("t20").calc(0.5f));

    // In both forms the gate steps once a block towards 0 while bypassed and back towards 1 when
    // not, and it reaches the hiss alone: with the hiss at 0 a bypassed echo plays bit for bit as
    // one that is not, echoes and dry signal alike.
    EchoplexEP3 mono(kBlock, kRate), monoPlaying(kBlock, kRate);
    EchoplexEP3Stereo stereo(kBlock, kRate), stereoPlaying(kBlock, kRate);
    const auto apply = [](auto& e) {
        e.setSustain(0.6f, true);
        e.setRecordLevel(0.8f, true);
        e.setMix(0.5f, true);
        e.setNoiseLevel(0.0f, true);
    };
    apply(mono);
    apply(monoPlaying);
    apply(stereo);
    apply(stereoPlaying);
    mono.setDelayTime(0.05f, true);
    monoPlaying.setDelayTime(0.05f, true);
    for (EchoplexEP3Stereo* e : {&stereo, &stereoPlaying}) {
        e->setDelayTimeLeft(0.05f, true);
        e->setDelayTimeRight(0.08f, true);
    }
    mono.setBypassed(true);
    stereo.setBypassed(true);
    SmoothedValue gate(1.0f, TimeConstantSec{0.01f}, kRate / kBlock);
    gate.setTarget(0.0f);
    const std::vector<float> inL = sine(static_cast<std::size_t>(kBlock) * 120, 330.0f, 0.4f);
    const std::vector<float> inR = sine(inL.size(), 210.0f, 0.3f);
    std::vector<float> a(kBlock), b(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    float loudestEcho = 0.0f;
    for (std::size_t i = 0; i + kBlock <= inL.size(); i += kBlock) {
        const std::size_t block = i / static_cast<std::size_t>(kBlock);
        if (block == 60) {
            mono.setBypassed(false);
            stereo.setBypassed(false);
            EXPECT_EQ(mono.getSmoother(8).getTarget(), 1.0f);
            EXPECT_EQ(stereo.getSmoother(8).getTarget(), 1.0f);
            gate.setTarget(1.0f);
        }
        mono.process(&inL[i], a.data());
        monoPlaying.process(&inL[i], b.data());
        std::copy_n(inL.begin() + static_cast<std::ptrdiff_t>(i), kBlock, aL.begin());
        std::copy_n(inR.begin() + static_cast<std::ptrdiff_t>(i), kBlock, aR.begin());
        bL = aL;
        bR = aR;
        stereo.process(aL.data(), aR.data(), aL.data(), aR.data());
        stereoPlaying.process(bL.data(), bR.data(), bL.data(), bR.data());
        const float g = gate.process();
        ASSERT_EQ(mono.getSmoother(8).getCurrent(), g) << block;
        ASSERT_EQ(stereo.getSmoother(8).getCurrent(), g) << block;
        ASSERT_EQ(a, b) << block;
        ASSERT_EQ(aL, bL) << block;
        ASSERT_EQ(aR, bR) << block;
        if (block > 40 && block < 60) {
            for (int k = 0; k < kBlock; ++k) {
                loudestEcho = std::max(loudestEcho, std::fabs(a[k] - inL[i + static_cast<std::size_t>(k)]));
            }
        }
    }
    EXPECT_LT(mono.getSmoother(8).getCurrent(), 1.0f);
    EXPECT_GT(mono.getSmoother(8).getCurrent(), 0.99f) << "back near 1 after 60 blocks";
    EXPECT_GT(loudestEcho, 0.05f) << "the echoes continue while bypassed";
}

// The flutter's rate swings by a 0.1 Hz triangle of amplitude 0.4 from 90 degrees: 2.3 Hz plus or
// minus 0.4.
// The flutter itself is a 2.3 Hz sine of amplitude 0.014 from phase 0; the drift is a random value
// over [-0.01, 0.01) through a 1 Hz low-pass less its 0.5 Hz lag. Both forms alike.
TEST(EchoplexEP3, TheFlutterRateSwingsByATenthOfAHertzTriangle) {
    const EchoplexEP3 mono(64, kRate);
    const EchoplexEP3Stereo stereo(64, kRate);
    const auto expectSources = [](const auto& echo) {
        EXPECT_FLOAT_EQ(echo.getFlutterSwing().getFreq(), 0.1f);
        EXPECT_FLOAT_EQ(echo.getFlutterSwing().getAmplitude(), 0.4f);
        EXPECT_FLOAT_EQ(echo.getFlutterSwing().getPhase(), 90.0f);
        EXPECT_FLOAT_EQ(echo.getFlutterSwing().getOffset(), 0.0f);
        EXPECT_FLOAT_EQ(echo.getFlutter().getFreq(), 2.3f);
        EXPECT_FLOAT_EQ(echo.getFlutter().getAmplitude(), 0.014f);
        EXPECT_FLOAT_EQ(echo.getFlutter().getPhase(), 0.0f);
        EXPECT_FLOAT_EQ(echo.getFlutter().getOffset(), 0.0f);
        RandomUniform got = echo.getRandomSource();
        RandomUniform want(-0.01f, 0.01f);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(got.next(), want.next()) << i;
        }
        EXPECT_EQ(echo.getDrift().getInputWeight(), OnePoleLpf(1.0f, kRate).getInputWeight());
        EXPECT_NE(echo.getDrift().getInputWeight(), OnePoleLpf(1.05f, kRate).getInputWeight());
        EXPECT_EQ(echo.getSlowDrift().coefficient(), OnePoleLag(0.5f, kRate, 0.0f).coefficient());
        EXPECT_NE(echo.getSlowDrift().coefficient(), OnePoleLag(0.55f, kRate, 0.0f).coefficient());
    };
    expectSources(mono);
    expectSources(stereo);
}

// The feedback limit starts at 0.6 (the glitch and slow-event ramps and their period are held with
// the record filters below).
TEST(EchoplexEP3, TheFeedbackLimitStartsAtSixTenths) {
    const EchoplexEP3 echo(64, kRate);
    EXPECT_FLOAT_EQ(echo.getFeedbackLimit(), 0.6f);
}

// The tape's transport: at a steady speed the head hears the sample recorded t·fs earlier; after
// a jump from 0.2 s to 0.4 s the slots already on the tape pass the head at half speed, an octave
// lower.
TEST(EchoplexEP3, TapeHeadHearsTheDelayAndBendsAfterASpeedChange) {
    TapeDelay tape(1.5f, 0.03f, {1.0f}, kRate);
    tape.setHeadGain(0, 1.0f);
    tape.setDelayTime(0.2f);
    std::vector<float> out(20000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = tape.tick(i == 0 ? 1.0f : 0.0f);
    }
    float peak = 0.0f;
    std::size_t at = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (std::fabs(out[i]) > peak) {
            peak = std::fabs(out[i]);
            at = i;
        }
    }
    EXPECT_NEAR(static_cast<float>(at), 0.2f * kRate, 2.0f);
    EXPECT_NEAR(out[at - 1] + out[at] + out[at + 1], 1.0f, 0.01f) << "shared between two slots";

    TapeDelay bend(1.5f, 0.03f, {1.0f}, kRate);
    bend.setHeadGain(0, 1.0f);
    bend.setDelayTime(0.2f);
    const std::vector<float> tone = sine(30000, 1000.0f, 0.5f);
    std::vector<float> heard(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        if (i == 17640) {
            bend.setDelayTime(0.4f);
        }
        heard[i] = bend.tick(i < 17640 ? tone[i] : 0.0f);
    }
    const float before = static_cast<float>(zeroCrossings(heard, 10000, 17640)) / (2.0f * 7640.0f / kRate);
    const float after = static_cast<float>(zeroCrossings(heard, 18000, 26000)) / (2.0f * 8000.0f / kRate);
    EXPECT_NEAR(before, 1000.0f, 10.0f);
    EXPECT_NEAR(after, 500.0f, 10.0f);
}

// Wow and flutter 1 at 1 s: the flutter term q·t·0.5 (q the 0.014 sine) swings the tape time by
// about ±0.007 s, read from the tape's speed increment floor(2^30/(t·fs)); the slow drift adds a
// little, well under a tenth of that.
TEST(EchoplexEP3, FullWowAndFlutterSwingTheTapeTimeBySevenMilliseconds) {
    const float rate = 48000.0f;
    EchoplexEP3 echo(kBlock, rate);
    echo.setDelayTime(1.0f, true);
    echo.setWowFlutter(1.0f, true);
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    double lowest = 10.0;
    double highest = 0.0;
    double flutterLowest = 10.0;
    double flutterHighest = -10.0;
    const auto bump = [](double a) { return 16.0 * a * a * (1.0 - a) * (1.0 - a); };
    for (int b = 0; b < static_cast<int>(2.5f * rate) / kBlock; ++b) {
        echo.process(in.data(), out.data());
        const double t = 1073741824.0 / (static_cast<double>(echo.getTapeSpeedIncrement()) * rate);
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
        // The flutter term alone: the tape's time less the drift d1 - d2, the slow event and the
        // glitch of the block's last sample (the speed increment's floor keeps it within 5e-5 s).
        const double drift = static_cast<double>(echo.getDrift().getState()) - echo.getSlowDrift().state();
        const double flutter = t - 1.0 - drift + 0.05 * bump(echo.getSlowEventRamp().getValue()) -
                               0.002 * bump(echo.getGlitchRamp().getValue());
        flutterLowest = std::min(flutterLowest, flutter);
        flutterHighest = std::max(flutterHighest, flutter);
    }
    EXPECT_NEAR(highest - 1.0, 0.007, 0.0007);
    EXPECT_NEAR(1.0 - lowest, 0.007, 0.0007);
    EXPECT_NEAR(flutterHighest, 0.007, 0.0005);
    EXPECT_NEAR(-flutterLowest, 0.007, 0.0005);
}

// The tape time, sample by sample, from sources of our own: one draw of [-0.01, 0.01) a sample,
// both tested for a flutter event and fed to the 1 Hz low-pass whose 0.5 Hz lag is taken off; the
// sine retuned each sample to 2.3 Hz plus the triangle's next value before it steps; the ramps of
// the flutter event and the splice stepped towards their flags, the splice's flag flipping each
// time its counter reaches int(100 fs). The tape's speed increment is floor(2^30 / (T fs)) of that
// time at every sample. A seamless change to 0.5 s made 20000 samples in restarts both
// oscillators, the low-pass and its lag when its fade-out ends (the draws, the ramps and the
// splice counter run on), and the new time holds from the next sample. At a low rate whose
// hundred seconds are not a whole number of samples the run passes the splice's rise and fall and
// the first flutter event (the default source's first draw above 0.0099999 is its 204684th).
TEST(EchoplexEP3, TheTapeTimeIsSteppedSampleBySampleFromItsSources) {
    const struct {
        float rate;
        int samples, seamlessAt, splices;
        bool flutterEvent;
    } cases[] = {{kRate, static_cast<int>(kRate), 20000, 0, false}, {1200.37f, 250000, -1, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EchoplexEP3 echo(1, c.rate);
        echo.setDelayTime(0.8f, true);
        echo.setWowFlutter(1.0f, true);
        RandomUniform random(-0.01f, 0.01f);
        OnePoleLpf drift(1.0f, c.rate);
        OnePoleLag slowDrift(0.5f, c.rate, 0.0f);
        LfoSine flutter(2.3f, 0.0f, c.rate, 0.014f, 0.0f);
        LfoTriangle swing(0.1f, 90.0f, c.rate, 0.4f, 0.0f);
        LinearRamp glitch(0.35f, 0.35f, c.rate, 0.0f, 1.0f, 0.0f);
        LinearRamp splice(0.07f, 0.1f, c.rate, 0.0f, 1.0f, 0.0f);
        const auto period = static_cast<long long>(100.0 * static_cast<double>(c.rate));
        long long counter = 0;
        bool glitchUp = false;
        bool spliceUp = false;
        int splices = 0;
        bool glitched = false;
        TapeDelay tape(1.5f, 0.03f, {1.0f}, c.rate);
        float x = 0.0f, y = 0.0f;
        float lowest = 1.0f, highest = 0.0f;
        float seconds = 0.8f;
        int restarts = 0;
        for (int n = 0; n < c.samples; ++n) {
            if (n == c.seamlessAt) {
                echo.setDelayTimeSeamless(0.5f);
            }
            const SeamlessTimeChange::Phase before = echo.getSeamlessPhase();
            echo.process(&x, &y);
            const float r = random.next();
            glitchUp = r > 0.0099999f ? !glitchUp : glitchUp;
            const float o = delaylevel::pulseExpanded(glitch.step(glitchUp));
            const float d1 = drift.process(r);
            const float d2 = slowDrift.process(d1);
            flutter.setFreq(2.3f + swing.process());
            const float q = flutter.process();
            if (counter == period) {
                counter = 0;
                spliceUp = !spliceUp;
                ++splices;
            }
            ++counter;
            const float sp = delaylevel::pulseExpanded(splice.step(spliceUp));
            glitched = glitched || o > 0.5f;
            const float t = EchoplexEP3::timeFor(seconds, 1.0f, {d1 - d2, q, sp, o});
            tape.setDelayTime(t);
            ASSERT_EQ(echo.getTapeSpeedIncrement(), tape.getSpeedIncrement()) << "sample " << n;
            lowest = std::min(lowest, t);
            highest = std::max(highest, t);
            if (before == SeamlessTimeChange::Phase::fadingOut &&
                echo.getSeamlessPhase() == SeamlessTimeChange::Phase::clearing) {
                flutter.reset();
                swing.reset();
                drift.reset();
                slowDrift.reset();
                seconds = 0.5f;
                ++restarts;
            }
        }
        EXPECT_EQ(restarts, c.seamlessAt < 0 ? 0 : 1);
        EXPECT_EQ(splices, c.splices);
        EXPECT_EQ(glitched, c.flutterEvent);
        EXPECT_GT(highest - lowest, 0.008f) << "the flutter swings the time";
    }
}

// Wow and flutter 0: the echo of a click at 0.5 s and 48 kHz arrives 24000 samples later.
TEST(EchoplexEP3, EchoArrivesAtTheDelayTimeWithoutWowAndFlutter) {
    const float rate = 48000.0f;
    EchoplexEP3 echo(kBlock, rate);
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(0.5f, true);
    echo.setRecordLevel(1.0f, true);
    echo.setMix(1.0f, true);
    echo.setSustain(0.0f, true);
    echo.setNoiseLevel(0.0f, true);
    std::vector<float> in(28032, 0.0f), out(in.size());
    in[0] = 1.0f;
    for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
        echo.process(&in[i], &out[i]);
    }
    std::size_t at = 0;
    for (std::size_t i = 1000; i < out.size(); ++i) {
        at = std::fabs(out[i]) > std::fabs(out[at]) ? i : at;
    }
    EXPECT_NEAR(static_cast<float>(at), 24000.0f, 30.0f);
    float before = 0.0f;
    for (std::size_t i = 1000; i < 23000; ++i) {
        before = std::max(before, std::fabs(out[i]));
    }
    EXPECT_LT(before, 0.01f * std::fabs(out[at]));
}

// Without wow, sustain or hiss the block process is the preamp, the tape and the two gains: the
// wet sample is 10^0.15 times the tape's playback, itself 10^0.15 times the value read (about 2.0
// in all, +6 dB), and the dry part is the preamp's output. Worked sample for sample, bit for bit,
// from a preamp and a tape of our own with the printed gain, and apart from the same process
// without the block's own tape gain.
TEST(EchoplexEP3, TheBlockProcessIsThePreampTheTapeAndBothTapeGains) {
    const float delaySec = 0.05f;
    const float bias = 0.3f;
    EchoplexEP3 echo(kBlock, kRate);
    echo.setWowFlutter(0.0f, true);
    echo.setDelayTime(delaySec, true);
    echo.setRecordLevel(1.0f, true);
    echo.setSustain(0.0f, true);
    echo.setNoiseLevel(0.0f, true);
    echo.setBias(bias, true);
    echo.setMix(0.75f, true);
    float dry = 0.0f;
    float wet = 0.0f;
    MNTaper("t35", 0.5f).calc(0.75f, dry, wet);

    EchoplexPreamp preamp(kBlock, kRate);
    EchoplexTapeDelay tape(1.5f, 0.03f, kRate, -50.0f);
    tape.setHeadGain(0, 1.0f);
    const std::size_t n = static_cast<std::size_t>(4.0f * delaySec * kRate) / kBlock * kBlock;
    std::vector<float> in = sine(n, 440.0f, 0.3f);
    in[10] += 0.5f;
    std::vector<float> out(n), x(n);
    double widest = 0.0;
    for (std::size_t b = 0; b < n; b += kBlock) {
        echo.process(&in[b], &out[b]);
        tape.setHeadFeedback(0, 0.0f);
        tape.setBias(bias);
        tape.setNoiseLevel(0.0f);
        tape.setNoiseEnable(1.0f);
        preamp.process(&in[b], &in[b] + kBlock, &x[b]);
        for (std::size_t i = b; i < b + kBlock; ++i) {
            tape.setDelayTime(delaySec);
            const float played = kTapeGainFigure * tape.tick(x[i]);
            const float expected = wet * played + dry * x[i];
            ASSERT_EQ(out[i], expected) << "sample " << i;
            // Without the block's own 10^0.15 the echoes would stand 3 dB lower.
            widest = std::max(widest, std::fabs(double(wet) * played * (1.0 - 1.0 / EchoplexTapeDelay::kTapeGain)));
        }
    }
    EXPECT_GT(widest, 0.05);
    EXPECT_NEAR(EchoplexTapeDelay::kTapeGain * EchoplexTapeDelay::kTapeGain, 2.0f, 0.05f);
}

TEST(EchoplexEP3, BiasSetsTheFeedbackLimit) {
    struct Case {
        float bias, sustain, limit, headFeedback;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.9f, 0.9f}, {1.0f, 1.0f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.6f, 0.3f}, {3.0f, 1.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        EchoplexEP3 echo(kBlock, kRate);
        echo.setBias(c.bias, true);
        echo.setSustain(c.sustain, true);
        std::vector<float> x(kBlock, 0.0f);
        echo.process(x.data(), x.data());
        EXPECT_FLOAT_EQ(echo.getFeedbackLimit(), c.limit) << c.bias;
        EXPECT_NEAR(echo.getHeadFeedback(), c.headFeedback, 1e-5f) << c.bias;
    }
}

// Each side of the stereo form is the mono form on that side's input at that side's time, at the
// same level (echo and dry alike), with hiss, wow and flutter running: with identical inputs and
// times, and with the two inputs and times apart (each tape turns at its own speed under the one
// modulation).
TEST(EchoplexEP3, EachStereoSidePlaysAsTheMonoFormOnItsInputAndTime) {
    struct Case {
        const char* name;
        float leftSec, rightSec;
        unsigned leftSeed, rightSeed;
    };
    for (const Case& c : {Case{"identical", 0.05f, 0.05f, 7u, 7u}, Case{"apart", 0.05f, 0.08f, 7u, 11u}}) {
        SCOPED_TRACE(c.name);
        EchoplexEP3 left(kBlock, kRate);
        EchoplexEP3 right(kBlock, kRate);
        EchoplexEP3Stereo stereo(kBlock, kRate);
        auto apply = [](auto& e) {
            e.setSustain(0.6f, true);
            e.setBias(0.3f, true);
            e.setRecordLevel(0.8f, true);
            e.setMix(0.4f, true);
            e.setNoiseLevel(0.5f, true);
            e.setWowFlutter(0.7f, true);
        };
        apply(left);
        apply(right);
        apply(stereo);
        left.setDelayTime(c.leftSec, true);
        right.setDelayTime(c.rightSec, true);
        stereo.setDelayTimeLeft(c.leftSec, true);
        stereo.setDelayTimeRight(c.rightSec, true);
        const std::vector<float> inL = delaytest::noise(static_cast<std::size_t>(kBlock) * 200, c.leftSeed);
        const std::vector<float> inR = delaytest::noise(inL.size(), c.rightSeed);
        std::vector<float> outL(kBlock), outR(kBlock), l(kBlock), r(kBlock);
        float loudest = 0.0f;
        float widestApart = 0.0f;
        for (std::size_t i = 0; i + kBlock <= inL.size(); i += kBlock) {
            left.process(&inL[i], outL.data());
            right.process(&inR[i], outR.data());
            std::copy_n(inL.begin() + static_cast<std::ptrdiff_t>(i), kBlock, l.begin());
            std::copy_n(inR.begin() + static_cast<std::ptrdiff_t>(i), kBlock, r.begin());
            stereo.process(l.data(), r.data(), l.data(), r.data());
            for (int k = 0; k < kBlock; ++k) {
                const std::size_t at = i + static_cast<std::size_t>(k);
                ASSERT_EQ(l[k], outL[k]) << at;
                ASSERT_EQ(r[k], outR[k]) << at;
                loudest = std::max(loudest, std::fabs(outL[k]));
                widestApart = std::max(widestApart, std::fabs(outL[k] - outR[k]));
            }
        }
        EXPECT_GT(loudest, 0.05f);
        if (c.leftSeed != c.rightSeed) {
            EXPECT_GT(widestApart, 0.05f);
        }
    }
}

// While the tapes clear, every side plays the wet gain times its silent wet sample plus the dry
// gain times its input, the stereo form as the mono one. At full mix the dry gain is 0, so a
// negative preamp output gives a negative zero, and the sum with the silent echo makes it positive.
TEST(EchoplexEP3, TheClearPlaysTheSilentEchoPlusTheDryOnEverySide) {
    float dry = 1.0f;
    float wet = 0.0f;
    MNTaper("t35", 0.5f).calc(1.0f, dry, wet);
    ASSERT_EQ(dry, 0.0f);
    EchoplexEP3 mono(1, kRate);
    EchoplexEP3Stereo stereo(1, kRate);
    const auto apply = [](auto& e) {
        e.setRecordLevel(1.0f, true);
        e.setMix(1.0f, true);
        e.setWowFlutter(0.0f, true);
    };
    apply(mono);
    apply(stereo);
    mono.setDelayTime(0.05f, true);
    stereo.setDelayTimeLeft(0.05f, true);
    stereo.setDelayTimeRight(0.05f, true);
    mono.setDelayTimeSeamless(0.08f);
    stereo.setDelayTimeSeamless(0.08f, 0.08f);
    // Silence is a small negative number after the inverting preamp: its dry product is a negative
    // zero.
    {
        EchoplexPreamp preamp(1, kRate);
        const float silence = 0.0f;
        float x = 0.0f;
        preamp.process(&silence, &silence + 1, &x);
        ASSERT_TRUE(std::signbit(dry * x));
    }
    int cleared[2] = {0, 0};
    for (int n = 0; n < 1500; ++n) {
        const bool monoClearing = mono.getSeamlessPhase() == SeamlessTimeChange::Phase::clearing;
        const bool stereoClearing = stereo.getSeamlessPhase() == SeamlessTimeChange::Phase::clearing;
        const float silence = 0.0f;
        float out = 1.0f;
        mono.process(&silence, &out);
        float l = 0.0f;
        float r = 0.0f;
        stereo.process(&l, &r, &l, &r);
        if (monoClearing) {
            ++cleared[0];
            ASSERT_EQ(out, 0.0f) << "sample " << n;
            ASSERT_FALSE(std::signbit(out)) << "mono, sample " << n;
        }
        if (stereoClearing) {
            ++cleared[1];
            ASSERT_FALSE(std::signbit(l)) << "left, sample " << n;
            ASSERT_FALSE(std::signbit(r)) << "right, sample " << n;
            ASSERT_EQ(l, 0.0f) << "sample " << n;
            ASSERT_EQ(r, 0.0f) << "sample " << n;
        }
    }
    EXPECT_EQ(cleared[0], 131072 / 1024);
    EXPECT_EQ(cleared[1], 131072 / 512);
}

TEST(EchoplexEP3, SeamlessChangeFadesClearsTheTapeAndFadesIn) {
    EchoplexEP3 echo(1, kRate);
    echo.setDelayTime(0.5f, true);
    echo.setMix(0.5f, true);
    echo.setRecordLevel(1.0f, true);
    echo.setDelayTimeSeamless(0.2f);
    // 1.5 s at 44.1 kHz is 66,150 samples: the tape is the next power of two, 131,072, and the
    // clear takes 128 samples of 1024 (256 of 512 in the stereo form).
    EXPECT_EQ(echo.getBufferSize(), 131072);
    float x = 0.1f;
    float y = 0.0f;
    delaytest::expectSeamlessChange([&] { return echo.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase) { echo.process(&x, &y); }, 131072, 1024);

    EchoplexEP3Stereo stereo(1, kRate);
    stereo.setDelayTimeSeamless(0.2f, 0.3f);
    EXPECT_EQ(stereo.getBufferSize(), 131072);
    float l = 0.1f;
    float r = 0.1f;
    delaytest::expectSeamlessChange([&] { return stereo.getSeamlessPhase(); },
                                    [&](SeamlessTimeChange::Phase) { stereo.process(&l, &r, &l, &r); }, 131072, 512);

    // At 32075 Hz the fades step by 1/floor(320.75) = 1/320 and take 320 samples (a step of 1/320.75
    // would take 321, one of 1/321 takes 322); the tape is 65,536 slots. At 22.05 kHz and 96 kHz they
    // take floor(0.01 fs) = 220 and 960 samples, where the float sum of that many steps stops a
    // rounding short of 1.
    struct Case {
        float rate;
        int tape, fade;
    };
    for (const Case& c : {Case{32075.0f, 65536, 320}, Case{22050.0f, 65536, 220}, Case{96000.0f, 262144, 960}}) {
        SCOPED_TRACE(c.rate);
        EchoplexEP3 slow(1, c.rate);
        slow.setDelayTimeSeamless(0.2f);
        EXPECT_EQ(slow.getBufferSize(), c.tape);
        const auto cells = static_cast<std::size_t>(c.tape);
        delaytest::expectSeamlessChange([&] { return slow.getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase) { slow.process(&x, &y); }, cells, 1024,
                                        c.fade);
        EchoplexEP3Stereo slowStereo(1, c.rate);
        slowStereo.setDelayTimeSeamless(0.2f, 0.3f);
        delaytest::expectSeamlessChange([&] { return slowStereo.getSeamlessPhase(); },
                                        [&](SeamlessTimeChange::Phase) { slowStereo.process(&l, &r, &l, &r); }, cells,
                                        512, c.fade);
    }
}

// When the fade-out ends each form takes its pending time at once, held to 30 ms..1.5 s as a plain
// time setting is; the stereo form puts the left time on its left tape and the right one on its
// right. Until then the time in force stays.
TEST(EchoplexEP3, TheSeamlessChangeTakesEachPendingTimeAtOnceOnItsOwnSide) {
    struct Case {
        float left, right, heldLeft, heldRight;
    };
    for (const Case& c : {Case{0.2f, 0.7f, 0.2f, 0.7f}, Case{5.0f, 0.01f, 1.5f, 0.03f}}) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
        EchoplexEP3 mono(1, kRate);
        EchoplexEP3Stereo stereo(1, kRate);
        mono.setDelayTime(0.5f, true);
        stereo.setDelayTimeLeft(0.5f, true);
        stereo.setDelayTimeRight(0.5f, true);
        mono.setDelayTimeSeamless(c.left);
        stereo.setDelayTimeSeamless(c.left, c.right);
        float x = 0.1f;
        float y = 0.0f;
        while (mono.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut) {
            ASSERT_EQ(mono.getSmoother(0).getCurrent(), 0.5f);
            mono.process(&x, &y);
        }
        EXPECT_EQ(mono.getSeamlessPhase(), SeamlessTimeChange::Phase::clearing);
        EXPECT_EQ(mono.getSmoother(0).getCurrent(), c.heldLeft);
        EXPECT_EQ(mono.getSmoother(0).getTarget(), c.heldLeft);
        float l = 0.1f;
        float r = 0.1f;
        while (stereo.getSeamlessPhase() == SeamlessTimeChange::Phase::fadingOut) {
            ASSERT_EQ(stereo.getSmoother(0).getCurrent(), 0.5f);
            ASSERT_EQ(stereo.getSmoother(9).getCurrent(), 0.5f);
            stereo.process(&l, &r, &l, &r);
        }
        EXPECT_EQ(stereo.getSeamlessPhase(), SeamlessTimeChange::Phase::clearing);
        EXPECT_EQ(stereo.getSmoother(0).getCurrent(), c.heldLeft);
        EXPECT_EQ(stereo.getSmoother(0).getTarget(), c.heldLeft);
        EXPECT_EQ(stereo.getSmoother(9).getCurrent(), c.heldRight);
        EXPECT_EQ(stereo.getSmoother(9).getTarget(), c.heldRight);
    }
}

// The stereo form's one set of modulation sources restarts as the mono form's does when the fade-out
// ends: both oscillators from their start phases and the drift's low-pass and lag from 0. The two
// forms, built alike and changed at the same sample, so keep the same modulation throughout (their
// clears take different chunks, but the modulation steps on every sample regardless).
TEST(EchoplexEP3, TheStereoFormRestartsItsModulationAsTheMonoFormDoes) {
    using Phase = SeamlessTimeChange::Phase;
    EchoplexEP3 mono(1, kRate);
    EchoplexEP3Stereo stereo(1, kRate);
    mono.setWowFlutter(1.0f, true);
    stereo.setWowFlutter(1.0f, true);
    mono.setDelayTime(0.4f, true);
    stereo.setDelayTimeLeft(0.4f, true);
    stereo.setDelayTimeRight(0.4f, true);
    float x = 0.0f;
    float y = 0.0f;
    int restarts = 0;
    for (int n = 0; n < 20000; ++n) {
        if (n == 5000) {
            mono.setDelayTimeSeamless(0.3f);
            stereo.setDelayTimeSeamless(0.3f, 0.6f);
        }
        const Phase before = stereo.getSeamlessPhase();
        mono.process(&x, &y);
        float l = 0.0f;
        float r = 0.0f;
        stereo.process(&l, &r, &l, &r);
        if (before == Phase::fadingOut && stereo.getSeamlessPhase() == Phase::clearing) {
            ++restarts;
            EXPECT_EQ(stereo.getDrift().getState(), 0.0f) << n;
            EXPECT_EQ(stereo.getSlowDrift().state(), 0.0f) << n;
        }
        ASSERT_EQ(stereo.getDrift().getState(), mono.getDrift().getState()) << "sample " << n;
        ASSERT_EQ(stereo.getSlowDrift().state(), mono.getSlowDrift().state()) << "sample " << n;
        LfoSine stereoFlutter = stereo.getFlutter();
        LfoSine monoFlutter = mono.getFlutter();
        ASSERT_EQ(stereoFlutter.process(), monoFlutter.process()) << "sample " << n;
        LfoTriangle stereoSwing = stereo.getFlutterSwing();
        LfoTriangle monoSwing = mono.getFlutterSwing();
        ASSERT_EQ(stereoSwing.process(), monoSwing.process()) << "sample " << n;
    }
    EXPECT_EQ(restarts, 1);
}

// A seamless change worked sample for sample from preamps and tapes of our own, mono and stereo:
// fading out, the tape is fed x (1 - h) and its playback taken times 1 - h; at h = 1 the tape's
// filters are cleared and the new time taken at once; then the tape is emptied 1024 slots a sample
// (512 in stereo) with no tape step and no echo; fading in, feed and playback are times h^4; h steps
// by 1/441 a sample. The dry part, the preamp's output, runs on throughout, and so does the
// feedback: the repeats recirculate at sustain x (0.9 - 0.6 bias) unfaded.
TEST(EchoplexEP3, TheSeamlessChangeFadesTheTapesFeedAndPlaybackByItsLaws) {
    const float bias = 0.3f;
    const float mix = 0.75f;
    const float sustain = 0.5f;
    float dry = 0.0f;
    float wet = 0.0f;
    MNTaper("t35", 0.5f).calc(mix, dry, wet);
    const auto setUp = [&](auto& echo) {
        echo.setWowFlutter(0.0f, true);
        echo.setRecordLevel(1.0f, true);
        echo.setSustain(sustain, true);
        echo.setNoiseLevel(0.0f, true);
        echo.setBias(bias, true);
        echo.setMix(mix, true);
    };
    struct Side {
        EchoplexPreamp preamp{kBlock, kRate};
        EchoplexTapeDelay tape{1.5f, 0.03f, kRate, -50.0f};
        std::vector<float> in, out, x;
    };
    const std::size_t n = (static_cast<std::size_t>(0.5f * kRate) / kBlock) * kBlock;
    const std::size_t changeAt = (static_cast<std::size_t>(0.1f * kRate) / kBlock) * kBlock;
    const auto expectTheLaws = [&](std::vector<Side>& sides, unsigned chunk, auto&& runBlock) {
        for (Side& s : sides) {
            s.tape.setHeadGain(0, 1.0f);
            s.out.assign(n, 0.0f);
            s.x.assign(n, 0.0f);
        }
        float seconds = 0.05f;
        int state = 0;
        float h = 0.0f;
        const float step = 1.0f / 441.0f;
        unsigned clear = 0;
        int counts[4] = {0, 0, 0, 0};
        double loudestFaded = 0.0;
        for (std::size_t b = 0; b < n; b += kBlock) {
            runBlock(b, b == changeAt);
            if (b == changeAt) {
                state = 1;
                h = 0.0f;
            }
            for (Side& s : sides) {
                s.preamp.process(&s.in[b], &s.in[b] + kBlock, &s.x[b]);
                s.tape.setHeadFeedback(0, sustain * (0.9f - 0.6f * bias));
                s.tape.setBias(bias);
                s.tape.setNoiseLevel(0.0f);
                s.tape.setNoiseEnable(1.0f);
            }
            for (std::size_t i = b; i < b + kBlock; ++i) {
                ++counts[state];
                float played[2] = {0.0f, 0.0f};
                // The fourth power as the square of the square, as the process forms it: the record
                // curve is steep enough that a last-bit difference in the feed shows in the echo.
                const float g = state == 1 ? 1.0f - h : state == 3 ? (h * h) * (h * h) : 1.0f;
                for (std::size_t c = 0; c < sides.size(); ++c) {
                    Side& s = sides[c];
                    s.tape.setDelayTime(seconds);
                    if (state == 2) {
                        const unsigned size = static_cast<unsigned>(s.tape.getBufferSize());
                        s.tape.fillRange(clear, std::min(size, clear + chunk), 0.0f);
                    } else {
                        // The fade scales the gained playback: (10^0.15 x the playback sum) x g.
                        played[c] = EchoplexTapeDelay::kTapeGain * s.tape.tick(s.x[i] * g) * g;
                    }
                }
                for (std::size_t c = 0; c < sides.size(); ++c) {
                    const Side& s = sides[c];
                    const float expected = wet * played[c] + dry * s.x[i];
                    ASSERT_EQ(s.out[i], expected) << "sample " << i << ", side " << c << ", state " << state;
                    if (state == 1 || state == 3) {
                        loudestFaded = std::max(loudestFaded, std::fabs(double(wet) * played[c]));
                    }
                }
                if (state == 2) {
                    clear = std::min(static_cast<unsigned>(sides[0].tape.getBufferSize()), clear + chunk);
                    if (clear >= static_cast<unsigned>(sides[0].tape.getBufferSize())) {
                        clear = 0;
                        state = 3;
                    }
                } else if (state == 1 || state == 3) {
                    h += step;
                    if (h >= 1.0f) {
                        h = 0.0f;
                        if (state == 1) {
                            for (Side& s : sides) {
                                s.tape.resetFilters();
                            }
                            seconds = 0.08f;
                        }
                        state = state == 1 ? 2 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(counts[1], 441);
        EXPECT_EQ(counts[2], static_cast<int>(131072 / chunk));
        EXPECT_EQ(counts[3], 441);
        EXPECT_GT(loudestFaded, 0.05);
    };
    {
        SCOPED_TRACE("mono");
        EchoplexEP3 echo(kBlock, kRate);
        setUp(echo);
        echo.setDelayTime(0.05f, true);
        std::vector<Side> sides(1);
        sides[0].in = sine(n, 440.0f, 0.3f);
        expectTheLaws(sides, 1024, [&](std::size_t b, bool change) {
            if (change) {
                echo.setDelayTimeSeamless(0.08f);
            }
            echo.process(&sides[0].in[b], &sides[0].out[b]);
        });
    }
    {
        SCOPED_TRACE("stereo");
        EchoplexEP3Stereo echo(kBlock, kRate);
        setUp(echo);
        echo.setDelayTimeLeft(0.05f, true);
        echo.setDelayTimeRight(0.05f, true);
        std::vector<Side> sides(2);
        sides[0].in = sine(n, 440.0f, 0.3f);
        sides[1].in = sine(n, 270.0f, 0.4f);
        expectTheLaws(sides, 512, [&](std::size_t b, bool change) {
            if (change) {
                echo.setDelayTimeSeamless(0.08f, 0.08f);
            }
            std::vector<float> l(&sides[0].in[b], &sides[0].in[b] + kBlock);
            std::vector<float> r(&sides[1].in[b], &sides[1].in[b] + kBlock);
            echo.process(l.data(), r.data(), &sides[0].out[b], &sides[1].out[b]);
        });
    }
}

// The tape time's terms: the drift as it comes, the flutter sine halved and scaled by the time, the
// splice bump -0.05 and the flutter event +0.002, all times the wow-and-flutter depth; each bump is
// 16a^4 - 32a^3 + 16a^2 of its ramp.
TEST(EchoplexEP3, TheTapeTimeTakesItsModulationTerms) {
    using Step = EchoplexEP3::Step;
    const struct {
        Step step;
        float depth, time;
    } cases[] = {{{0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 0.5f - 0.05f},  {{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0.5f + 0.002f},
                 {{0.0f, 1.0f, 0.0f, 0.0f}, 1.0f, 0.5f + 0.25f},  {{0.01f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.51f},
                 {{0.01f, 1.0f, 1.0f, 1.0f}, 0.0f, 0.5f},         {{0.0f, 0.0f, 1.0f, 0.0f}, 0.5f, 0.5f - 0.025f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(EchoplexEP3::timeFor(0.5f, c.depth, c.step), c.time);
    }
    // A time in the subnormal range shows the flutter term's grouping, (q·t)·0.5: q·t is 2.625 of the
    // smallest steps, rounded to 3, halved to 1.5, rounded to 2, so the time is 3 + 2 steps (the sine
    // halved first would give 1.3125 steps, rounded to 1).
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(EchoplexEP3::timeFor(3.0f * tiny, 1.0f, {0.0f, 0.875f, 0.0f, 0.0f}), 5.0f * tiny);
    for (const auto& [a, bump] : {std::pair{0.0f, 0.0f}, std::pair{0.25f, 0.5625f}, std::pair{0.5f, 1.0f},
                                  std::pair{1.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(delaylevel::pulseExpanded(a), bump) << a;
    }
}

// The slow event (the splice) passes every int(100 fs) samples on a ramp rising in 0.07 s and
// falling in 0.1 s; a glitch (a flutter event) runs on a ramp of 0.35 s each way and starts or ends
// on a random value of [-0.01, 0.01) above 0.0099999. The record stage's high-pass is at 250 Hz, the hiss is shaped by
// an 8000 Hz low-pass less a 100 Hz lag.
TEST(EchoplexEP3, TheSpliceFlutterEventsAndRecordFiltersHaveTheirFigures) {
    for (const float rate : {44100.0f, 48000.0f}) {
        const EchoplexEP3 echo(kBlock, rate);
        EXPECT_EQ(echo.getSlowEventPeriod(), static_cast<long long>(100.0 * rate)) << rate;
        const auto rampOf = [rate](float rise, float fall) { return LinearRamp(rise, fall, rate, 0.0f, 1.0f, 0.0f); };
        const struct {
            const char* what;
            const LinearRamp& ramp;
            float rise, fall, halfUnitRise, halfUnitFall;
        } ramps[] = {{"splice", echo.getSlowEventRamp(), 0.07f, 0.1f, 0.005f, 0.05f},
                     {"flutter event", echo.getGlitchRamp(), 0.35f, 0.35f, 0.005f, 0.005f}};
        for (const auto& r : ramps) {
            SCOPED_TRACE(r.what);
            EXPECT_EQ(r.ramp.getRiseStep(), rampOf(r.rise, r.fall).getRiseStep());
            EXPECT_EQ(r.ramp.getFallStep(), rampOf(r.rise, r.fall).getFallStep());
            EXPECT_NE(r.ramp.getRiseStep(), rampOf(r.rise - r.halfUnitRise, r.fall).getRiseStep());
            EXPECT_NE(r.ramp.getRiseStep(), rampOf(r.rise + r.halfUnitRise, r.fall).getRiseStep());
            EXPECT_NE(r.ramp.getFallStep(), rampOf(r.rise, r.fall - r.halfUnitFall).getFallStep());
            EXPECT_NE(r.ramp.getFallStep(), rampOf(r.rise, r.fall + r.halfUnitFall).getFallStep());
            EXPECT_EQ(r.ramp.getValue(), 0.0f);
        }
        const auto lagAt = [rate](float hz) { return OnePoleLag(hz, rate, 0.0f).coefficient(); };
        const EchoplexTapeDelay& tape = echo.getTape();
        for (const auto& [lag, hz] : {std::pair{&tape.getRecordHighPass(), 250.0f}, std::pair{&tape.getHissHighPass(), 100.0f}}) {
            EXPECT_EQ(lag->coefficient(), lagAt(hz)) << hz;
            EXPECT_NE(lag->coefficient(), lagAt(hz - 0.5f)) << hz;
            EXPECT_NE(lag->coefficient(), lagAt(hz + 0.5f)) << hz;
        }
        EXPECT_EQ(tape.getHissLowPass().getInputWeight(), OnePoleLpf(8000.0f, rate).getInputWeight());
        EXPECT_NE(tape.getHissLowPass().getInputWeight(), OnePoleLpf(7999.5f, rate).getInputWeight());
    }
    EXPECT_NEAR(EchoplexEP3::kFlutterEventAbove, 0.0099999, 5e-8);
    // 100 s at 1200.37 Hz (the float 1200.3699951...) is 120036.9995 samples: the period is 120036.
    EXPECT_EQ(EchoplexEP3(kBlock, 1200.37f).getSlowEventPeriod(), 120036);
}

// As built, in both forms: the delay times glide over 0.1 s at the sample rate from 0; sustain,
// record level, the dry and wet gains, noise level, bias and wow and flutter over 0.1 s once a block
// from 0 (bias and wow and flutter from 0.8); the tape noise's gain over 0.01 s from 1.
TEST(EchoplexEP3, TheSmoothersStartAndGlideAsBuilt) {
    const EchoplexEP3 mono(kBlock, kRate);
    const EchoplexEP3Stereo stereo(kBlock, kRate);
    const float starts[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.8f, 0.8f, 1.0f, 0.0f};
    for (int which = 0; which < 10; ++which) {
        SCOPED_TRACE(which);
        const bool perSample = which == 0 || which == 9;
        const float seconds = which == 8 ? 0.01f : 0.1f;
        const float halfUnit = which == 8 ? 0.005f : 0.05f;
        const float rate = perSample ? kRate : kRate / kBlock;
        if (which < 9) {
            EXPECT_EQ(mono.getSmoother(which).getCurrent(), starts[which]);
            delaytest::expectTimeConstant(mono.getSmoother(which), seconds, halfUnit, rate);
        }
        EXPECT_EQ(stereo.getSmoother(which).getCurrent(), starts[which]);
        delaytest::expectTimeConstant(stereo.getSmoother(which), seconds, halfUnit, rate);
    }
}

// Every control is held to its range before it reaches its smoother, in both forms: the delay
// time to 0.03 .. 1.5 s, sustain, record level, wow and flutter and bias to 0 .. 1 (the feedback
// limit following the held bias, 0.9 down to 0.3), and the noise level to 0 .. 1 ahead of "t20".
TEST(EchoplexEP3, EachControlIsHeldToItsRange) {
    const StandardTaper t20("t20");
    struct Case {
        const char* name;
        int smoother;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"delay time", 0, 0.01f, 0.03f},  {"delay time", 0, 5.0f, 1.5f},   {"sustain", 1, 2.0f, 1.0f},
        {"sustain", 1, -1.0f, 0.0f},      {"record level", 2, 3.0f, 1.0f}, {"record level", 2, -2.0f, 0.0f},
        {"noise level", 5, 2.0f, t20.calc(1.0f)}, {"noise level", 5, -1.0f, t20.calc(0.0f)},
        {"bias", 6, 2.0f, 1.0f},          {"bias", 6, -1.0f, 0.0f},        {"wow and flutter", 7, 4.0f, 1.0f},
        {"wow and flutter", 7, -4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        EchoplexEP3 mono(kBlock, kRate);
        EchoplexEP3Stereo stereo(kBlock, kRate);
        switch (c.smoother) {
        case 0:
            mono.setDelayTime(c.value, false);
            stereo.setDelayTimeLeft(c.value, false);
            stereo.setDelayTimeRight(c.value, false);
            EXPECT_EQ(stereo.getSmoother(9).getTarget(), c.expected);
            break;
        case 1: mono.setSustain(c.value, false); stereo.setSustain(c.value, false); break;
        case 2: mono.setRecordLevel(c.value, false); stereo.setRecordLevel(c.value, false); break;
        case 5: mono.setNoiseLevel(c.value, false); stereo.setNoiseLevel(c.value, false); break;
        case 6: mono.setBias(c.value, false); stereo.setBias(c.value, false); break;
        default: mono.setWowFlutter(c.value, false); stereo.setWowFlutter(c.value, false); break;
        }
        EXPECT_EQ(mono.getSmoother(c.smoother).getTarget(), c.expected);
        EXPECT_EQ(stereo.getSmoother(c.smoother).getTarget(), c.expected);
        if (c.smoother == 6) {
            EXPECT_FLOAT_EQ(mono.getFeedbackLimit(), c.value > 0.0f ? 0.3f : 0.9f);
        }
    }
}

// Mix is clamped to 0..1 and split into the dry and wet gain targets by the "t35" mix taper with
// its knee at 0.5, in both forms.
TEST(EchoplexEP3, MixSplitsThroughTheT35TaperIntoDryAndWetTargets) {
    EchoplexEP3 mono(kBlock, kRate);
    EchoplexEP3Stereo stereo(kBlock, kRate);
    MNTaper taper("t35", 0.5f);
    for (const float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, -0.5f}) {
        SCOPED_TRACE(x);
        float dry = 0.0f;
        float wet = 0.0f;
        taper.calc(std::clamp(x, 0.0f, 1.0f), dry, wet);
        mono.setMix(x, false);
        stereo.setMix(x, false);
        EXPECT_EQ(mono.getSmoother(3).getTarget(), dry);
        EXPECT_EQ(mono.getSmoother(4).getTarget(), wet);
        EXPECT_EQ(stereo.getSmoother(3).getTarget(), dry);
        EXPECT_EQ(stereo.getSmoother(4).getTarget(), wet);
    }
}

TEST(EchoplexEP3, OutputStaysBoundedAndFiniteUnderSetterFuzz) {
    struct Case {
        float seconds, other, sustain, bias, record, mix, noise, wowFlutter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.03f, 1.5f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f},  {1.5f, 0.03f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f},
        {-1.0f, 9.0f, 5.0f, -2.0f, 7.0f, 3.0f, 4.0f, 9.0f}, {nan, nan, nan, nan, nan, nan, nan, nan},
        {inf, -inf, 1e9f, inf, inf, -inf, inf, inf},
    };
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 23u);
    for (const Case& c : cases) {
        EchoplexEP3 mono(kBlock, kRate);
        EchoplexEP3Stereo stereo(kBlock, kRate);
        auto apply = [&](auto& e) {
            e.setSustain(c.sustain, true);
            e.setBias(c.bias, true);
            e.setRecordLevel(c.record, true);
            e.setMix(c.mix, true);
            e.setNoiseLevel(c.noise, true);
            e.setWowFlutter(c.wowFlutter, true);
            e.setBypassed(false);
        };
        apply(mono);
        apply(stereo);
        mono.setDelayTime(c.seconds, true);
        stereo.setDelayTimeLeft(c.seconds, true);
        stereo.setDelayTimeRight(c.other, true);
        int block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float*) {
                                          if (++block == 400) {
                                              mono.setDelayTimeSeamless(c.other);
                                          }
                                          mono.process(l, l);
                                      }),
                  20.0f);
        block = 0;
        EXPECT_LT(delaytest::fuzzPeak(in,
                                      [&](float* l, float* r) {
                                          if (++block == 400) {
                                              stereo.setDelayTimeSeamless(c.other, c.seconds);
                                          }
                                          stereo.process(l, r, l, r);
                                      }),
                  20.0f);
    }
}

// Every flagged setter's smoother stands at its new value at once with the init flag and moves part
// of the way over the next block without it: each control of the mono form (the mix through its dry
// and wet gains), the stereo form's two times and, for its shared controls, the sustain.
TEST(EchoplexEP3, EachFlaggedSetterJumpsItsSmootherWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (*set)(EchoplexEP3&, bool);
        int smoother;
    };
    const Row rows[] = {
        {"setDelayTime", [](EchoplexEP3& e, bool f) { e.setDelayTime(0.4f, f); }, 0},
        {"setSustain", [](EchoplexEP3& e, bool f) { e.setSustain(0.6f, f); }, 1},
        {"setRecordLevel", [](EchoplexEP3& e, bool f) { e.setRecordLevel(0.6f, f); }, 2},
        {"setMix (dry)", [](EchoplexEP3& e, bool f) { e.setMix(0.7f, f); }, 3},
        {"setMix (wet)", [](EchoplexEP3& e, bool f) { e.setMix(0.7f, f); }, 4},
        {"setNoiseLevel", [](EchoplexEP3& e, bool f) { e.setNoiseLevel(0.6f, f); }, 5},
        {"setBias", [](EchoplexEP3& e, bool f) { e.setBias(0.2f, f); }, 6},
        {"setWowFlutter", [](EchoplexEP3& e, bool f) { e.setWowFlutter(0.2f, f); }, 7},
    };
    for (const Row& row : rows) {
        initflag::expectSmootherJumpsOrGlides(
            row.name, [] { return std::make_unique<EchoplexEP3>(kBlock, kRate); }, row.set,
            [&row](const EchoplexEP3& e) -> const SmoothedValue& { return e.getSmoother(row.smoother); },
            [](EchoplexEP3& e, int) {
                std::vector<float> in(kBlock, 0.1f), out(kBlock);
                e.process(in.data(), out.data());
                return out;
            });
    }
    struct StereoRow {
        const char* name;
        void (*set)(EchoplexEP3Stereo&, bool);
        int smoother;
    };
    const StereoRow stereoRows[] = {
        {"setDelayTimeLeft", [](EchoplexEP3Stereo& e, bool f) { e.setDelayTimeLeft(0.4f, f); }, 0},
        {"setDelayTimeRight", [](EchoplexEP3Stereo& e, bool f) { e.setDelayTimeRight(0.4f, f); }, 9},
        {"stereo setSustain", [](EchoplexEP3Stereo& e, bool f) { e.setSustain(0.6f, f); }, 1},
    };
    for (const StereoRow& row : stereoRows) {
        initflag::expectSmootherJumpsOrGlides(
            row.name, [] { return std::make_unique<EchoplexEP3Stereo>(kBlock, kRate); }, row.set,
            [&row](const EchoplexEP3Stereo& e) -> const SmoothedValue& { return e.getSmoother(row.smoother); },
            [](EchoplexEP3Stereo& e, int) {
                std::vector<float> l(kBlock, 0.1f), r(kBlock, 0.1f);
                e.process(l.data(), r.data(), l.data(), r.data());
                return l;
            });
    }
}

} // namespace

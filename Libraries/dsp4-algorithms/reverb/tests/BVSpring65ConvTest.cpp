#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ReverbChecks.h"
#include "ReverbEngineFiles.h"
#include "common/AmpReverbTank.h"
#include "dsp4-math/OnePoleLpf.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"
#include "reverb/BVSpring65Conv/BVSpring65Conv.h"

// The reverb knob takes the value and the init flag.
static_assert(std::is_convertible_v<decltype(&BVSpring65Conv::setReverb), void (BVSpring65Conv::*)(float, bool)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&AmpReverbTank::setBypass), void (AmpReverbTank::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&AmpReverbTank::setLevel), void (AmpReverbTank::*)(float, bool)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(
    std::is_same_v<decltype(&BVReverbConvolver::setImpulseResponse), bool (BVReverbConvolver::*)(std::string_view)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

using reverbtest::Stereo;

// An engine holding a short decaying response under the tank's name, "JettanPanel65Reissue"; it fits the engine's
// direct part, so no tail worker is needed.
std::shared_ptr<BVReverbConvolver> springEngine() {
    std::vector<float> response(256);
    unsigned seed = 7u;
    for (std::size_t i = 0; i < response.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        response[i] = x * std::exp(-static_cast<float>(i) / 40.0f);
    }
    return engineWithResponse("JettanPanel65Reissue", response, kBlock);
}

Stereo run(BVSpring65Conv& reverb, const std::vector<float>& left, const std::vector<float>& right) {
    return reverbtest::runBlocks(left, right, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr);
    });
}

std::vector<float> tone(std::size_t samples, float hz, float amplitude) {
    std::vector<float> v(samples);
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(i) / kRate);
    }
    return v;
}

// Without an engine the wet path is silent: both outputs are the dry mono sum at unity, whatever
// the Reverb knob.
TEST(BVSpring65Conv, WithoutAnEngineBothOutputsAreTheDryMonoSum) {
    const std::vector<float> inL = tone(16 * kBlock, 220.0f, 0.8f);
    const std::vector<float> inR = tone(16 * kBlock, 330.0f, 0.4f);
    std::vector<float> sum(inL.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] = (inL[i] + inR[i]) * 0.5f;
    }
    for (const float knob : {0.0f, 0.5f, 1.0f}) {
        BVSpring65Conv reverb(kBlock, kRate, nullptr);
        reverb.setReverb(knob, true);
        const Stereo out = run(reverb, inL, inR);
        EXPECT_EQ(out.left, sum) << knob;
        EXPECT_EQ(out.right, sum) << knob;
    }
}

// With an engine the output is the dry sum plus the tank's return raised by 32 dB (x 39.81) and
// low-passed at 5 kHz, the same on both sides.
// Reverb hands its knob and flag to the tank's level unchanged: at once or gliding, at the top or
// between.
TEST(BVSpring65Conv, TheWetPathIsTheTankReturnRaised32DbAndLowPassed) {
    const std::vector<float> inL = tone(32 * kBlock, 440.0f, 0.9f);
    const std::vector<float> inR = tone(32 * kBlock, 170.0f, 0.5f);
    const struct {
        float knob;
        bool immediate;
    } settings[] = {{1.0f, true}, {0.5f, true}, {0.3f, false}};
    for (const auto& setting : settings) {
        SCOPED_TRACE(std::to_string(setting.knob) + (setting.immediate ? " at once" : " gliding"));
        BVSpring65Conv reverb(kBlock, kRate, springEngine());
        AmpReverbTank tank(kBlock, kRate, springEngine());
        reverb.setReverb(setting.knob, setting.immediate);
        tank.setLevel(setting.knob, setting.immediate);
        const Stereo out = run(reverb, inL, inR);
        // The output low-pass w = a x + b w, b = exp(-2 pi 5000 / fs) and a = 1 - b, from 0.
        OnePoleLpf outputLowPass(5000.0f, kRate);
        ASSERT_NEAR(outputLowPass.getFeedbackWeight(), std::exp(-2.0 * 3.141592653589793 * 5000.0 / kRate), 1e-7);
        float lowPassed = 0.0f;
        double wetEnergy = 0.0;
        std::vector<float> sum(kBlock);
        std::vector<float> ret(kBlock);
        for (std::size_t at = 0; at < inL.size(); at += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                sum[i] = (inL[at + i] + inR[at + i]) * 0.5f;
            }
            tank.process(sum.data(), ret.data());
            for (int i = 0; i < kBlock; ++i) {
                lowPassed = outputLowPass.process(ret[i] * 39.81f);
                const float expected = lowPassed + sum[i];
                ASSERT_EQ(out.left[at + i], expected) << at + i;
                ASSERT_EQ(out.right[at + i], out.left[at + i]) << at + i;
                wetEnergy += static_cast<double>(lowPassed) * lowPassed;
            }
        }
        EXPECT_GT(wetEnergy, 1e-4);
    }

    // A silent response under the tank's name leaves the dry sum alone (a name the engine did not
    // know would pass the send through, raised by 32 dB).
    BVSpring65Conv silent(kBlock, kRate, engineWithResponse("JettanPanel65Reissue", {0.0f}, kBlock));
    silent.setReverb(1.0f, true);
    const Stereo quiet = run(silent, inL, inR);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        ASSERT_EQ(quiet.left[i], (inL[i] + inR[i]) * 0.5f) << i;
    }
}

// The sweep's settings table, knob values at the ends, out of range and NaN, jumping and gliding,
// over blocks of loud noise with an engine: bounded, finite, and process allocates nothing.
TEST(BVSpring65Conv, EverySettingStaysBoundedAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BVSpring65Conv reverb(kBlock, kRate, springEngine());
    unsigned seed = 5u;
    reverbtest::NoiseRun noise;
    for (const float knob : {0.0f, 1.0f, 0.5f, -1.0f, 2.0f, nan, 1e6f, -1e6f}) {
        for (const bool immediate : {true, false}) {
            reverb.setReverb(knob, immediate);
            reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 16, kBlock, seed, noise,
                                       [&](const float* in, float* l, float* r) { reverb.process(in, in, l, r); });
        }
    }
    EXPECT_TRUE(noise.finite);
    EXPECT_LT(noise.peak, 64.0f);
    EXPECT_EQ(noise.allocations, 0u);
}

} // namespace

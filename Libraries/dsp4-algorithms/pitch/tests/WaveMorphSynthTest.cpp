#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "pitch/WaveMorphSynth/WaveMorphSynth.h"

namespace {

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// Runs `blocks` blocks of a sine of hz (or silence for 0) through the synthesiser; returns the
// left output of the last half.
std::vector<float> runSine(WaveMorphSynth& synth, double hz, int blocks, std::vector<float>* right = nullptr) {
    std::vector<float> inL(kBlock);
    std::vector<float> inR(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    std::vector<float> kept;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = inR[i] = hz > 0.0 ? sine(b * kBlock + i, hz) : 0.0f;
        }
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        if (b >= blocks / 2) {
            kept.insert(kept.end(), outL.begin(), outL.end());
            if (right != nullptr) {
                right->insert(right->end(), outR.begin(), outR.end());
            }
        }
    }
    return kept;
}

// The controls' worked values: morph frames, the flat-middle mix law, the spread law, the
// attack floor.
TEST(WaveMorphSynth, ControlLawsGiveTheirWorkedValues) {
    WaveMorphSynth synth(kBlock, kRate);
    const WaveMorphSynthEngine& engine = synth.getEngine();
    for (const auto& [value, frame] : {std::pair{255.0f, 31.0f}, {300.0f, 31.0f}, {-5.0f, 0.0f}, {127.5f, 15.5f}}) {
        synth.setWaveMorph(value, true);
        EXPECT_FLOAT_EQ(engine.getMorphTarget(), frame) << value;
    }
    struct Mix {
        float mix;
        float dry;
        float wet;
    };
    for (const Mix& m : {Mix{0.5f, 1.0f, 1.0f}, Mix{0.0f, 1.0f, 0.0f}, Mix{1.0f, 0.0f, 1.0f}}) {
        synth.setMix(m.mix, true);
        EXPECT_NEAR(engine.getOutput().getDryTarget(), m.dry, 1e-6f) << m.mix;
        EXPECT_NEAR(engine.getOutput().getWetTarget(), m.wet, 1e-6f) << m.mix;
    }
    struct Spread {
        float spread;
        float wet;
        float gain;
    };
    for (const Spread& s : {Spread{0.0f, 0.0f, 1.41f}, Spread{0.075f, 0.5f, 1.205f}, Spread{0.15f, 1.0f, 1.0f},
                            Spread{0.7f, 1.0f, 1.0f}}) {
        synth.setSpread(s.spread, false);
        EXPECT_NEAR(engine.getOutput().getDoublerWet(), s.wet, 1e-6f) << s.spread;
        EXPECT_NEAR(engine.getOutput().getSpreadTarget(), s.gain, 1e-6f) << s.spread;
    }
    synth.setAttack(0.0f, false);
    EXPECT_EQ(engine.getOutput().getAttackTarget(), 1.0f);
    synth.setAttack(5.0f, false);
    EXPECT_NEAR(engine.getOutput().getAttackTarget(), 1.67f, 1e-5f);
}

// The cutoff: exactly LpfFc with no destination, and with the envelope at the cutoff but no
// amount; the cutoff LFO at full depth drives it down to the 100 Hz floor.
TEST(WaveMorphSynth, CutoffFollowsItsDestinations) {
    for (int envDestination : {0, 1}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setLpfFc(2500.0f);
        synth.setEnvDestination(envDestination);
        synth.setEnvAmount(0.0f);
        runSine(synth, 220.0, 50);
        EXPECT_EQ(synth.getEngine().getCutoffHz(), 2500.0f) << envDestination;
    }
    WaveMorphSynth synth(kBlock, kRate);
    synth.setLpfFc(2500.0f);
    synth.setLfoDestination(1);
    synth.setLfoShape(2);
    synth.setLfoDepth(1.0f);
    synth.setRateHz(0.5f, false);
    float lowest = 1e9f;
    float highest = 0.0f;
    std::vector<float> in(kBlock, 0.0f);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    for (int b = 0; b < 2 * 690; ++b) {
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        lowest = std::min(lowest, synth.getEngine().getCutoffHz());
        highest = std::max(highest, synth.getEngine().getCutoffHz());
    }
    EXPECT_EQ(lowest, 100.0f);
    EXPECT_GT(highest, 2000.0f);
}

// The band bank follows the input's pitch: a sine at 220 Hz comes out at 220 Hz, an octave
// down with Osc1Pitch -12; the wet signal only at mix 1.
TEST(WaveMorphSynth, TheSynthFollowsASinesPitch) {
    for (float semitones : {0.0f, -12.0f}) {
        WaveMorphSynth synth(kBlock, kRate);
        synth.setMix(1.0f, true);
        synth.setMasterVolume(1.0f, true);
        synth.setOsc1Pitch(semitones);
        const std::vector<float> out = runSine(synth, 220.0, 1400);
        double energy = 0.0;
        for (float y : out) {
            energy += double(y) * y;
        }
        EXPECT_GT(energy / out.size(), 1e-6) << semitones;
        EXPECT_NEAR(strongestCentsFrom(out, 220.0 * std::exp2(semitones / 12.0)), 0.0f, 20.0f) << semitones;
    }
}

// Auto freeze: Trigger A arms the onset release, Trigger B clears it and Off leaves it; other
// modes take the switch without it.
TEST(WaveMorphSynth, AutoFreezeTriggersSetTheRetrigger) {
    WaveMorphSynth synth(kBlock, kRate);
    synth.setSynthFreezeMode(1);
    const auto retrigger = [&] { return synth.getEngine().getRetrigger(); };
    synth.setSynthFreeze(1);
    EXPECT_TRUE(retrigger());
    synth.setSynthFreeze(0);
    EXPECT_TRUE(retrigger());
    synth.setSynthFreeze(2);
    EXPECT_FALSE(retrigger());
    synth.setSynthFreeze(0);
    EXPECT_FALSE(retrigger());
    synth.setSynthFreezeMode(0);
    synth.setSynthFreeze(1);
    EXPECT_FALSE(retrigger());
    // A frozen Standard-mode synth keeps sounding after its input stops.
    WaveMorphSynth held(kBlock, kRate);
    held.setMix(1.0f, true);
    held.setSynthFreezeMode(0);
    runSine(held, 220.0, 300);
    held.setSynthFreeze(1);
    runSine(held, 220.0, 20);
    const std::vector<float> after = runSine(held, 0.0, 400);
    double energy = 0.0;
    for (float y : after) {
        energy += double(y) * y;
    }
    EXPECT_GT(energy / after.size(), 1e-7);
}

// Right after construction every gain rises from 0: the first block of a loud input is quiet.
// Hostile settings keep the output finite and bounded, and process allocates nothing.
TEST(WaveMorphSynth, StartsSilentAndStaysBoundedUnderHostileSettings) {
    {
        WaveMorphSynth synth(kBlock, kRate);
        std::vector<float> in(kBlock, 0.5f);
        std::vector<float> outL(kBlock);
        std::vector<float> outR(kBlock);
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        for (float y : outL) {
            EXPECT_LT(std::fabs(y), 0.25f);
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    WaveMorphSynth synth(kBlock, kRate);
    std::vector<float> inL(kBlock);
    std::vector<float> inR(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    bool finite = true;
    float peak = 0.0f;
    int n = 0;
    for (float v : {nan, inf, -inf, -3.0f, 0.0f, 1e6f, 0.5f}) {
        const int k = std::isfinite(v) ? static_cast<int>(std::fmin(std::fmax(v, -9.0f), 9.0f)) : 7;
        synth.setWaveMorph(v, false);
        synth.setSpread(v, false);
        synth.setAttack(v, false);
        synth.setLpfFc(v);
        synth.setLpfQ(v);
        synth.setEnvAmount(v);
        synth.setEnvSensitivity(v);
        synth.setEnvDestination(k);
        synth.setOsc1Waveform(k);
        synth.setOsc1Pitch(v);
        synth.setPitchWheel(v, false);
        synth.setLfoShape(k);
        synth.setLfoDepth(v);
        synth.setRateHz(v, false);
        synth.setLfoDestination(k);
        synth.setSynthFreezeMode(k);
        synth.setSynthFreeze(k);
        synth.setSynthFreezeGlissando(v);
        synth.setMasterVolume(v, false);
        synth.setMix(v, false);
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b, n += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = sine(n + i, 196.0, 1.0);
                inR[i] = -inL[i];
            }
            synth.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
                peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
    EXPECT_TRUE(finite);
    EXPECT_LT(peak, 100.0f);
}

} // namespace

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "pitch/GuitarSynth/GuitarSynth.h"
#include "pitch/GuitarSynth/GuitarSynthLite.h"

namespace {

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// Runs `blocks` blocks of a sine of hz (silence for 0); returns the left output of the last half.
template <typename Synth> std::vector<float> runSine(Synth& synth, double hz, int blocks) {
    std::vector<float> inL(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    std::vector<float> kept;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = hz > 0.0 ? sine(b * kBlock + i, hz) : 0.0f;
        }
        std::vector<float> inR = inL;
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        if (b >= blocks / 2) {
            kept.insert(kept.end(), outL.begin(), outL.end());
        }
    }
    return kept;
}

double meanSquare(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) {
        sum += double(v) * v;
    }
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

// The shared laws: the flat-middle mix, the spread make-up, the attack make-up, the pitch wheel.
TEST(GuitarSynth, ControlLawsGiveTheirWorkedValues) {
    GuitarSynth synth(kBlock, kRate);
    const SynthOutputStage& out = synth.getEngine().getOutput();
    struct Mix {
        float mix;
        float dry;
        float wet;
    };
    for (const Mix& m : {Mix{0.5f, 1.0f, 1.0f}, Mix{0.0f, 1.0f, 0.0f}, Mix{1.0f, 0.0f, 1.0f}}) {
        synth.setMix(m.mix, true);
        EXPECT_NEAR(out.getDryTarget(), m.dry, 1e-6f) << m.mix;
        EXPECT_NEAR(out.getWetTarget(), m.wet, 1e-6f) << m.mix;
    }
    for (const auto& [spread, wet, gain] : {std::tuple{0.0f, 0.0f, 1.41f}, {0.15f, 1.0f, 1.0f}, {0.6f, 1.0f, 1.0f}}) {
        synth.setSpread(spread, false);
        EXPECT_NEAR(out.getDoublerWet(), wet, 1e-6f) << spread;
        EXPECT_NEAR(out.getSpreadTarget(), gain, 1e-6f) << spread;
    }
    synth.setAttack(0.0f, false);
    EXPECT_EQ(out.getAttackTarget(), 1.0f);
    for (const auto& [wheel, ratio] : {std::pair{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {0.75f, 1.5f}}) {
        synth.setPitchWheel(wheel, true);
        EXPECT_FLOAT_EQ(out.getPitchWheelTarget(), ratio) << wheel;
    }
}

// Both synthesisers follow a sine's pitch without detecting a note: 196 Hz in comes out at
// 196 Hz, an octave down with the oscillator at -12, and the pitch wheel at 1 doubles it.
TEST(GuitarSynth, TheVoicesFollowASinesPitch) {
    struct Case {
        float semitones;
        float wheel;
        double ratio;
    };
    for (const Case& c : {Case{0.0f, 0.5f, 1.0}, Case{-12.0f, 0.5f, 0.5}, Case{0.0f, 1.0f, 2.0}}) {
        GuitarSynth full(kBlock, kRate);
        full.setMix(1.0f, true);
        full.setDetune(0.0f);
        full.setOsc1Waveform(0);
        full.setOsc2Level(0.0f);
        full.setPitchLfoDepth(0.0f);
        full.setOsc1Pitch(c.semitones);
        full.setPitchWheel(c.wheel, true);
        GuitarSynthLite lite(kBlock, kRate);
        lite.setMix(1.0f, true);
        lite.setOscWaveform(0);
        lite.setOscPitch(c.semitones);
        lite.setPitchWheel(c.wheel, true);
        for (const std::vector<float>& out : {runSine(full, 196.0, 1400), runSine(lite, 196.0, 1400)}) {
            EXPECT_GT(meanSquare(out), 1e-6) << c.semitones << " " << c.wheel;
            EXPECT_NEAR(strongestCentsFrom(out, 196.0 * c.ratio), 0.0f, 20.0f) << c.semitones << " " << c.wheel;
        }
    }
}

// The lite form's cutoff: with no envelope amount it stays at LpfFc whatever the input; with
// the full amount it opens with the input's level.
TEST(GuitarSynth, TheLiteCutoffFollowsTheEnvelopeOnlyWithAnAmount) {
    for (float amount : {0.0f, 1.0f}) {
        GuitarSynthLite lite(kBlock, kRate);
        lite.setLpfFc(800.0f);
        lite.setLpfEnvAmount(amount);
        runSine(lite, 0.0, 20);
        const float quiet = lite.getEngine().getLiteCutoffHz();
        runSine(lite, 220.0, 200);
        const float loud = lite.getEngine().getLiteCutoffHz();
        EXPECT_EQ(quiet, 800.0f) << amount;
        if (amount == 0.0f) {
            EXPECT_EQ(loud, 800.0f);
        } else {
            EXPECT_GT(loud, 1600.0f);
        }
    }
}

// Auto freeze: Trigger A arms the onset release, Trigger B clears it, Off leaves it; a frozen
// Standard-mode synth keeps sounding after its input stops, an unfrozen one falls silent.
TEST(GuitarSynth, FreezeHoldsTheVoices) {
    GuitarSynth synth(kBlock, kRate);
    synth.setSynthFreezeMode(1);
    synth.setSynthFreeze(1);
    EXPECT_TRUE(synth.getEngine().getRetrigger());
    synth.setSynthFreeze(0);
    EXPECT_TRUE(synth.getEngine().getRetrigger());
    synth.setSynthFreeze(2);
    EXPECT_FALSE(synth.getEngine().getRetrigger());

    for (int freeze : {0, 1}) {
        GuitarSynth held(kBlock, kRate);
        held.setMix(1.0f, true);
        held.setSynthFreezeMode(0);
        runSine(held, 220.0, 300);
        held.setSynthFreeze(freeze);
        runSine(held, 220.0, 20);
        const double after = meanSquare(runSine(held, 0.0, 800));
        if (freeze == 1) {
            EXPECT_GT(after, 1e-7);
        } else {
            EXPECT_LT(after, 1e-9);
        }
    }
}

// A fresh synthesiser fades in; hostile settings keep both forms finite and bounded, and their
// blocks allocate nothing.
template <typename Synth> void expectBoundedUnderHostileSettings(Synth& synth, void (*hostile)(Synth&, float, int)) {
    std::vector<float> inL(kBlock);
    std::vector<float> inR(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    bool finite = true;
    float peak = 0.0f;
    int n = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, -3.0f, 0.0f, 1e6f, 0.5f}) {
        const int k = std::isfinite(v) ? static_cast<int>(std::fmin(std::fmax(v, -9.0f), 99.0f)) : 12;
        hostile(synth, v, k);
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b, n += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = sine(n + i, 146.8, 1.0);
                inR[i] = -0.5f * inL[i];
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

TEST(GuitarSynth, StartsQuietAndStaysBoundedUnderHostileSettings) {
    {
        GuitarSynth synth(kBlock, kRate);
        std::vector<float> in(kBlock, 0.5f);
        std::vector<float> outL(kBlock);
        std::vector<float> outR(kBlock);
        synth.process(in.data(), in.data(), outL.data(), outR.data());
        for (float y : outL) {
            EXPECT_LT(std::fabs(y), 0.25f);
        }
    }
    GuitarSynth full(kBlock, kRate);
    expectBoundedUnderHostileSettings<GuitarSynth>(full, [](GuitarSynth& s, float v, int k) {
        s.setMasterVolume(v, false);
        s.setMix(v, false);
        s.setSpread(v, false);
        s.setAttack(v, false);
        s.setLpfFc(v);
        s.setLpfQ(v);
        s.setLpfEnvAmount(v);
        s.setLpfEnvSensitivity(v);
        s.setOsc1Level(v);
        s.setOsc2Pitch(v);
        s.setOsc3Waveform(k);
        s.setDetune(v);
        s.setPitchWheel(v, false);
        s.setFilterLfoShape(k);
        s.setFilterLfoDepth(v);
        s.setRateHz1(v, false);
        s.setPitchLfoShape(k);
        s.setPitchLfoDepth(v);
        s.setRateHz2(v, false);
        s.setVolumeLfoShape(k);
        s.setVolumeLfoDepth(v);
        s.setRateHz3(v, false);
        s.setSynthFreezeMode(k);
        s.setSynthFreeze(k);
        s.setSynthFreezeGlissando(v);
    });
    GuitarSynthLite lite(kBlock, kRate);
    expectBoundedUnderHostileSettings<GuitarSynthLite>(lite, [](GuitarSynthLite& s, float v, int k) {
        s.setMasterVolume(v, false);
        s.setMix(v, false);
        s.setSpread(v, false);
        s.setAttack(v, false);
        s.setLpfFc(v);
        s.setLpfQ(v);
        s.setLpfEnvAmount(v);
        s.setLpfEnvSensitivity(v);
        s.setOscPitch(v);
        s.setOscWaveform(k);
        s.setPitchWheel(v, false);
        s.setLfoDestination(k % 3);
        s.setLfoDepth(v);
        s.setLfoShape(k);
        s.setRateHz(v, false);
        s.setSynthFreezeMode(k);
        s.setSynthFreeze(k);
        s.setSynthFreezeGlissando(v);
    });
}

} // namespace

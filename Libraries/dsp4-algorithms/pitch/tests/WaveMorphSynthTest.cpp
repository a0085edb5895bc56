#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "SynthChecks.h"
#include "ToneAnalysis.h"

#include "pitch/WaveMorphSynth/WaveMorphSynth.h"

namespace {

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

using synth_checks::kBlock;
using synth_checks::meanSquare;
using synth_checks::runSine;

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
        EXPECT_GT(meanSquare(out), 1e-6) << semitones;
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
    EXPECT_GT(meanSquare(runSine(held, 0.0, 400)), 1e-7);
}

// Right after construction every gain rises from 0; hostile settings keep the output finite and
// bounded, and process allocates nothing.
TEST(WaveMorphSynth, StartsSilentAndStaysBoundedUnderHostileSettings) {
    WaveMorphSynth fresh(kBlock, kRate);
    synth_checks::expectFadesIn(fresh);
    WaveMorphSynth synth(kBlock, kRate);
    synth_checks::expectBoundedUnderHostileSettings(synth, [](WaveMorphSynth& s, float v, int k) {
        s.setWaveMorph(v, false);
        s.setSpread(v, false);
        s.setAttack(v, false);
        s.setLpfFc(v);
        s.setLpfQ(v);
        s.setEnvAmount(v);
        s.setEnvSensitivity(v);
        s.setEnvDestination(k);
        s.setOsc1Waveform(k);
        s.setOsc1Pitch(v);
        s.setPitchWheel(v, false);
        s.setLfoShape(k);
        s.setLfoDepth(v);
        s.setRateHz(v, false);
        s.setLfoDestination(k);
        s.setSynthFreezeMode(k);
        s.setSynthFreeze(k);
        s.setSynthFreezeGlissando(v);
        s.setMasterVolume(v, false);
        s.setMix(v, false);
    });
}

} // namespace

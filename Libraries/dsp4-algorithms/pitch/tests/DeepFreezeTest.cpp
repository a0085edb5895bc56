#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "dsp4-math/ComplexFilterBank.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/DeepFreeze/DeepFreeze.h"
#include "pitch/Freeze/Freeze.h"

namespace {

// The onset detectors' settings: fast 0.012 s up and 0.03 s down, slow 0.15 s and 0.19 s, the
// threshold in dB, the -55 dB floor, 3 dB of hysteresis and an input gain of 0 dB.
void expectDetectorSettings(const OnsetDetector& d, float thresholdDb, const char* name) {
    EXPECT_EQ(d.getFastAttackSec(), 0.012f) << name;
    EXPECT_EQ(d.getFastReleaseSec(), 0.03f) << name;
    EXPECT_EQ(d.getSlowAttackSec(), 0.15f) << name;
    EXPECT_EQ(d.getSlowReleaseSec(), 0.19f) << name;
    EXPECT_EQ(d.getThresholdDb(), thresholdDb) << name;
    EXPECT_EQ(d.getFloorDb(), -55.0f) << name;
    EXPECT_EQ(d.getHysteresisDb(), 3.0f) << name;
    EXPECT_EQ(d.getInputGain(), 1.0f) << name;
}

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// The attack, decay and glide take the value alone (their times change at once), so the unit's
// handlers pass no flag; dry and wet glide and take the init flag. A flag coming back, or going,
// fails to build here.
static_assert(std::is_same_v<decltype(&DeepFreeze::setFreezePitch), void (DeepFreeze::*)(int)>);
static_assert(std::is_same_v<decltype(&DeepFreeze::setFreezeMode), void (DeepFreeze::*)(int)>);
static_assert(std::is_same_v<decltype(&DeepFreeze::setFreeze), void (DeepFreeze::*)(int)>);
static_assert(std::is_same_v<decltype(&DeepFreeze::setAttackTime), void (DeepFreeze::*)(float)>,
              "DeepFreeze::setAttackTime takes the value alone");
static_assert(std::is_same_v<decltype(&DeepFreeze::setDecayTime), void (DeepFreeze::*)(float)>,
              "DeepFreeze::setDecayTime takes the value alone");
static_assert(std::is_same_v<decltype(&DeepFreeze::setGlissTime), void (DeepFreeze::*)(float)>,
              "DeepFreeze::setGlissTime takes the value alone");
static_assert(std::is_same_v<decltype(&DeepFreeze::setDry), void (DeepFreeze::*)(float, bool)>,
              "DeepFreeze::setDry takes the init flag");
static_assert(std::is_same_v<decltype(&DeepFreeze::setWet), void (DeepFreeze::*)(float, bool)>,
              "DeepFreeze::setWet takes the init flag");

std::vector<float> run(DeepFreeze& freeze, int samples, double hz) {
    std::vector<float> out;
    for (int n = 0; n < samples; ++n) {
        out.push_back(freeze.process(hz > 0.0 ? sine(n, hz) : 0.0f));
    }
    return out;
}

DeepFreeze makeFreeze(int mode) {
    DeepFreeze freeze(kBlock, kRate, 8.0f);
    freeze.setFreezeMode(mode);
    freeze.setAttackTime(0.0f);
    freeze.setDecayTime(0.0f);
    freeze.setGlissTime(0.0f);
    freeze.setFreezePitch(0);
    freeze.setFreeze(0); // the unit's first call
    return freeze;
}

// The time laws: attack "t30"(a) x 4.995 + 0.005 s (5 ms to 5 s); decay d x 4.995 + 0.005 s; the
// automatic release d x 9.9 + 0.1 s; the glide floor 0.01 + 0.04 x min(a, 0.1) / 0.1 plus
// (1.1 - floor) x "t20"(g).
TEST(DeepFreeze, TheTimeControlsFollowTheirLaws) {
    const StandardTaper t30("t30");
    const StandardTaper t20("t20");
    for (const float a : {0.0f, 0.05f, 0.1f, 0.5f, 1.0f}) {
        for (const float d : {0.0f, 0.5f, 1.0f}) {
            for (const float g : {0.0f, 0.5f, 1.0f}) {
                DeepFreeze freeze(kBlock, kRate, 8.0f);
                freeze.setAttackTime(a);
                freeze.setDecayTime(d);
                freeze.setGlissTime(g);
                const double floor = 0.01 + 0.04 * std::min(a, 0.1f) / 0.1;
                EXPECT_NEAR(freeze.getAttackSec(), t30.calc(a) * 4.995 + 0.005, 1e-6) << a;
                EXPECT_NEAR(freeze.getDecaySec(), d * 4.995 + 0.005, 1e-6) << d;
                EXPECT_NEAR(freeze.getReleaseSec(), d * 9.9 + 0.1, 1e-6) << d;
                EXPECT_NEAR(freeze.getGlideSec(), floor + (1.1 - floor) * t20.calc(g), 1e-6) << a << ", " << g;
            }
        }
    }
    // The ends as figures: 5 ms and 5 s, 0.1 s and 10 s, a glide of 0.01 s to 1.1 s.
    DeepFreeze ends(kBlock, kRate, 8.0f);
    ends.setAttackTime(0.0f);
    ends.setDecayTime(0.0f);
    ends.setGlissTime(0.0f);
    EXPECT_NEAR(ends.getAttackSec(), 0.005, 5e-7);
    EXPECT_NEAR(ends.getDecaySec(), 0.005, 5e-7);
    EXPECT_NEAR(ends.getReleaseSec(), 0.1, 5e-7);
    EXPECT_NEAR(ends.getGlideSec(), 0.01, 5e-7);
    ends.setAttackTime(1.0f);
    ends.setDecayTime(1.0f);
    ends.setGlissTime(1.0f);
    EXPECT_NEAR(ends.getAttackSec(), 5.0, 5e-6);
    EXPECT_NEAR(ends.getDecaySec(), 5.0, 5e-6);
    EXPECT_NEAR(ends.getReleaseSec(), 10.0, 5e-6);
    EXPECT_NEAR(ends.getGlideSec(), 1.1, 5e-7);
    // An attack set after the glide moves the glide time to its own floor at once.
    for (const float a : {0.0f, 0.05f, 0.3f}) {
        for (const float g : {0.0f, 0.5f}) {
            DeepFreeze later(kBlock, kRate, 8.0f);
            later.setGlissTime(g);
            later.setAttackTime(a);
            const double floor = 0.01 + 0.4 * std::min(a, 0.1f);
            EXPECT_NEAR(later.getGlideSec(), floor + (1.1 - floor) * t20.calc(g), 1e-6) << a << ", " << g;
        }
    }
    // Until the attack is first set the glide floor is 0.1 s: the glide runs 0.1 s to 1.1 s.
    for (const float g : {0.0f, 0.5f, 1.0f}) {
        DeepFreeze fresh(kBlock, kRate, 8.0f);
        fresh.setGlissTime(g);
        EXPECT_NEAR(fresh.getGlideSec(), 0.1 + 1.0 * t20.calc(g), 1e-6) << g;
    }
}

// Mode 0: 0 -> 1 captures at once and the note holds over silence; 1 -> 2 fades it out over the
// decay time and clears it; 2 -> 0 captures the new note and fades it in over the attack time.
TEST(DeepFreeze, ModeZeroCapturesFadesOutAndFadesBackIn) {
    DeepFreeze freeze = makeFreeze(0);
    run(freeze, 22050, 220.0);
    freeze.setFreeze(1);
    const std::vector<float> held = run(freeze, 22050, 0.0);
    const std::vector<float> late(held.begin() + 11025, held.end());
    EXPECT_GT(powerAt(late, 220.0), 1e-4);
    EXPECT_GT(powerAt(late, 220.0), 20.0 * powerAt(late, 220.0 * std::exp2(1.0 / 12.0)));

    freeze.setFreeze(2);
    const std::vector<float> fading = run(freeze, 4410, 0.0);
    EXPECT_LT(std::fabs(fading.back()), 1e-4f);
    EXPECT_FALSE(freeze.isFrozen()) << "cleared 32 samples after the envelope fell";

    freeze.setAttackTime(0.5f); // a swell of about 1.5 s
    run(freeze, 22050, 330.0);
    freeze.setFreeze(0);
    std::vector<float> swell = run(freeze, 3 * 44100, 0.0);
    const std::vector<float> start(swell.begin(), swell.begin() + 2205);
    const std::vector<float> end(swell.end() - 22050, swell.end());
    EXPECT_GT(powerAt(end, 330.0), 1e-4);
    EXPECT_GT(powerAt(end, 330.0), 20.0 * powerAt(start, 330.0)) << "fades in over the attack time";
}

// The enveloped path's gate is a linear ramp, rising over the attack time and falling over the
// decay time, and the held sound is played at "t20" of it. Two freezes fed alike hold the same
// bands (attacks from 0.1 up share the glide floor): where the quicker one's gate is open, the
// slower one's output is the quicker one's times t20 of its own gate, and its gate rises by
// 1 / (attack time x fs) a sample from 0; after "Off" it falls by 1 / (decay time x fs) a sample.
// The standard mode's paths against an engine of their own (8 bands a step of four up to 5 kHz,
// set as the freeze sets its engine) and copies of its gate A and fade B, bit for bit: the unit's
// first trigger takes the direct path and captures at its first sample; "Off" takes the enveloped
// path, where the gate falls and each 32nd sample at or under 0.001 clears the held levels; a
// trigger then captures at the next sample while the gate rises. "Off" again and a trigger while the
// gate is still falling clear the held levels at once and run the fade B down; its 32nd sample at
// or under 0.001 ends the release, sets the gate to 0 and captures. Each enveloped sample is the
// engine's sum times "t20" of the gate times the fade.
TEST(DeepFreeze, TheStandardPathsAreTheEngineTimesTheGateAndTheFade) {
    const StandardTaper t20("t20");
    DeepFreeze freeze = makeFreeze(0);
    freeze.setAttackTime(0.3f);
    ComplexFilterBank bank(kBlock, kRate, 8.0f, 4.0f, 5000.0f);
    bank.setHoldEnabled(false);
    bank.setDecayMode(false);
    bank.setDecayFactor(0.0f);
    bank.setOutputBank(freeze.getGlideSec());
    bank.setTranspose(0);
    int n = 0;
    int settling = 0;
    int releases = 0;
    // One stretch of samples: the path, the freeze value, the gate's direction, a release running,
    // and a capture waiting for the first sample.
    const auto phase = [&](int samples, double hz, bool enveloped, int value, bool hold, bool release, bool capture) {
        LinearRamp gate = freeze.getEnvelopeA();
        LinearRamp fade = freeze.getFadeB();
        for (int k = 0; k < samples; ++k, ++n) {
            const float x = hz > 0.0 ? sine(n, hz) : 0.0f;
            const float y = freeze.process(x);
            if (!enveloped) {
                if (capture) {
                    bank.update(true);
                    capture = false;
                }
                ASSERT_EQ(y, bank.processDeepFreeze(x)) << n;
                continue;
            }
            const float a = t20.calc(gate.step(hold));
            const float b = fade.step(!release);
            if (capture) {
                bank.update(true);
                capture = false;
            }
            if (value == 2 && a <= 0.001f && ++settling >= 32) {
                settling = 0;
                bank.clearHeld();
            }
            if (release && b <= 0.001f && ++settling >= 32) {
                settling = 0;
                release = false;
                ++releases;
                gate.setValue(0.0f);
                bank.update(true);
            }
            ASSERT_EQ(y, bank.processDeepFreeze(x) * a * b) << n;
            ASSERT_EQ(freeze.getEnvelopeA().getValue(), gate.getValue()) << n;
        }
    };
    phase(22050, 220.0, false, 0, false, false, true);
    freeze.setFreeze(2);
    phase(4410, 330.0, true, 2, false, false, false);
    freeze.setFreeze(0);
    phase(3 * 22050, 330.0, true, 0, true, false, true);
    EXPECT_EQ(freeze.getEnvelopeA().getValue(), 1.0f); // the gate rose fully
    freeze.setDecayTime(0.3f);
    bank.setDecayFactor(0.3f);
    freeze.setFreeze(2);
    phase(2205, 440.0, true, 2, false, false, false);
    freeze.setFreeze(0); // still sounding: a release
    bank.clearHeld();
    phase(4410, 440.0, true, 0, true, true, false);
    EXPECT_EQ(releases, 1);
}

// The automatic mode against an engine of its own and copies of its onset detectors, quarter-second
// ring and ramps C and D, bit for bit, with a glide and without: per sample the swell C and the fade
// D step and read through "t20", the ring gives the input of a quarter second ago; with a glide a
// delayed onset re-captures gliding, without one a live onset releases the held bands and a delayed
// one fixes them again; C and D turn at their ends, a silent fade clears the held levels each 32nd
// sample, and the output is the engine's sum times D times C.
TEST(DeepFreeze, TheAutomaticPathIsItsStepsOverItsOwnStages) {
    const StandardTaper t20("t20");
    for (const float glide : {0.5f, 0.0f}) {
        SCOPED_TRACE(glide);
        const bool instant = glide <= 0.001f;
        DeepFreeze freeze = makeFreeze(2);
        freeze.setAttackTime(0.3f);
        freeze.setDecayTime(0.5f);
        freeze.setGlissTime(glide);
        ComplexFilterBank bank(kBlock, kRate, 8.0f, 4.0f, 5000.0f);
        bank.setHoldEnabled(true);
        bank.setDecayMode(false);
        bank.setDecayFactor(0.5f);
        bank.setOutputBank(freeze.getGlideSec());
        bank.setTranspose(0);
        OnsetDetector delayedOnsets = freeze.getDelayedOnsets();
        OnsetDetector liveOnsets = freeze.getLiveOnsets();
        DelayRing ring(static_cast<int>(0.25f * kRate), 1);
        LinearRamp swell = freeze.getEnvelopeC();
        LinearRamp fade = freeze.getFadeD();
        bool cRising = false, dRising = true, waiting = false, recapturing = false;
        int settling = 0, onsets = 0;
        for (int n = 0; n < 6 * 22050; ++n) {
            const int note = (n / 22050) % 3; // a note, a second one, silence, in turn
            // Each note with a partial at three times its pitch, so the captures' frequency locking
            // (which acts on the bands above about 500 Hz) has levels to act on.
            const float x = note == 2 ? 0.0f
                                      : (note == 0 ? 0.5f * sine(n, 220.0) + 0.25f * sine(n, 660.0)
                                                   : 0.4f * sine(n, 330.0) + 0.2f * sine(n, 990.0));
            const float y = freeze.process(x);
            const float a = t20.calc(swell.step(cRising));
            const float c = t20.calc(fade.step(dRising));
            const float delayed = ring.step(x);
            const bool live = liveOnsets.process(x);
            const bool late = delayedOnsets.process(delayed);
            if (live && !recapturing && instant) {
                bank.setHoldFixed(false, false);
                waiting = false;
                recapturing = true;
                cRising = false;
            }
            if (late) {
                ++onsets;
                if (instant) {
                    bank.setHoldFixed(true, true);
                } else {
                    bank.capture(true);
                    waiting = false;
                    recapturing = true;
                    cRising = false;
                }
            }
            if (a <= 0.001f) {
                recapturing = false;
                cRising = true;
                dRising = true;
                waiting = false;
            }
            if (a >= 0.99f && !waiting) {
                dRising = false;
                waiting = true;
            }
            if (c <= 0.001f && !recapturing && ++settling >= 32) {
                settling = 0;
                waiting = false;
                bank.clearHeld();
            }
            ASSERT_EQ(y, bank.processDeepFreeze(x) * c * a) << n;
        }
        EXPECT_GT(onsets, 1);
    }
}

TEST(DeepFreeze, TheGateIsALinearRampHeardThroughT20) {
    const StandardTaper t20("t20");
    DeepFreeze slow = makeFreeze(0), quick = makeFreeze(0);
    slow.setAttackTime(0.5f);
    quick.setAttackTime(0.1f);
    EXPECT_EQ(slow.getEnvelopeA().getRiseStep(), 1.0f / (slow.getAttackSec() * kRate));
    for (DeepFreeze* f : {&slow, &quick}) {
        run(*f, 22050, 220.0);
        f->setFreeze(2);
        run(*f, 4410, 0.0); // the gate shut at once (decay 0): the bank cleared
        f->setDecayTime(0.3f);
        run(*f, 11025, 330.0);
        f->setFreeze(0); // a trigger after "Off": the gate opens from 0 and the note is captured
    }
    EXPECT_EQ(slow.getEnvelopeA().getFallStep(), 1.0f / ((0.3f * 4.995f + 0.005f) * kRate));
    const float rise = slow.getEnvelopeA().getRiseStep();
    const int swell = static_cast<int>(slow.getAttackSec() * kRate);
    int compared = 0;
    float ramp = 0.0f; // the ramp's own float steps
    for (int n = 0; n < swell; ++n) {
        const float x = sine(n, 330.0f);
        const float shaped = slow.process(x);
        const float open = quick.process(x);
        const float gate = slow.getEnvelopeA().getValue();
        ramp = std::min(ramp + rise, 1.0f);
        ASSERT_EQ(gate, ramp) << n;
        if (quick.getEnvelopeA().getValue() >= 1.0f) {
            ASSERT_EQ(shaped, open * t20.calc(gate)) << n;
            compared += std::fabs(open) > 1e-3f ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 1000);
    run(slow, 4410, 0.0);
    ASSERT_EQ(slow.getEnvelopeA().getValue(), 1.0f);
    slow.setFreeze(2);
    const float fall = slow.getEnvelopeA().getFallStep();
    ramp = 1.0f;
    for (int n = 0; n < 22050; ++n) {
        slow.process(0.0f);
        ramp = std::max(ramp - fall, 0.0f);
        ASSERT_EQ(slow.getEnvelopeA().getValue(), ramp) << n;
    }
}

// Layer mode (1): each change between the triggers captures again and the held sound sounds over
// silence; "Off" (2) clears the held levels at once. The mode is held to 0..2.
TEST(DeepFreeze, LayerModeCapturesOnEveryTriggerChangeAndOffClearsAtOnce) {
    DeepFreeze freeze = makeFreeze(1);
    freeze.setDecayTime(1.0f); // the layered sound decays at the decay setting: here it holds
    EXPECT_EQ(freeze.getFreezeMode(), 1);
    run(freeze, 22050, 220.0);
    freeze.setFreeze(1);
    std::vector<float> held = run(freeze, 22050, 0.0);
    EXPECT_GT(powerAt(std::vector<float>(held.begin() + 11025, held.end()), 220.0), 1e-4);
    run(freeze, 22050, 330.0);
    freeze.setFreeze(0);
    held = run(freeze, 22050, 0.0);
    EXPECT_GT(powerAt(std::vector<float>(held.begin() + 11025, held.end()), 330.0), 1e-4);
    freeze.setFreeze(2);
    // The held levels are cleared at once: silence within a tenth of a second.
    const std::vector<float> cleared = run(freeze, 44100, 0.0);
    EXPECT_LT(*std::max_element(cleared.begin() + 4410, cleared.end(),
                                [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
              1e-4f);

    for (const auto& [mode, held] : {std::pair{5, 2}, std::pair{-3, 0}, std::pair{2, 2}}) {
        DeepFreeze clamped(kBlock, kRate, 8.0f);
        clamped.setFreezeMode(mode);
        EXPECT_EQ(clamped.getFreezeMode(), held) << mode;
    }
}

// A layer-mode trigger takes the direct path whichever path the freeze was on: after the standard
// mode's "Off" (its gate closed, the held sound cleared) the note then playing is captured and held
// over silence with no envelope; off the automatic path the freeze leaves it.
TEST(DeepFreeze, ALayerModeTriggerTakesTheDirectPathFromEitherOtherPath) {
    DeepFreeze enveloped = makeFreeze(0);
    run(enveloped, 22050, 220.0);
    enveloped.setFreeze(2);
    run(enveloped, 4410, 0.0);
    enveloped.setFreezeMode(1);
    run(enveloped, 22050, 330.0);
    enveloped.setFreeze(0);
    const std::vector<float> held = run(enveloped, 22050, 0.0);
    EXPECT_GT(powerAt(std::vector<float>(held.begin() + 11025, held.end()), 330.0), 1e-4);

    DeepFreeze automatic = makeFreeze(2);
    ASSERT_TRUE(automatic.isOnAutomaticPath());
    automatic.setFreezeMode(1);
    automatic.setFreeze(1);
    EXPECT_FALSE(automatic.isOnAutomaticPath());
}

// The layer mode against an engine of its own, bit for bit: the engine captures decaying (each held
// level first decays by the decay setting, 0.6 here, and is replaced only once it has fallen low),
// with the frequencies locked, at the first sample after each trigger change, and "Off" clears the
// held levels at once. The notes carry a partial at three times their pitch, so the bands above
// about 500 Hz that the locking acts on hold levels too.
TEST(DeepFreeze, TheLayerModeIsItsEngineCapturingDecayingAtEachTrigger) {
    DeepFreeze freeze = makeFreeze(1); // its first call leaves a capture pending
    freeze.setDecayTime(0.6f);
    ComplexFilterBank bank(kBlock, kRate, 8.0f, 4.0f, 5000.0f);
    bank.setHoldEnabled(false);
    bank.setDecayMode(true);
    bank.setDecayFactor(0.6f);
    bank.setOutputBank(freeze.getGlideSec());
    bank.setTranspose(0);
    struct Change {
        int at;
        int value;
    };
    const Change changes[] = {{11025, 1}, {22050, 0}, {33075, 2}, {38000, 1}};
    const double notes[] = {220.0, 330.0, 440.0, 262.0, 196.0};
    std::size_t next = 0;
    bool capture = true;
    for (int n = 0; n < 44100; ++n) {
        if (next < std::size(changes) && n == changes[next].at) {
            freeze.setFreeze(changes[next].value);
            if (changes[next].value == 2) {
                bank.clearHeld();
            } else {
                capture = true;
            }
            ++next;
        }
        const double hz = notes[n / 11025];
        const float x = 0.4f * sine(n, hz) + 0.25f * sine(n, 3.0 * hz);
        const float y = freeze.process(x);
        if (capture) {
            bank.update(true);
            capture = false;
        }
        ASSERT_EQ(y, bank.processDeepFreeze(x)) << n;
    }
}

// Below the knobs' bottom every time follows its law on down: an attack or decay under 0 gives a
// ramp time under 5 ms (0.1 s for the automatic release), to 0 and below (the gate or fade then
// jumps or moves against its direction), and a glide or an attack under 0 a glide time under the
// floor's 0.01 s, held only at 0 (under it the held sections' glide would run away). The standard
// mode's capture, fade out and fade in, and the automatic mode's captures and fades over a run of
// notes, play finite under each such setting, and as before once the knobs are back at 0.
TEST(DeepFreeze, TimesBelowTheKnobsBottomFollowTheirLaws) {
    const StandardTaper t30("t30");
    const StandardTaper t20("t20");
    const auto play = [](DeepFreeze& freeze, int mode) {
        std::vector<float> out = run(freeze, 4410, 220.0);
        if (mode == 2) {
            // Notes with silences between: each note is captured a quarter second after its
            // attack, and the held sound fades over the release.
            for (int note = 0; note < 6; ++note) {
                const std::vector<float> part = run(freeze, 8820, note % 2 == 0 ? 0.0 : 165.0 + 55.0 * note);
                out.insert(out.end(), part.begin(), part.end());
            }
            return out;
        }
        for (const int value : {1, 2, 0, 2, 1}) {
            freeze.setFreeze(value);
            const std::vector<float> part = run(freeze, 4410, value == 2 ? 0.0 : 330.0);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    const struct {
        const char* what;
        int mode;
        float attack, decay, glide;
    } cases[] = {{"attack", 0, -0.5f, 0.0f, 0.0f},
                 {"attack under a glide", 0, -0.5f, 0.0f, 0.5f},
                 {"decay", 0, 0.0f, -0.5f, 0.0f},
                 {"glide", 0, 0.0f, 0.0f, -2.0f},
                 {"automatic release", 2, 0.0f, -0.5f, 0.0f}};
    for (const auto& c : cases) {
        DeepFreeze freeze = makeFreeze(c.mode);
        freeze.setAttackTime(c.attack);
        freeze.setDecayTime(c.decay);
        freeze.setGlissTime(c.glide);
        EXPECT_EQ(freeze.getAttackSec(), 0.005f + 4.995f * t30.calc(c.attack)) << c.what;
        EXPECT_EQ(freeze.getDecaySec(), 0.005f + 4.995f * c.decay) << c.what;
        EXPECT_EQ(freeze.getReleaseSec(), 0.1f + 9.9f * c.decay) << c.what;
        const float floor = 0.01f + 0.4f * std::min(c.attack, 0.1f);
        const float glide = floor + (1.1f - floor) * t20.calc(c.glide);
        EXPECT_EQ(freeze.getGlideSec(), glide > 0.0f ? glide : 0.0f) << c.what;
        const std::vector<float> under = play(freeze, c.mode);
        EXPECT_TRUE(std::all_of(under.begin(), under.end(), [](float v) { return std::isfinite(v); })) << c.what;
        freeze.setAttackTime(0.0f);
        freeze.setDecayTime(0.0f);
        freeze.setGlissTime(0.0f);
        const std::vector<float> back = play(freeze, c.mode);
        EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](float v) { return std::isfinite(v); })) << c.what;
        EXPECT_GT(*std::max_element(back.begin(), back.end()), 0.01f) << c.what;
    }
    // The rows reach under the old bottoms: 5 ms, 0.1 s and a glide of 0 (held there).
    DeepFreeze low = makeFreeze(0);
    low.setAttackTime(-0.5f);
    low.setDecayTime(-0.5f);
    EXPECT_LT(low.getAttackSec(), 0.005f);
    EXPECT_LT(low.getDecaySec(), 0.0f);
    EXPECT_LT(low.getReleaseSec(), 0.0f);
    EXPECT_EQ(low.getGlideSec(), 0.0f);
}

// The held levels' decay factor is the decay setting held to -1..1: past 1 each decaying capture
// would lift the held sound by the factor without bound, past -1 flip and lift it. A layered sound
// captured again and again under a decay past either end plays as under that end, bit for bit.
TEST(DeepFreeze, ADecayPastItsRangeDecaysTheHeldSoundAsItsEndDoes) {
    const auto play = [](float decay) {
        DeepFreeze freeze = makeFreeze(1);
        freeze.setDecayTime(decay);
        std::vector<float> out;
        for (int capture = 0; capture < 12; ++capture) {
            freeze.setFreeze(capture % 2);
            for (int n = 0; n < 2205; ++n) {
                out.push_back(freeze.process(0.4f * sine(n, capture % 3 == 0 ? 220.0 : 330.0)));
            }
        }
        return out;
    };
    for (const auto& [past, end] : {std::pair{4.0f, 1.0f}, std::pair{1.5f, 1.0f}, std::pair{-3.0f, -1.0f}}) {
        const std::vector<float> atEnd = play(end);
        EXPECT_GT(*std::max_element(atEnd.begin(), atEnd.end()), 0.01f) << end;
        EXPECT_EQ(play(past), atEnd) << past;
    }
}

// In the standard and layer modes any Freeze value up to 1 is a trigger: one below 0 plays as 0
// does, after "Off" and after a trigger alike, where the unit given nothing plays otherwise; one
// above 2 does nothing, the unit playing on as one never given it. In the automatic mode 0 arms,
// 1 and 2 disarm, and a value outside 0..2 leaves the arming as it is.
TEST(DeepFreeze, AFreezeBelow0IsATriggerAndOneAbove2DoesNothing) {
    for (const int mode : {0, 1}) {
        for (const int before : {2, 1}) {
            for (const int outside : {3, 7, -1, -5}) {
                DeepFreeze given = makeFreeze(mode);
                DeepFreeze twin = makeFreeze(mode);
                DeepFreeze untouched = makeFreeze(mode);
                for (DeepFreeze* f : {&given, &twin, &untouched}) {
                    f->setDecayTime(1.0f); // the layered sound holds
                    f->setFreeze(before);
                    run(*f, 11025, 220.0);
                }
                given.setFreeze(outside);
                twin.setFreeze(0);
                const std::vector<float> heard = run(given, 22050, 330.0);
                const std::vector<float> triggered = run(twin, 22050, 330.0);
                const std::vector<float> plain = run(untouched, 22050, 330.0);
                if (outside < 0) {
                    EXPECT_EQ(heard, triggered) << mode << ", " << before << ", " << outside;
                    EXPECT_NE(heard, plain) << mode << ", " << before << ", " << outside;
                } else {
                    EXPECT_EQ(heard, plain) << mode << ", " << before << ", " << outside;
                }
            }
        }
    }
    for (const int outside : {3, -1}) {
        for (const bool armedBefore : {true, false}) {
            DeepFreeze freeze = makeFreeze(2);
            freeze.setFreeze(armedBefore ? 1 : 2);
            if (armedBefore) {
                freeze.setFreeze(0);
            }
            ASSERT_EQ(freeze.isArmed(), armedBefore);
            freeze.setFreeze(outside);
            EXPECT_EQ(freeze.isArmed(), armedBefore) << outside;
            EXPECT_TRUE(freeze.isOnAutomaticPath()) << outside;
        }
    }
}

// A change the standard machine does not take (3 after "Off") stays pending: the next call, with
// the same value, runs the machine again, here in the automatic mode set in between, which takes
// it. A taken change ("Off" after a trigger) is not run again, and a mode change alone runs nothing.
TEST(DeepFreeze, AChangeTheMachineDoesNotTakeStaysPendingForTheNextCall) {
    for (const bool untaken : {true, false}) {
        DeepFreeze freeze = makeFreeze(0);
        freeze.setFreeze(2);
        if (untaken) {
            freeze.setFreeze(3);
        }
        freeze.setFreezeMode(2);
        EXPECT_FALSE(freeze.isOnAutomaticPath()) << untaken;
        freeze.setFreeze(untaken ? 3 : 2);
        EXPECT_EQ(freeze.isOnAutomaticPath(), untaken) << untaken;
    }
}

// A trigger while the old sound still fades out clears the bank and runs the retrigger fade down over
// 10 ms (441 samples at 44.1 kHz); once it has been at or below 0.001 for 32 samples the new capture
// is made.
TEST(DeepFreeze, ATriggerDuringTheFadeOutRunsATenMillisecondFade) {
    DeepFreeze freeze = makeFreeze(0);
    run(freeze, 22050, 220.0);
    freeze.setFreeze(1);
    run(freeze, 4410, 220.0);
    freeze.setDecayTime(1.0f); // a 5 s fade-out
    freeze.setFreeze(2);
    run(freeze, 441, 0.0);
    ASSERT_TRUE(freeze.isFrozen()) << "still fading out";
    freeze.setFreeze(0);
    ASSERT_TRUE(freeze.isRetriggering());
    int n = 0;
    while (freeze.isRetriggering() && n < 44100) {
        freeze.process(sine(n, 330.0));
        ++n;
        if (n == 220) {
            EXPECT_NEAR(freeze.getRetriggerFade(), 1.0f - 220.0f / 441.0f, 1.5f / 441.0f);
        }
    }
    EXPECT_NEAR(n, 441 + 32, 2);
    // The automatic path watches the input a quarter second late.
    EXPECT_EQ(freeze.getCaptureDelaySamples(), static_cast<std::size_t>(0.25f * kRate) + 1);
}

// A trigger on a frozen sound drops a capture still pending from a trigger before it: with no sample
// between the calls (one block's handlers), 1, "Off" and 0 play as "Off" and 0 alone do, bit for bit,
// the held levels cleared for the retrigger fade and captured again only once it has run down.
TEST(DeepFreeze, ATriggerOnAFrozenSoundDropsACapturePendingBeforeIt) {
    DeepFreeze withPending = makeFreeze(0);
    DeepFreeze without = makeFreeze(0);
    for (DeepFreeze* freeze : {&withPending, &without}) {
        run(*freeze, 22050, 220.0);
    }
    withPending.setFreeze(1); // a capture pending on the direct path
    for (DeepFreeze* freeze : {&withPending, &without}) {
        freeze->setFreeze(2);
        freeze->setFreeze(0);
        ASSERT_TRUE(freeze->isRetriggering());
    }
    for (int n = 0; n < 4410; ++n) {
        const float x = sine(n, 330.0);
        ASSERT_EQ(withPending.process(x), without.process(x)) << n;
    }
    EXPECT_FALSE(without.isRetriggering()) << "the retrigger fade has run down and captured";
    EXPECT_FALSE(without.isFrozen());
    EXPECT_FALSE(withPending.isFrozen());
}

// The attack is taken past 1: a swell at attack 1.2 (past the 5 s of the knob's top) is still
// quieter after 2 s than one at attack 1.
TEST(DeepFreeze, AnAttackPastItsRangeSwellsMoreSlowly) {
    const auto swellAfter = [](float attack) {
        DeepFreeze freeze = makeFreeze(0);
        freeze.setFreeze(1);
        freeze.setFreeze(2);
        run(freeze, 4410, 0.0);
        freeze.setAttackTime(attack);
        run(freeze, 22050, 330.0);
        freeze.setFreeze(0);
        const std::vector<float> swell = run(freeze, 2 * 44100, 0.0);
        return powerAt(std::vector<float>(swell.end() - 4410, swell.end()), 330.0);
    };
    EXPECT_LT(swellAfter(1.2f), 0.9 * swellAfter(1.0f));
}

// Mode 2, armed, with an endless decay: each new note is captured a quarter second after its
// attack and held over the silence that follows.
// FreezePitch transposes the held sound by 2^(n / 12): a 220 Hz note captured at +12 holds at
// 440 Hz, and an 880 Hz note captured at -24 (the unit's default) at 220 Hz; a pitch with no finite
// ratio leaves the transposition as it was. In the automatic mode
// a disarmed freeze (1) lets onsets change nothing: a note played then is not held.
TEST(DeepFreeze, TheFreezePitchTransposesTheHeldSoundAndADisarmedAutoModeHoldsNothing) {
    struct Transposition {
        int semitones;
        double playedHz;
        double heldHz;
    };
    for (const Transposition& t : {Transposition{12, 220.0, 440.0}, Transposition{-24, 880.0, 220.0}}) {
        SCOPED_TRACE(t.semitones);
        DeepFreeze shifted = makeFreeze(0);
        shifted.setFreezePitch(t.semitones);
        // A pitch whose ratio 2^(n / 12) is not finite is refused: the transposition stays.
        shifted.setFreezePitch(4000);
        run(shifted, 22050, t.playedHz);
        shifted.setFreeze(1); // 0 -> 1: captured at the next sample
        const std::vector<float> held = run(shifted, 44100, 0.0);
        const std::vector<float> late(held.begin() + 22050, held.end());
        EXPECT_GT(powerAt(late, t.heldHz), 1e-4);
        EXPECT_GT(powerAt(late, t.heldHz), 20.0 * powerAt(late, t.playedHz));
        EXPECT_LT(std::fabs(strongestCentsFrom(late, t.heldHz)), 20.0);
    }

    DeepFreeze disarmed = makeFreeze(2);
    disarmed.setDecayTime(1.0f);
    disarmed.setFreeze(1);
    run(disarmed, 11025, 0.0);
    run(disarmed, 22050, 220.0);
    const std::vector<float> after = run(disarmed, 44100, 0.0);
    const std::vector<float> tail(after.begin() + 22050, after.end());
    EXPECT_LT(powerAt(tail, 220.0), 1e-8);
}

// In the automatic mode a decay at or above 0.99 never fades the held sound: its release fade stays
// up after the swell, while just below (0.98, a 9.8 s release) it has begun to fall.
TEST(DeepFreeze, ADecayFrom099HoldsTheAutomaticSoundAndBelowItFades) {
    for (const float decay : {0.99f, 0.98f}) {
        DeepFreeze freeze = makeFreeze(2);
        freeze.setDecayTime(decay);
        run(freeze, 11025, 0.0);
        run(freeze, 22050, 220.0);
        run(freeze, 44100, 0.0);
        if (decay >= 0.99f) {
            EXPECT_EQ(freeze.getFadeD().getValue(), 1.0f) << decay;
        } else {
            EXPECT_LT(freeze.getFadeD().getValue(), 0.95f) << decay;
        }
    }
}

// In the automatic mode "Off" disarms and clears: a sound held for good (decay at its top) falls
// silent, where "Trigger B" (1) disarms alone and the sound holds on.
TEST(DeepFreeze, OffClearsTheAutomaticModesHeldSoundAndTriggerBKeepsIt) {
    for (const int value : {2, 1}) {
        DeepFreeze freeze = makeFreeze(2);
        freeze.setDecayTime(1.0f);
        run(freeze, 11025, 0.0);
        run(freeze, 22050, 220.0);
        const std::vector<float> held = run(freeze, 22050, 0.0);
        ASSERT_GT(powerAt(std::vector<float>(held.begin() + 11025, held.end()), 220.0), 1e-4) << value;
        freeze.setFreeze(value);
        EXPECT_FALSE(freeze.isArmed()) << value;
        const std::vector<float> after = run(freeze, 22050, 0.0);
        const double tail = powerAt(std::vector<float>(after.begin() + 11025, after.end()), 220.0);
        if (value == 2) {
            EXPECT_LT(tail, 1e-9) << value;
        } else {
            EXPECT_GT(tail, 1e-4) << value;
        }
    }
}

// In the automatic mode an attack of 0.01 or less leaves the swell envelope out of the output; from
// the next float above 0.01 on the output carries it, "t20" of envelope C (the two envelopes run
// alike: their rise times are the same float).
TEST(DeepFreeze, AnAttackAtOrBelow001LeavesTheSwellOutOfTheAutomaticOutput) {
    const StandardTaper t20("t20");
    DeepFreeze bypassed = makeFreeze(2), swelled = makeFreeze(2);
    bypassed.setAttackTime(0.01f);
    swelled.setAttackTime(std::nextafter(0.01f, 1.0f));
    bypassed.setDecayTime(1.0f);
    swelled.setDecayTime(1.0f);
    int dipped = 0;
    for (int n = 0; n < 3 * 22050; ++n) {
        const float x = n >= 11025 && n < 33075 ? sine(n, 220.0f) : (n >= 44100 ? sine(n, 330.0f) : 0.0f);
        const float plain = bypassed.process(x);
        const float shaped = swelled.process(x);
        ASSERT_EQ(bypassed.getEnvelopeC().getValue(), swelled.getEnvelopeC().getValue()) << n;
        const float gain = t20.calc(swelled.getEnvelopeC().getValue());
        ASSERT_EQ(shaped, plain * gain) << n;
        dipped += gain < 0.5f && std::fabs(plain) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(dipped, 20);
}

// A glide of 0.001 or less captures at once: the live attack already dips envelope C to release
// the held bands. From the next float above 0.001 the capture glides, and the dip waits for the
// attack to come out of the quarter-second ring.
TEST(DeepFreeze, AGlideAtOrBelow0001DipsAtTheLiveAttackAndAboveItAtTheDelayedOne) {
    for (const float glide : {0.001f, std::nextafter(0.001f, 1.0f)}) {
        DeepFreeze freeze = makeFreeze(2);
        freeze.setGlissTime(glide);
        run(freeze, 11025, 0.0);
        float last = freeze.getEnvelopeC().getValue();
        int dipAt = -1;
        for (int n = 0; n < 22050 && dipAt < 0; ++n) {
            freeze.process(sine(n, 220.0f));
            const float now = freeze.getEnvelopeC().getValue();
            dipAt = now < last ? n : -1;
            last = now;
        }
        if (glide <= 0.001f) {
            EXPECT_GE(dipAt, 0);
            EXPECT_LT(dipAt, 2205) << "within 50 ms of the attack";
        } else {
            EXPECT_GE(dipAt, 11025) << "a quarter second on, from the ring";
            EXPECT_LT(dipAt, 11025 + 2205);
        }
    }
}

// As built the freeze is in the automatic mode (2) with nothing held, its gate envelope and its
// retrigger fade at 1 and its first Freeze call pending. A unit's first init runs Freeze (0) before FreezeMode (0), so the
// pending call arms the automatic path, which stays on in the standard mode until Freeze changes;
// taken the other way round (the mode first), the same first Freeze finds nothing to do.
TEST(DeepFreeze, AFreshFreezeInitialisedFreezeFirstStaysOnTheAutomaticPath) {
    const DeepFreeze built(kBlock, kRate, 8.0f);
    EXPECT_EQ(built.getFreezeMode(), 2);
    EXPECT_FALSE(built.isFrozen());
    EXPECT_EQ(built.getRetriggerFade(), 1.0f);
    EXPECT_EQ(built.getEnvelopeA().getValue(), 1.0f);
    EXPECT_FALSE(built.isOnAutomaticPath());
    EXPECT_FALSE(built.isArmed());

    DeepFreeze unitOrder(kBlock, kRate, 8.0f);
    unitOrder.setFreeze(0);
    unitOrder.setFreezeMode(0);
    EXPECT_EQ(unitOrder.getFreezeMode(), 0);
    EXPECT_TRUE(unitOrder.isOnAutomaticPath());
    EXPECT_TRUE(unitOrder.isArmed());
    unitOrder.setFreeze(0); // no change: nothing moves
    EXPECT_TRUE(unitOrder.isOnAutomaticPath());
    unitOrder.setFreeze(1); // a change, now ruled by the standard mode: the direct capture
    EXPECT_FALSE(unitOrder.isOnAutomaticPath());

    DeepFreeze modeFirst(kBlock, kRate, 8.0f);
    modeFirst.setFreezeMode(0);
    modeFirst.setFreeze(0);
    EXPECT_FALSE(modeFirst.isOnAutomaticPath());
    EXPECT_FALSE(modeFirst.isArmed());
}

// As built the engine's capture is neither automatic nor decaying, whatever the stored mode: a fresh
// freeze taken onto the automatic path by its first Freeze plays, note for note, as one whose mode
// was then set to the standard one (the path stays), and not as one set to the automatic mode, whose
// engine captures automatically.
TEST(DeepFreeze, AFreshEngineCapturesNeitherAutomaticallyNorDecaying) {
    DeepFreeze fresh(kBlock, kRate, 8.0f), standard(kBlock, kRate, 8.0f), automatic(kBlock, kRate, 8.0f);
    for (DeepFreeze* f : {&fresh, &standard, &automatic}) {
        f->setAttackTime(0.3f);
        f->setDecayTime(1.0f);
        f->setFreeze(0);
    }
    standard.setFreezeMode(0);
    automatic.setFreezeMode(2);
    ASSERT_TRUE(fresh.isOnAutomaticPath() && standard.isOnAutomaticPath() && automatic.isOnAutomaticPath());
    std::vector<float> heard, plain, held;
    for (int n = 0; n < 4 * 22050; ++n) {
        const int note = (n / 22050) % 2;
        const float x = note == 0 ? 0.5f * sine(n, 220.0) : 0.0f;
        heard.push_back(fresh.process(x));
        plain.push_back(standard.process(x));
        held.push_back(automatic.process(x));
    }
    EXPECT_EQ(heard, plain);
    EXPECT_NE(heard, held);
}

// The unit's dry and wet gains stand at 0 as built and glide a step a sample on the default
// 49.73592 Hz (3.2 ms) one-pole: a step for step twin of that smoother, while 3.15 ms and 3.25 ms
// read apart. With the init flag each jumps to its level.
TEST(DeepFreeze, TheDryAndWetGainsGlideASampleAStepFromZeroIn3Point2Ms) {
    DeepFreeze freeze(kBlock, kRate, 8.0f);
    EXPECT_EQ(freeze.stepDrySmoother(), 0.0f);
    EXPECT_EQ(freeze.stepWetSmoother(), 0.0f);
    freeze.setDry(1.0f, false);
    freeze.setWet(0.5f, false);
    SmoothedValue dry(0.0f, 49.73592f, kRate), wet(0.0f, 49.73592f, kRate);
    SmoothedValue shorter(TimeConstantSec{0.00315f}, kRate), longer(TimeConstantSec{0.00325f}, kRate);
    dry.setTarget(1.0f);
    wet.setTarget(0.5f);
    shorter.setTarget(1.0f);
    longer.setTarget(1.0f);
    bool apartShorter = false;
    bool apartLonger = false;
    for (int n = 0; n < 441; ++n) {
        const float d = freeze.stepDrySmoother();
        ASSERT_EQ(d, dry.process()) << n;
        ASSERT_EQ(freeze.stepWetSmoother(), wet.process()) << n;
        apartShorter = apartShorter || std::fabs(d - shorter.process()) > 1e-4f;
        apartLonger = apartLonger || std::fabs(d - longer.process()) > 1e-4f;
    }
    EXPECT_TRUE(apartShorter);
    EXPECT_TRUE(apartLonger);
    freeze.setDry(0.3f, true);
    freeze.setWet(0.8f, true);
    EXPECT_EQ(freeze.stepDrySmoother(), 0.3f);
    EXPECT_EQ(freeze.stepWetSmoother(), 0.8f);
}

TEST(DeepFreeze, TheAutomaticModeRecapturesEveryNewNote) {
    DeepFreeze freeze = makeFreeze(2);
    freeze.setDecayTime(1.0f);
    for (double hz : {220.0, 330.0}) {
        run(freeze, 11025, 0.0);
        run(freeze, 22050, hz);
        const std::vector<float> held = run(freeze, 44100, 0.0);
        const std::vector<float> late(held.begin() + 22050, held.end());
        EXPECT_GT(powerAt(late, hz), 1e-4) << hz;
        const double other = hz == 220.0 ? 330.0 : 220.0;
        EXPECT_GT(powerAt(late, hz), 20.0 * powerAt(late, other)) << hz;
    }
}

// The capture is the path's, not the stored mode's: a mode changed to automatic while a capture is
// pending on the direct or enveloped path takes effect at the next freeze change, so the pending
// capture stays a plain one and the held note and what follows it play as with no mode change.
// Taking the automatic mode's gliding capture there instead holds the bands apart.
TEST(DeepFreeze, APendingCaptureIsThePathsEvenAfterAModeChange) {
    struct Case {
        const char* path;
        std::vector<int> freezes;
    };
    const Case cases[] = {{"direct, 0 -> 1", {1}}, {"enveloped, 2 -> 0", {2, 0}}};
    for (const Case& c : cases) {
        const auto play = [&](bool modeChange) {
            DeepFreeze freeze = makeFreeze(0);
            for (std::size_t i = 0; i + 1 < c.freezes.size(); ++i) {
                freeze.setFreeze(c.freezes[i]);
                run(freeze, 4410, 0.0);
            }
            run(freeze, 22050, 220.0);
            freeze.setFreeze(c.freezes.back());
            if (modeChange) {
                freeze.setFreezeMode(2);
            }
            std::vector<float> out = run(freeze, 11025, 0.0);
            const std::vector<float> next = run(freeze, 22050, 330.0);
            const std::vector<float> after = run(freeze, 22050, 0.0);
            out.insert(out.end(), next.begin(), next.end());
            out.insert(out.end(), after.begin(), after.end());
            return out;
        };
        const std::vector<float> kept = play(false);
        EXPECT_GT(powerAt(std::vector<float>(kept.begin(), kept.begin() + 11025), 220.0), 1e-4) << c.path;
        EXPECT_EQ(play(true), kept) << c.path;
    }
}

TEST(DeepFreeze, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    DeepFreeze freeze(kBlock, kRate, 8.0f);
    int n = 0;
    for (float v : values) {
        for (int mode : {0, 1, 2, 5}) {
            freeze.setFreezeMode(mode);
            freeze.setAttackTime(v);
            freeze.setDecayTime(v);
            freeze.setGlissTime(v);
            freeze.setFreezePitch(std::isfinite(v) ? static_cast<int>(v * 12.0f) : 24);
            freeze.setDry(v, true);
            freeze.setWet(v, false);
            AllocationCounter allocations;
            for (int freezeValue : {1, 2, 0, 1, 7}) {
                freeze.setFreeze(freezeValue);
                for (int i = 0; i < 2205; ++i, ++n) {
                    const float y = freeze.process((n / 6000) % 2 == 1 ? sine(n, 196.0) : 0.0f);
                    ASSERT_TRUE(std::isfinite(y)) << v << " mode " << mode;
                    ASSERT_LT(std::fabs(y), 20.0f) << v << " mode " << mode;
                }
            }
            EXPECT_EQ(allocations.count(), 0u) << v << " mode " << mode;
        }
    }
}

// Both freezes lay out their engine's tuned bands at 8 bands a step of 4 up to 5 kHz: the bands of
// ComplexFilterBank(N, fs, 8, 4, 5000), and not those of a step of 3.5 or 4.5.
TEST(DeepFreeze, BothEnginesLayTheirBandsAtStepFour) {
    const ComplexFilterBank built(64, kRate, 8.0f, 4.0f, 5000.0f);
    const auto sameBands = [](const ComplexFilterBank& a, const ComplexFilterBank& b) {
        if (a.getBandCountD() != b.getBandCountD()) {
            return false;
        }
        for (int i = 0; i < a.getBandCountD(); ++i) {
            if (a.getBandD(i).centreHz != b.getBandD(i).centreHz) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(sameBands(DeepFreeze(64, kRate, 8.0f).getBank(), built));
    EXPECT_TRUE(sameBands(Freeze(64, kRate, 8.0f).getBank(), built));
    for (const float step : {3.5f, 4.5f}) {
        EXPECT_FALSE(sameBands(ComplexFilterBank(64, kRate, 8.0f, step, 5000.0f), built)) << step;
    }
}

// The enveloped path's release fade takes 0.01 s either way; the automatic path's fade rises in
// 0.005 s and its envelope falls in the attack time but at most 0.015 s; a faded sound is cleared
// after 32 samples under the line.
TEST(DeepFreeze, TheFadesAndTheSettleCountHaveTheirTimes) {
    DeepFreeze freeze(64, kRate, 8.0f);
    // As built the held envelope stands open and the automatic envelope shut, both with no time
    // (a whole step at once); the retrigger fade stands open, the release fade shut.
    const float instant = std::numeric_limits<float>::infinity();
    EXPECT_EQ(freeze.getEnvelopeA().getValue(), 1.0f);
    EXPECT_EQ(freeze.getEnvelopeA().getRiseStep(), instant);
    EXPECT_EQ(freeze.getEnvelopeA().getFallStep(), instant);
    EXPECT_EQ(freeze.getFadeB().getValue(), 1.0f);
    EXPECT_EQ(freeze.getEnvelopeC().getValue(), 0.0f);
    EXPECT_EQ(freeze.getEnvelopeC().getRiseStep(), instant);
    EXPECT_EQ(freeze.getEnvelopeC().getFallStep(), instant);
    EXPECT_EQ(freeze.getFadeD().getValue(), 0.0f);
    EXPECT_EQ(freeze.getFadeD().getFallStep(), instant);
    const float step10ms = 1.0f / (0.01f * kRate);
    EXPECT_EQ(freeze.getFadeB().getRiseStep(), step10ms);
    EXPECT_EQ(freeze.getFadeB().getFallStep(), step10ms);
    EXPECT_EQ(freeze.getFadeD().getRiseStep(), 1.0f / (0.005f * kRate));
    EXPECT_EQ(freeze.getSettleLimit(), 32);
    // Both freezes' engines lay their bands up to 5 kHz.
    EXPECT_EQ(freeze.getBank().getMaxFreqHz(), 5000.0f);
    EXPECT_EQ(Freeze(64, kRate, 8.0f).getBank().getMaxFreqHz(), 5000.0f);
    freeze.setAttackTime(1.0f); // 5 s
    EXPECT_EQ(freeze.getEnvelopeC().getFallStep(), 1.0f / (0.015f * kRate));
    freeze.setAttackTime(0.0f); // 5 ms
    EXPECT_EQ(freeze.getEnvelopeC().getFallStep(), 1.0f / (0.005f * kRate));
    EXPECT_EQ(freeze.getEnvelopeC().getRiseStep(), 1.0f / (0.005f * kRate));
    // The automatic sound decays over the release, DecayTime x 9.9 s + 0.1 s: 3.07 s at 0.3.
    freeze.setDecayTime(0.3f);
    EXPECT_EQ(freeze.getFadeD().getFallStep(), 1.0f / (3.07f * kRate));
    EXPECT_EQ(freeze.getFadeD().getFallStep(), 1.0f / (freeze.getReleaseSec() * kRate));
}

// The automatic path's ring holds trunc(0.25 fs) + 1 samples: 11,026 at 44.1 kHz, and at 22.05 kHz,
// where a quarter second is 5,512.5 samples, 5,513 (the half cut off, not rounded up).
TEST(DeepFreeze, TheCaptureDelayIsAQuarterSecondCutToWholeSamplesPlusOne) {
    for (const auto& [rate, samples] : {std::pair<float, std::size_t>{44100.0f, 11026u}, {48000.0f, 12001u},
                                        {22050.0f, 5513u}}) {
        EXPECT_EQ(DeepFreeze(64, rate, 8.0f).getCaptureDelaySamples(), samples) << rate;
    }
}

TEST(DeepFreeze, BothOnsetDetectorsAreBuiltWithTheirSettings) {
    const DeepFreeze freeze(64, kRate, 8.0f);
    expectDetectorSettings(freeze.getDelayedOnsets(), 4.0f, "delayed");
    expectDetectorSettings(freeze.getLiveOnsets(), 4.0f, "live");
}

} // namespace

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "InitFlagChecks.h"

#include "delay/DynamicDelay/DynamicDelay.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The setters' forms: the core's gliding controls and the mix take the init flag; the mode, the
// seamless time and the three ducking controls take the value alone. The ducker's setters take the
// value alone.
static_assert(std::is_same_v<decltype(&DynamicDelay::setDelayTime), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setDelayTimeSeamless), void (DynamicDelay::*)(float)>,
              "DynamicDelay::setDelayTimeSeamless takes the seconds alone");
static_assert(std::is_same_v<decltype(&DynamicDelay::setFeedback), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setFbkHiCut), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setFbkHiCut takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setFbkLowCut), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setFbkLowCut takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setModDepth), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setModDepth takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setModMode), void (DynamicDelay::*)(int)>,
              "DynamicDelay::setModMode takes the mode alone");
static_assert(std::is_same_v<decltype(&DynamicDelay::setModSpeedHz), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setModSpeedHz takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setMix), void (DynamicDelay::*)(float, bool)>,
              "DynamicDelay::setMix takes the init flag");
static_assert(std::is_same_v<decltype(&DynamicDelay::setThreshold), void (DynamicDelay::*)(float)>,
              "DynamicDelay::setThreshold takes the value alone");
static_assert(std::is_same_v<decltype(&DynamicDelay::setAttenuationDB), void (DynamicDelay::*)(float)>,
              "DynamicDelay::setAttenuationDB takes the value alone");
static_assert(std::is_same_v<decltype(&DynamicDelay::setReleaseSeconds), void (DynamicDelay::*)(float)>,
              "DynamicDelay::setReleaseSeconds takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::setAttackTime), void (EnvelopeDucker::*)(float)>,
              "EnvelopeDucker::setAttackTime takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::setReleaseTime), void (EnvelopeDucker::*)(float)>,
              "EnvelopeDucker::setReleaseTime takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::setThreshold), void (EnvelopeDucker::*)(float)>,
              "EnvelopeDucker::setThreshold takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::setAttenuation), void (EnvelopeDucker::*)(float)>,
              "EnvelopeDucker::setAttenuation takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::setMode), void (EnvelopeDucker::*)(bool)>,
              "EnvelopeDucker::setMode takes the value alone");
static_assert(std::is_same_v<decltype(&EnvelopeDucker::processBlock), void (EnvelopeDucker::*)(const float*, const float*, float*)>,
              "EnvelopeDucker::processBlock takes the signal, the key and the output");

// Wet only and undisturbed by a single click, the first echo of d ms peaks at round(d·44.1) with
// the core's centred half of the summed input.
// Each flagged setter passes its init flag on: with it the setting jumps, without it it glides,
// seen over the 0.1 s it takes a change in the loop to come round.
TEST(DynamicDelay, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const struct {
        const char* what;
        void (DynamicDelay::*set)(float, bool);
        float value;
    } rows[] = {{"time", &DynamicDelay::setDelayTime, 0.3f},       {"feedback", &DynamicDelay::setFeedback, 0.8f},
                {"high cut", &DynamicDelay::setFbkHiCut, 0.8f},    {"low cut", &DynamicDelay::setFbkLowCut, 0.8f},
                {"mod depth", &DynamicDelay::setModDepth, 1.0f},   {"mod speed", &DynamicDelay::setModSpeedHz, 5.0f},
                {"mix", &DynamicDelay::setMix, 0.9f}};
    const auto make = [] {
        auto delay = std::make_unique<DynamicDelay>(kBlock, kRate);
        delay->setDelayTime(0.1f, true);
        delay->setMix(0.5f, true);
        delay->setFeedback(0.4f, true);
        delay->setFbkHiCut(0.2f, true);
        delay->setFbkLowCut(0.2f, true);
        delay->setModSpeedHz(1.0f, true);
        delay->setModDepth(0.3f, true);
        return delay;
    };
    const auto runBlock = [](DynamicDelay& delay, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.17f * t);
        }
        delay.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.what, make, [&row](DynamicDelay& d, bool flag) { (d.*row.set)(row.value, flag); }, runBlock, 120, 0,
            -1.0, 80);
    }
}

TEST(DynamicDelay, AnImpulseEchoesAtTheDelay) {
    for (const float ms : {30.0f, 250.0f, 1000.0f}) {
        DynamicDelay delay(kBlock, kRate);
        delay.setMix(1.0f, true);
        delay.setFeedback(0.0f, true);
        delay.setDelayTime(ms / 1000.0f, true);
        const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
        std::vector<float> in(d + 4 * kBlock, 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = delaytest::runStereoLeft(delay, in);
        const auto peak = std::max_element(out.begin(), out.end());
        EXPECT_EQ(static_cast<std::size_t>(peak - out.begin()), d) << ms;
        EXPECT_NEAR(*peak, 1.0f, 1e-3f) << ms;
    }
}

// A sustained loud input ducks the echoes to -60 dB within about five 5 ms attack constants; with
// no release time set they stay ducked in silence, with 0.1 s they come back.
TEST(DynamicDelay, PlayingDucksTheEchoesAndOnlyAReleaseTimeLetsThemBack) {
    for (const float release : {-1.0f, 0.1f}) {
        DynamicDelay delay(kBlock, kRate);
        delay.setThreshold(0.9f); // -54.9 dB
        if (release > 0.0f) {
            delay.setReleaseSeconds(release);
        }
        std::vector<float> tone(kBlock * 100);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        }
        delaytest::runStereoLeft(delay, tone);
        EXPECT_NEAR(delay.getLeftDucker().getGainDb(), -60.0f, 0.5f);
        delaytest::runStereoLeft(delay, std::vector<float>(kBlock * 2000, 0.0f));
        EXPECT_NEAR(delay.getLeftDucker().getGainDb(), release > 0.0f ? 0.0f : -60.0f, 0.5f) << release;
    }
}

// The threshold control runs from -9 dB at 0 to -60 dB at 1 (-9 - 51 x): a steady key a tenth of a
// decibel above it ducks the echoes, one a tenth below leaves them. The key's level is taken at
// -60 dB or more, so at 1 even silence ducks them.
TEST(DynamicDelay, TheThresholdRunsFromMinusNineToMinusSixtyDecibels) {
    for (const float x : {0.0f, 0.9f, 1.0f}) {
        for (const float offsetDb : {0.1f, -0.1f}) {
            DynamicDelay delay(kBlock, kRate);
            delay.setThreshold(x);
            const float key = x == 1.0f && offsetDb < 0.0f ? 0.0f : std::pow(10.0f, (-9.0f - 51.0f * x + offsetDb) / 20.0f);
            delaytest::runStereoLeft(delay, std::vector<float>(kBlock * 100, key));
            if (offsetDb > 0.0f || x == 1.0f) {
                EXPECT_LT(delay.getLeftDucker().getGainDb(), -50.0f) << x << " " << offsetDb;
            } else {
                EXPECT_EQ(delay.getLeftDucker().getGainDb(), 0.0f) << x << " " << offsetDb;
            }
        }
    }
}

// Each side's ducker is keyed by that side's own dry input: playing on the left alone ducks the
// left echoes and leaves the right ones, and the other way round.
TEST(DynamicDelay, EachSideIsDuckedByItsOwnInput) {
    for (const bool leftPlays : {true, false}) {
        DynamicDelay delay(kBlock, kRate);
        delay.setReleaseSeconds(0.1f);
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const float tone = 0.5f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
                l[static_cast<std::size_t>(i)] = leftPlays ? tone : 0.0f;
                r[static_cast<std::size_t>(i)] = leftPlays ? 0.0f : tone;
            }
            delay.process(l.data(), r.data(), outL.data(), outR.data());
        }
        const float playing = (leftPlays ? delay.getLeftDucker() : delay.getRightDucker()).getGainDb();
        const float silent = (leftPlays ? delay.getRightDucker() : delay.getLeftDucker()).getGainDb();
        EXPECT_NEAR(playing, -60.0f, 0.5f) << (leftPlays ? "left" : "right");
        EXPECT_EQ(silent, 0.0f) << (leftPlays ? "left" : "right");
    }
}

// The seamless time change is the core's: it fades the echoes out, clears the line (silent for
// 194 samples), fades in and then echoes at the new time, while the dry copies pass on throughout:
// at mix 0.5 (both gains 1) and a quiet input that never ducks, each cleared sample is its input.
TEST(DynamicDelay, ASeamlessChangeRunsTheCoresFadesWhileTheDryPassesOn) {
    DynamicDelay delay(1, kRate);
    delay.setMix(0.5f, true);
    delay.setFeedback(0.0f, true);
    delay.setDelayTime(0.05f, true);
    delay.setReleaseSeconds(0.1f);
    const auto left = [](int i) { return 0.1f * std::sin(0.03f * static_cast<float>(i)); };
    const auto right = [](int i) { return -0.08f * std::cos(0.05f * static_cast<float>(i)); };
    int i = 0;
    for (; i < 8000; ++i) {
        float l = left(i), r = right(i);
        delay.process(&l, &r, &l, &r);
    }
    delay.setDelayTimeSeamless(0.2f);
    int counts[4] = {0, 0, 0, 0};
    for (int k = 0; k < 20000 && (k == 0 || delay.getCore().getTransitionPhase() != SeamlessTimeChange::Phase::running);
         ++k, ++i) {
        const SeamlessTimeChange::Phase phase = delay.getCore().getTransitionPhase();
        float l = left(i), r = right(i);
        delay.process(&l, &r, &l, &r);
        ++counts[static_cast<int>(phase)];
        if (phase == SeamlessTimeChange::Phase::clearing) {
            ASSERT_EQ(l, left(i)) << "clearing " << counts[2];
            ASSERT_EQ(r, right(i)) << "clearing " << counts[2];
        }
    }
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)], 441);
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::clearing)], 194);
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], 441);
    // The line is empty: a click echoes first at the new 0.2 s, half of it on each side.
    std::vector<float> echoes(9000);
    for (std::size_t n = 0; n < echoes.size(); ++n) {
        float l = n == 0 ? 1.0f : 0.0f, r = 0.0f;
        delay.process(&l, &r, &l, &r);
        echoes[n] = n == 0 ? 0.0f : l;
    }
    const auto peak = std::max_element(echoes.begin(), echoes.end());
    EXPECT_EQ(peak - echoes.begin(), 8820);
    EXPECT_NEAR(*peak, 0.5f, 1e-3f);
}

// The seamless change is the wet path's alone: the duckers, keyed by the dry inputs, duck and
// recover through it as they do without it. A delay whose time changes seamlessly while the player
// plays in bursts keeps each side's gain and level follower bit for bit where a twin's stand that
// keeps its time.
TEST(DynamicDelay, TheDuckingRunsOnThroughASeamlessChangeAsWithout) {
    DynamicDelay changed(kBlock, kRate);
    DynamicDelay steady(kBlock, kRate);
    for (DynamicDelay* delay : {&changed, &steady}) {
        delay->setDelayTime(0.05f, true);
        delay->setThreshold(0.5f); // -34.5 dB
        delay->setReleaseSeconds(0.02f);
    }
    std::vector<float> l(kBlock), r(kBlock);
    bool changing = false;
    float lowest = 0.0f;
    for (int b = 0; b < 200; ++b) {
        if (b == 60) {
            changed.setDelayTimeSeamless(0.2f);
        }
        // Bursts of 10 blocks and silences of 10, the right side a third as loud as the left.
        const float level = (b / 10) % 2 == 0 ? 0.5f : 0.0f;
        for (DynamicDelay* delay : {&changed, &steady}) {
            for (int i = 0; i < kBlock; ++i) {
                l[static_cast<std::size_t>(i)] = level * std::sin(0.05f * static_cast<float>(b * kBlock + i));
                r[static_cast<std::size_t>(i)] = l[static_cast<std::size_t>(i)] / 3.0f;
            }
            delay->process(l.data(), r.data(), l.data(), r.data());
        }
        changing = changing || changed.getCore().getTransitionPhase() != SeamlessTimeChange::Phase::running;
        for (auto [side, twin] : {std::pair{&changed.getLeftDucker(), &steady.getLeftDucker()},
                                  std::pair{&changed.getRightDucker(), &steady.getRightDucker()}}) {
            ASSERT_EQ(side->getGainDb(), twin->getGainDb()) << b;
            ASSERT_EQ(side->getFollower().getState(), twin->getFollower().getState()) << b;
        }
        lowest = std::min(lowest, steady.getRightDucker().getGainDb());
    }
    EXPECT_TRUE(changing);
    EXPECT_EQ(changed.getCore().getTransitionPhase(), SeamlessTimeChange::Phase::running);
    EXPECT_LT(lowest, -20.0f); // the bursts duck even the quieter side
}

// The three ducking controls reach both duckers at once: the threshold as -9 - 51 x dB, the knob held
// to 0..1 first (past 1 it stays at -60 dB, below 0 at -9 dB, an infinity at its end), the attenuation as its decibels (a level whose gain is no
// finite number, -infinity dB and 800 dB among them, is refused), and the release as the coefficient
// 1 - exp(-1 / (x fs)) (a time below 0, and -0, taken as 0, so the gain follows at once).
TEST(DynamicDelay, TheDuckingControlsReachBothDuckersByTheirLaws) {
    DynamicDelay delay(kBlock, kRate);
    const auto both = [&](float (EnvelopeDucker::*read)() const) {
        const float left = (delay.getLeftDucker().*read)();
        EXPECT_EQ(left, (delay.getRightDucker().*read)());
        return left;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [x, db] : {std::pair{0.5f, -34.5f}, std::pair{0.25f, -21.75f}, std::pair{1.5f, -60.0f},
                                std::pair{-0.5f, -9.0f}, std::pair{1.0f, -60.0f}, std::pair{0.0f, -9.0f},
                                std::pair{inf, -60.0f}, std::pair{-inf, -9.0f}}) {
        delay.setThreshold(x);
        EXPECT_NEAR(both(&EnvelopeDucker::getThresholdDb), db, 5e-6f) << x;
    }
    // As given, a boost above 0 dB and a cut past -60 dB too.
    for (const auto& [dB, held] : {std::pair{-30.0f, -30.0f}, std::pair{0.0f, 0.0f}, std::pair{12.0f, 12.0f},
                                   std::pair{-96.0f, -96.0f}, std::pair{-45.5f, -45.5f},
                                   std::pair{-std::numeric_limits<float>::infinity(), -45.5f},
                                   std::pair{800.0f, -45.5f}}) {
        delay.setAttenuationDB(dB);
        EXPECT_EQ(both(&EnvelopeDucker::getAttenuationDb), held) << dB;
    }
    for (const auto& [seconds, coefficient] :
         {std::pair{0.001f, 1.0 - std::exp(-1.0 / (0.001 * kRate))}, std::pair{0.05f, 1.0 - std::exp(-1.0 / (0.05 * kRate))},
          std::pair{0.5005f, 1.0 - std::exp(-1.0 / (0.5005 * kRate))}, std::pair{-1.0f, 1.0}, std::pair{-0.0f, 1.0}}) {
        delay.setReleaseSeconds(seconds);
        EXPECT_NEAR(both(&EnvelopeDucker::getReleaseCoefficient), coefficient, 1e-7) << seconds;
    }
    // A NaN time is refused: the last coefficient stays.
    delay.setReleaseSeconds(kNan);
    EXPECT_EQ(both(&EnvelopeDucker::getReleaseCoefficient), 1.0f);
}

// Both coefficients are 1 - exp(-1 / (t fs)) to the last bit of the float, at every rate and out to
// the longest release: the delay's own 5 ms attack on both duckers, its release control on both, and
// a ducker's own setters.
TEST(DynamicDelay, TheDuckersCoefficientsAreOneMinusExpOfMinusOneOverTheirTimesSamples) {
    const auto law = [](float seconds, float rate) {
        return static_cast<float>(1.0 - std::exp(-1.0L / (static_cast<long double>(seconds) * rate)));
    };
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        DynamicDelay delay(kBlock, rate);
        for (const EnvelopeDucker* ducker : {&delay.getLeftDucker(), &delay.getRightDucker()}) {
            EXPECT_EQ(ducker->getAttackCoefficient(), law(0.005f, rate)) << rate;
        }
        for (const float seconds : {0.001f, 0.1f, 0.5005f, 1.0f, 2.0f}) {
            delay.setReleaseSeconds(seconds);
            EXPECT_EQ(delay.getLeftDucker().getReleaseCoefficient(), law(seconds, rate)) << rate << " " << seconds;
            EXPECT_EQ(delay.getRightDucker().getReleaseCoefficient(), law(seconds, rate)) << rate << " " << seconds;
            EnvelopeDucker ducker(kBlock, rate);
            ducker.setAttackTime(seconds);
            ducker.setReleaseTime(seconds);
            EXPECT_EQ(ducker.getAttackCoefficient(), law(seconds, rate)) << rate << " " << seconds;
            EXPECT_EQ(ducker.getReleaseCoefficient(), law(seconds, rate)) << rate << " " << seconds;
        }
        // A time of 0 follows at once.
        delay.setReleaseSeconds(0.0f);
        EXPECT_EQ(delay.getLeftDucker().getReleaseCoefficient(), 1.0f) << rate;
    }
}

// The ducker as the delay sets it up (attack 5 ms, -60 dB, threshold -9 dB), with a 50 ms release:
// a full-scale key's envelope rises on its 3 ms attack and crosses -9 dB after n0 samples, from
// which the gain falls as -60 (1 - (1 - a5)^k); in silence the envelope falls on its 100 ms release
// below -9 dB after n1 samples, from which the gain returns as g (1 - a50)^k.
TEST(DynamicDelay, TheDuckersEnvelopeAndGainFollowTheirTimeConstants) {
    const auto coefficient = [](double seconds) { return 1.0 - std::exp(-1.0 / (seconds * kRate)); };
    const double threshold = std::pow(10.0, -9.0 / 20.0);
    EnvelopeDucker ducker(kBlock, kRate);
    ducker.setMode(true);
    ducker.setAttackTime(0.005f);
    ducker.setAttenuation(-60.0f);
    ducker.setThreshold(-9.0f);
    ducker.setReleaseTime(0.05f);
    double envelope = 0.0;
    double gain = 0.0;
    for (int i = 0; i < 600; ++i) {
        ducker.processGain(1.0f);
        envelope += (1.0 - envelope) * coefficient(0.003);
        if (envelope >= threshold) {
            gain += (-60.0 - gain) * coefficient(0.005);
        }
    }
    EXPECT_NEAR(ducker.getGainDb(), gain, 1e-3);
    EXPECT_LT(gain, -40.0);
    for (int i = 0; i < 44100; ++i) {
        ducker.processGain(1.0f);
    }
    envelope = 1.0;
    gain = ducker.getGainDb();
    for (int i = 0; i < 8000; ++i) {
        ducker.processGain(0.0f);
        envelope -= envelope * coefficient(0.1);
        gain += (envelope >= threshold ? -60.0 - gain : -gain) * (envelope >= threshold ? coefficient(0.005) : coefficient(0.05));
    }
    EXPECT_NEAR(ducker.getGainDb(), gain, 1e-3);
    EXPECT_GT(gain, -20.0);
}

// A ducker as built, before its owner sets it up: not ducking, threshold 1 dB, attenuation 0.001 dB
// and gain 0 dB. With its times set, a key below 1 dB brings the gain to the attenuation, one above
// it back to 0 dB.
TEST(DynamicDelay, ADuckerIsBuiltWithItsOwnThresholdAttenuationAndMode) {
    EnvelopeDucker ducker(kBlock, kRate);
    EXPECT_EQ(ducker.getGainDb(), 0.0f);
    // Both coefficients 0 until their times are set: the gain stands still, whatever the key.
    EXPECT_EQ(ducker.getAttackCoefficient(), 0.0f);
    EXPECT_EQ(ducker.getReleaseCoefficient(), 0.0f);
    EXPECT_EQ(ducker.getThresholdDb(), 1.0f);
    EXPECT_EQ(ducker.getAttenuationDb(), 0.001f);
    EXPECT_FALSE(ducker.isDucking());
    ducker.setAttackTime(0.001f);
    ducker.setReleaseTime(0.001f);
    const struct {
        float keyDb, gainDb;
    } rows[] = {{0.9f, 0.001f}, {1.1f, 0.0f}, {0.9f, 0.001f}};
    for (const auto& r : rows) {
        const float key = std::pow(10.0f, r.keyDb / 20.0f);
        for (int i = 0; i < 44100; ++i) {
            ducker.processGain(key);
        }
        EXPECT_NEAR(ducker.getGainDb(), r.gainDb, 5e-6f) << r.keyDb;
    }
}

// Out of ducking mode silence brings the attenuation in and playing takes it away, and the times
// still follow the player: the release time governs the move silence causes, the attack time the
// move playing causes. With a 1 ms attack and a 0.5 s release, 2000 quiet samples move the gain
// from 0 towards -20 dB by the release alone, and 2000 loud ones bring it back by the attack.
TEST(DynamicDelay, OutOfDuckingModeSilenceTakesTheReleaseAndPlayingTheAttack) {
    EnvelopeDucker ducker(kBlock, kRate);
    ducker.setMode(false);
    ducker.setThreshold(-30.0f);
    ducker.setAttenuation(-20.0f);
    ducker.setAttackTime(0.001f);
    ducker.setReleaseTime(0.5f);
    for (int i = 0; i < 2000; ++i) {
        ducker.processGain(0.0f);
    }
    const double byRelease = -20.0 * (1.0 - std::pow(1.0 - ducker.getReleaseCoefficient(), 2000.0));
    EXPECT_NEAR(ducker.getGainDb(), byRelease, 1e-3);
    for (int i = 0; i < 2000; ++i) {
        ducker.processGain(1.0f);
    }
    EXPECT_NEAR(ducker.getGainDb(), 0.0f, 1e-3f);
}

// Beside the level follower (3 ms, 100 ms) the ducker keeps a slower one, 3 ms attack and 150 ms
// release, both at input scale 1 and state 0, which the gain does not read.
TEST(DynamicDelay, TheDuckersTwoFollowersAreBuiltAtTheirTimes) {
    const EnvelopeDucker ducker(kBlock, kRate);
    const struct {
        const AttackReleaseGain& follower;
        float attack, release;
    } rows[] = {{ducker.getFollower(), 0.003f, 0.1f}, {ducker.getSlowFollower(), 0.003f, 0.15f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(r.follower.getAttackTime(), r.attack, 5e-7f) << r.release;
        EXPECT_NEAR(r.follower.getReleaseTime(), r.release, 5e-6f) << r.release;
        EXPECT_EQ(r.follower.getGain(), 1.0f) << r.release;
        EXPECT_EQ(r.follower.getState(), 0.0f) << r.release;
    }
}

// A NaN threshold, which the knob's hold passes, is never reached (no ducking), and setting a
// number again ducks as before.
TEST(DynamicDelay, ANanThresholdIsNeverReachedAndANumberDucksAgain) {
    DynamicDelay delay(kBlock, kRate);
    delay.setReleaseSeconds(0.1f);
    std::vector<float> tone(kBlock * 100);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.9f * std::sin(0.05f * static_cast<float>(i));
    }
    delay.setThreshold(kNan);
    delaytest::runStereoLeft(delay, tone);
    EXPECT_EQ(delay.getLeftDucker().getGainDb(), 0.0f);
    delay.setThreshold(0.0f); // -9 dB
    delaytest::runStereoLeft(delay, tone);
    EXPECT_NEAR(delay.getLeftDucker().getGainDb(), -60.0f, 0.5f);
}

// An attenuation of 0 dB makes the ducker a unity gain whatever the key's level: playing that
// crosses the lowest threshold (-60 dB) all along sounds bit for bit as the same delay whose
// threshold is never reached, and neither side's gain leaves 0 dB.
TEST(DynamicDelay, AnAttenuationOfZeroDecibelsLeavesTheEchoesWholeAtAnyLevel) {
    DynamicDelay atZero(kBlock, kRate);
    DynamicDelay neverDucked(kBlock, kRate);
    for (DynamicDelay* delay : {&atZero, &neverDucked}) {
        delay->setDelayTime(0.05f, true); // echoes from the 2205th sample on
        delay->setReleaseSeconds(0.1f);
    }
    atZero.setThreshold(1.0f);
    atZero.setAttenuationDB(0.0f);
    neverDucked.setThreshold(kNan);
    std::vector<float> tone(kBlock * 200);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = (i < tone.size() / 2 ? 0.9f : 0.01f) * std::sin(0.05f * static_cast<float>(i));
    }
    EXPECT_EQ(delaytest::runStereoLeft(atZero, tone), delaytest::runStereoLeft(neverDucked, tone));
    EXPECT_EQ(atZero.getLeftDucker().getGainDb(), 0.0f);
    EXPECT_EQ(atZero.getRightDucker().getGainDb(), 0.0f);
}

// The ducker's per-sample forms follow the block form's rules sample for sample: the gained
// sample and the linear gain alone.
TEST(DynamicDelay, TheDuckersPerSampleFormsMatchItsBlockForm) {
    EnvelopeDucker block(kBlock, kRate), gained(kBlock, kRate), gainOnly(kBlock, kRate);
    for (EnvelopeDucker* d : {&block, &gained, &gainOnly}) {
        d->setMode(true);
        d->setAttackTime(0.005f);
        d->setReleaseTime(0.05f);
        d->setThreshold(-30.0f);
        d->setAttenuation(-40.0f);
    }
    std::vector<float> signal(kBlock), key(kBlock), out(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            signal[static_cast<std::size_t>(i)] = std::sin(0.01f * t);
            key[static_cast<std::size_t>(i)] = (b / 50) % 2 == 0 ? 0.5f * std::sin(0.07f * t) : 0.0f;
        }
        block.processBlock(signal.data(), key.data(), out.data());
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(gained.process(signal[i], key[i]), out[i]) << b;
            ASSERT_EQ(gainOnly.processGain(key[i]) * signal[i], out[i]) << b;
        }
    }
    EXPECT_EQ(gained.getGainDb(), block.getGainDb());
    EXPECT_LT(block.getGainDb(), -1.0f);
}

// The mix starts at 0.5 and glides once a block by a 49.73592 Hz step figured for the sample rate, so
// one block moves it as far as one sample would; the delay is at 0.5 s after the first block.
TEST(DynamicDelay, TheMixGlidesOnceABlockFromItsStart) {
    DynamicDelay delay(kBlock, kRate);
    const ModDelay& core = delay.getCore();
    delay.setMix(1.0f, false);
    const std::vector<float> silence(kBlock, 0.0f);
    constexpr double kPi = 3.141592653589793;
    for (int k = 1; k <= 6; ++k) {
        delaytest::runStereoLeft(delay, silence);
        if (k == 1) {
            EXPECT_FLOAT_EQ(core.getDelayTime(), 0.5f);
        }
        const auto at = [&](double hz) { return 1.0 - 0.5 * std::exp(-2.0 * kPi * hz * k / kRate); };
        EXPECT_GE(delay.getMix(), at(49.735915) - 1e-6) << "block " << k;
        EXPECT_LE(delay.getMix(), at(49.735925) + 1e-6) << "block " << k;
    }
}

// Mix 0.5 keeps dry and wet at unity, mix 1 the wet alone (dry at "t35"(0)), mix 0 the dry alone.
// As built, before any setter: the core fully wet with its pan still (depth 0 at 0.1 Hz, the pan
// sine), the delay sine at 0.1 Hz and depth 0, 0.5 s and feedback 0.5 (those jumped there); the
// mix at 0.5 through a 3.2 ms smoother, which steps once a block.
TEST(DynamicDelay, ItStartsFromItsOwnSettings) {
    const DynamicDelay delay(kBlock, kRate);
    const ModDelay& core = delay.getCore();
    EXPECT_EQ(core.getBlockSmoother(0).getCurrent(), 1.0f); // mix
    EXPECT_EQ(core.getBlockSmoother(7).getTarget(), 0.0f); // pan depth
    EXPECT_EQ(core.getBlockSmoother(6).getTarget(), 0.1f); // pan rate, a target: it glides there from 0
    EXPECT_EQ(core.getBlockSmoother(6).getCurrent(), 0.0f);
    EXPECT_EQ(core.getBlockSmoother(5).getCurrent(), 0.0f); // modulation depth
    EXPECT_EQ(core.getBlockSmoother(4).getCurrent(), 0.1f); // modulation rate
    EXPECT_EQ(core.getDelaySmoother().getCurrent(), 0.5f);
    EXPECT_EQ(core.getBlockSmoother(1).getCurrent(), 0.5f); // feedback
    EXPECT_EQ(delay.getMixSmoother().getCurrent(), 0.5f);
    EXPECT_EQ(delay.getMixSmoother().getInputWeight(), SmoothedValue(TimeConstantSec{0.0032f}, kRate).getInputWeight());
    EXPECT_NE(delay.getMixSmoother().getInputWeight(), SmoothedValue(TimeConstantSec{0.00315f}, kRate).getInputWeight());
    EXPECT_NE(delay.getMixSmoother().getInputWeight(), SmoothedValue(TimeConstantSec{0.00325f}, kRate).getInputWeight());
    // Both duckers ducking, with a 5 ms attack, -60 dB and -9 dB, and no release until one is set.
    for (const EnvelopeDucker* ducker : {&delay.getLeftDucker(), &delay.getRightDucker()}) {
        EXPECT_TRUE(ducker->isDucking());
        EXPECT_NEAR(ducker->getAttackCoefficient(), 1.0 - std::exp(-1.0 / (0.005 * kRate)), 1e-7);
        EXPECT_NE(ducker->getAttackCoefficient(), static_cast<float>(1.0 - std::exp(-1.0 / (0.0055 * kRate))));
        EXPECT_EQ(ducker->getReleaseCoefficient(), 0.0f);
        EXPECT_EQ(ducker->getAttenuationDb(), -60.0f);
        EXPECT_EQ(ducker->getThresholdDb(), -9.0f);
    }
}

TEST(DynamicDelay, TheMixFollowsTheFlatMiddleTaper) {
    StandardTaper t35("t35");
    struct Case {
        float mix, dry;
    };
    for (const Case& c : {Case{0.5f, 1.0f}, Case{1.0f, t35.calc(0.0f)}, Case{0.0f, 1.0f}}) {
        DynamicDelay delay(kBlock, kRate);
        delay.setMix(c.mix, true);
        delay.setDelayTime(1.0f, true);
        const std::vector<float> dc(kBlock * 4, 0.25f);
        EXPECT_NEAR(delaytest::runStereoLeft(delay, dc).back(), 0.25f * c.dry, 1e-6f) << c.mix; // no echo yet
    }
}

// A mix past 0..1 reaches the "t35" taper as it comes (the cross-fade extrapolates): 1.5 keeps the
// wet at unity and takes the dry gain from the taper at 1 - 1.5, below what a mix held at 1 gives.
TEST(DynamicDelay, AMixPastItsRangeReachesTheTaperUnclamped) {
    MNTaper taper("t35", 0.5f);
    for (const float x : {1.5f, -0.5f}) {
        SCOPED_TRACE(x);
        float dry = 0.0f;
        float wet = 0.0f;
        taper.calc(x, dry, wet);
        DynamicDelay delay(kBlock, kRate);
        delay.setMix(x, true);
        EXPECT_EQ(delay.getMix(), x);
        delay.setDelayTime(1.0f, true);
        const std::vector<float> dc(kBlock * 4, 0.25f);
        EXPECT_NEAR(delaytest::runStereoLeft(delay, dc).back(), 0.25f * dry, 1e-6f); // no echo yet
    }
    float dryPast = 0.0f;
    float dryAtOne = 0.0f;
    float wet = 0.0f;
    taper.calc(1.5f, dryPast, wet);
    taper.calc(1.0f, dryAtOne, wet);
    EXPECT_NE(dryPast, dryAtOne);
    // No number past the range reaches the smoother, where it would stay: an infinity is the nearer
    // end of 0..1 and a NaN is 0, from either side of the middle.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [x, held] : {std::pair{inf, 1.0f}, std::pair{-inf, 0.0f}, std::pair{kNan, 0.0f}}) {
        for (const float before : {0.2f, 0.8f}) {
            DynamicDelay delay(kBlock, kRate);
            delay.setMix(before, true);
            delay.setMix(x, true);
            EXPECT_EQ(delay.getMix(), held) << x << " after " << before;
        }
    }
}

TEST(DynamicDelay, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, feedback, mix, cut, threshold, attenuation, release;
        int mode;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -20.0f, 0.5f, 0}, {0.03f, 1.0f, 1.0f, 0.0f, 1.0f, -60.0f, 0.001f, 3},
        {2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 2.0f, 2},   {0.001f, 5.0f, 3.0f, 9.0f, 9.0f, -90.0f, 0.0f, 1},
        {kNan, kNan, kNan, kNan, kNan, kNan, kNan, 9},   {inf, -1.0f, -1.0f, -1.0f, -1.0f, -60.0f, -1.0f, 3}};
    std::vector<float> in(static_cast<std::size_t>(2.0f * kRate));
    unsigned seed = 71;
    for (std::size_t i = 0; i < in.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        in[i] = i < in.size() / 2 ? static_cast<float>(seed >> 8) / 16777216.0f - 0.5f : 0.0f;
    }
    for (const Setting& s : table) {
        DynamicDelay delay(kBlock, kRate);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setMix(s.mix, true);
        delay.setFbkHiCut(s.cut, true);
        delay.setFbkLowCut(s.cut, true);
        delay.setModDepth(s.cut, true);
        delay.setModSpeedHz(10.0f * s.cut, true);
        delay.setModMode(s.mode);
        delay.setThreshold(s.threshold);
        delay.setAttenuationDB(s.attenuation);
        delay.setReleaseSeconds(s.release);
        delay.setDelayTimeSeamless(0.3f);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(loudest, 16.0f) << s.time << " " << s.feedback;
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from a core and
// followers of our own built and set as the delay builds and sets its own: once a block the mix
// glide; the core's wet from the inputs; each side's ducker keyed by that side's dry input (the
// follower, its level against the threshold, the attenuation or 0 as the target, the attack
// coefficient toward the attenuation and the release one back, the gain in dB to a linear gain on
// the wet); then the mix taper's dry gain on the dry copy and its wet gain on the ducked wet. The
// sides play apart, so each ducks and releases on its own; the core's time drifts in the gaps.
TEST(DynamicDelay, TheBlockIsItsStepsWithTheInputsApart) {
    DynamicDelay delay(kBlock, kRate);
    ModDelay core(kBlock, kRate);
    core.setMix(1.0f, true);
    core.setPanDepth(0.0f, false);
    core.setPanRateHz(0.1f, false);
    core.setPanModType(0);
    core.setDlyModType(0);
    core.setModDepth(0.0f, true);
    core.setModRateHz(0.1f, true);
    core.setDelayTime(0.5f, true);
    core.setFeedback(0.5f, true);
    for (const bool immediate : {true, false}) {
        // At once to start from, then a glide to the running settings.
        const float k = immediate ? 0.5f : 1.0f;
        delay.setDelayTime(0.02f * k, immediate);
        core.setDelayTime(0.02f * k, immediate);
        delay.setFeedback(0.6f * k, immediate);
        core.setFeedback(0.6f * k, immediate);
        delay.setModDepth(0.4f * k, immediate);
        core.setModDepth(0.4f * k, immediate);
        delay.setModSpeedHz(3.0f * k, immediate);
        core.setModRateHz(3.0f * k, immediate);
        delay.setFbkHiCut(0.3f * k, immediate);
        core.setFBHighCut(0.3f * k, immediate);
        delay.setFbkLowCut(0.2f * k, immediate);
        core.setFBLowCut(0.2f * k, immediate);
    }
    // The mod mode reaches the core's delay source: 3, the dynamic drift, moves only in the gaps.
    delay.setModMode(3);
    core.setDlyModType(3);
    delay.setMix(0.8f, false);
    delay.setThreshold(0.2f);
    delay.setAttenuationDB(-30.0f);
    delay.setReleaseSeconds(0.05f);
    SmoothedValue mix(0.5f, SmoothedValue::kDefaultCutoffHz, kRate);
    mix.setTarget(0.8f);
    MNTaper taper("t35", 0.5f);
    AttackReleaseGain followers[2] = {AttackReleaseGain(0.003f, 0.1f, kRate), AttackReleaseGain(0.003f, 0.1f, kRate)};
    const auto attack = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(0.005f) * kRate)));
    const auto release = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(0.05f) * kRate)));
    const float threshold = -9.0f - 51.0f * 0.2f;
    float gainDb[2] = {0.0f, 0.0f};
    bool ducked[2] = {false, false}, released[2] = {false, false};
    constexpr int kBlocks = 600;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 101u), noiseR = delaytest::noise(total, 102u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), wetL(kBlock), wetR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool left = b % 300 < 40, right = (b + 150) % 300 < 30;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = left ? noiseL[at + i] : 0.0f;
            r[i] = right ? noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float w = mix.process();
        core.process(l.data(), l.data() + kBlock, r.data(), wetL.data(), wetR.data());
        float dry = 0.0f, wet = 0.0f;
        taper.calc(w, dry, wet);
        for (int side = 0; side < 2; ++side) {
            const std::vector<float>& in = side == 0 ? l : r;
            const std::vector<float>& core = side == 0 ? wetL : wetR;
            const std::vector<float>& out = side == 0 ? outL : outR;
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                const float envelope = followers[side].process(in[i]);
                const bool loud = 20.0f * std::log10(std::max(0.001f, envelope)) >= threshold;
                const float target = loud ? -30.0f : 0.0f;
                float& g = gainDb[side];
                g += (target - g) * (std::fabs(target) > std::fabs(g) ? attack : release);
                ducked[side] = ducked[side] || g < -29.0f;
                released[side] = released[side] || (ducked[side] && g > -3.0f);
                const float ducking = std::pow(10.0f, g / 20.0f) * core[i];
                ASSERT_EQ(out[i], dry * in[i] + wet * ducking) << "side " << side << " block " << b << " sample " << i;
            }
        }
        ASSERT_EQ(delay.getLeftDucker().getGainDb(), gainDb[0]) << "block " << b;
        ASSERT_EQ(delay.getRightDucker().getGainDb(), gainDb[1]) << "block " << b;
    }
    EXPECT_TRUE(ducked[0] && ducked[1] && released[0] && released[1]);
}

// As built the core's delay is swept by the sine: with a depth and a speed set and no mode, a quiet
// input (never loud enough to duck) at mix 0.5 comes out as itself plus a core built on the sine,
// bit for bit, and not as one built on the triangle.
TEST(DynamicDelay, TheDelayIsSweptByTheSineUntilAModeIsSet) {
    DynamicDelay delay(kBlock, kRate);
    delay.setModDepth(0.6f, true);
    delay.setModSpeedHz(4.0f, true);
    const auto coreOn = [](int mode) {
        auto core = std::make_unique<ModDelay>(kBlock, kRate);
        core->setMix(1.0f, true);
        core->setPanDepth(0.0f, false);
        core->setPanRateHz(0.1f, false);
        core->setPanModType(0);
        core->setDlyModType(mode);
        core->setModDepth(0.0f, true);
        core->setModRateHz(0.1f, true);
        core->setDelayTime(0.5f, true);
        core->setFeedback(0.5f, true);
        core->setModDepth(0.6f, true);
        core->setModRateHz(4.0f, true);
        return core;
    };
    const std::unique_ptr<ModDelay> sine = coreOn(0), triangle = coreOn(1);
    constexpr int kBlocks = 800; // past the 0.5 s delay
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 7u),
                             noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * kBlocks, 8u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), wetL(kBlock), wetR(kBlock), otherL(kBlock),
        otherR(kBlock);
    bool differs = false;
    for (int b = 0; b < kBlocks; ++b) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = 0.05f * noiseL[static_cast<std::size_t>(b) * kBlock + i];
            r[i] = 0.05f * noiseR[static_cast<std::size_t>(b) * kBlock + i];
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        sine->process(l.data(), l.data() + kBlock, r.data(), wetL.data(), wetR.data());
        triangle->process(l.data(), l.data() + kBlock, r.data(), otherL.data(), otherR.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            ASSERT_EQ(outL[i], l[i] + wetL[i]) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], r[i] + wetR[i]) << "block " << b << " sample " << i;
            differs = differs || otherL[i] != wetL[i];
        }
    }
    EXPECT_EQ(delay.getLeftDucker().getGainDb(), 0.0f);
    EXPECT_TRUE(differs);
}

} // namespace

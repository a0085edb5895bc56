#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/ModDelay/ModDelay.h"
#include "delay/ModDelay/ModDelayJUX.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"

#include "InitFlagChecks.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&ModDelay::setMix), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setFeedback), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setFBLowCut), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setFBHighCut), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setDelayTime), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setModRateHz), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setModDepth), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setPanRateHz), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setPanDepth), void (ModDelay::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setDlyModType), void (ModDelay::*)(int)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setPanModType), void (ModDelay::*)(int)>);
static_assert(std::is_convertible_v<decltype(&ModDelay::setDelayTimeSeamless), void (ModDelay::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// The compact delay's setter forms: every knob and the time take the init flag, the two source
// types the value alone; its block takes the left input as a range, then the right input and the
// two outputs.
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setMix), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setMix takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setFeedback), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setFeedback takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setFBLowCut), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setFBLowCut takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setFBHighCut), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setFBHighCut takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setDelayTime), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setDelayTime takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setModRateHz), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setModRateHz takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setModDepth), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setModDepth takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setPanRateHz), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setPanRateHz takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setPanDepth), void (ModDelayJUX::*)(float, bool)>,
              "ModDelayJUX::setPanDepth takes the init flag");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setDlyModType), void (ModDelayJUX::*)(int)>,
              "ModDelayJUX::setDlyModType takes the value alone");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::setPanModType), void (ModDelayJUX::*)(int)>,
              "ModDelayJUX::setPanModType takes the value alone");
static_assert(std::is_convertible_v<decltype(&ModDelayJUX::process),
                                    void (ModDelayJUX::*)(const float*, const float*, const float*, float*, float*)>,
              "ModDelayJUX::process takes [inL, inLEnd), inR, outL, outR");

const float kNan = std::numeric_limits<float>::quiet_NaN();

// Runs `in` on both inputs; returns the left output.
std::vector<float> runLeft(ModDelayCore& delay, const std::vector<float>& in, int block = kBlock) {
    std::vector<float> outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        delay.process(in.data() + i, in.data() + i + block, in.data() + i, outL.data() + i, outR.data() + i);
    }
    return outL;
}

void echoesOnly(ModDelayCore& delay, float seconds, float feedback) {
    delay.setMix(1.0f, true);
    delay.setDelayTime(seconds, true);
    delay.setFeedback(feedback, true);
    delay.setModDepth(0.0f, true);
    delay.setPanDepth(0.0f, true);
    delay.setFBLowCut(0.0f, true);
    delay.setFBHighCut(0.0f, true);
}

// Every flagged setter jumps with the init flag and glides without it, seen over the 0.1 s it takes
// a change in the loop to come round.
TEST(ModDelay, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const struct {
        const char* what;
        void (ModDelayCore::*set)(float, bool);
        float value;
    } rows[] = {{"time", &ModDelayCore::setDelayTime, 0.3f},
                {"mix", &ModDelayCore::setMix, 0.9f},
                {"feedback", &ModDelayCore::setFeedback, 0.8f},
                {"low cut", &ModDelayCore::setFBLowCut, 0.8f},
                {"high cut", &ModDelayCore::setFBHighCut, 0.8f},
                {"mod rate", &ModDelayCore::setModRateHz, 5.0f},
                {"mod depth", &ModDelayCore::setModDepth, 1.0f},
                {"pan rate", &ModDelayCore::setPanRateHz, 5.0f},
                {"pan depth", &ModDelayCore::setPanDepth, 1.0f}};
    const auto make = [] {
        auto delay = std::make_unique<ModDelay>(kBlock, kRate);
        delay->setDelayTime(0.1f, true);
        delay->setMix(0.5f, true);
        delay->setFeedback(0.4f, true);
        delay->setFBLowCut(0.2f, true);
        delay->setFBHighCut(0.2f, true);
        delay->setModRateHz(1.0f, true);
        delay->setModDepth(0.3f, true);
        delay->setPanRateHz(1.0f, true);
        delay->setPanDepth(0.3f, true);
        return delay;
    };
    const auto runBlock = [](ModDelay& delay, int b) {
        std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t) + 0.2f * std::sin(0.17f * t);
        }
        delay.process(in.data(), in.data() + kBlock, in.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.what, make, [&row](ModDelay& d, bool flag) { (d.*row.set)(row.value, flag); }, runBlock, 120, 0,
            -1.0, 80);
    }
}

// Mix m gives the dry gain (2m + 1)(1 − m): 1 at 0 and 0.5, 1.125 at 0.25, 0.625 at 0.75, 0 at 1.
TEST(ModDelay, TheDryGainFollowsTheMixLaw) {
    struct Case {
        float mix, dry;
    };
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{0.25f, 1.125f}, Case{0.5f, 1.0f}, Case{0.75f, 0.625f}, Case{1.0f, 0.0f}, Case{kNan, 1.0f},
          Case{1.5f, 0.0f}, Case{-0.5f, 1.0f}}) { // the mix held to 0..1
        ModDelayJUX delay(kBlock, kRate);
        delay.setMix(c.mix, true);
        delay.setDelayTime(1.0f, true);
        // A 1 s line is still empty in the first block, so a unit input comes out at the dry gain.
        const std::vector<float> out = runLeft(delay, std::vector<float>(kBlock, 1.0f));
        for (const float y : out) {
            ASSERT_FLOAT_EQ(y, c.dry) << c.mix;
        }
    }
}

// Times are held to 0.03 s and the class's maximum (2 s, compact 1.5 s); NaN gives 0.03 s.
TEST(ModDelay, TimesAreHeldToEachClasssRange) {
    struct Case {
        float request, full, compact;
    };
    for (const Case& c :
         {Case{2.5f, 2.0f, 1.5f}, Case{0.01f, 0.03f, 0.03f}, Case{kNan, 0.03f, 0.03f}, Case{1.0f, 1.0f, 1.0f}}) {
        ModDelay full(kBlock, kRate);
        ModDelayJUX compact(kBlock, kRate);
        full.setDelayTime(c.request, true);
        compact.setDelayTime(c.request, true);
        runLeft(full, std::vector<float>(kBlock, 0.0f));
        runLeft(compact, std::vector<float>(kBlock, 0.0f));
        EXPECT_FLOAT_EQ(full.getDelayTime(), c.full) << c.request;
        EXPECT_FLOAT_EQ(compact.getDelayTime(), c.compact) << c.request;
    }
}

// The standard lines: 2.25 s of the full delay (99,225 cells at 44.1 kHz), 1.75 s of the compact one.
TEST(ModDelay, TheStandardLinesHoldTheirLengthsAtFortyFourPointOneKilohertz) {
    EXPECT_EQ(ModDelay(kBlock, kRate).getLineLength(), 99225);
    EXPECT_EQ(ModDelayJUX(kBlock, kRate).getLineLength(), 77175);
}

// Where 0.01 fs, 2.25 fs and 1.75 fs are not whole, each is cut to its integer part: at 44170 Hz the
// line holds int(99382.5) = 99382 cells, and each fade takes floor(441.7) = 441 samples (442 were
// it rounded), around a clear of ceil(99382 / 512) = 195 samples. At 22050 Hz (int(49612.5) = 49612
// cells) and 96000 Hz (216000 cells) the fades take floor(0.01 fs) = 220 and 960 samples, where the
// float sum of that many steps stops a rounding short of 1.
TEST(ModDelay, AtARateOfNoWholeHundredthTheLineAndTheFadesTakeTheIntegerParts) {
    // The compact line is cut the same way: int(77297.5) = 77297 cells (77298 were it rounded).
    EXPECT_EQ(ModDelayJUX(kBlock, 44170.0f).getLineLength(), 77297);
    struct Case {
        float rate;
        int line, fade, clear;
    };
    for (const Case& c :
         {Case{44170.0f, 99382, 441, 195}, Case{22050.0f, 49612, 220, 97}, Case{96000.0f, 216000, 960, 422}}) {
        SCOPED_TRACE(c.rate);
        ModDelay delay(kBlock, c.rate);
        EXPECT_EQ(delay.getLineLength(), c.line);
        delay.setDelayTime(0.1f, true);
        delay.setDelayTimeSeamless(0.2f);
        int counts[4] = {0, 0, 0, 0};
        const float zero = 0.0f;
        float outL = 0.0f, outR = 0.0f;
        while (delay.getTransitionPhase() != SeamlessTimeChange::Phase::running) {
            ++counts[static_cast<int>(delay.getTransitionPhase())];
            delay.process(&zero, &zero + 1, &zero, &outL, &outR);
            ASSERT_LT(counts[1] + counts[2] + counts[3], 5000);
        }
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)], c.fade);
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::clearing)], c.clear);
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], c.fade);
    }
}

// Built for a longest delay: the line holds it plus 0.1 s, and the time reads as it and the envelope
// shift glides at 0.1 Hz over it until a block runs.
TEST(ModDelay, TheMaximumDelayConstructorsSizeTheLineFromTheMaximum) {
    const ModDelay full(1.2f, kBlock, kRate);
    const ModDelayJUX compact(0.5f, kBlock, kRate);
    EXPECT_EQ(full.getLineLength(), static_cast<int>((1.2f + 0.1f) * kRate));
    EXPECT_EQ(compact.getLineLength(), static_cast<int>((0.5f + 0.1f) * kRate));
    EXPECT_FLOAT_EQ(full.getDelayTime(), 1.2f);
    EXPECT_FLOAT_EQ(compact.getDelayTime(), 0.5f);
    EXPECT_FLOAT_EQ(ModDelay(kBlock, kRate).getDelayTime(), 1.0f);
    // The envelope shift glides at 0.1 Hz over the maximum until the first sample sets it from the time.
    EXPECT_EQ(full.getEnvelopeShift().getInputWeight(), SmoothedValue(0.0f, 0.1f / 1.2f, kRate).getInputWeight());
    EXPECT_EQ(compact.getEnvelopeShift().getInputWeight(), SmoothedValue(0.0f, 0.1f / 0.5f, kRate).getInputWeight());
    EXPECT_NE(full.getEnvelopeShift().getInputWeight(), SmoothedValue(0.0f, 0.1f, kRate).getInputWeight());
}

// Low cut 15 + 385·x Hz; high cut from fs/2 - 10 Hz (open) at 0 down to 2000 Hz at 1; both held to 0..1,
// in both classes. The open end follows the sample rate: 23990 Hz at 48 kHz, 47990 Hz at 96 kHz.
TEST(ModDelay, TheFeedbackCutsFollowTheirLaws) {
    struct Case {
        float rate, x, lowHz, highHz;
    };
    for (const Case& c : {Case{kRate, 0.0f, 15.0f, 22040.0f}, Case{kRate, 0.5f, 207.5f, 12020.0f},
                          Case{kRate, 1.0f, 400.0f, 2000.0f}, Case{kRate, -1.0f, 15.0f, 22040.0f},
                          Case{kRate, 2.0f, 400.0f, 2000.0f}, Case{48000.0f, 0.0f, 15.0f, 23990.0f},
                          Case{48000.0f, 0.5f, 207.5f, 12995.0f}, Case{96000.0f, 0.25f, 111.25f, 36492.5f},
                          Case{96000.0f, 1.0f, 400.0f, 2000.0f}}) {
        ModDelay full(kBlock, c.rate);
        ModDelayJUX jux(kBlock, c.rate);
        for (ModDelayCore* delay : {static_cast<ModDelayCore*>(&full), static_cast<ModDelayCore*>(&jux)}) {
            const char* which = delay == &full ? "ModDelay " : "ModDelayJUX ";
            delay->setFBLowCut(c.x, false);
            delay->setFBHighCut(c.x, false);
            EXPECT_NEAR(delay->getFBLowCutTargetHz(), c.lowHz, 1e-3f) << which << c.x;
            EXPECT_NEAR(delay->getFBHighCutTargetHz(), c.highHz, 1e-2f) << which << c.x;
        }
    }
}

// A mod type outside 0..3 (4, the knob's top, included) and a pan type other than 0, 1 and 4 leave
// the sources as they were: the triangles chosen before sound exactly as when nothing else was asked.
// The modulation and pan rates are held to 0.1 .. 10 Hz and their depths to 0 .. 1, in both classes.
TEST(ModDelay, RatesAreHeldToATenthToTenHertzAndDepthsToZeroToOne) {
    struct Case {
        float value, rate, depth;
    };
    for (const Case& c : {Case{0.05f, 0.1f, 0.05f}, Case{20.0f, 10.0f, 1.0f}, Case{-1.0f, 0.1f, 0.0f},
                          Case{3.0f, 3.0f, 1.0f}, Case{0.5f, 0.5f, 0.5f}}) {
        ModDelay full(kBlock, kRate);
        ModDelayJUX jux(kBlock, kRate);
        for (ModDelayCore* d : {static_cast<ModDelayCore*>(&full), static_cast<ModDelayCore*>(&jux)}) {
            d->setModRateHz(c.value, true);
            d->setPanRateHz(c.value, false);
            d->setModDepth(c.value, true);
            d->setPanDepth(c.value, false);
            EXPECT_FLOAT_EQ(d->getModRateTargetHz(), c.rate) << c.value;
            EXPECT_FLOAT_EQ(d->getPanRateTargetHz(), c.rate) << c.value;
            EXPECT_FLOAT_EQ(d->getModDepthTarget(), c.depth) << c.value;
            EXPECT_FLOAT_EQ(d->getPanDepthTarget(), c.depth) << c.value;
            // The feedback and the mix are held to 0..1 as the depths are.
            d->setFeedback(c.value, false);
            d->setMix(c.value, false);
            EXPECT_FLOAT_EQ(d->getFeedbackTarget(), c.depth) << c.value;
            EXPECT_FLOAT_EQ(d->getMixTarget(), c.depth) << c.value;
        }
    }
}

TEST(ModDelay, UnknownModAndPanTypesKeepTheSourcesSelected) {
    ModDelay kept(kBlock, kRate);
    ModDelay triangles(kBlock, kRate);
    ModDelay sines(kBlock, kRate);
    for (ModDelay* d : {&kept, &triangles, &sines}) {
        echoesOnly(*d, 0.05f, 0.5f);
        d->setModDepth(1.0f, true);
        d->setModRateHz(2.0f, true);
        d->setPanDepth(1.0f, true);
        d->setPanRateHz(3.0f, true);
    }
    for (ModDelay* d : {&kept, &triangles}) {
        d->setDlyModType(1);
        d->setPanModType(1);
    }
    kept.setDlyModType(4); // the knob's top, which selects nothing
    kept.setDlyModType(5);
    kept.setDlyModType(-1);
    kept.setPanModType(2);
    kept.setPanModType(3);
    std::vector<float> in(static_cast<std::size_t>(kBlock) * 200);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.02f * static_cast<float>(i));
    }
    const std::vector<float> heard = runLeft(kept, in);
    EXPECT_EQ(heard, runLeft(triangles, in));
    EXPECT_NE(heard, runLeft(sines, in));
}

// Unmodulated and centred, the first echo of d ms peaks at round(d·44.1) with half the summed
// input on each side, and each repeat is g times the one before, through the open cuts.
TEST(ModDelay, AnImpulseEchoesAtTheDelayAndDecaysByTheFeedback) {
    for (const float ms : {30.0f, 100.0f, 500.0f}) {
        for (const float g : {0.0f, 0.5f, 1.0f}) {
            ModDelay delay(kBlock, kRate);
            echoesOnly(delay, ms / 1000.0f, g);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            std::vector<float> in(3 * d + 2 * kBlock, 0.0f);
            in[0] = 1.0f;
            const std::vector<float> out = runLeft(delay, in);
            const auto first = std::max_element(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(d + d / 2));
            EXPECT_EQ(static_cast<std::size_t>(first - out.begin()), d) << ms;
            EXPECT_NEAR(*first, 1.0f, 1e-3f) << ms;
            const float second = *std::max_element(out.begin() + static_cast<std::ptrdiff_t>(d + d / 2),
                                                   out.begin() + static_cast<std::ptrdiff_t>(2 * d + d / 2));
            // The open high-cut, a one-pole at fs/2 − 10 Hz, weighs a click by 1 − exp(−π·22040/22050).
            const float openHighCut = 1.0f - std::exp(-3.14159265f * 22040.0f / 22050.0f);
            EXPECT_NEAR(second, g * openHighCut * *first, 0.005f) << ms << " g " << g;
        }
    }
}

// The compact delay's longest time, 1.5 s, is read whole from its 1.75 s line: unmodulated, an
// impulse comes back at 66,150 samples at full level and nothing of it is read early. With each
// source at full depth on top (the longest reads the controls give), the line never holds the read
// short: the delay plays bit for bit as one built with a line of twice that length.
TEST(ModDelayJUX, TheLongestTimeWithItsLargestModulationIsReadInsideTheLine) {
    const std::size_t longest = 66150;
    ModDelayJUX still(kBlock, kRate);
    echoesOnly(still, 1.5f, 0.0f);
    std::vector<float> impulse(longest + 1024, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> echo = runLeft(still, impulse);
    for (std::size_t n = 0; n < longest; ++n) {
        ASSERT_EQ(echo[n], 0.0f) << n;
    }
    EXPECT_FLOAT_EQ(echo[longest], 1.0f);

    std::vector<float> noise(longest + 8192);
    unsigned state = 2024u;
    for (float& x : noise) {
        state = state * 1664525u + 1013904223u;
        x = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
    for (const int source : {0, 1, 2}) {
        SCOPED_TRACE(source);
        ModDelayJUX standard(kBlock, kRate);
        ModDelayJUX roomy(3.4f, kBlock, kRate); // a 3.5 s line, times still held to 1.5 s
        std::vector<float> outs[2];
        ModDelayJUX* const delays[] = {&standard, &roomy};
        for (int k = 0; k < 2; ++k) {
            echoesOnly(*delays[k], 1.5f, 0.5f);
            delays[k]->setDlyModType(source);
            delays[k]->setModRateHz(source == 0 ? 0.1f : 10.0f, true);
            delays[k]->setModDepth(1.0f, true);
            outs[k] = runLeft(*delays[k], noise);
        }
        ASSERT_EQ(outs[0].size(), outs[1].size());
        for (std::size_t n = 0; n < outs[0].size(); ++n) {
            ASSERT_EQ(outs[0][n], outs[1][n]) << n;
        }
    }
}

// A time of no delay (a fresh core, its time never set, stands at 0 s) reads one sample back, the
// sample written last, not the slot about to be written, which holds the line's oldest sample: an
// impulse comes back on the next sample, at half on each side of the centred echo, and not a whole
// line later.
TEST(ModDelay, ATimeOfNoDelayReadsTheSampleWrittenLast) {
    ModDelay full(kBlock, kRate);
    ModDelayJUX compact(kBlock, kRate);
    for (ModDelayCore* delay : {static_cast<ModDelayCore*>(&full), static_cast<ModDelayCore*>(&compact)}) {
        delay->setMix(1.0f, true);
        ASSERT_EQ(delay->getDelaySmoother().getCurrent(), 0.0f);
        std::vector<float> impulse(static_cast<std::size_t>(delay->getLineLength()) + 2 * kBlock, 0.0f);
        impulse[0] = 1.0f; // 2 into the line: both inputs carry it
        const std::vector<float> out = runLeft(*delay, impulse);
        for (std::size_t n = 0; n < out.size(); ++n) {
            ASSERT_EQ(out[n], n == 1 ? 1.0f : 0.0f) << delay->getLineLength() << " cells, sample " << n;
        }
    }
}

// Each delay reads a fractional time in its own arithmetic, bit for bit: the full delay
// x0 + f·x1 − f·y, the compact one x0 + f·(x1 − y).
TEST(ModDelay, EachDelayReadsAFractionalTimeInItsOwnArithmetic) {
    const float seconds = 0.0301234f;
    const float d = seconds * kRate;
    const float c = std::ceil(d);
    const float f = c - d;
    const auto a = static_cast<std::size_t>(c);
    std::vector<float> inL(48 * kBlock), inR(inL.size()), sum(inL.size());
    unsigned state = 12345u;
    for (std::size_t i = 0; i < inL.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        inL[i] = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        state = state * 1664525u + 1013904223u;
        inR[i] = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        sum[i] = inL[i] + inR[i];
    }
    const auto written = [&](std::size_t n, std::size_t back) { return n >= back ? sum[n - back] : 0.0f; };
    ModDelay full(kBlock, kRate);
    ModDelayJUX compact(kBlock, kRate);
    ModDelayCore* const delays[] = {&full, &compact};
    for (ModDelayCore* delay : delays) {
        echoesOnly(*delay, seconds, 0.0f);
        std::vector<float> outL(inL.size()), outR(inL.size());
        for (std::size_t i = 0; i < inL.size(); i += kBlock) {
            delay->process(inL.data() + i, inL.data() + i + kBlock, inR.data() + i, outL.data() + i, outR.data() + i);
        }
        const char* const name = delay == &compact ? " compact" : " full";
        float y = 0.0f;
        for (std::size_t n = 0; n < inL.size(); ++n) {
            const float x0 = written(n, a);
            const float x1 = written(n, a - 1);
            y = delay == &compact ? x0 + f * (x1 - y) : x0 + f * x1 - f * y;
            const float left = y * 1.0f * (1.0f - 0.5f);
            ASSERT_EQ(outL[n], left + 0.0f * inL[n]) << n << name;
            ASSERT_EQ(outR[n], y * 1.0f * 0.5f + 0.0f * inR[n]) << n << name;
        }
    }
}

namespace {

// The two cores' modulation sources written out: once a block the oscillators' rates and the
// random drift (+-0.01 by the draw's sign through a 0.5 Hz one-pole at the block rate); per
// sample the input envelope and its gate, the delay source of the given type (sines and triangles
// of 5 ms, the drift, or the dynamic drift towards -0.08 t while the gate is closed, gliding at
// 0.1 / min(t, 1.5) Hz) times the depth through a 10 Hz one-pole, and the pan source (0.5) of the
// given type times its depth through a 5 Hz one-pole.
struct ReferenceSources {
    explicit ReferenceSources(float blockRate) : drift(0.5f, blockRate) {}

    void startBlock(float modRateHz, float panRateHz) {
        modSine.setFreq(modRateHz);
        modTriangle.setFreq(modRateHz);
        panSine.setFreq(panRateHz);
        panTriangle.setFreq(panRateHz);
        walk = drift.process(random.next() > 0.0f ? 0.01f : -0.01f);
    }

    // The delay and pan sources of one sample whose inputs sum to s, at the glided time t.
    std::pair<float, float> step(float s, float t, float modDepth, float panDepth, int modType, int panType) {
        const bool open = gate.process(envelope.processRectified(s)) != 0;
        shift.setCutoffHz(0.1f / std::min(t, 1.5f));
        float source = 0.0f;
        if (modType == 0) {
            source = modSine.process();
        } else if (modType == 1) {
            source = modTriangle.process();
        } else if (modType == 2) {
            source = walk;
        } else {
            shift.setTarget(open ? 0.0f : -0.08f * t);
            source = shift.process();
        }
        const float u = modFilter.process(source * modDepth);
        float panSource = 0.0f;
        if (panType == 0) {
            panSource = panSine.process();
        } else if (panType == 1) {
            panSource = panTriangle.process();
        } else {
            panSource = open ? 0.0f : panSine.process();
        }
        return {u, panFilter.process(panSource * panDepth)};
    }

    LfoSine modSine{0.6f, 0.0f, kRate, 0.005f, 0.0f};
    LfoSine panSine{0.5f, 0.0f, kRate, 0.5f, 0.0f};
    LfoTriangle modTriangle{0.6f, 0.0f, kRate, 0.005f, 0.0f};
    LfoTriangle panTriangle{0.5f, 0.0f, kRate, 0.5f, 0.0f};
    SmoothedValue shift{0.0f, 0.1f, kRate};
    RandomUniform random{-0.01f, 0.01f};
    OnePoleLpf drift;
    OnePoleLpf modFilter{10.0f, kRate};
    OnePoleLpf panFilter{5.0f, kRate};
    OnePoleLpf envelope = OnePoleLpf::initFromTimeConstant(0.01f, kRate);
    HysteresisGate gate{-55.0f, -45.0f};
    float walk = 0.0f;
};

// The two cores' eight controls and their time as the block law glides them: each set reaches
// the core and the reference alike; once a block the eight glides step (0.1 s at the block rate),
// per sample the time (0.02 s).
struct ReferenceControls {
    explicit ReferenceControls(float blockRate)
        : mix(0.0f, kGlide, blockRate), feedback(0.0f, kGlide, blockRate), lowCutHz(0.0f, kGlide, blockRate),
          highCutHz(0.0f, kGlide, blockRate), modRate(0.0f, kGlide, blockRate), modDepth(0.0f, kGlide, blockRate),
          panRate(0.0f, kGlide, blockRate), panDepth(0.0f, kGlide, blockRate) {}

    template <typename Delay>
    void set(Delay& delay, float m, float fb, float low, float high, float mr, float md, float pr, float pd, float t,
             bool immediate) {
        delay.setMix(m, immediate);
        delay.setFeedback(fb, immediate);
        delay.setFBLowCut(low, immediate);
        delay.setFBHighCut(high, immediate);
        delay.setModRateHz(mr, immediate);
        delay.setModDepth(md, immediate);
        delay.setPanRateHz(pr, immediate);
        delay.setPanDepth(pd, immediate);
        delay.setDelayTime(t, immediate);
        mix.setTarget(m, immediate);
        feedback.setTarget(fb, immediate);
        lowCutHz.setTarget(15.0f + 385.0f * low, immediate);
        highCutHz.setTarget(2000.0f + (1.0f - high) * (kRate / 2.0f - 10.0f - 2000.0f), immediate);
        modRate.setTarget(mr, immediate);
        modDepth.setTarget(md, immediate);
        panRate.setTarget(pr, immediate);
        panDepth.setTarget(pd, immediate);
        time.setTarget(t, immediate);
    }

    // One block's step of the eight glides, in their order.
    struct Glided {
        float mix, feedback, lowCutHz, highCutHz, modRate, modDepth, panRate, panDepth;
    };
    Glided step() {
        return {mix.process(),     feedback.process(), lowCutHz.process(), highCutHz.process(),
                modRate.process(), modDepth.process(), panRate.process(),  panDepth.process()};
    }

    static constexpr TimeConstantSec kGlide{0.1f};
    SmoothedValue mix, feedback, lowCutHz, highCutHz, modRate, modDepth, panRate, panDepth;
    SmoothedValue time{0.0f, TimeConstantSec{0.02f}, kRate};
};

} // namespace

// The compact delay's block against its steps written out with its parts, bit for bit: once a
// block the 0.1 s glides of the eight controls, the dry gain (2m + 1)(1 - m), the oscillators' rates,
// the random drift (+-0.01 by the draw's sign through a 0.5 Hz one-pole at the block rate) and the
// feedback cuts; per sample the input envelope (0.01 s) and its gate (open at -45 dB, closed at
// -55 dB), the time's 0.02 s glide, the delay source (sines and triangles of 5 ms, the drift, or
// the dynamic drift towards -0.08 t while the gate is closed, gliding at 0.1 / min(t, 1.5) Hz) times
// the depth through a 10 Hz one-pole, the pan source (0.5) times its depth through a 5 Hz one-pole,
// the all-pass read of the 1.75 s line, the outputs and the feedback written back with the input.
// A core whose types are never set runs the sines for both sources (kNotSet below).
TEST(ModDelayJUX, RunsItsStepsInTheirOrderOverTheBlock) {
    struct Types {
        int mod;
        int pan;
    };
    constexpr int kNotSet = -1;
    for (const Types& given : {Types{0, 1}, Types{1, 0}, Types{2, 4}, Types{3, 4}, Types{kNotSet, kNotSet}}) {
        const bool typesSet = given.mod != kNotSet;
        const Types types = typesSet ? given : Types{0, 0};
        ModDelayJUX delay(kBlock, kRate);
        const float blockRate = kRate / kBlock;
        ReferenceControls controls(blockRate);
        const auto set = [&](float m, float fb, float low, float high, float mr, float md, float pr, float pd, float t,
                             bool immediate) { controls.set(delay, m, fb, low, high, mr, md, pr, pd, t, immediate); };
        set(0.6f, 0.7f, 0.2f, 0.3f, 3.0f, 0.8f, 1.5f, 0.9f, 0.25f, true);
        if (typesSet) {
            delay.setDlyModType(types.mod);
            delay.setPanModType(types.pan);
        }

        OnePoleLpf highCut(kRate / 2.0f - 10.0f, kRate);
        OnePoleLag lowCut(15.0f, kRate, 0.0f);
        std::vector<float> line(static_cast<std::size_t>(1.75f * kRate), 0.0f);
        int write = static_cast<int>(line.size()) - 1;
        float last = 0.0f;
        ReferenceSources sources(blockRate);

        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        std::uint32_t seed = 777u;
        for (int b = 0; b < 1500; ++b) {
            if (b == 300) {
                set(0.3f, 0.9f, 0.7f, 0.8f, 7.0f, 0.4f, 6.0f, 0.5f, 0.6f, false);
            }
            // Bursts and silences, so that the gate opens and closes.
            const float level = (b / 100) % 2 == 0 ? 0.3f : 0.0f;
            for (int i = 0; i < kBlock; ++i) {
                seed = seed * 1664525u + 1013904223u;
                inL[static_cast<std::size_t>(i)] = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
                inR[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)];
            }
            delay.process(inL.data(), inL.data() + kBlock, inR.data(), outL.data(), outR.data());

            const auto [m, fb, low, high, mr, md, pr, pd] = controls.step();
            const float dry = (2.0f * m + 1.0f) * (1.0f - m);
            sources.startBlock(mr, pr);
            highCut.setFreqFast(high);
            lowCut.setFreq(low);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const float xL = inL[k];
                const float xR = inR[k];
                const float s = xL + xR;
                const float t = controls.time.process();
                const auto [u, p] = sources.step(s, t, md, pd, types.mod, types.pan);
                const float d = (t + u) * kRate;
                const float a = std::ceil(d);
                const int length = static_cast<int>(line.size());
                int read = d > static_cast<float>(write) ? write + static_cast<int>(static_cast<float>(length) - a)
                                                         : write - static_cast<int>(a);
                read = read == length ? 0 : read;
                const int next = read + 1 == length ? 0 : read + 1;
                const float frac = a - d;
                const float y = line[static_cast<std::size_t>(read)] +
                                frac * (line[static_cast<std::size_t>(next)] - last);
                last = y;
                ASSERT_EQ(outL[k], m * y * (0.5f - p) + dry * xL) << types.mod << " " << b << " " << i;
                ASSERT_EQ(outR[k], m * y * (0.5f + p) + dry * xR) << types.mod << " " << b << " " << i;
                float h = 0.0f;
                lowCut.processHighPass(&y, &y + 1, &h);
                line[static_cast<std::size_t>(write)] = highCut.process(h) * fb + s;
                write = write + 1 == length ? 0 : write + 1;
            }
        }
    }
}

// The full delay's block against its steps written out, bit for bit, with every source pair: the
// once-a-block glides, rates, drift and cuts as in the compact delay, and per sample the envelope
// and gate, the time's glide, the delay source through its 10 Hz one-pole and the pan source through
// its 5 Hz one-pole, the read x0 + f·x1 − f·y of the 2.25 s line, the echo weighed 1 − o to the
// left and o to the right (o = p + 0.5) over the dry gain (2m + 1)(1 − m), and the feedback written
// back with the two inputs summed. The dynamic drift and the gated pan are heard through bursts and
// silences that open and close the gate.
TEST(ModDelay, RunsItsStepsInTheirOrderOverTheBlock) {
    struct Types {
        int mod;
        int pan;
    };
    for (const Types types : {Types{0, 1}, Types{1, 0}, Types{2, 4}, Types{3, 4}}) {
        ModDelay delay(kBlock, kRate);
        const float blockRate = kRate / kBlock;
        ReferenceControls controls(blockRate);
        const auto set = [&](float m, float fb, float low, float high, float mr, float md, float pr, float pd, float t,
                             bool immediate) { controls.set(delay, m, fb, low, high, mr, md, pr, pd, t, immediate); };
        set(0.6f, 0.7f, 0.2f, 0.3f, 3.0f, 0.8f, 1.5f, 0.9f, 0.25f, true);
        delay.setDlyModType(types.mod);
        delay.setPanModType(types.pan);

        OnePoleLpf highCut(kRate / 2.0f - 10.0f, kRate);
        OnePoleLag lowCut(15.0f, kRate, 0.0f);
        std::vector<float> line(static_cast<std::size_t>(2.25f * kRate), 0.0f);
        ASSERT_EQ(static_cast<int>(line.size()), delay.getLineLength());
        int write = static_cast<int>(line.size()) - 1;
        float last = 0.0f;
        ReferenceSources sources(blockRate);

        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        std::uint32_t seed = 4242u;
        for (int b = 0; b < 1500; ++b) {
            if (b == 300) {
                set(0.3f, 0.9f, 0.7f, 0.8f, 7.0f, 0.4f, 6.0f, 0.5f, 0.6f, false);
            }
            const float level = (b / 100) % 2 == 0 ? 0.3f : 0.0f;
            for (int i = 0; i < kBlock; ++i) {
                seed = seed * 1664525u + 1013904223u;
                inL[static_cast<std::size_t>(i)] = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
                inR[static_cast<std::size_t>(i)] = -0.75f * inL[static_cast<std::size_t>(i)];
            }
            delay.process(inL.data(), inL.data() + kBlock, inR.data(), outL.data(), outR.data());

            const auto [m, fb, low, high, mr, md, pr, pd] = controls.step();
            const float dry = (2.0f * m + 1.0f) * (1.0f - m);
            sources.startBlock(mr, pr);
            highCut.setFreqFast(high);
            lowCut.setFreq(low);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const float xL = inL[k];
                const float xR = inR[k];
                const float g = xL + xR;
                const float t = controls.time.process();
                const auto [ms, panOffset] = sources.step(g, t, md, pd, types.mod, types.pan);
                const float o = panOffset + 0.5f;
                const float d = (ms + t) * kRate;
                const int length = static_cast<int>(line.size());
                const int n = static_cast<int>(std::ceil(d));
                const int read = d > static_cast<float>(write) ? write + length - n : write - n;
                const int next = read + 1 == length ? 0 : read + 1;
                const float frac = static_cast<float>(n) - d;
                const float y = line[static_cast<std::size_t>(read)] + frac * line[static_cast<std::size_t>(next)] -
                                frac * last;
                last = y;
                ASSERT_EQ(outL[k], y * m * (1.0f - o) + dry * xL) << types.mod << " " << b << " " << i;
                ASSERT_EQ(outR[k], y * m * o + dry * xR) << types.mod << " " << b << " " << i;
                float h = 0.0f;
                lowCut.processHighPass(&y, &y + 1, &h);
                line[static_cast<std::size_t>(write)] = highCut.process(h) * fb + g;
                write = write + 1 == length ? 0 : write + 1;
            }
        }
    }
}

// The seamless change keeps the echoes silent while the line is cleared (512 cells a sample),
// the dry signal running, then the new time holds exactly.
TEST(ModDelay, ASeamlessChangeClearsSilentlyAndComesBackAtTheNewTime) {
    ModDelay delay(kBlock, kRate);
    echoesOnly(delay, 0.05f, 0.7f);
    std::vector<float> music(static_cast<std::size_t>(kRate));
    for (std::size_t i = 0; i < music.size(); ++i) {
        music[i] = 0.4f * std::sin(0.03f * static_cast<float>(i));
    }
    runLeft(delay, music);
    delay.setDelayTimeSeamless(0.2f);
    int counts[4] = {0, 0, 0, 0};
    float zero = 0.0f;
    float outL = 0.0f;
    float outR = 0.0f;
    for (int i = 0; i < 20000 && (i == 0 || delay.getTransitionPhase() != SeamlessTimeChange::Phase::running); ++i) {
        const SeamlessTimeChange::Phase phase = delay.getTransitionPhase();
        delay.process(&zero, &zero + 1, &zero, &outL, &outR);
        ++counts[static_cast<int>(phase)];
        if (phase == SeamlessTimeChange::Phase::clearing) {
            EXPECT_EQ(outL, 0.0f);
        }
    }
    // 10 ms fades (441 samples) each way around a clear of the 99,225-cell line in 194 samples.
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)], 441);
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::clearing)], 194);
    EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], 441);
    std::vector<float> impulse(9000, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> echo = runLeft(delay, impulse);
    EXPECT_EQ(std::max_element(echo.begin(), echo.end()) - echo.begin(), 8820);

    // With some dry in the mix the dry part runs on through the change: while the line is cleared
    // each output is its own input times the dry gain (2m + 1)(1 - m) alone, 1.125 at mix 0.25.
    ModDelay mixed(kBlock, kRate);
    echoesOnly(mixed, 0.05f, 0.7f);
    const float mix = 0.25f;
    mixed.setMix(mix, true);
    runLeft(mixed, music);
    mixed.setDelayTimeSeamless(0.2f);
    const float dryGain = (2.0f * mix + 1.0f) * (1.0f - mix);
    EXPECT_EQ(dryGain, 1.125f);
    int cleared = 0;
    for (int i = 0; i < 20000 && (i == 0 || mixed.getTransitionPhase() != SeamlessTimeChange::Phase::running); ++i) {
        const SeamlessTimeChange::Phase phase = mixed.getTransitionPhase();
        const float left = 0.3f * std::sin(0.05f * static_cast<float>(i));
        const float right = -0.2f * std::cos(0.07f * static_cast<float>(i));
        mixed.process(&left, &left + 1, &right, &outL, &outR);
        if (phase == SeamlessTimeChange::Phase::clearing) {
            ASSERT_EQ(outL, dryGain * left) << "clearing " << cleared;
            ASSERT_EQ(outR, dryGain * right) << "clearing " << cleared;
            ++cleared;
        }
    }
    EXPECT_EQ(cleared, 194);
}

// The seamless change's gains, read on a line that holds a constant: the input 0.25 on both sides
// (0.5 written), no feedback, mix 1 (no dry), no pan and a time of exactly 11025 samples, so each
// echo is the cell it reads. The fade-out scales the echoes by 1 - A and the fade-in what is
// written by A^4, A stepping by 1/441 a sample from 0 (the fade-out's writes are cleared before
// they are read, and the fade-in reads the cleared line); a second change during any phase starts
// the fade-out again from 0 and the newest time holds.
TEST(ModDelay, TheSeamlessFadesScaleTheEchoesAndTheWritesAndARestartFadesOutAfresh) {
    const float step = 1.0f / 441.0f;
    const float in = 0.25f;
    const auto sample = [&](ModDelay& delay) {
        float outL = 0.0f, outR = 0.0f;
        delay.process(&in, &in + 1, &in, &outL, &outR);
        EXPECT_EQ(outL, outR);
        return outL;
    };
    const auto filled = [&](float seconds) {
        auto delay = std::make_unique<ModDelay>(kBlock, kRate);
        echoesOnly(*delay, seconds, 0.0f);
        for (int i = 0; i < 12000; ++i) {
            sample(*delay);
        }
        EXPECT_EQ(sample(*delay), 0.25f) << "the echo of a full line";
        return delay;
    };
    const auto expectFadeOut = [&](ModDelay& delay, int samples, const char* what) {
        float a = 0.0f;
        for (int k = 0; k < samples; ++k) {
            ASSERT_EQ(delay.getTransitionPhase(), SeamlessTimeChange::Phase::fadingOut) << what << " " << k;
            const float echo = 0.5f * (1.0f - a);
            ASSERT_EQ(sample(delay), echo * 1.0f * (1.0f - 0.5f)) << what << " " << k;
            a += step;
        }
    };
    // Runs until the change is over; the samples of each phase.
    const auto phases = [&](ModDelay& delay) {
        std::vector<int> counts(4, 0);
        while (delay.getTransitionPhase() != SeamlessTimeChange::Phase::running) {
            ++counts[static_cast<int>(delay.getTransitionPhase())];
            sample(delay);
        }
        return counts;
    };

    {
        std::unique_ptr<ModDelay> delay = filled(0.25f);
        delay->setDelayTimeSeamless(0.25f);
        expectFadeOut(*delay, 441, "fade-out");
        EXPECT_EQ(delay->getTransitionPhase(), SeamlessTimeChange::Phase::clearing);
        for (int k = 0; k < 194; ++k) {
            ASSERT_EQ(sample(*delay), 0.0f) << "clearing " << k;
        }
        // The fade-in reads the cleared line and writes 0.5 x A^4; 11025 samples on those cells are
        // read back as they were written.
        ASSERT_EQ(delay->getTransitionPhase(), SeamlessTimeChange::Phase::fadingIn);
        for (int k = 0; k < 11025; ++k) {
            ASSERT_EQ(sample(*delay), 0.0f) << "before the first written cell " << k;
        }
        float a = 0.0f;
        for (int k = 0; k < 441; ++k) {
            const float squared = a * a;
            const float written = (0.0f + 0.5f) * (squared * squared);
            ASSERT_EQ(sample(*delay), written * 1.0f * (1.0f - 0.5f)) << "fade-in write " << k;
            a += step;
        }
        EXPECT_EQ(sample(*delay), 0.25f) << "after the fade";
    }

    // Between two samples (about 11025.5 of them, an interpolator fraction f near 0.5) the fade-out
    // scales what the interpolator gives, and the interpolator goes on from that faded echo: each
    // echo is (x + f x - f y)(1 - A), x the line's 0.5 and y the echo before it as it sounded.
    {
        std::unique_ptr<ModDelay> delay = filled(11025.5f / kRate);
        const float d = delay->getDelayTime() * kRate;
        const float f = std::ceil(d) - d;
        ASSERT_NEAR(f, 0.5f, 0.01f);
        delay->setDelayTimeSeamless(0.25f);
        float a = 0.0f;
        float previous = 0.5f; // the settled echo of the line
        for (int k = 0; k < 441; ++k) {
            const float echo = (0.5f + f * 0.5f - f * previous) * (1.0f - a);
            ASSERT_EQ(sample(*delay), echo * 1.0f * (1.0f - 0.5f)) << "fade-out between samples " << k;
            previous = echo;
            a += step;
        }
    }

    struct Restart {
        SeamlessTimeChange::Phase phase;
        int samplesInto;
    };
    for (const Restart r :
         {Restart{SeamlessTimeChange::Phase::fadingOut, 100}, Restart{SeamlessTimeChange::Phase::clearing, 50},
          Restart{SeamlessTimeChange::Phase::fadingIn, 200}}) {
        const std::string what = "restart in phase " + std::to_string(static_cast<int>(r.phase));
        std::unique_ptr<ModDelay> delay = filled(0.25f);
        delay->setDelayTimeSeamless(1.0f);
        while (delay->getTransitionPhase() != r.phase) {
            sample(*delay);
        }
        for (int k = 0; k < r.samplesInto; ++k) {
            sample(*delay);
        }
        ASSERT_EQ(delay->getTransitionPhase(), r.phase) << what;
        delay->setDelayTimeSeamless(0.5f);
        if (r.phase == SeamlessTimeChange::Phase::fadingOut) {
            // The line still holds its constant: the echoes fall from 1 again.
            expectFadeOut(*delay, 441, what.c_str());
        }
        const std::vector<int> counts = phases(*delay);
        const int fadedOut = r.phase == SeamlessTimeChange::Phase::fadingOut ? 441 : 0;
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingOut)] + fadedOut, 441) << what;
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::clearing)], 194) << what;
        EXPECT_EQ(counts[static_cast<int>(SeamlessTimeChange::Phase::fadingIn)], 441) << what;
        EXPECT_EQ(delay->getDelaySmoother().getTarget(), 0.5f) << what << ": the newest time";
        EXPECT_EQ(delay->getDelayTime(), 0.5f) << what;
    }

    // A pending time past either end of 0.03 .. 2 s is held there as it is applied.
    for (const auto& [pending, held] : {std::pair{5.0f, 2.0f}, std::pair{0.01f, 0.03f}}) {
        std::unique_ptr<ModDelay> delay = filled(0.25f);
        delay->setDelayTimeSeamless(pending);
        phases(*delay);
        EXPECT_EQ(delay->getDelayTime(), held) << pending;
    }
}

// Where the fade-out ends the core starts afresh but for its triangles: the feedback low-cut and
// high-cut, the input envelope, the drift and the two modulation one-poles stand at 0, the sines
// start again from their phase (the next value is a reset sine's first), the triangles go on from
// where they were, and the envelope shift stands at its target; through the clear that follows they
// run on.
TEST(ModDelay, TheFadeOutEndsOnAFreshCoreWhoseTrianglesRunOn) {
    struct Sources {
        int mod;
        int pan;
        float level; // the input's
    };
    for (const Sources sources : {Sources{1, 0, 0.3f}, Sources{0, 1, 0.3f}, Sources{3, 4, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "mod " << sources.mod << ", pan " << sources.pan);
        ModDelay delay(kBlock, kRate);
        delay.setMix(0.5f, true);
        delay.setFeedback(0.6f, true);
        delay.setDelayTime(0.05f, true);
        delay.setFBLowCut(0.5f, true);
        delay.setFBHighCut(0.5f, true);
        delay.setModDepth(0.7f, true);
        delay.setModRateHz(3.0f, true);
        delay.setPanDepth(0.8f, true);
        delay.setPanRateHz(2.0f, true);
        delay.setDlyModType(sources.mod);
        delay.setPanModType(sources.pan);
        int n = 0;
        const auto sample = [&] {
            const float l = sources.level * std::sin(0.031f * static_cast<float>(n));
            const float r = sources.level * std::cos(0.017f * static_cast<float>(n));
            ++n;
            float outL = 0.0f, outR = 0.0f;
            delay.process(&l, &l + 1, &r, &outL, &outR);
        };
        for (int i = 0; i < 3000; ++i) {
            sample();
        }
        delay.setDelayTimeSeamless(0.3f);
        LfoTriangle modTriangle = delay.getModTriangle(), panTriangle = delay.getPanTriangle();
        while (delay.getTransitionPhase() == SeamlessTimeChange::Phase::fadingOut) {
            modTriangle = delay.getModTriangle();
            panTriangle = delay.getPanTriangle();
            sample();
        }
        ASSERT_EQ(delay.getTransitionPhase(), SeamlessTimeChange::Phase::clearing);
        EXPECT_EQ(delay.getHighCut().getState(), 0.0f);
        EXPECT_EQ(delay.getLowCutLag().state(), 0.0f);
        EXPECT_EQ(delay.getInputEnvelope().getState(), 0.0f);
        EXPECT_EQ(delay.getDriftFilter().getState(), 0.0f);
        EXPECT_EQ(delay.getModFilter().getState(), 0.0f);
        EXPECT_EQ(delay.getPanFilter().getState(), 0.0f);
        EXPECT_EQ(delay.getEnvelopeShift().getCurrent(), delay.getEnvelopeShift().getTarget());
        if (sources.mod == 3) {
            EXPECT_LT(delay.getEnvelopeShift().getTarget(), -0.003f); // -0.08 x 50 ms, jumped to
        }
        for (LfoSine sine : {delay.getModSine(), delay.getPanSine()}) {
            LfoSine restarted = sine;
            restarted.reset();
            EXPECT_EQ(sine.process(), restarted.process());
        }
        // The triangle that sounded took one step on the last sample and runs on from it.
        LfoTriangle& ran = sources.mod == 1 ? modTriangle : panTriangle;
        LfoTriangle now = sources.mod == 1 ? delay.getModTriangle() : delay.getPanTriangle();
        if (sources.mod != 3) {
            ran.process();
            const float next = ran.process();
            EXPECT_EQ(now.process(), next);
            LfoTriangle restarted = sources.mod == 1 ? delay.getModTriangle() : delay.getPanTriangle();
            restarted.reset();
            EXPECT_NE(restarted.process(), next);
        }
        // A clearing sample leaves out only the read, the echo in the outputs and the write: its
        // input envelope and gate, the time's glide, both sources and their 10 Hz and 5 Hz one-poles
        // run on, so at the end of the clear each stands where its own stages stepped once a clearing
        // sample put it.
        OnePoleLpf envelope = delay.getInputEnvelope(), modFilter = delay.getModFilter(),
                   panFilter = delay.getPanFilter();
        HysteresisGate gate = delay.getGate();
        SmoothedValue time = delay.getDelaySmoother(), shift = delay.getEnvelopeShift();
        LfoSine modSine = delay.getModSine(), panSine = delay.getPanSine();
        LfoTriangle modRamp = delay.getModTriangle(), panRamp = delay.getPanTriangle();
        int cleared = 0;
        while (delay.getTransitionPhase() == SeamlessTimeChange::Phase::clearing) {
            const float l = sources.level * std::sin(0.031f * static_cast<float>(n));
            const float r = sources.level * std::cos(0.017f * static_cast<float>(n));
            const bool open = gate.process(envelope.processRectified(l + r)) != 0;
            const float t = time.process();
            shift.setCutoffHz(0.1f / std::min(t, 1.5f));
            float m = 0.0f;
            if (sources.mod == 0) {
                m = modSine.process();
            } else if (sources.mod == 1) {
                m = modRamp.process();
            } else {
                shift.setTarget(open ? 0.0f : -0.08f * t);
                m = shift.process();
            }
            modFilter.process(m * 0.7f);
            const float p = sources.pan == 0 ? panSine.process()
                            : sources.pan == 1 ? panRamp.process()
                                               : (open ? 0.0f : panSine.process());
            panFilter.process(p * 0.8f);
            sample();
            ++cleared;
        }
        EXPECT_EQ(cleared, 194);
        EXPECT_EQ(delay.getInputEnvelope().getState(), envelope.getState());
        EXPECT_EQ(delay.getModFilter().getState(), modFilter.getState());
        EXPECT_EQ(delay.getPanFilter().getState(), panFilter.getState());
        EXPECT_EQ(delay.getEnvelopeShift().getCurrent(), shift.getCurrent());
        EXPECT_NE(modFilter.getState(), 0.0f);
        EXPECT_NE(panFilter.getState(), 0.0f);
        for (auto [built, rebuilt] : {std::pair{delay.getModSine(), modSine}, std::pair{delay.getPanSine(), panSine}}) {
            EXPECT_EQ(built.process(), rebuilt.process());
        }
        for (auto [built, rebuilt] :
             {std::pair{delay.getModTriangle(), modRamp}, std::pair{delay.getPanTriangle(), panRamp}}) {
            EXPECT_EQ(built.process(), rebuilt.process());
        }
    }
}

// A block of 13 equals 13 single samples once every control is applied at once.
TEST(ModDelay, ABlockOfThirteenEqualsThirteenSingleSamples) {
    ModDelay blocks(13, kRate);
    ModDelay singles(13, kRate);
    for (ModDelay* d : {&blocks, &singles}) {
        echoesOnly(*d, 0.0317f, 0.6f);
        d->setModDepth(1.0f, true);
        d->setModRateHz(3.0f, true);
        d->setDlyModType(1);
    }
    std::vector<float> in(13 * 300);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.01f * static_cast<float>(i));
    }
    // The random drift steps once a call; the triangle source does not read it.
    EXPECT_EQ(runLeft(blocks, in, 13), runLeft(singles, in, 1));
}

// Each sample's inputs are read before its outputs are written: both delays run in place (outputs on
// their inputs) play bit for bit as when their outputs are apart, with the two inputs apart, a mix
// that keeps the dry paths and a pan that moves the echo between the sides.
TEST(ModDelay, BothDelaysPlayInPlaceAsWithTheirOutputsApart) {
    const std::vector<float> noiseL = delaytest::noise(static_cast<std::size_t>(kBlock) * 200, 7u);
    const std::vector<float> noiseR = delaytest::noise(static_cast<std::size_t>(kBlock) * 200, 8u);
    const auto run = [&](ModDelayCore& d, bool inPlace) {
        d.setMix(0.4f, true);
        d.setDelayTime(0.0213f, true);
        d.setFeedback(0.5f, true);
        d.setModDepth(0.6f, true);
        d.setModRateHz(2.0f, true);
        d.setPanDepth(0.8f, true);
        d.setPanRateHz(3.0f, true);
        std::vector<float> l = noiseL, r = noiseR, outL(l.size()), outR(l.size());
        for (std::size_t i = 0; i < l.size(); i += kBlock) {
            float* const toL = inPlace ? l.data() + i : outL.data() + i;
            float* const toR = inPlace ? r.data() + i : outR.data() + i;
            d.process(l.data() + i, l.data() + i + kBlock, r.data() + i, toL, toR);
        }
        return inPlace ? std::pair{l, r} : std::pair{outL, outR};
    };
    ModDelay full(kBlock, kRate), fullInPlace(kBlock, kRate);
    ModDelayJUX compact(kBlock, kRate), compactInPlace(kBlock, kRate);
    const auto fullApart = run(full, false);
    EXPECT_NE(fullApart.first, fullApart.second);
    EXPECT_EQ(run(fullInPlace, true), fullApart);
    EXPECT_EQ(run(compactInPlace, true), run(compact, false));
}

// The core as built: its eight block values step with 0.1 s at fs / B and the delay time with 0.02 s
// at fs; the delay oscillators run at 0.6 Hz with 0.005 s of swing, the pan oscillators at 0.5 Hz
// with 0.5; the input envelope has a 0.01 s time constant and the gate closes at -55 dB and opens at
// -45 dB; the random drift passes a 0.5 Hz one-pole at the block rate, the delay and pan
// modulations 10 Hz and 5 Hz one-poles. Each figure is held against its neighbours half a unit of
// its last digit away.
TEST(ModDelay, TheCoresOscillatorsGateAndSmoothersHaveTheirFigures) {
    ModDelay delay(kBlock, kRate);
    for (int which = 0; which < 8; ++which) {
        SCOPED_TRACE(which);
        delaytest::expectTimeConstant(delay.getBlockSmoother(which), 0.1f, 0.05f, kRate / kBlock);
        // As built every control smoother, the cut frequencies' included, stands at 0.
        EXPECT_EQ(delay.getBlockSmoother(which).getCurrent(), 0.0f);
        EXPECT_EQ(delay.getBlockSmoother(which).getTarget(), 0.0f);
    }
    delaytest::expectTimeConstant(delay.getDelaySmoother(), 0.02f, 0.005f, kRate);
    EXPECT_EQ(delay.getDelaySmoother().getCurrent(), 0.0f);
    EXPECT_EQ(delay.getEnvelopeShift().getCurrent(), 0.0f);
    EXPECT_EQ(delay.getEnvelopeShift().getInputWeight(), SmoothedValue(0.0f, 0.1f, kRate).getInputWeight());
    for (const Lfo* lfo : {static_cast<const Lfo*>(&delay.getModSine()), static_cast<const Lfo*>(&delay.getModTriangle())}) {
        EXPECT_EQ(lfo->getFreq(), 0.6f);
        EXPECT_EQ(lfo->getAmplitude(), 0.005f);
        EXPECT_EQ(lfo->getOffset(), 0.0f);
    }
    for (const Lfo* lfo : {static_cast<const Lfo*>(&delay.getPanSine()), static_cast<const Lfo*>(&delay.getPanTriangle())}) {
        EXPECT_EQ(lfo->getFreq(), 0.5f);
        EXPECT_EQ(lfo->getAmplitude(), 0.5f);
        EXPECT_EQ(lfo->getOffset(), 0.0f);
    }
    EXPECT_NEAR(delay.getGate().getCloseLevel(), std::pow(10.0, -55.0 / 20.0), 1e-7);
    EXPECT_NEAR(delay.getGate().getOpenLevel(), std::pow(10.0, -45.0 / 20.0), 1e-7);
    const auto weight = [](float hz, float rate) { return OnePoleLpf(hz, rate).getInputWeight(); };
    const struct {
        const char* what;
        const OnePoleLpf& filter;
        float hz, halfUnit, rate;
    } filters[] = {{"drift", delay.getDriftFilter(), 0.5f, 0.05f, kRate / kBlock},
                   {"delay modulation", delay.getModFilter(), 10.0f, 0.5f, kRate},
                   {"pan modulation", delay.getPanFilter(), 5.0f, 0.5f, kRate}};
    for (const auto& f : filters) {
        EXPECT_EQ(f.filter.getInputWeight(), weight(f.hz, f.rate)) << f.what;
        EXPECT_NE(f.filter.getInputWeight(), weight(f.hz - f.halfUnit, f.rate)) << f.what;
        EXPECT_NE(f.filter.getInputWeight(), weight(f.hz + f.halfUnit, f.rate)) << f.what;
    }
    const auto envelopeWeight = [](float seconds) {
        return OnePoleLpf::initFromTimeConstant(seconds, kRate).getInputWeight();
    };
    // The feedback path as built, before the first block sets its cuts: the high-cut at fs/2 - 10 Hz
    // and the low-cut lag at 15 Hz.
    EXPECT_EQ(delay.getHighCut().getInputWeight(), weight(kRate / 2.0f - 10.0f, kRate));
    EXPECT_NE(delay.getHighCut().getInputWeight(), weight(kRate / 2.0f - 10.5f, kRate));
    EXPECT_NE(delay.getHighCut().getInputWeight(), weight(kRate / 2.0f - 9.5f, kRate));
    const auto lag = [](float hz) { return OnePoleLag(hz, kRate, 0.0f).coefficient(); };
    EXPECT_EQ(delay.getLowCutLag().coefficient(), lag(15.0f));
    EXPECT_NE(delay.getLowCutLag().coefficient(), lag(14.5f));
    EXPECT_NE(delay.getLowCutLag().coefficient(), lag(15.5f));
    EXPECT_EQ(delay.getLowCutLag().state(), 0.0f);
    EXPECT_EQ(delay.getInputEnvelope().getInputWeight(), envelopeWeight(0.01f));
    EXPECT_NE(delay.getInputEnvelope().getInputWeight(), envelopeWeight(0.005f));
    EXPECT_NE(delay.getInputEnvelope().getInputWeight(), envelopeWeight(0.015f));
}

// The envelope source, with the gate closed on silence: it glides towards -0.08 times the delay
// time, through a smoother whose cutoff is 0.1 / min(T, 1.5) Hz.
TEST(ModDelay, TheEnvelopeShiftAimsAtEightPercentShorterWithATimeBoundGlide) {
    for (const float seconds : {1.0f, 0.5f, 2.0f}) {
        ModDelay delay(kBlock, kRate);
        delay.setDlyModType(3);
        delay.setDelayTime(seconds, true);
        runLeft(delay, std::vector<float>(kBlock, 0.0f));
        const float t = delay.getDelayTime();
        EXPECT_NEAR(t, seconds, 1e-6f);
        EXPECT_NEAR(delay.getEnvelopeShift().getTarget(), -0.08f * t, 1e-7f) << seconds;
        SmoothedValue glide(kRate);
        glide.setCutoffHz(0.1f / std::min(seconds, 1.5f));
        EXPECT_EQ(delay.getEnvelopeShift().getInputWeight(), glide.getInputWeight()) << seconds;
        // The shift's coefficient takes the fast form, whose steps at these cutoffs (about 7.6e-6)
        // are coarser than the figure's digits: the cutoff is held as the form makes it.
    }
}

// Reset jumps the controls to their targets and empties the line, the feedback filters, the
// interpolator and the sine oscillators: a used delay reset plays as a fresh one set alike. With the
// envelope source and the gated pan the input envelope and the envelope shift are heard too: reset
// mid-note (the gate open, the shift's target 0 and its glide not yet there), the envelope starts
// empty and the shift at its target, so the gate closes and opens again, and the shift and the
// gated pan sine move, sample for sample as in the fresh twin.
TEST(ModDelay, AResetDelayPlaysAsAFreshOne) {
    struct Sources {
        int mod;
        int pan;
    };
    for (const Sources sources : {Sources{0, 0}, Sources{3, 4}}) {
        SCOPED_TRACE(testing::Message() << "mod " << sources.mod << ", pan " << sources.pan);
        const auto setUp = [&sources](ModDelay& d) {
            d.setDelayTime(0.1f, true);
            d.setMix(0.5f, true);
            d.setFeedback(0.6f, true);
            d.setModDepth(0.5f, true);
            d.setModRateHz(2.0f, true);
            d.setPanDepth(0.5f, true);
            d.setPanRateHz(1.0f, true);
            d.setFBHighCut(0.3f, true);
            d.setFBLowCut(0.2f, true);
            d.setDlyModType(sources.mod);
            d.setPanModType(sources.pan);
        };
        ModDelay used(kBlock, kRate), fresh(kBlock, kRate);
        setUp(used);
        setUp(fresh);
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        const auto blockOf = [&](int b) {
            for (int i = 0; i < kBlock; ++i) {
                l[i] = r[i] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
        };
        for (int b = 0; b < 100; ++b) {
            blockOf(b);
            used.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
        }
        if (sources.mod == 3) {
            HysteresisGate gate = used.getGate(); // a level between its two keeps its state
            ASSERT_EQ(gate.process(0.5f * (gate.getCloseLevel() + gate.getOpenLevel())), 1) << "reset mid-note";
            ASSERT_EQ(used.getEnvelopeShift().getTarget(), 0.0f);
            ASSERT_NE(used.getEnvelopeShift().getCurrent(), 0.0f) << "the shift still on its way";
        }
        used.setMix(0.8f, false); // a glide under way is finished by the reset
        fresh.setMix(0.8f, true);
        used.reset();
        std::vector<float> freshL(kBlock), freshR(kBlock);
        for (int b = 0; b < 100; ++b) {
            blockOf(b);
            used.process(l.data(), l.data() + kBlock, r.data(), outL.data(), outR.data());
            fresh.process(l.data(), l.data() + kBlock, r.data(), freshL.data(), freshR.data());
            ASSERT_EQ(outL, freshL) << b;
            ASSERT_EQ(outR, freshR) << b;
        }
    }
}

// Reset jumps the eight control glides to their targets but leaves the delay time's glide running:
// a time on its way from 0.1 s to 1 s goes on from where it was, step for step as in a twin that
// was not reset.
TEST(ModDelay, AResetLeavesTheDelayTimeGliding) {
    ModDelay used(kBlock, kRate), twin(kBlock, kRate);
    std::vector<float> l(kBlock, 0.1f), outL(kBlock), outR(kBlock);
    for (ModDelay* d : {&used, &twin}) {
        d->setDelayTime(0.1f, true);
        d->process(l.data(), l.data() + kBlock, l.data(), outL.data(), outR.data());
        d->setDelayTime(1.0f, false);
        d->setMix(0.7f, false);
        d->setFeedback(0.4f, false);
        d->setModDepth(0.3f, false);
        d->setPanRateHz(3.0f, false);
        // The other four glides too, so that each of the eight is under way when the reset comes.
        d->setFBLowCut(0.5f, false);
        d->setFBHighCut(0.5f, false);
        d->setModRateHz(4.0f, false);
        d->setPanDepth(0.6f, false);
        d->process(l.data(), l.data() + kBlock, l.data(), outL.data(), outR.data());
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_NE(used.getBlockSmoother(k).getCurrent(), used.getBlockSmoother(k).getTarget()) << k;
    }
    used.reset();
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(used.getBlockSmoother(k).getCurrent(), used.getBlockSmoother(k).getTarget()) << k;
    }
    const float gliding = used.getDelaySmoother().getCurrent();
    EXPECT_EQ(gliding, twin.getDelaySmoother().getCurrent());
    EXPECT_GT(gliding, 0.1f);
    EXPECT_LT(gliding, 0.5f);
    for (int b = 0; b < 3; ++b) {
        used.process(l.data(), l.data() + kBlock, l.data(), outL.data(), outR.data());
        twin.process(l.data(), l.data() + kBlock, l.data(), outL.data(), outR.data());
        ASSERT_EQ(used.getDelayTime(), twin.getDelayTime()) << b;
    }
}

TEST(ModDelay, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, feedback, mix, cut, rate, depth;
        int modType, panType;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0, 0}, {0.03f, 1.0f, 1.0f, 0.0f, 10.0f, 1.0f, 1, 1},
        {2.0f, 1.0f, 1.0f, 1.0f, 0.1f, 1.0f, 2, 4}, {0.001f, 5.0f, 3.0f, 9.0f, 99.0f, 9.0f, 3, 4},
        {kNan, kNan, kNan, kNan, kNan, kNan, 7, 2}, {inf, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 3, 0}};
    std::vector<float> in(static_cast<std::size_t>(2.0f * kRate));
    unsigned seed = 61;
    for (std::size_t i = 0; i < in.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Noise that stops halfway, so the gated sources switch.
        in[i] = i < in.size() / 2 ? static_cast<float>(seed >> 8) / 16777216.0f - 0.5f : 0.0f;
    }
    for (const Setting& s : table) {
        ModDelay full(kBlock, kRate);
        ModDelayJUX compact(kBlock, kRate);
        for (ModDelayCore* d : {static_cast<ModDelayCore*>(&full), static_cast<ModDelayCore*>(&compact)}) {
            d->setDelayTime(s.time, true);
            d->setFeedback(s.feedback, true);
            d->setMix(s.mix, true);
            d->setFBLowCut(s.cut, true);
            d->setFBHighCut(s.cut, true);
            d->setModRateHz(s.rate, true);
            d->setPanRateHz(s.rate, true);
            d->setModDepth(s.depth, true);
            d->setPanDepth(s.depth, true);
            d->setDlyModType(s.modType);
            d->setPanModType(s.panType);
        }
        std::vector<float> outL(in.size()), outR(in.size());
        ModDelayCore* const delays[] = {&full, &compact};
        for (ModDelayCore* d : delays) {
            AllocationCounter allocations;
            full.setDelayTimeSeamless(s.time);
            for (std::size_t i = 0; i + kBlock <= in.size(); i += kBlock) {
                d->process(in.data() + i, in.data() + i + kBlock, in.data() + i, outL.data() + i, outR.data() + i);
            }
            EXPECT_EQ(allocations.count(), 0u);
            for (std::size_t i = 0; i < in.size() - kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << s.time << " " << s.feedback;
                ASSERT_LT(std::max(std::fabs(outL[i]), std::fabs(outR[i])), 16.0f) << s.time << " " << s.feedback;
            }
        }
    }
}

} // namespace

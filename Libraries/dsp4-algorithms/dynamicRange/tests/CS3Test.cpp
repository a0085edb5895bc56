#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dynamicRange/CS3/CS3.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

TEST(CS3, AttackAndSustainSetTheCompressorTimes) {
    struct Case {
        float attack;
        float sustain;
        float releaseSec;
        float attackSec;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.015f, 0.002f}, {0.0f, 1.0f, 1.0f, 0.004f},     {0.0f, 0.0f, 0.1f, 0.004f},
        {1.0f, 1.0f, 0.1f, 0.002f},   {0.5f, 0.5f, 0.30375f, 0.003f},
    };
    for (const Case& c : cases) {
        CS3 cs3(kBlock, kRate);
        cs3.setAttack(c.attack);
        cs3.setSustain(c.sustain);
        EXPECT_NEAR(cs3.getReleaseTime(), c.releaseSec, 1e-6f) << c.attack << " " << c.sustain;
        EXPECT_NEAR(cs3.getAttackTime(), c.attackSec, 1e-7f) << c.attack << " " << c.sustain;
        for (float ignored : {1.2f, -0.1f, std::nanf("")}) {
            cs3.setAttack(ignored);
            cs3.setSustain(ignored);
        }
        EXPECT_NEAR(cs3.getReleaseTime(), c.releaseSec, 1e-6f) << "after values outside the knob";
    }
}

// The knobs start at 0.5: a single setter blends its own knob with the other's 0.5 (release
// 0.0575 s or 0.55 s, attack 2 ms or 3 ms) and reads the make-up taper at 0.5 (0.5 dB).
TEST(CS3, ASingleSetterBlendsWithTheOtherKnobsStartAtHalf) {
    CS3 attackOnly(kBlock, kRate);
    attackOnly.setAttack(1.0f);
    EXPECT_NEAR(attackOnly.getReleaseTime(), 0.0575f, 1e-6f);
    EXPECT_NEAR(attackOnly.getAttackTime(), 0.002f, 1e-7f);
    EXPECT_EQ(attackOnly.getAttackSustainGain(), std::pow(10.0f, 0.5f / 20.0f));
    EXPECT_EQ(attackOnly.getInputGain(), 1.0f) << "the boost waits for setSustain";

    CS3 sustainOnly(kBlock, kRate);
    sustainOnly.setSustain(1.0f);
    EXPECT_NEAR(sustainOnly.getReleaseTime(), 0.55f, 1e-6f);
    EXPECT_NEAR(sustainOnly.getAttackTime(), 0.003f, 1e-7f);
    EXPECT_EQ(sustainOnly.getAttackSustainGain(), std::pow(10.0f, 0.5f / 20.0f));
}

// Sustain 1 boosts the input by 38 dB (79.43). The attack/sustain make-up is the taper at
// attack x sustain in dB times the tone's factor: 1.25 dB at both 1; tone 0.5 sets the factor to 0
// but the make-up stays until the next attack or sustain setting, which makes it 1.
TEST(CS3, TheSustainBoostAndTheAttackSustainMakeUpFollowTheirSetters) {
    CS3 cs3(kBlock, kRate);
    cs3.setSustain(1.0f);
    EXPECT_NEAR(cs3.getInputGain(), 79.43f, 5e-3f);
    cs3.setAttack(1.0f);
    EXPECT_EQ(cs3.getAttackSustainGain(), std::pow(10.0f, 1.25f / 20.0f));
    cs3.setTone(0.5f);
    EXPECT_EQ(cs3.getAttackSustainGain(), std::pow(10.0f, 1.25f / 20.0f)) << "not until the next setting";
    // A tone outside the knob is ignored: the factor 0 of tone 0.5 stays.
    for (float ignored : {1.2f, -0.1f, std::nanf("")}) {
        cs3.setTone(ignored);
    }
    cs3.setAttack(1.0f);
    EXPECT_EQ(cs3.getAttackSustainGain(), 1.0f);
}

// The attack/sustain make-up along its taper of attack x sustain (points 0, 0, 0.25, 0.25, 0.5,
// 0.5, 0.75, 0.75, 0.75, 1, 1.25 dB a tenth apart), on the points and between them, with full
// sustain so that the product is the attack knob.
TEST(CS3, TheAttackSustainMakeUpFollowsItsTaperPointByPoint) {
    const std::pair<float, float> cases[] = {
        {0.1f, 0.0f},  {0.15f, 0.125f}, {0.2f, 0.25f}, {0.35f, 0.375f}, {0.4f, 0.5f},  {0.45f, 0.5f},
        {0.5f, 0.5f},  {0.55f, 0.625f}, {0.6f, 0.75f}, {0.7f, 0.75f},   {0.75f, 0.75f}, {0.8f, 0.75f},
        {0.85f, 0.875f}, {0.9f, 1.0f},  {0.95f, 1.125f},
    };
    for (const auto& [product, db] : cases) {
        CS3 cs3(kBlock, kRate);
        cs3.setSustain(1.0f);
        cs3.setAttack(product);
        EXPECT_EQ(cs3.getAttackSustainGain(), std::pow(10.0f, db / 20.0f)) << product;
    }
}

// Peak of the settled output for a 440 Hz sine of the given amplitude.
float settledPeak(CS3& cs3, float amplitude) {
    std::vector<float> left(kBlock), right(kBlock);
    float peak = 0.0f;
    const int blocks = 44100 / kBlock;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            left[i] = amplitude * std::sin(2.0f * kPi * 440.0f * static_cast<float>(b * kBlock + i) / kRate);
            right[i] = left[i];
        }
        cs3.process(left.data(), right.data(), left.data(), right.data());
        if (b > blocks - 100) {
            peak = std::max(peak, *std::max_element(left.begin(), left.end()));
        }
    }
    return peak;
}

// A sustainer: with full sustain, a 30 dB quieter note comes out within a few dB of a loud one,
// and the level knob scales the result by its taper (-60 dB at 0, -1.5 dB at 1).
TEST(CS3, FullSustainEvensOutTheLevelAndTheLevelKnobScalesIt) {
    auto peakFor = [](float amplitude, float levelKnob) {
        CS3 cs3(kBlock, kRate);
        cs3.setSustain(1.0f);
        cs3.setLevel(levelKnob, true);
        return settledPeak(cs3, amplitude);
    };
    const float loud = peakFor(0.5f, 1.0f);
    const float quiet = peakFor(0.5f * std::pow(10.0f, -30.0f / 20.0f), 1.0f);
    EXPECT_GT(loud, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(quiet / loud), 0.0f, 4.0f);
    EXPECT_NEAR(20.0f * std::log10(peakFor(0.5f, 0.0f) / loud), -58.5f, 0.1f);

    CS3 silent(kBlock, kRate); // no setLevel (levels outside the knob are ignored): the smoother is still at 0
    for (float ignored : {1.2f, -0.1f, std::nanf("")}) {
        silent.setLevel(ignored, true);
    }
    EXPECT_EQ(settledPeak(silent, 0.5f), 0.0f);
}

// A knob outside 0..1 or not a number changes nothing at all, mid-run: a sustainer given one plays
// bit for bit as its twin that was not, also as the other knobs move after it, one at a time (so that
// nothing the refused setter might have stored half-way, a knob or a make-up, comes out later).
TEST(CS3, AKnobOutsideItsRangeChangesNothing) {
    using Setter = void (*)(CS3&, float);
    const std::pair<const char*, Setter> setters[] = {
        {"attack", [](CS3& c, float v) { c.setAttack(v); }},
        {"sustain", [](CS3& c, float v) { c.setSustain(v); }},
        {"tone", [](CS3& c, float v) { c.setTone(v); }},
        {"level at once", [](CS3& c, float v) { c.setLevel(v, true); }},
        {"level gliding", [](CS3& c, float v) { c.setLevel(v, false); }},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& [name, set] : setters) {
        for (const float bad : {1.2f, -0.1f, std::nanf(""), inf, -inf}) {
            CS3 refused(kBlock, kRate), twin(kBlock, kRate);
            for (CS3* cs3 : {&refused, &twin}) {
                cs3->setTone(0.3f);
                cs3->setSustain(0.7f);
                cs3->setAttack(0.8f); // attack x sustain on a part of its taper above 0 dB
                cs3->setLevel(0.8f, true);
            }
            for (int b = 0; b < 60; ++b) {
                if (b == 10) {
                    set(refused, bad);
                }
                // The other knobs move a few blocks apart, each heard before the next.
                for (CS3* cs3 : {&refused, &twin}) {
                    if (b == 20) {
                        cs3->setSustain(0.4f);
                    } else if (b == 25) {
                        cs3->setTone(0.8f);
                    } else if (b == 30) {
                        cs3->setAttack(0.9f);
                    } else if (b == 35) {
                        cs3->setSustain(0.55f);
                    } else if (b == 40) {
                        cs3->setLevel(0.6f, false);
                    }
                }
                std::vector<float> in(kBlock), a(kBlock), c(kBlock);
                for (int i = 0; i < kBlock; ++i) {
                    in[i] = 0.3f * std::sin(2.0f * kPi * 220.0f * static_cast<float>(b * kBlock + i) / kRate);
                }
                refused.processMono(in.data(), a.data());
                twin.processMono(in.data(), c.data());
                ASSERT_EQ(a, c) << name << " " << bad << ", block " << b;
            }
        }
    }
}

// The stereo form runs the mono form over 0.5 x left + 0.5 x right and writes its block to both
// outputs, into separate buffers or in place.
TEST(CS3, TheStereoFormRunsTheMonoMixAndCopiesItToBothSides) {
    for (const bool inPlace : {false, true}) {
        CS3 stereo(kBlock, kRate), mono(kBlock, kRate);
        for (CS3* cs3 : {&stereo, &mono}) {
            cs3->setSustain(0.8f);
            cs3->setTone(0.3f);
            cs3->setLevel(0.9f, true);
        }
        for (int b = 0; b < 40; ++b) {
            std::vector<float> left(kBlock), right(kBlock), mix(kBlock), expected(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i) / kRate;
                left[i] = 0.4f * std::sin(2.0f * kPi * 330.0f * t);
                right[i] = 0.1f * std::sin(2.0f * kPi * 1250.0f * t);
                mix[i] = 0.5f * left[i] + 0.5f * right[i];
            }
            mono.processMono(mix.data(), expected.data());
            std::vector<float> outL(kBlock, 9.0f), outR(kBlock, 9.0f);
            if (inPlace) {
                stereo.process(left.data(), right.data(), left.data(), right.data());
                outL = left;
                outR = right;
            } else {
                stereo.process(left.data(), right.data(), outL.data(), outR.data());
            }
            ASSERT_EQ(outL, expected) << (inPlace ? "in place" : "apart") << ", block " << b;
            ASSERT_EQ(outR, expected) << (inPlace ? "in place" : "apart") << ", block " << b;
        }
    }
}

// A sustainer built with no samples a block (or a faulty negative count) runs blocks of nothing: both
// forms leave the caller's buffers as they were, in place and apart.
TEST(CS3, ABlockSizeBelowOneRunsNothing) {
    for (const int blockSize : {0, -1, -64}) {
        CS3 cs3(blockSize, kRate);
        cs3.setSustain(0.8f);
        cs3.setLevel(1.0f, true);
        std::vector<float> left(8, 0.25f), right(8, -0.5f), outL(8, 7.0f), outR(8, 9.0f);
        cs3.process(left.data(), right.data(), outL.data(), outR.data());
        cs3.process(left.data(), right.data(), left.data(), right.data());
        cs3.processMono(left.data(), outL.data());
        EXPECT_EQ(left, std::vector<float>(8, 0.25f)) << blockSize;
        EXPECT_EQ(right, std::vector<float>(8, -0.5f)) << blockSize;
        EXPECT_EQ(outL, std::vector<float>(8, 7.0f)) << blockSize;
        EXPECT_EQ(outR, std::vector<float>(8, 9.0f)) << blockSize;
    }
}

// The chain with its own figures, block for block: the input boosted by 38 x sustain dB, an 85 Hz
// high-pass, the limiter (threshold -9 dB, knee 6 dB, the largest float as ratio, attack
// 0.002 + 0.002 (1 - attack) s, the release blend, make-up 0.5 x sustain + 0.75 x attack dB gliding),
// the 630 Hz Q 0.5 shelf at the tone taper's gain, a 10 kHz low-pass, then the level, the tone level
// and the attack-sustain make-up; the five tapers with their points. A level set without
// immediate glides from 0 through a 49.73592 Hz smoother stepped once a block. A sustainer given only
// its level runs as built: no boost, the limiter's 2 ms attack and 0.1 s release with no make-up, the
// shelf at 0 dB, and unit tone level and attack-sustain make-up.
TEST(CS3, TheChainRunsItsFiltersLimiterAndTapersAsWritten) {
    const auto taper = [](std::vector<float> points) {
        TaperPiecewiseLinear t;
        t.init(std::move(points));
        return t;
    };
    TaperPiecewiseLinear tone = taper({-9.25f, 0.0f, 10.0f});
    TaperPiecewiseLinear toneLevel = taper({0.75f, 1.5f, 0.0f});
    TaperPiecewiseLinear attackSustain = taper({0.0f, 0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 0.75f, 1.0f, 1.25f});
    TaperPiecewiseLinear toneFactor = taper({1.0f, 0.0f, 1.0f});
    TaperPiecewiseLinear levelDb = taper({-60.0f, -25.0f, -18.0f, -6.6f, -1.5f});
    const auto db = [](float v) { return std::pow(10.0f, v / 20.0f); };
    struct Knobs {
        float tone, sustain, attack, level;
        bool immediate;
        bool asBuilt = false; // only the level is set
    };
    for (const Knobs& k : {Knobs{0.8f, 0.6f, 0.3f, 0.7f, true}, Knobs{0.2f, 1.0f, 0.0f, 0.4f, true},
                           Knobs{0.5f, 0.0f, 1.0f, 1.0f, true}, Knobs{0.6f, 0.7f, 0.4f, 0.9f, false},
                           Knobs{0.5f, 0.5f, 0.5f, 0.8f, true, true}}) {
        CS3 cs3(kBlock, kRate);
        if (!k.asBuilt) {
            cs3.setTone(k.tone);
            cs3.setSustain(k.sustain);
            cs3.setAttack(k.attack);
        }
        cs3.setLevel(k.level, k.immediate);

        OnePoleHpf highPass(85.0f, kRate, kBlock);
        OnePoleLpfWithZero lowPass(10000.0f, kRate, kBlock);
        SVHighShelf shelf(0.0f, 630.0f, 0.5f, kRate);
        CompressorSoftKnee limiter(kBlock, kRate, 0.002f, 0.1f, -9.0f, 3.4028235e38f, 6.0f);
        if (!k.asBuilt) {
            shelf.setGainDB(tone.calc(k.tone));
            limiter.setAttackTime((1.0f - k.attack) * 0.002f + 0.002f);
            limiter.setReleaseTime(cs3.getReleaseTime());
            limiter.setMakeupGainDB(0.5f * k.sustain + 0.75f * k.attack, false);
        }
        SmoothedValue level(49.73592f, kRate / kBlock);
        level.setTarget(db(levelDb.calc(k.level)), k.immediate);
        const float inputGain = k.asBuilt ? 1.0f : db(38.0f * k.sustain);
        const float trim = k.asBuilt ? 1.0f : db(toneLevel.calc(k.tone));
        const float makeup = k.asBuilt ? 1.0f : db(attackSustain.calc(k.sustain * k.attack) * toneFactor.calc(k.tone));

        for (int b = 0; b < 200; ++b) {
            std::vector<float> in(kBlock), out(kBlock), expected(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(b * kBlock + i) / kRate;
                in[i] = (b < 100 ? 0.3f : 0.01f) * std::sin(2.0f * kPi * 220.0f * t);
            }
            cs3.processMono(in.data(), out.data());
            const float l = level.process();
            for (int i = 0; i < kBlock; ++i) {
                expected[i] = in[i] * inputGain;
            }
            highPass.processBlock(expected.data(), expected.data());
            limiter.process(expected.data());
            shelf.processInPlace(expected.data(), kBlock);
            lowPass.processBlock(expected.data(), expected.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], l * expected[i] * trim * makeup) << "tone " << k.tone << ", block " << b << ", sample " << i;
            }
        }
    }
}

} // namespace

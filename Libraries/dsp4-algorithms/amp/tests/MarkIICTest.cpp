#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/MarkIIC/MarkIICClassA.h"
#include "amp/MarkIIC/MarkIICClassAB.h"
#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/MarkIICTables.h"
#include "tables/fitted/MarkIICCurves.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;
using ClassA = stereoamp::MonoUnit<MarkIICClassA>;
using ClassAB = stereoamp::MonoUnit<MarkIICClassAB>;
constexpr double kPi = 3.141592653589793;

template <typename Unit> std::vector<float> noiseAfter(const std::function<void(Unit&)>& settings) {
    return stereoamp::afterSettings<Unit>(settings);
}

// The settings a preset load gives both classes (the switches off: the bass-shift shelf and the deep
// bell in).
template <typename Unit> void preset(Unit& u) {
    u.amp.setBassShift(false);
    u.amp.setDeep(false);
    u.amp.setGain(0.6f, true);
    u.amp.setMasterVolume(0.7f, true);
    u.amp.setBass(0.5f, true);
    u.amp.setMid(0.5f, true);
    u.amp.setTreb(0.5f, true);
    u.amp.setPresence(0.5f, true);
}

TEST(MarkIIC, SwitchesAndClampsTakeTheirRows) {
    struct Case {
        const char* name;
        std::function<void(ClassA&)> set, same;
    };
    const std::vector<Case> cases = {
        {"sag -1 is setting 0", [](ClassA& u) { u.amp.setSag(-1, false); }, [](ClassA& u) { u.amp.setSag(0, false); }},
        {"sag 7 is setting 2", [](ClassA& u) { u.amp.setSag(7, false); }, [](ClassA& u) { u.amp.setSag(2, false); }},
        {"treble 1.5 is 1", [](ClassA& u) { u.amp.setTreb(1.5f, true); }, [](ClassA& u) { u.amp.setTreb(1.0f, true); }},
        {"gain immediate is gain gliding", [](ClassA& u) { u.amp.setGain(0.9f, true); },
         [](ClassA& u) { u.amp.setGain(0.9f, false); }},
        {"a band set while the equaliser is out is not heard", [](ClassA& u) { u.amp.setLowGEQ(12.0f, false); },
         [](ClassA&) {}},
        // The bands hold at +-12 dB: a unit stores and passes on 20 or -20 as given.
        {"low band 20 dB is 12 dB",
         [](ClassA& u) {
             u.amp.setEnableGEQ(true);
             u.amp.setLowGEQ(20.0f, false);
         },
         [](ClassA& u) {
             u.amp.setEnableGEQ(true);
             u.amp.setLowGEQ(12.0f, false);
         }},
        {"high band -20 dB is -12 dB",
         [](ClassA& u) {
             u.amp.setEnableGEQ(true);
             u.amp.setHighGEQ(-20.0f, true);
         },
         [](ClassA& u) {
             u.amp.setEnableGEQ(true);
             u.amp.setHighGEQ(-12.0f, true);
         }},
    };
    for (const Case& c : cases) {
        const auto with = [&](const std::function<void(ClassA&)>& f) {
            return noiseAfter<ClassA>([&](ClassA& u) {
                preset(u);
                f(u);
            });
        };
        EXPECT_EQ(with(c.set), with(c.same)) << c.name;
    }
    const std::vector<std::pair<const char*, std::function<void(ClassA&)>>> changes = {
        {"sag, driven hard",
         [](ClassA& u) {
             u.amp.setGain(1.0f, true);
             u.amp.setMasterVolume(1.0f, true);
             u.amp.setSag(2, false);
         }},
        {"bright", [](ClassA& u) { u.amp.setBright(true); }},
        {"bass shift", [](ClassA& u) { u.amp.setBassShift(true); }},
        {"deep", [](ClassA& u) { u.amp.setDeep(true); }},
        {"treble shift", [](ClassA& u) { u.amp.setTrebShift(true); }},
        {"equaliser",
         [](ClassA& u) {
             u.amp.setEnableGEQ(true);
             u.amp.setLowGEQ(12.0f, false);
         }},
    };
    const auto loud = [](ClassA& u) {
        u.amp.setGain(1.0f, true);
        u.amp.setMasterVolume(1.0f, true);
    };
    for (const auto& change : changes) {
        EXPECT_GT(maxDifference(noiseAfter<ClassA>([&](ClassA& u) {
                                    preset(u);
                                    change.second(u);
                                }),
                                noiseAfter<ClassA>([&](ClassA& u) {
                                    preset(u);
                                    if (change.first[0] == 's') {
                                        loud(u);
                                    }
                                })),
                  1e-4)
            << change.first;
    }

    MarkIICClassA amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.powerAmp().biasShiftThreshold(), 54.64362f);
    for (float x : {0.0f, 0.5f, 1.0f}) {
        amp.setBiasShiftThreshold(x);
        EXPECT_FLOAT_EQ(amp.powerAmp().biasShiftThreshold(), 52.0f + 4.0f * x);
    }
}

TEST(MarkIIC, LeadChannelAtGainZeroStillPassesChannelOne) {
    const auto peak = [](float gain) {
        return peakOf(noiseAfter<ClassAB>([=](ClassAB& u) {
                          preset(u);
                          u.amp.setGain(gain, true);
                      }),
                      50 * kBlock);
    };
    const float off = peak(0.0f), full = peak(1.0f);
    EXPECT_GT(off, 1e-3f) << "volume 1 at 1.0 carries channel 1";
    EXPECT_GT(full, 1.5f * off) << "the lead path adds to it";
}

// The preamp's gains are linear gains as they come: above 1 they boost (only the minimum 10^-5 is
// applied). The master volume is the last scale of the block, so 2 doubles the output exactly.
TEST(MarkIICPreamp, GainsAboveOneBoost) {
    const auto run = [](const std::function<void(MarkIICPreamp&)>& set) {
        MarkIICPreamp p(kBlock, kRate);
        p.setVolume1(1.0f);
        p.setLeadEnable(true);
        p.setLeadDrive(0.5f, true);
        p.setMasterVolume(1.0f, true);
        set(p);
        std::vector<float> all, out(kBlock);
        for (int b = 0; b < 40; ++b) {
            const std::vector<float> in = stereoamp::noiseBlock(b);
            p.process(in.data(), in.data() + kBlock, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    const std::vector<float> unity = run([](MarkIICPreamp&) {});
    const std::vector<float> doubled = run([](MarkIICPreamp& p) { p.setMasterVolume(2.0f, true); });
    ASSERT_GT(peakOf(unity), 1e-3f);
    for (std::size_t i = 0; i < unity.size(); ++i) {
        ASSERT_EQ(doubled[i], 2.0f * unity[i]) << "sample " << i;
    }
    struct Case {
        const char* name;
        std::function<void(MarkIICPreamp&)> atOne, atTwo;
    };
    const std::vector<Case> cases = {
        {"volume 1", [](MarkIICPreamp& p) { p.setVolume1(1.0f); }, [](MarkIICPreamp& p) { p.setVolume1(2.0f); }},
        {"lead drive", [](MarkIICPreamp& p) { p.setLeadDrive(1.0f, true); },
         [](MarkIICPreamp& p) { p.setLeadDrive(2.0f, true); }},
        {"lead master", [](MarkIICPreamp& p) { p.setLeadMaster(1.0f, true); },
         [](MarkIICPreamp& p) { p.setLeadMaster(2.0f, true); }},
    };
    for (const Case& c : cases) {
        EXPECT_GT(maxDifference(run(c.atOne), run(c.atTwo)), 1e-3) << c.name;
    }
}

// The preamp's four level smoothers hold their targets at 0.00001 from below: volume 1 (the bright
// switch's off side), the lead drive, the lead master and the master volume. A gain of 0, or below
// it, plays as 0.00001 bit for bit; 0.00002 is heard apart.
TEST(MarkIICPreamp, GainsBelowTheFloorPlayAsTheFloor) {
    const auto run = [](const std::function<void(MarkIICPreamp&)>& set) {
        MarkIICPreamp p(kBlock, kRate);
        p.setVolume1(1.0f);
        p.setLeadEnable(true);
        p.setLeadDrive(0.5f, true);
        p.setLeadMaster(1.0f, true);
        p.setMasterVolume(1.0f, true);
        set(p);
        std::vector<float> all, out(kBlock);
        for (int b = 0; b < 40; ++b) {
            const std::vector<float> in = stereoamp::noiseBlock(b);
            p.process(in.data(), in.data() + kBlock, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    struct Case {
        const char* name;
        std::function<void(MarkIICPreamp&, float)> set;
    };
    const Case cases[] = {
        {"volume 1", [](MarkIICPreamp& p, float v) { p.setVolume1(v); }},
        {"lead drive", [](MarkIICPreamp& p, float v) { p.setLeadDrive(v, true); }},
        {"lead master", [](MarkIICPreamp& p, float v) { p.setLeadMaster(v, true); }},
        {"master volume", [](MarkIICPreamp& p, float v) { p.setMasterVolume(v, true); }},
    };
    EXPECT_EQ(MarkIICPreamp::kMinimumGain, 0.00001f);
    for (const Case& c : cases) {
        const auto at = [&](float v) { return run([&](MarkIICPreamp& p) { c.set(p, v); }); };
        const std::vector<float> floor = at(0.00001f);
        EXPECT_EQ(at(0.0f), floor) << c.name;
        EXPECT_EQ(at(-1.0f), floor) << c.name;
        EXPECT_NE(at(0.00002f), floor) << c.name;
        EXPECT_GT(peakOf(floor), 0.0f) << c.name;
    }
}

// A master volume at the largest float carries the preamp's output past it; the amp's output stays
// finite meanwhile, and once the volume is back the amp plays as a fresh one does (the equaliser,
// heard or not, holds no infinity or NaN).
template <typename Unit> void expectBackAfterTheLargestMasterVolume(const char* name) {
    constexpr int kSettle = 1400; // about 2 s
    Unit fresh(kBlock, kRate, 1.0f), driven(kBlock, kRate, 1.0f);
    preset(fresh);
    preset(driven);
    stereoamp::runNoise(fresh, kSettle);
    for (const bool immediate : {true, false}) {
        driven.amp.setMasterVolume(std::numeric_limits<float>::max(), immediate);
        const std::vector<float> out = stereoamp::runNoise(driven, 4);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); })) << name;
    }
    driven.amp.setMasterVolume(0.7f, false);
    stereoamp::runNoise(driven, kSettle);
    const float expected = peakOf(stereoamp::runNoise(fresh, 20));
    const float after = peakOf(stereoamp::runNoise(driven, 20));
    ASSERT_GT(expected, 1e-3f) << name;
    EXPECT_NEAR(after, expected, 0.01f * expected) << name;
}

TEST(MarkIIC, PlaysAgainAfterTheLargestMasterVolume) {
    expectBackAfterTheLargestMasterVolume<ClassA>("class A");
    expectBackAfterTheLargestMasterVolume<ClassAB>("class AB");
}

// The equaliser's gain at 80 Hz right after its switch is turned on, with the low band set long
// before while it was out.
// The power amp's feedback loop takes no guard: its curves hold any input, NaN and infinities
// included, to their ranges, so a block of such samples leaves every output finite.
template <typename PowerAmp> void expectPowerAmpFiniteOnHostileInput(const char* name) {
    const float kInf = std::numeric_limits<float>::infinity();
    for (const float hostile : {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 1e30f}) {
        PowerAmp amp(kBlock, kRate);
        amp.setPresence(0.5f, true);
        std::vector<float> block(kBlock, 0.1f);
        block[kBlock / 2] = hostile;
        for (int b = 0; b < 4; ++b) {
            amp.process(block.data(), block.data() + kBlock, block.data());
            EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float x) { return std::isfinite(x); }))
                << name << " after " << hostile << ", block " << b;
            std::fill(block.begin(), block.end(), 0.1f);
        }
    }
}

TEST(MarkIICPowerAmp, StaysFiniteOnNaNAndInfiniteInput) {
    expectPowerAmpFiniteOnHostileInput<MarkIICClassAPowerAmp>("class A");
    expectPowerAmpFiniteOnHostileInput<MarkIICClassABPowerAmp>("class AB");
}

// The presence knob reaches the network as 0.7 x value + 0.3, whatever the value: a NaN knob gives a
// NaN control, which the network reads as its lower end, as it does any control below 0 (not the
// knob's 0, which is control 0.3).
template <typename PowerAmp> std::vector<float> powerAmpNoiseAtPresence(float presence) {
    PowerAmp amp(kBlock, kRate);
    amp.setPresence(presence, true);
    std::vector<float> out;
    std::vector<float> block(kBlock);
    unsigned seed = 1;
    for (int b = 0; b < 20; ++b) {
        for (float& x : block) {
            seed = seed * 1664525u + 1013904223u;
            x = 20.0f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        }
        amp.process(block.data(), block.data() + kBlock, block.data());
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(MarkIICPowerAmp, PresenceKnobPassesOnAsSevenTenthsPlusThreeTenths) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(powerAmpNoiseAtPresence<MarkIICClassAPowerAmp>(kNaN),
              powerAmpNoiseAtPresence<MarkIICClassAPowerAmp>(-1.0f));
    EXPECT_NE(powerAmpNoiseAtPresence<MarkIICClassAPowerAmp>(kNaN),
              powerAmpNoiseAtPresence<MarkIICClassAPowerAmp>(0.0f));
    EXPECT_EQ(powerAmpNoiseAtPresence<MarkIICClassABPowerAmp>(kNaN),
              powerAmpNoiseAtPresence<MarkIICClassABPowerAmp>(-1.0f));
}

TEST(MarkIICGraphicEQ, BandsSetWhileOutApplyAtOnceWhenFadedIn) {
    MarkIICGraphicEQPushbuttonFilter eq(kBlock, kRate);
    eq.setBand(0, 20.0f); // held at 12 dB
    std::vector<float> block(kBlock);
    const auto sineBlock = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] =
                0.1f * static_cast<float>(std::sin(2.0 * kPi * 80.0 * (b * kBlock + i) / kRate));
        }
    };
    for (int b = 0; b < 400; ++b) {
        sineBlock(b);
        const std::vector<float> dry = block;
        eq.process(block.data());
        ASSERT_EQ(block, dry) << "out: the block passes bit-exact";
    }
    eq.setEnabled(true);
    double peak = 0.0;
    for (int b = 400; b < 400 + static_cast<int>(0.05 * kRate) / kBlock; ++b) {
        sineBlock(b);
        eq.process(block.data());
        if (b > 402) {
            peak = std::fmax(peak, peakOf(block));
        }
    }
    EXPECT_NEAR(20.0 * std::log10(peak / 0.1), 12.0, 0.5) << "the band is at 12 dB from the first blocks";
}

// Each band is held to -12 .. 12 dB: a gain past either end plays as that end.
TEST(MarkIICGraphicEQ, BandGainsBeyondTwelveDecibelsActAsTwelve) {
    const auto played = [](float gainDb) {
        MarkIICGraphicEQPushbuttonFilter eq(kBlock, kRate);
        eq.setEnabled(true);
        for (int band = 0; band < 5; ++band) {
            eq.setBand(band, gainDb);
        }
        std::vector<float> all;
        for (int b = 0; b < 60; ++b) {
            std::vector<float> block = noise(kBlock, 90u + static_cast<unsigned>(b));
            eq.process(block.data());
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    };
    EXPECT_EQ(played(-20.0f), played(-12.0f));
    EXPECT_EQ(played(20.0f), played(12.0f));
    EXPECT_NE(played(-12.0f), played(12.0f));
}

template <typename Unit> void familyProperties() {
    // The switches stay out, so no cross-fade (whose speed follows the block size) is running.
    const auto settings = [](Unit& u) {
        preset(u);
        u.amp.setBassShift(true);
        u.amp.setDeep(true);
        u.amp.setGain(0.9f, true);
        u.amp.setSag(2, false);
        u.amp.setTreb(0.8f, false);
    };
    stereoamp::expectSilenceSettles<Unit>(settings);
    stereoamp::expectOddBlockEqualsSampleBySample<Unit>(settings);
    stereoamp::expectImmediateJumpsAndGlideArrives<Unit>("master", preset<Unit>,
                                                         [](Unit& u, bool i) { u.amp.setMasterVolume(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Unit>("bass", preset<Unit>,
                                                         [](Unit& u, bool i) { u.amp.setBass(1.0f, i); });
    // The class-A output tubes swing to about +-21; the anti-aliasing cascade's overshoot and +1.83 dB
    // at the output take that to about 32.
    stereoamp::expectHostileSettersBounded<Unit>(
        [](Unit& u, float v) {
            u.amp.setGain(v, true);
            u.amp.setMasterVolume(v, false);
            u.amp.setBass(v, true);
            u.amp.setMid(v, false);
            u.amp.setTreb(v, true);
            u.amp.setPresence(v, true);
            u.amp.setLowGEQ(v, false);
            u.amp.setHighGEQ(v, false);
            u.amp.setBiasShiftThreshold(v);
            u.amp.setEnableGEQ(v > 0.5f);
            u.amp.setSag(std::isfinite(v) ? static_cast<int>(std::fmax(-5.0f, std::fmin(v, 5.0f))) : 1, true);
        },
        40.0f);
}

// The block of both classes, step for step from their stages: the input level, the preamp, the
// equaliser's switch, -16 dB as 10^-0.8 = 0.15848932, the class's power amp, the sag supply and the
// fixed output gain, 1.2349889 for class A and 0.0089075630 for class AB (into the work buffer, then
// copied out); the class-AB constructor's lead enable 1, volume 1 of 1.0 and lead master 0.55, and
// class A's lead master 1.0. Bit for bit over a preset, the equaliser fading in and a sag setting.
template <typename Amp, typename PowerAmp> void expectTheChainOfItsStages(bool classAB) {
    constexpr float kLevel = 0.8f;
    Amp amp(kBlock, kRate, kLevel);
    MarkIICPreamp preamp(kBlock, kRate);
    MarkIICPowerSupply supply(kRate);
    MarkIICGraphicEQPushbuttonFilter graphicEq(kBlock, kRate);
    PowerAmp powerAmp(kBlock, kRate);
    if (classAB) {
        preamp.setLeadEnable(true);
        preamp.setVolume1(1.0f);
        preamp.setLeadMaster(0.55f, false);
    } else {
        preamp.setLeadMaster(1.0f, false);
    }
    amp.setGain(0.6f, true);
    if (classAB) {
        preamp.setLeadDrive(0.6f, true);
    } else {
        preamp.setVolume1(0.6f);
    }
    amp.setMasterVolume(0.7f, true);
    preamp.setMasterVolume(0.7f, true);
    amp.setBass(0.3f, true);
    preamp.setBass(0.3f, true);
    amp.setPresence(0.8f, true);
    powerAmp.setPresence(0.8f, true);
    amp.setSag(2, true);
    supply.setSag(2);
    amp.setEnableGEQ(true);
    graphicEq.setEnabled(true);
    amp.setMidGEQ(6.0f, true);
    graphicEq.setBand(2, 6.0f);

    const std::vector<float> in = noise(kBlock * 200, 7u);
    const float outputGain = classAB ? 0.0089075630f : 1.2349889f;
    std::vector<float> out(kBlock), w(kBlock), expected(kBlock);
    for (int b = 0; b < 200; ++b) {
        const float* x = in.data() + b * kBlock;
        amp.process(x, x + kBlock, out.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = kLevel * x[i];
        }
        preamp.process(w.data(), w.data() + kBlock, w.data());
        graphicEq.process(w.data());
        for (float& v : w) {
            v *= 0.15848932f;
        }
        powerAmp.process(w.data(), w.data() + kBlock, w.data());
        supply.processBlock(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[i] = w[i] * outputGain;
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], expected[i]) << (classAB ? "class AB" : "class A") << " block " << b << " sample " << i;
        }
    }
}

// An impulse through a copy of a preamp's section and through one built from the figures: the same
// design gives the same bits.
template <typename Section> void expectTheDesignOf(const Section& held, Section fresh, const char* what) {
    Section copy = held;
    std::vector<float> a(256, 0.0f), b(256, 0.0f);
    a[0] = b[0] = 1.0f;
    copy.processInPlace(a.data(), 256);
    fresh.processInPlace(b.data(), 256);
    EXPECT_EQ(a, b) << what;
}

// The preamp's fixed stages: the 15 Hz high-pass at the rate; at four times the rate the 20, 15, 15,
// 15 and 20 Hz high-passes and the 4668 and 2700 Hz low-passes; the rhythm path's -19.625 dB
// (10^-0.98125) and +8 dB shelf at 2000 Hz, Q 0.5 (designed at the rate); the bright switch's off
// level -9 dB (10^-0.45); the bass-shift shelf -6 dB at 800 Hz, Q 0.45; the lead-bright shelf
// +12 dB at 1000 Hz, Q 0.3, and the deep bell -5 dB at 150 Hz, Q 0.2, both at four times the rate.
TEST(MarkIICPreamp, TheFixedStagesTakeTheirLevelsCornersShelvesAndBell) {
    const MarkIICPreamp preamp(kBlock, kRate);
    const float rate4 = 4.0f * kRate;
    const struct {
        float hz, rate;
    } highPasses[] = {{15.0f, kRate}, {20.0f, rate4}, {15.0f, rate4}, {15.0f, rate4}, {15.0f, rate4}, {20.0f, rate4}};
    for (int n = 1; n <= 6; ++n) {
        const auto& hp = highPasses[n - 1];
        EXPECT_EQ(preamp.getHighPass(n).coefficient(), OnePoleLag(hp.hz, hp.rate, 0.0f).coefficient()) << n;
        EXPECT_NEAR(preamp.getHighPass(n).coefficient(), 1.0 - std::exp(-2.0 * kPi * hp.hz / hp.rate), 1e-7) << n;
    }
    const float lowPassHz[] = {4668.0f, 2700.0f};
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(preamp.getLowPass(n).getFeedbackWeight(), OnePoleLpf(lowPassHz[n - 1], rate4).getFeedbackWeight())
            << n;
        EXPECT_NEAR(preamp.getLowPass(n).getFeedbackWeight(), std::exp(-2.0 * kPi * lowPassHz[n - 1] / rate4), 1e-6)
            << n;
    }
    EXPECT_NEAR(MarkIICPreamp::kRhythmLevel, 0.10441190, 5e-9);
    EXPECT_NEAR(MarkIICPreamp::kRhythmLevel, std::pow(10.0, -0.98125), 5e-9);
    EXPECT_EQ(MarkIICPreamp::kBrightOffLevel, static_cast<float>(std::pow(10.0, -0.45)));
    expectTheDesignOf(preamp.getRhythmShelf(), SVHighShelf(8.0f, 2000.0f, 0.5f, kRate), "rhythm shelf");
    expectTheDesignOf(preamp.getBassShiftShelf(), SVLowShelf(-6.0f, 800.0f, 0.45f, kRate), "bass shift");
    expectTheDesignOf(preamp.getLeadBrightShelf(), SVHighShelf(12.0f, 1000.0f, 0.3f, rate4), "lead bright");
    expectTheDesignOf(preamp.getDeepBell(), SVBell(-5.0f, 150.0f, 0.2f, rate4), "deep");
    // The anti-aliasing cascades scale by 0.21253 (3x) and 0.100352 (4x) before their sections.
    EXPECT_EQ(preamp.getAntiAlias3().getInputGain(), 0.21253f);
    EXPECT_EQ(preamp.getAntiAlias4().getInputGain(), 0.100352f);
    const auto impulse = [](auto filter) {
        std::vector<float> x(256, 0.0f);
        x[0] = 1.0f;
        filter.process(x.data(), x.data() + x.size(), x.data());
        return x;
    };
    EXPECT_EQ(impulse(preamp.getAntiAlias3()), impulse(UpDownSampler::UpSampleFilter36()));
    EXPECT_EQ(impulse(preamp.getAntiAlias4()), impulse(UpDownSampler::UpSampleFilter46()));
}

// The preamp's block step for step from stages built from their figures: the bass-shift switch;
// each sample three times, V1 (-4..4), the 3x cascade, every third sample; the 15 Hz high-pass as
// x - lag; the tone stack; the bright switch (off: volume 1 gliding at the rate, times 10^-0.45);
// each sample four times, V2 and 20 Hz; the lead path (drive gliding at four times the rate, 4668 Hz,
// V3, 15 Hz, lead bright, 2700 Hz, V4, 15 Hz); the rhythm path x 0.10441190 and its shelf; the lead
// enable's steps on the lead path added; V5, 15 Hz, the lead master's steps, the deep switch, V6,
// 20 Hz, the 4x cascade, every fourth sample, the master volume's steps at the rate. Every smoother
// starts at 0 and glides at 49.73592 Hz, one step a sample of its section; the master volume and the
// lead drive stay at their built 0 until they are given. Bit for bit over the first glides of both
// channels' settings and over switches thrown mid-run.
void expectThePreampStepByStep(bool leadChannel) {
    const char* name = leadChannel ? "lead channel" : "channel 1";
    constexpr int n = kBlock, n3 = 3 * kBlock, n4 = 4 * kBlock;
    const float rate4 = 4.0f * kRate;
    MarkIICPreamp preamp(n, kRate);

    const auto curve = [](const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    const PiecewiseCubic v1 = curve(tables::kMarkIICV1Curve), v2 = curve(tables::kMarkIICV2Curve),
                         v3 = curve(tables::kMarkIICV3Curve), v4 = curve(tables::kMarkIICV4Curve),
                         v5 = curve(tables::kMarkIICV5Curve), v6 = curve(tables::kMarkIICV6Curve);
    MarkIICBassShiftPushbuttonFilter bassShift(n, kRate, -6.0f, 800.0f, 0.45f);
    UpDownSampler::UpSampleFilter36 antiAlias3;
    UpDownSampler::UpSampleFilter46 antiAlias4;
    OnePoleLag hp1(15.0f, kRate, 0.0f), hp2(20.0f, rate4, 0.0f), hp3(15.0f, rate4, 0.0f), hp4(15.0f, rate4, 0.0f),
        hp5(15.0f, rate4, 0.0f), hp6(20.0f, rate4, 0.0f);
    OnePoleLpf lp1(4668.0f, rate4), lp2(2700.0f, rate4);
    MarkIICTonestack tonestack(n, kRate);
    struct BrightOff : PushbuttonFilters::IFilter {
        float* process(float* block) override {
            for (int i = 0; i < n; ++i) {
                block[i] *= volume.process() * 0.35481339f;
            }
            return block;
        }
        SmoothedValue volume{kRate};
    } brightOff;
    MarkIICBrightPushbuttonFilter::FilterEnabled brightOn(n, kRate);
    PushbuttonFilters bright(&brightOn, &brightOff, n, kRate);
    MarkIICLeadBrightPushbuttonFilter leadBright(n4, rate4);
    SVHighShelf rhythmShelf(8.0f, 2000.0f, 0.5f, kRate);
    MarkIICDeepPushButtonFilter deep(n4, rate4, -5.0f, 150.0f, 0.2f);
    SmoothedValue leadDrive(rate4), leadEnable(rate4), leadMaster(rate4), master(kRate);
    ASSERT_EQ(SmoothedValue::kDefaultCutoffHz, 49.73592f);

    const auto volume1 = [&](float v) {
        preamp.setVolume1(v);
        brightOn.voicing.calc(v, kRate);
        brightOff.volume.setTarget(v);
    };
    if (leadChannel) {
        preamp.setLeadEnable(true);
        leadEnable.setTarget(1.0f);
        volume1(1.0f);
        preamp.setLeadMaster(0.55f, false);
        leadMaster.setTarget(0.55f);
    } else {
        preamp.setLeadMaster(1.0f, false);
        leadMaster.setTarget(1.0f);
        volume1(0.6f);
    }
    // The master volume and the lead drive are left as built (0) for the first blocks: the output
    // is silent until the master volume is given, and the lead path is driven by 0 until its drive is.
    preamp.setBassShift(false); // the shelf faded in
    bassShift.setEnabled(true);
    preamp.setDeep(false); // the bell faded in
    deep.setEnabled(true);
    preamp.setBass(0.3f, true);
    tonestack.setBass(0.3f, true);

    std::vector<float> a(n), b(n), c(n3), d(n4), e(n4), out(n), expected(n);
    const auto highPass = [](OnePoleLag& hp, float* x, int count) {
        for (int i = 0; i < count; ++i) {
            x[i] = x[i] - hp.process(x[i]);
        }
    };
    const auto shape = [](const PiecewiseCubic& v, float* x, int count) {
        for (int i = 0; i < count; ++i) {
            x[i] = v.calc(x[i]);
        }
    };
    for (int block = 0; block < 160; ++block) {
        if (block == 4) {
            preamp.setMasterVolume(0.7f, false);
            master.setTarget(0.7f);
        }
        if (block == 20 && leadChannel) {
            preamp.setLeadDrive(0.6f, false);
            leadDrive.setTarget(0.6f);
        }
        if (block == 60) {
            preamp.setTrebShift(true);
            tonestack.setTrebShift(true);
            preamp.setBright(true);
            bright.setEnabled(true);
            preamp.setLeadBright(true);
            leadBright.setEnabled(true);
            preamp.setBassShift(true);
            bassShift.setEnabled(false);
            preamp.setMasterVolume(0.4f, false);
            master.setTarget(0.4f);
            if (leadChannel) {
                preamp.setLeadDrive(0.9f, false);
                leadDrive.setTarget(0.9f);
            }
        }
        std::vector<float> in = stereoamp::noiseBlock(block);
        preamp.process(in.data(), in.data() + n, out.data());

        std::copy(in.begin(), in.end(), a.begin());
        bassShift.process(a.data());
        for (int i = 0; i < n3; ++i) {
            c[i] = a[i / 3];
        }
        shape(v1, c.data(), n3);
        processSosCascade3(antiAlias3, c.data(), c.data() + n3, c.data());
        for (int i = 0; i < n; ++i) {
            a[i] = c[3 * i];
        }
        highPass(hp1, a.data(), n);
        tonestack.process(a.data(), a.data());
        bright.process(a.data());
        for (int i = 0; i < n4; ++i) {
            d[i] = a[i / 4];
        }
        shape(v2, d.data(), n4);
        highPass(hp2, d.data(), n4);
        for (int i = 0; i < n4; ++i) {
            e[i] = leadDrive.process() * d[i];
        }
        for (float& x : e) {
            x = lp1.process(x);
        }
        shape(v3, e.data(), n4);
        highPass(hp3, e.data(), n4);
        leadBright.process(e.data());
        for (float& x : e) {
            x = lp2.process(x);
        }
        shape(v4, e.data(), n4);
        highPass(hp4, e.data(), n4);
        for (float& x : d) {
            x *= 0.10441190f;
        }
        rhythmShelf.process(d.data(), d.data() + n4, d.data());
        for (int i = 0; i < n4; ++i) {
            d[i] = d[i] + leadEnable.process() * e[i];
        }
        shape(v5, d.data(), n4);
        highPass(hp5, d.data(), n4);
        for (float& x : d) {
            x = x * leadMaster.process();
        }
        deep.process(d.data());
        shape(v6, d.data(), n4);
        highPass(hp6, d.data(), n4);
        processSosCascade3(antiAlias4, d.data(), d.data() + n4, d.data());
        for (int i = 0; i < n; ++i) {
            b[i] = d[4 * i];
        }
        for (int i = 0; i < n; ++i) {
            expected[i] = master.process() * b[i];
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(out[i], expected[i]) << name << " block " << block << " sample " << i;
        }
        if (block < 4) {
            ASSERT_EQ(peakOf(out), 0.0f) << name << " block " << block << ": the master volume is built at 0";
        }
    }
    ASSERT_GT(peakOf(out), 1e-3f) << name;
    // Channel 1's lead path stays out: its enable and drive never leave 0.
    if (!leadChannel) {
        EXPECT_EQ(leadEnable.getCurrent(), 0.0f);
        EXPECT_EQ(leadDrive.getCurrent(), 0.0f);
    }
}

TEST(MarkIICPreamp, TheBlockRunsItsStepsWithTheirGlides) {
    expectThePreampStepByStep(true);
    expectThePreampStepByStep(false);
}

TEST(MarkIIC, TheBlockRunsItsStagesWithThePadAndTheOutputGainOfItsClass) {
    expectTheChainOfItsStages<MarkIICClassA, MarkIICClassAPowerAmp>(false);
    expectTheChainOfItsStages<MarkIICClassAB, MarkIICClassABPowerAmp>(true);
}

// The sag supply's three rows: attack 4.64 ms, release 73 ms and ratio 2 in each, thresholds 35, 28.8
// and 13.4; a new supply is row 1. Bit for bit against a supply built from those figures.
TEST(MarkIICPowerSupply, RowsHoldTheirAttackReleaseThresholdAndRatio) {
    std::vector<float> loud = noise(kBlock * 400, 5u);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] *= 120.0f * static_cast<float>(1.0 + std::sin(2.0 * kPi * static_cast<double>(i) / 9000.0));
    }
    const float thresholds[] = {35.0f, 28.8f, 13.4f};
    for (int row = -1; row < 3; ++row) {
        MarkIICPowerSupply supply(kRate);
        if (row >= 0) {
            supply.setSag(row);
        }
        PowerSupply2 expected(0.00464f, 0.073f, thresholds[row < 0 ? 1 : row], 2.0f, kRate, 1.0f);
        std::vector<float> got(loud.size()), want(loud.size());
        supply.processBlock(loud.data(), loud.data() + loud.size(), got.data());
        expected.processBlock(loud.data(), loud.data() + loud.size(), want.data());
        EXPECT_EQ(got, want) << "row " << row << " (-1: as built)";
        EXPECT_LT(*std::min_element(got.begin(), got.end()), 0.0f);
    }
}

// The power amp one input sample at a time, as its loop is drawn: three passes per sample, each the
// up filter on the held sample, the presence network on the last loop output subtracted, the two
// phase-splitter curves into the output tubes' bias shift (attack 3.2 ms, release 12.6 ms,
// threshold 54.64362) and curves, their sum (+0.21962811 on class A; class AB drives its tubes with
// 0.76 x the splitter and reads them in double), the down filter; the third output through the 15 Hz
// DC blocker. The block form gives these bits. The presence knob reaches its network as
// 0.7 x knob + 0.3 at every position, its ends and one past the top included.
template <bool ClassAB> void expectThePowerAmpLoopSampleBySample(float presenceKnob) {
    using Amp = std::conditional_t<ClassAB, MarkIICClassABPowerAmp, MarkIICClassAPowerAmp>;
    constexpr int kOver = 3;
    const float overRate = kOver * kRate;
    Amp amp(kBlock, kRate);
    amp.setPresence(presenceKnob, true);

    const auto curve = [](const tables::FittedPiecewiseCubic<8>& c) {
        return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    const PiecewiseCubic a = curve(tables::kMarkIICPhaseCurveA), b = curve(tables::kMarkIICPhaseCurveB);
    const PiecewiseCubic c = curve(ClassAB ? tables::kMarkIICClassABOutputCurveC : tables::kMarkIICClassAOutputCurveC);
    const PiecewiseCubic d = curve(ClassAB ? tables::kMarkIICClassABOutputCurveD : tables::kMarkIICClassAOutputCurveD);
    CurveStageSettings shiftC;
    shiftC.attackCoef = static_cast<float>(-std::expm1(-1.0 / (0.0032 * static_cast<double>(kRate))));
    shiftC.releaseCoef = static_cast<float>(-std::expm1(-1.0 / (0.0126 * static_cast<double>(kRate))));
    shiftC.threshold = shiftC.recoveryLevel = 54.64362f;
    CurveStageSettings shiftD = shiftC;
    UpDownSampler::UpSampleFilter36 up, down;
    OneDli presence(tables::kMarkIICPresenceTable, kBlock, overRate);
    setOneDliControl(presence, 0.7f * presenceKnob + 0.3f, overRate, true);
    OnePoleLag dcBlocker(15.0f, kRate, 0.0f);

    std::vector<float> in = noise(kBlock * 60, 21u);
    for (float& x : in) {
        x *= 40.0f; // deep into the tubes' bias shift
    }
    std::vector<float> out(kBlock);
    float loop = 0.0f;
    for (std::size_t blockStart = 0; blockStart < in.size(); blockStart += kBlock) {
        amp.process(in.data() + blockStart, in.data() + blockStart + kBlock, out.data());
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[blockStart + static_cast<std::size_t>(i)];
            float y = 0.0f;
            for (int pass = 0; pass < kOver; ++pass) {
                const float e = up.process(x) - presence.process(loop);
                if constexpr (ClassAB) {
                    loop = c.calcPrecise(biasShiftStep(shiftC, 0.76f * a.calc(e))) +
                           d.calcPrecise(biasShiftStep(shiftD, 0.76f * b.calc(e)));
                } else {
                    loop = c.calc(biasShiftStep(shiftC, a.calc(e))) + d.calc(biasShiftStep(shiftD, b.calc(e))) +
                           0.21962811f;
                }
                y = down.process(loop);
            }
            const float expected = y - dcBlocker.process(y);
            ASSERT_EQ(out[static_cast<std::size_t>(i)], expected)
                << (ClassAB ? "class AB" : "class A") << " presence " << presenceKnob << " sample "
                << blockStart + static_cast<std::size_t>(i);
        }
    }
}

TEST(MarkIICPowerAmp, RunsItsLoopThreeTimesPerSampleAsDrawn) {
    for (const float presence : {0.0f, 0.35f, 0.8f, 1.0f, 1.4f}) {
        expectThePowerAmpLoopSampleBySample<false>(presence);
        expectThePowerAmpLoopSampleBySample<true>(presence);
    }
}

// The tone stack cross-fades its two voicings and scales the result by 1.5 with the treble shift
// off and by 1.0 with it on. The factor follows the flag in the block in which it changes, while the
// voicings fade over the switch's 0.01 s: every block is the pair's fade of the two voicings times
// the factor of the flag as it stands, bit for bit, before, during and long after the fade.
TEST(MarkIICTonestack, TrebleShiftOffIsTheOffVoicingTimesOneAndAHalf) {
    MarkIICTonestack stack(kBlock, kRate);
    MarkIICTonestackTrebleShiftOn on(kBlock, kRate);
    MarkIICTonestackTrebleShiftOff off(kBlock, kRate);
    PushbuttonFilters pair(&on, &off, kBlock, kRate);
    ASSERT_EQ(PushbuttonFilters::kFadeTimeSec, 0.01f);
    const float controls[] = {0.3f, 0.7f, 0.6f}; // bass, middle, treble
    stack.setBass(controls[0], true);
    stack.setMid(controls[1], true);
    stack.setTreb(controls[2], true);
    for (int control = 1; control <= 3; ++control) {
        ampblocks::setTone(on.tone(), control, controls[control - 1], true);
        ampblocks::setTone(off.tone(), control, controls[control - 1], true);
    }
    std::vector<float> out(kBlock), faded(kBlock), onAlone(kBlock);
    MarkIICTonestackTrebleShiftOn onTwin(kBlock, kRate);
    for (int control = 1; control <= 3; ++control) {
        ampblocks::setTone(onTwin.tone(), control, controls[control - 1], true);
    }
    bool fading = false;
    for (int block = 0; block < 2000; ++block) {
        if (block == 20) {
            stack.setTrebShift(true);
            pair.setEnabled(true);
        }
        const std::vector<float> in = noise(kBlock, 40u + static_cast<unsigned>(block));
        faded = in;
        onAlone = in;
        stack.process(in.data(), out.data());
        pair.process(faded.data());
        onTwin.process(onAlone.data());
        const float factor = block < 20 ? 1.5f : 1.0f;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], faded[i] * factor) << "block " << block << " sample " << i;
        }
        if (block == 20) {
            fading = faded != onAlone;
        }
        if (block >= 1900) {
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_NEAR(out[i], onAlone[i], 1e-6f * (1.0f + std::fabs(onAlone[i])))
                    << "block " << block << " sample " << i;
            }
        }
    }
    EXPECT_TRUE(fading) << "the voicings are still fading in the block in which the factor steps";
}

TEST(MarkIIC, FamilyPropertiesClassA) {
    familyProperties<ClassA>();
}

TEST(MarkIIC, FamilyPropertiesClassAB) {
    familyProperties<ClassAB>();
}

// Bass, middle and treble are the three controls of the treble-shift-off tone table (a splitter's band
// gains and crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own
// points, met on both classes at a level where the amp is linear enough. The middle knob's grid lifts
// the low and high bands towards both of its ends, so its 0 and 1 both stand above its middle.
template <typename Unit, typename Amp> void expectToneTables() {
    const std::vector<amptest::ToneKnob<Amp>> knobs = {{"bass",
                                                        &Amp::setBass,
                                                        {{100.0, -29.72, -21.41, -14.86},
                                                         {500.0, -23.77, -25.76, -27.79},
                                                         {2000.0, -14.60, -26.24, -15.05},
                                                         {5000.0, -11.72, -24.37, -11.89}}},
                                                       {"mid",
                                                        &Amp::setMid,
                                                        {{100.0, -14.71, -21.41, -13.72},
                                                         {500.0, -21.27, -25.76, -20.66},
                                                         {2000.0, -16.65, -26.24, -14.55},
                                                         {5000.0, -12.53, -24.37, -11.30}}},
                                                       {"treble",
                                                        &Amp::setTreb,
                                                        {{100.0, -16.12, -21.41, -21.85},
                                                         {500.0, -25.98, -25.76, -21.56},
                                                         {2000.0, -31.51, -26.24, -10.01},
                                                         {5000.0, -31.54, -24.37, -6.60}}}};
    for (const amptest::ToneKnob<Amp>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Unit unit(kBlock, kRate, 1.0f);
            preset(unit);
            (unit.amp.*knob.set)(position, true);
            return amptest::stereoGainDb(unit, kBlock, kRate, hz, 1e-4);
        });
    }
}

TEST(MarkIIC, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    expectToneTables<ClassA, MarkIICClassA>();
    expectToneTables<ClassAB, MarkIICClassAB>();
}

// The level the amp is built with scales its input and nothing else.
TEST(MarkIICClassA, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<ClassA>([](ClassA& a) { stereoamp::turnUp(a.amp); });
}

// The level the amp is built with scales its input and nothing else.
TEST(MarkIICClassAB, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<ClassAB>([](ClassAB& a) { stereoamp::turnUp(a.amp); });
}

} // namespace

// A smoothed gain stage scales sample by sample by its smoother's steps; its target never goes
// below the floor (a NaN or negative gain included), and immediate jumps.
TEST(MarkIICSmoothedGainStage, ScalesByItsStepsAboveTheFloor) {
    constexpr int n = 8;
    const std::vector<float> in(n, 2.0f);
    std::vector<float> out(n);
    struct Case {
        float target;
        float held;
    };
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{0.5f, 0.5f}, Case{3.0f, 3.0f}, Case{-1.0f, 1e-5f}, Case{kNaN, 1e-5f}}) {
        SmoothedGainStage jump(n, 44100.0f, 1e-5f);
        jump.setTarget(c.target, true);
        jump.process(in.data(), in.data() + n, out.data());
        for (float y : out) {
            EXPECT_EQ(y, 2.0f * c.held) << c.target;
        }
    }
    SmoothedGainStage glide(n, 44100.0f, 1e-5f);
    glide.setTarget(1.0f, false);
    glide.process(in.data(), in.data() + n, out.data());
    EXPECT_GT(out[0], 0.0f);
    EXPECT_LT(out[0], out[n - 1]);
    EXPECT_LT(out[n - 1], 2.0f);
}

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/BVDrovinV3/BVDrovinV3.h"
#include "amp/common/DrovinV3Stages.h"

namespace {

using namespace stereoamp;

float dbOfRootGain(float a) {
    return 40.0f * std::log10(a);
}

// The block is its steps: the inputs' mean, times 2 x level / 6.7741, the preamp, the four-band EQ,
// the second tone network, the master stage, x8.153846, inverted to both outputs. Rebuilt from stages
// built and set as the amp builds and sets them (the band values through the amp's own mapping), bit
// for bit, the inputs apart, every knob gliding and the four switches fading in.
TEST(BVDrovinV3, TheBlockIsItsStepsBitForBit) {
    const float level = 1.5f;
    BVDrovinV3 amp(kBlock, kRate, level);
    BVDrovinV3Preamp preamp(kBlock, kRate);
    DrovinV3FourBandEq eq(kBlock, kRate, 72.5f, 1.0f);
    BVDrovinV3EqVoicing voicing(kBlock, kRate);
    DrovinV3MasterStage master(kBlock, kRate, -15.0f);
    const auto setBands = [&](const float (&knobs)[4], bool immediate) {
        for (int band = 0; band < 4; ++band) {
            eq.setBand(band, amp.mappedValue(band, knobs[band]), immediate);
            voicing.setBand(band, amp.mappedValue(band, knobs[band]), immediate);
        }
    };
    master.setMaster(0.5f, true);
    preamp.setGain(0.5f, true);
    setBands({0.5f, 0.5f, 0.5f, 0.5f}, true);
    preamp.setBright(false, true);
    preamp.setVintage(false, true);
    preamp.setOverdrive(false, true);
    preamp.setDrive(0.5f, true);
    preamp.setLevel(0.5f, true);
    preamp.setContour(false, true);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 5) {
            amp.setGain(0.9f, false);
            amp.setBass(0.2f, false);
            amp.setMidLo(0.8f, false);
            amp.setMidHi(0.3f, false);
            amp.setTreb(0.7f, false);
            amp.setMasterVolume(0.8f, false);
            amp.setBright(true, false);
            amp.setContour(true, false);
            amp.setVintage(true, false);
            amp.setOverdrive(true, false);
            amp.setDrive(0.9f, false);
            amp.setLevel(0.4f, false);
            preamp.setGain(0.9f, false);
            setBands({0.2f, 0.8f, 0.3f, 0.7f}, false);
            master.setMaster(0.8f, false);
            preamp.setBright(true, false);
            preamp.setContour(true, false);
            preamp.setVintage(true, false);
            preamp.setOverdrive(true, false);
            preamp.setDrive(0.9f, false);
            preamp.setLevel(0.4f, false);
        }
        std::vector<float> inL = noiseBlock(b), inR = noiseBlock(b + 900);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float scale = 2.0f * (level / 6.7741f);
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            w[k] = (inL[k] + inR[k]) * 0.5f * scale;
        }
        preamp.process(w.data());
        eq.process(w.data());
        voicing.process(w.data());
        master.process(w.data());
        for (float& v : w) {
            v = -v * 8.153846f;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(BVDrovinV3, KnobsMapOntoTheirBandsAsStated) {
    const BVDrovinV3 amp(kBlock, kRate, 1.0f);
    struct Case {
        const char* name;
        int band;
        float knob, mapped, eqDb;
    };
    const Case cases[] = {
        {"bass 0", 0, 0.0f, 0.02f, -14.4f},
        {"bass 1", 0, 1.0f, 0.96f, 13.8f},
        {"bass 0.5", 0, 0.5f, 0.5f, 0.0f},
        {"bass below 0", 0, -3.0f, 0.02f, -14.4f},
        {"high mid 0", 2, 0.0f, 0.08f, -12.6f},
        {"treble 0", 3, 0.0f, 0.0f, -15.0f},
        {"treble 1", 3, 1.0f, 1.0f, 15.0f},
        {"low mid 1", 1, 1.0f, 0.95f, 13.5f},
        {"bass NaN", 0, std::nanf(""), 0.02f, -14.4f},
        {"low mid 0", 1, 0.0f, 0.03f, -14.1f},
        {"high mid 1", 2, 1.0f, 0.9f, 12.0f},
        {"bass 0.25", 0, 0.25f, 0.3f, -6.0f},
        {"high mid 0.25", 2, 0.25f, 0.3f, -6.0f},
        {"treble 0.75", 3, 0.75f, 0.68f, 5.4f},
        {"low mid 0.75", 1, 0.75f, 0.68f, 5.4f},
        {"bass 0.1", 0, 0.1f, 0.132f, -11.04f},
        {"treble 0.1", 3, 0.1f, 0.12f, -11.4f},
        // Past either end of the knob each band stays at its end.
        {"bass above 1", 0, 3.0f, 0.96f, 13.8f},
        {"low mid below 0", 1, -1.0f, 0.03f, -14.1f},
        {"low mid above 1", 1, 2.0f, 0.95f, 13.5f},
        {"high mid below 0", 2, -1.0f, 0.08f, -12.6f},
        {"high mid above 1", 2, 1.5f, 0.9f, 12.0f},
        {"treble below 0", 3, -0.5f, 0.0f, -15.0f},
        {"treble above 1", 3, 4.0f, 1.0f, 15.0f},
    };
    for (const Case& c : cases) {
        const float v = amp.mappedValue(c.band, c.knob);
        EXPECT_NEAR(v, c.mapped, 1e-6f) << c.name;
        EXPECT_NEAR(dbOfRootGain(DrovinV3FourBandEq::amplitudeFor(v)), c.eqDb, 1e-3f) << c.name;
    }
    const StandardTaper t30("t30");
    // The preamp gain runs from 10^0.3 to 10^1.15 along the t30 curve (30 % of the way at mid-travel,
    // an exponential 7/3 per half travel), so between the ends it follows the curve, not a line.
    const struct {
        float knob;
        float gain;
    } gains[] = {{0.0f, 1.9952623f}, {0.25f, 3.4350240f}, {0.5f, 5.6342963f}, {0.75f, 8.9937401f}, {1.0f, 14.125375f}};
    // The preamp plays its block at that gain: with its four switches out it is linear, so what it
    // plays at a knob is what it plays at mid-travel times the two gains' ratio (about 2.0 against
    // 5.634 at 0, 14.1 against it at 1).
    const auto played = [](float knob) {
        BVDrovinV3Preamp preamp(kBlock, kRate);
        preamp.setGain(knob, true);
        preamp.setBright(false, true);
        preamp.setVintage(false, true);
        preamp.setOverdrive(false, true);
        preamp.setContour(false, true);
        std::vector<float> all;
        for (int b = 0; b < 8; ++b) {
            std::vector<float> block = noiseBlock(b);
            preamp.process(block.data());
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    };
    const std::vector<float> middle = played(0.5f);
    for (const auto& g : gains) {
        EXPECT_NEAR(drovinV3PreampGain(t30, g.knob), g.gain, 2e-6f * g.gain) << "gain knob " << g.knob;
        const std::vector<float> at = played(g.knob);
        const double ratio = double(g.gain) / 5.6342963;
        const double peak = double(peakOf(at));
        ASSERT_GT(peak, 1e-3);
        for (std::size_t i = 0; i < at.size(); ++i) {
            ASSERT_NEAR(at[i], ratio * middle[i], 1e-5 * peak) << "gain knob " << g.knob << ", sample " << i;
        }
    }
}

// |H| of a block path at a frequency: the steady peak of a sine through `process`, over its input peak.
float steadyGain(const std::function<void(float*)>& process, float hz, int blocks = 400) {
    std::vector<float> block(kBlock);
    float peak = 0.0f;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] =
                0.01f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(b * kBlock + i) / kRate);
        }
        process(block.data());
        if (b >= blocks - 50) {
            peak = std::max(peak, peakOf(block));
        }
    }
    return peak / 0.01f;
}

TEST(BVDrovinV3, EqIsFlatAtMidTravelAndReachesItsEnds) {
    DrovinV3FourBandEq eq(kBlock, kRate, 72.5f, 1.0f);
    for (float hz : {40.0f, 72.5f, 280.0f, 1300.0f, 8000.0f}) {
        EXPECT_NEAR(steadyGain([&](float* b) { eq.process(b); }, hz), 0.17782794f, 0.002f) << hz << " Hz";
    }
    DrovinV3FourBandEq cut(kBlock, kRate, 72.5f, 1.0f);
    cut.setBand(0, 0.02f, true);
    EXPECT_NEAR(20.0f * std::log10(steadyGain([&](float* b) { cut.process(b); }, 72.5f) / 0.17782794f), -14.4f, 0.3f);
    DrovinV3FourBandEq treble(kBlock, kRate, 72.5f, 1.0f);
    treble.setBand(3, 1.0f, true);
    EXPECT_NEAR(20.0f * std::log10(steadyGain([&](float* b) { treble.process(b); }, 18000.0f) / 0.17782794f), 15.0f,
                0.5f);
}

// The four bands are their figures, bit for bit: -15 dB in, peaks at 72.5 Hz (the units' bass), 280 Hz
// and 1300 Hz with proportional Q 0.71 and a 2500 Hz shelf of Q 2.3, each at the root gain of its
// mapped value; and the bright switch's filter is a +12 dB shelf at 2400 Hz.
TEST(BVDrovinV3, TheBandsAndTheBrightShelfAreTheirFigures) {
    const float v[4] = {0.1f, 0.8f, 0.3f, 0.95f};
    DrovinV3FourBandEq eq(kBlock, kRate, 72.5f, 1.0f);
    BqPeakProportionalQ peaks[3] = {
        {0.0f, 72.5f, 0.71f, kRate}, {0.0f, 280.0f, 0.71f, kRate}, {0.0f, 1300.0f, 0.71f, kRate}};
    BqHighShelf shelf(0.0f, 2500.0f, 2.3f, kRate);
    // Each band's root gain through a smoother of its own, as the bands step theirs per sample.
    SmoothedValue amplitudes[4] = {SmoothedValue(kRate), SmoothedValue(kRate), SmoothedValue(kRate),
                                   SmoothedValue(kRate)};
    for (int band = 0; band < 4; ++band) {
        eq.setBand(band, v[band], true);
        amplitudes[band].setImmediate(DrovinV3FourBandEq::amplitudeFor(v[band]));
    }
    DrovinV3Bright bright(kBlock, kRate);
    BqHighShelf brightShelf(12.0f, 2400.0f, 2.0f, kRate);
    for (int b = 0; b < 10; ++b) {
        std::vector<float> block = noiseBlock(b), expected = block;
        eq.process(block.data());
        for (float& x : expected) {
            for (int k = 0; k < 3; ++k) {
                peaks[k].setGainLinear(amplitudes[k].process());
            }
            shelf.setGainLinear(amplitudes[3].process());
            float y = x * 0.17782794f;
            for (BqPeakProportionalQ& peak : peaks) {
                y = peak.processSample(y);
            }
            x = shelf.processSample(y);
        }
        ASSERT_EQ(block, expected) << "block " << b;

        std::vector<float> lit = noiseBlock(b + 100), lifted = lit;
        bright.process(lit.data());
        brightShelf.process(lifted.data(), lifted.data() + kBlock, lifted.data());
        ASSERT_EQ(lit, lifted) << "block " << b;
    }
    EXPECT_NEAR(20.0 * std::log10(0.17782794), -15.0, 5e-6);
}

// The master stage multiplies by t30 of the knob times 10^1.2 ahead of its limiter: at master 1 a
// signal well under the -15 dB threshold leaves 15.848932 times louder (the limiter's look-ahead only
// delays it).
// The voicing network is its 45 Hz high-pass (Q 0.707), its fixed -4 dB shelf at 12500 Hz (Q 1.5) and
// -0.37 dB peak at 2500 Hz (Q 0.707), then its eight sections at the gains their lists give the mapped
// values: at the lowest ends of the four knobs (0.02, 0.03, 0.08, 0) -2.4, +2.016, -0.768, -1.316, -0.799,
// -0.3192, -0.84 and -0.8 dB, at the top ends (0.96, 0.95, 0.9, 1) +2.3, -2.116, +0.828, +1.17, +0.45,
// +0.36, +0.56 and +0.8 dB, and at bass 0.16 (knob 0.125) -1.7, +1.428 and -0.544 dB.
TEST(BVDrovinV3EqVoicing, IsItsFixedFiltersThenItsSectionsAtTheirListedGains) {
    struct Case {
        float v[4];
        double gainDb[8];
    };
    const Case cases[] = {
        {{0.02f, 0.03f, 0.08f, 0.0f}, {-2.4, 2.016, -0.768, -1.316, -0.799, -0.3192, -0.84, -0.8}},
        {{0.96f, 0.95f, 0.9f, 1.0f}, {2.3, -2.116, 0.828, 1.17, 0.45, 0.36, 0.56, 0.8}},
        {{0.16f, 0.5f, 0.5f, 0.5f}, {-1.7, 1.428, -0.544, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        BVDrovinV3EqVoicing voicing(kBlock, kRate);
        for (int band = 0; band < 4; ++band) {
            voicing.setBand(band, c.v[band], true);
        }
        SVHpf highPass(0.0f, 45.0f, 0.707f, kRate);
        BqHighShelfDouble fixedShelf(-4.0f, 12500.0f, 1.5f, kRate);
        BqPeakDouble fixedPeak(-0.37f, 2500.0f, 0.707f, kRate);
        BqPeakDouble bassSub(c.gainDb[0], 31.5f, 0.9f, kRate);
        BqPeakDouble bassLow(c.gainDb[1], 150.0f, 1.5f, kRate);
        BqHighShelfDouble bassShelf(c.gainDb[2], 900.0f, 1.0f, kRate);
        BqPeakDouble midLoPeak(c.gainDb[3], 37.0f, 1.0f, kRate);
        BqHighShelfDouble midLoShelf(c.gainDb[4], 1050.0f, 1.5f, kRate);
        BqPeakDouble midHiPeak(c.gainDb[5], 47.5f, 0.707f, kRate);
        BqHighShelfDouble midHiShelf(c.gainDb[6], 6250.0f, 3.25f, kRate);
        BqPeakDouble trebPeak(c.gainDb[7], 10250.0f, 0.5f, kRate);
        double worst = 0.0;
        for (int b = 0; b < 20; ++b) {
            std::vector<float> block = noiseBlock(b), expected = block;
            voicing.process(block.data());
            float* x = expected.data();
            float* end = x + kBlock;
            highPass.process(x, end, x);
            fixedShelf.process(x, end, x);
            fixedPeak.process(x, end, x);
            bassSub.process(x, end, x);
            bassLow.process(x, end, x);
            bassShelf.process(x, end, x);
            midLoPeak.process(x, end, x);
            midLoShelf.process(x, end, x);
            midHiPeak.process(x, end, x);
            midHiShelf.process(x, end, x);
            trebPeak.process(x, end, x);
            for (int i = 0; i < kBlock; ++i) {
                worst = std::max(worst, double(std::fabs(block[std::size_t(i)] - expected[std::size_t(i)])));
            }
        }
        // The listed gains are the lookups to their printed digits, so the two runs agree to rounding.
        EXPECT_LT(worst, 2e-6) << c.v[0];
    }
}

// The master's level is the t30 curve of its knob times 10^1.2: 10^1.2 at the top, 0.3 x 10^1.2 at
// mid-travel and the curve's 0.118693 and 0.576951 at a quarter and three quarters.
TEST(BVDrovinV3, TheMasterLiftsByTenToThePowerOnePointTwo) {
    const struct {
        float knob;
        double gain;
    } cases[] = {{1.0f, 15.848932}, {0.75f, 9.144053}, {0.5f, 4.754680}, {0.25f, 1.881160}};
    for (const auto& c : cases) {
        DrovinV3MasterStage master(kBlock, kRate, -15.0f);
        master.setMaster(c.knob, true);
        double in2 = 0.0, out2 = 0.0;
        for (int b = 0; b < 200; ++b) {
            std::vector<float> block = noiseBlock(b);
            for (float& x : block) {
                x *= 1e-4f;
            }
            if (b >= 100) {
                for (float x : block) {
                    in2 += static_cast<double>(x) * x;
                }
            }
            master.process(block.data());
            if (b >= 100) {
                for (float y : block) {
                    out2 += static_cast<double>(y) * y;
                }
            }
        }
        EXPECT_NEAR(std::sqrt(out2 / in2), c.gain, 1e-4 * c.gain) << "master knob " << c.knob;
    }
}

TEST(BVDrovinV3, VintageShaperIsLimitedBeforeItsSegmentSearch) {
    const VintageBoostShaper shaper(4, 0.9999999f, 1.0f);
    EXPECT_NEAR(shaper.curve(0.0f), 0.1367745, 1e-9);
    const double top = shaper.curve(1.0f), bottom = shaper.curve(-1.0f);
    struct Case {
        float x;
        double expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{1e30f, top}, Case{inf, top}, Case{-inf, bottom}, Case{std::nanf(""), bottom}}) {
        EXPECT_EQ(shaper.curve(c.x), c.expected) << c.x;
    }
    float block[4] = {0.0f, std::nanf(""), inf, -inf};
    shaper.process(block);
    EXPECT_EQ(block[0], 0.0f) << "the rest value is removed";
    for (float y : block) {
        EXPECT_TRUE(std::isfinite(y));
    }
}

TEST(BVDrovinV3, OverdriveStagesFollowTheirCurves) {
    const AsymSoftClip clip(2, 15.0f, 4.2f, 2.3f);
    float in[2] = {1e-4f, -100.0f}, out[2];
    clip.process(in, out);
    EXPECT_NEAR(out[0] / in[0], 15.0f, 0.01f) << "small signals get the gain";
    EXPECT_NEAR(out[1], -100.0f * (230.0f + 15.0f) / 231.0f, 1e-3f) << "large ones about unity";

    DrovinV3Overdrive silent(kBlock, kRate);
    silent.setLevel(0.0f, true);
    std::vector<float> block = noiseBlock(3);
    silent.process(block.data());
    EXPECT_EQ(peakOf(block), 0.0f) << "level 0 silences the overdrive path";
}

// The overdrive's drive is 0.1 + 0.9 x t30 of the knob, on the drive clipper's scale of 12: 1.2 at
// knob 0, 12 at 1 and 12 x (0.1 + 0.9 x t30(0.5)) between.
TEST(BVDrovinV3, TheOverdrivesDriveFollowsItsLaw) {
    const StandardTaper t30("t30");
    struct Case {
        float knob, drive;
    };
    for (const Case c : {Case{0.0f, 1.2f}, Case{1.0f, 12.0f}, Case{0.5f, 12.0f * (0.1f + 0.9f * t30.calc(0.5f))},
                         Case{0.25f, 12.0f * (0.1f + 0.9f * t30.calc(0.25f))}}) {
        DrovinV3Overdrive overdrive(kBlock, kRate);
        overdrive.setDrive(c.knob, true);
        EXPECT_NEAR(overdrive.driveClip().getDriveTarget(), c.drive, 2e-6f * c.drive) << c.knob;
    }
}

// The overdrive's level is t30 of its knob: after the clippers every sample is that fraction of the
// same overdrive's at level 1 (0.118693 at a quarter, 0.3 at mid-travel, 0.576951 at three quarters),
// and a knob past either end is that end's level.
TEST(BVDrovinV3, TheOverdrivesLevelFollowsItsT30Curve) {
    const struct {
        float knob, level;
    } cases[] = {{0.25f, 0.118693f}, {0.5f, 0.3f}, {0.75f, 0.576951f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        DrovinV3Overdrive overdrive(kBlock, kRate), full(kBlock, kRate);
        overdrive.setLevel(c.knob, true);
        full.setLevel(1.0f, true);
        for (int b = 0; b < 20; ++b) {
            std::vector<float> block = noiseBlock(b), reference = block;
            overdrive.process(block.data());
            full.process(reference.data());
            const float peak = peakOf(reference);
            ASSERT_GT(peak, 1e-3f);
            // Within 1e-6 of the peak, not exact: the level multiplies before the tone filter, whose float
            // rounding differs between a scaled and an unscaled signal.
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_NEAR(block[i], c.level * reference[i], 1e-6f * peak) << "knob " << c.knob << ", block " << b;
            }
        }
    }
}

// Every control the units set, at once, as they initialise it.
void initialise(BVDrovinV3& a) {
    a.setGain(0.7f, true);
    a.setBass(0.6f, true);
    a.setMidLo(0.4f, true);
    a.setMidHi(0.5f, true);
    a.setTreb(0.7f, true);
    a.setMasterVolume(0.6f, true);
}

// The amp takes twice the level it is built with over 6.7741 as its input scale: the units' level 1
// gives 2 / 6.7741, about 0.2952.
TEST(BVDrovinV3, TheInputScaleIsTwiceTheLevelOver6point7741) {
    expectInputScaledByTheBuiltLevel<BVDrovinV3>(initialise, 6.7741f, 2.0f);
    EXPECT_NEAR(BVDrovinV3(kBlock, kRate, 1.0f).getInputScale(), 0.2952f, 5e-5f);
}

TEST(BVDrovinV3, OutputsAreTheInvertedMonoChain) {
    BVDrovinV3 stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    initialise(stereo);
    initialise(mono);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> a = noiseBlock(b), c = noiseBlock(b + 1000);
        std::vector<float> folded(kBlock);
        for (std::size_t i = 0; i < folded.size(); ++i) {
            folded[i] = (a[i] + c[i]) * 0.5f;
        }
        stereo.process(a.data(), c.data(), outL.data(), outR.data());
        mono.processMono(folded.data());
        ASSERT_EQ(outL, outR);
        for (std::size_t i = 0; i < folded.size(); ++i) {
            ASSERT_EQ(outL[i], -folded[i] * BVDrovinV3::kOutputGain) << "block " << b;
        }
    }
}

// A fresh amp already holds its start state, applied at once: master, gain, the four bands, drive
// and level at 0.5 and the four switches off. The same settings made with the flag true change
// nothing, so the units need no init call for the amp to agree with their stored defaults.
TEST(BVDrovinV3, AFreshAmpIsItsStartStateAppliedAtOnce) {
    const auto startState = [](BVDrovinV3& a) {
        a.setMasterVolume(0.5f, true);
        a.setGain(0.5f, true);
        a.setBass(0.5f, true);
        a.setMidLo(0.5f, true);
        a.setMidHi(0.5f, true);
        a.setTreb(0.5f, true);
        a.setBright(false, true);
        a.setContour(false, true);
        a.setVintage(false, true);
        a.setOverdrive(false, true);
        a.setDrive(0.5f, true);
        a.setLevel(0.5f, true);
    };
    EXPECT_EQ(afterSettings<BVDrovinV3>([](BVDrovinV3&) {}), afterSettings<BVDrovinV3>(startState));
    // With the overdrive switched in, its drive and level are heard too.
    const auto overdriveOn = [](BVDrovinV3& a) { a.setOverdrive(true, true); };
    EXPECT_EQ(afterSettings<BVDrovinV3>(overdriveOn), afterSettings<BVDrovinV3>([&](BVDrovinV3& a) {
                  startState(a);
                  overdriveOn(a);
              }));
    EXPECT_NE(afterSettings<BVDrovinV3>(overdriveOn), afterSettings<BVDrovinV3>([&](BVDrovinV3& a) {
                  overdriveOn(a);
                  a.setDrive(0.55f, true);
              }));
}

TEST(BVDrovinV3, SwitchesChangeTheSoundAndFadeWithoutImmediate) {
    const auto none = afterSettings<BVDrovinV3>(initialise);
    using Switch = std::function<void(BVDrovinV3&, bool)>;
    const std::vector<std::pair<std::string, Switch>> switches = {
        {"bright", [](BVDrovinV3& a, bool now) { a.setBright(true, now); }},
        {"vintage", [](BVDrovinV3& a, bool now) { a.setVintage(true, now); }},
        {"overdrive", [](BVDrovinV3& a, bool now) { a.setOverdrive(true, now); }},
        {"contour", [](BVDrovinV3& a, bool now) { a.setContour(true, now); }},
    };
    for (const auto& [name, set] : switches) {
        EXPECT_NE(afterSettings<BVDrovinV3>([&](BVDrovinV3& a) {
                      initialise(a);
                      set(a, true);
                  }),
                  none)
            << name;
        expectImmediateJumpsAndGlideArrives<BVDrovinV3>(name, [&](BVDrovinV3& a, bool now) {
            initialise(a);
            set(a, now);
        });
    }
}

TEST(BVDrovinV3, KnobsJumpWithImmediateAndOtherwiseGlide) {
    using Setter = std::function<void(BVDrovinV3&, bool)>;
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](BVDrovinV3& a, bool now) { a.setGain(0.1f, now); }},
        {"bass", [](BVDrovinV3& a, bool now) { a.setBass(1.0f, now); }},
        {"midlo", [](BVDrovinV3& a, bool now) { a.setMidLo(0.0f, now); }},
        {"midhi", [](BVDrovinV3& a, bool now) { a.setMidHi(1.0f, now); }},
        {"treb", [](BVDrovinV3& a, bool now) { a.setTreb(0.0f, now); }},
        {"master", [](BVDrovinV3& a, bool now) { a.setMasterVolume(0.1f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<BVDrovinV3>(name, set);
    }
}

TEST(BVDrovinV3, SilenceSettlesToSilence) {
    expectSilenceSettles<BVDrovinV3>([](BVDrovinV3& a) {
        initialise(a);
        a.setOverdrive(true, true);
        a.setVintage(true, true);
        a.setBright(true, true);
    });
}

TEST(BVDrovinV3, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<BVDrovinV3>(initialise);
}

TEST(BVDrovinV3, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<BVDrovinV3>(
        [](BVDrovinV3& amp, float bad) {
            amp.setGain(bad, bad > 0.5f);
            amp.setBass(bad, true);
            amp.setMidLo(bad, false);
            amp.setMidHi(bad, true);
            amp.setTreb(bad, false);
            amp.setMasterVolume(bad, true);
            amp.setDrive(bad, false);
            amp.setLevel(bad, true);
            amp.setOverdrive(bad > 0.5f, false);
            amp.setVintage(bad > 0.5f, true);
            amp.setBright(bad > 0.5f, false);
            amp.setContour(bad > 0.5f, false);
            amp.setMid(bad, false); // not this amp's: logged, no effect
        },
        256.0f); // the limiter's 30 ms attack lets the first peaks of full-up settings through
}

// The four EQ knobs through their tapers move both the four-band EQ and the voicing sections that
// follow their mapped values (every other knob at 0.5): the table is the response of the two together
// at the amp's rate, met through the whole amp at a level where it is linear enough.
TEST(BVDrovinV3, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<BVDrovinV3>> knobs = {{"bass",
                                                               &BVDrovinV3::setBass,
                                                               {{100.0, -26.45, -15.18, -4.37},
                                                                {500.0, -16.25, -15.03, -13.85},
                                                                {2000.0, -16.04, -15.42, -14.77},
                                                                {5000.0, -16.38, -15.66, -14.89}}},
                                                              {"low mid",
                                                               &BVDrovinV3::setMidLo,
                                                               {{100.0, -19.96, -15.18, -10.60},
                                                                {500.0, -23.71, -15.03, -6.74},
                                                                {2000.0, -16.94, -15.42, -14.21},
                                                                {5000.0, -16.56, -15.66, -15.10}}},
                                                              {"high mid",
                                                               &BVDrovinV3::setMidHi,
                                                               {{100.0, -15.57, -15.18, -14.77},
                                                                {500.0, -19.64, -15.03, -10.61},
                                                                {2000.0, -24.69, -15.42, -6.53},
                                                                {5000.0, -18.25, -15.66, -13.26}}},
                                                              {"treble",
                                                               &BVDrovinV3::setTreb,
                                                               {{100.0, -15.20, -15.18, -15.15},
                                                                {500.0, -15.69, -15.03, -14.38},
                                                                {2000.0, -21.44, -15.42, -9.41},
                                                                {5000.0, -28.01, -15.66, -3.32}}}};
    const BVDrovinV3 mapping(kBlock, kRate, 1.0f);
    for (int band = 0; band < 4; ++band) {
        const auto networkDb = [&](float knob, double hz) {
            DrovinV3FourBandEq eq(kBlock, kRate, 72.5f, 1.0f);
            BVDrovinV3EqVoicing voicing(kBlock, kRate);
            for (int b = 0; b < 4; ++b) {
                const float v = mapping.mappedValue(b, b == band ? knob : 0.5f);
                eq.setBand(b, v, true);
                voicing.setBand(b, v, true);
            }
            const auto run = [&](float* block) {
                eq.process(block);
                voicing.process(block);
            };
            return amptest::stageGainDb(run, kBlock, kRate, hz);
        };
        const auto& knob = knobs[static_cast<std::size_t>(band)];
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<BVDrovinV3>(
        knobs,
        [](BVDrovinV3& a) {
            a.setGain(0.5f, true);
            for (auto setter : {&BVDrovinV3::setBass, &BVDrovinV3::setMidLo, &BVDrovinV3::setMidHi,
                                &BVDrovinV3::setTreb, &BVDrovinV3::setMasterVolume}) {
                (a.*setter)(0.5f, true);
            }
        },
        amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Kelderan65/Kelderan65.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

std::vector<float> noiseAfter(const std::function<void(Kelderan65&)>& settings) {
    return stereoamp::afterSettings<Kelderan65>(settings);
}

TEST(Kelderan65, SettersClampToTheirRows) {
    struct Case {
        const char* name;
        std::function<void(Kelderan65&)> set, same;
    };
    const std::vector<Case> cases = {
        {"sag -1 is row 0", [](Kelderan65& a) { a.setSag(-1, true); }, [](Kelderan65& a) { a.setSag(0, true); }},
        {"sag 7 is row 2", [](Kelderan65& a) { a.setSag(7, true); }, [](Kelderan65& a) { a.setSag(2, true); }},
        {"gain +infinity is 1", [](Kelderan65& a) { a.setGain(INFINITY, true); },
         [](Kelderan65& a) { a.setGain(1.0f, true); }},
        {"gain NaN is 0", [](Kelderan65& a) { a.setGain(NAN, true); }, [](Kelderan65& a) { a.setGain(0.0f, true); }},
        {"bias 0.5 is the built bias", [](Kelderan65& a) { a.setBias(0.5f, true); }, [](Kelderan65&) {}},
        // The amp's own start, before its unit sends a value: the middle sag row and the tone
        // controls at 0.5.
        {"sag 1 is the built row", [](Kelderan65& a) { a.setSag(1, true); }, [](Kelderan65&) {}},
        {"tone 0.5 is the built tone",
         [](Kelderan65& a) {
             a.setBass(0.5f, true);
             a.setMid(0.5f, true);
             a.setTreb(0.5f, true);
         },
         [](Kelderan65&) {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noiseAfter(c.set), noiseAfter(c.same)) << c.name;
    }
    EXPECT_NE(noiseAfter([](Kelderan65& a) { a.setBias(0.0f, true); }), noiseAfter([](Kelderan65&) {}));
    // The three sag rows play apart at this level, so the built row is the middle one and neither end.
    EXPECT_NE(noiseAfter([](Kelderan65& a) { a.setSag(0, true); }), noiseAfter([](Kelderan65&) {}));
    EXPECT_NE(noiseAfter([](Kelderan65& a) { a.setSag(2, true); }), noiseAfter([](Kelderan65&) {}));
    // The gain and the three tone interpolators take 0 .. 1: past either end each plays as that end.
    amptest::expectKnobsHeldAtBothEnds<Kelderan65>({{"gain", &Kelderan65::setGain, 0.0f, 1.0f},
                                                    {"bass", &Kelderan65::setBass, 0.0f, 1.0f},
                                                    {"mid", &Kelderan65::setMid, 0.0f, 1.0f},
                                                    {"treb", &Kelderan65::setTreb, 0.0f, 1.0f}},
                                                   [](auto adjust) { return noiseAfter(adjust); });
}

// Bit for bit against its steps on copies of its stages: the preamp, DC blocker, tone stack, supply
// and output equaliser copied from a new amp's read-backs, the power amp built as the amp builds it,
// each set as the amp sets it. The mean of two different inputs at the input scale, the preamp, the
// DC blocker, the tone stack per sample, the power amp, the sag's gains and their application, the
// output equaliser and +8.43 dB; the knobs glide from block 8 on.
TEST(Kelderan65, TheBlockIsItsStepsBitForBit) {
    const float level = 3.0f;
    Kelderan65 amp(kBlock, kRate, level);
    Kelderan65Preamp preamp = amp.preamp();
    OnePoleLag dcBlocker = amp.dcBlocker();
    Morvel65Tonestack toneStack = amp.toneStack();
    Kelderan65PowerSupply supply = amp.supply();
    FourBiquadCascade outputEq = amp.outputEq();
    Kelderan65PowerAmp power(kBlock, kRate);
    const auto set = [&](float gain, float bass, float mid, float treb, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        preamp.setGain(gain, immediate);
        toneStack.setControl1(bass);
        toneStack.setControl2(mid);
        toneStack.setControl3(treb);
        if (immediate) {
            toneStack.snapGains();
        }
    };
    set(0.6f, 0.3f, 0.7f, 0.4f, true);
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    amp.setSag(2, true);
    supply.setSag(2);
    std::vector<float> sagGains(kBlock);
    for (int b = 0; b < 60; ++b) {
        if (b == 8) {
            set(0.9f, 0.8f, 0.2f, 0.9f, false);
        }
        const std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 600);
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            w[k] = (0.5f * inL[k] + 0.5f * inR[k]) * (level / 4.2426f);
        }
        float* const x = w.data();
        preamp.process(x, x + kBlock, x);
        dcBlocker.processHighPass(x, x + kBlock, x);
        for (float& v : w) {
            v = toneStack.processSmoothed(v);
        }
        power.process(x, x + kBlock, p.data());
        supply.processBlock(p.data(), p.data() + kBlock, sagGains.data());
        supply.applyBlock(sagGains.data(), p.data(), p.data() + kBlock, x);
        outputEq.process(x, x + kBlock, x);
        for (float& v : w) {
            v = Kelderan65::kOutputGain * v;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

TEST(Kelderan65, OppositeInputsGiveTheIdleResponse) {
    Kelderan65 amp(kBlock, kRate, 1.0f);
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 2000; ++b) {
        left = stereoamp::noiseBlock(b);
        for (int i = 0; i < kBlock; ++i) {
            right[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
        }
        amp.process(left.data(), right.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, outR);
    }
    EXPECT_LT(peakOf(outL), 1e-4f) << "the stages' resting levels are blocked";
}

TEST(Kelderan65, BassKnobMovesTheLowBand) {
    // The block means of the output (a crude low-pass) carry the low band.
    const auto lowEnergy = [](const std::vector<float>& v) {
        double e = 0.0;
        for (std::size_t b = 0; b + kBlock <= v.size(); b += kBlock) {
            double mean = 0.0;
            for (int i = 0; i < kBlock; ++i) {
                mean += v[b + static_cast<std::size_t>(i)];
            }
            e += mean * mean;
        }
        return e;
    };
    const auto quiet = [](Kelderan65& a) { a.setGain(0.1f, true); };
    const double flat = lowEnergy(noiseAfter(quiet));
    EXPECT_GT(lowEnergy(noiseAfter([&](Kelderan65& a) {
                  quiet(a);
                  a.setBass(1.0f, true);
              })),
              1.2 * flat);
    EXPECT_LT(lowEnergy(noiseAfter([&](Kelderan65& a) {
                  quiet(a);
                  a.setBass(0.0f, true);
              })),
              flat / 1.2);
}

TEST(Kelderan65, FamilyProperties) {
    const auto settings = [](Kelderan65& a) {
        a.setGain(0.9f, true);
        a.setSag(2, true);
        a.setTreb(0.8f, false);
    };
    stereoamp::expectSilenceSettles<Kelderan65>(settings);
    // The amp mixes its two inputs itself: one side alone plays as half of it on both.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Kelderan65>(settings);
    // A block of 13 samples against 13 blocks of one: the grid-bias shift steps once per block,
    // so the two differ by that step alone (under 0.5 %).
    Kelderan65 block(13, kRate, 1.0f), single(1, kRate, 1.0f);
    settings(block);
    settings(single);
    std::vector<float> outL(13), outR(13);
    float one = 0.0f, oneR = 0.0f;
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b, 13);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            single.process(&in[i], &in[i], &one, &oneR);
            ASSERT_NEAR(outL[i], one, 5e-3f * std::max(1.0f, std::fabs(one))) << "block " << b << " sample " << i;
        }
    }
    stereoamp::expectImmediateJumpsAndGlideArrives<Kelderan65>("gain",
                                                               [](Kelderan65& a, bool i) { a.setGain(0.9f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Kelderan65>("bass",
                                                               [](Kelderan65& a, bool i) { a.setBass(1.0f, i); });
    stereoamp::expectHostileSettersBounded<Kelderan65>([](Kelderan65& a, float v) {
        a.setGain(v, true);
        a.setBass(v, true);
        a.setMid(v, false);
        a.setTreb(v, true);
        a.setBias(v, true);
        a.setSag(std::isfinite(v) ? static_cast<int>(std::fmax(-5.0f, std::fmin(v, 5.0f))) : 1, true);
    });
}

// Bass, middle and treble are the three controls of the Morvel65 tone table the amp shares (a
// splitter's band gains and crossovers on a 5 x 5 x 5 grid): the table is that network's response at
// the grid's own points, met at a level where the amp is linear enough.
TEST(Kelderan65, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Kelderan65>(
        {{"bass",
          &Kelderan65::setBass,
          {{100.0, -21.91, -16.15, -11.55},
           {500.0, -24.66, -30.01, -29.73},
           {2000.0, -15.54, -15.51, -16.27},
           {5000.0, -12.20, -11.88, -12.61}}},
         {"mid",
          &Kelderan65::setMid,
          {{100.0, -16.24, -16.15, -14.91},
           {500.0, -29.52, -30.01, -19.96},
           {2000.0, -18.61, -15.51, -12.86},
           {5000.0, -14.71, -11.88, -9.92}}},
         {"treble",
          &Kelderan65::setTreb,
          {{100.0, -14.77, -16.15, -16.77},
           {500.0, -24.52, -30.01, -19.95},
           {2000.0, -25.30, -15.51, -6.65},
           {5000.0, -21.78, -11.88, -2.95}}}},
        [](Kelderan65&) {}, amptest::Stereo{}, kBlock, kRate, 0.001);
}

} // namespace

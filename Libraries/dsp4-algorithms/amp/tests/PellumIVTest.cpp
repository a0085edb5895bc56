#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"
#include "TestSignals.h"

#include "amp/PellumIV/PellumIV.h"
#include "amp/PellumIVZUV/PellumIVZUV.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> void initialise(Amp& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setMasterVolume(0.7f, true);
}

// The level after the master volume is 10^-1.78825 as its nearest float.
TEST(PellumIV, TheLevelAfterTheMasterIsItsPowerOfTen) {
    EXPECT_EQ(PellumIV::kMasterScale, static_cast<float>(std::pow(10.0, -1.78825)));
}

TEST(PellumIV, TheMasterTaperPassesItsPoints) {
    const float points[] = {0.0f, 0.05f, 0.15f, 0.265f, 0.39f, 0.515f, 0.625f, 0.725f, 0.8f, 0.9f, 0.985f, 1.0f};
    PellumIV amp(kBlock, kRate);
    for (int k = 0; k < 12; ++k) {
        amp.setMasterVolume(static_cast<float>(k) / 11.0f, false);
        EXPECT_NEAR(amp.masterTarget(), points[k], 1e-5f) << k;
    }
    amp.setMasterVolume(0.5f, false);
    EXPECT_NEAR(amp.masterTarget(), 0.57f, 1e-5f);
    // The knob goes to the taper as it comes: the taper holds it to 0..1 and reads a NaN as 0.
    amp.setMasterVolume(1.5f, false);
    EXPECT_NEAR(amp.masterTarget(), 1.0f, 1e-5f);
    amp.setMasterVolume(-0.5f, false);
    EXPECT_NEAR(amp.masterTarget(), 0.0f, 1e-5f) << "below the taper's first point";
    amp.setMasterVolume(0.5f, false);
    amp.setMasterVolume(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_NEAR(amp.masterTarget(), 0.0f, 1e-5f) << "a NaN reads as the taper's first point";
}

TEST(PellumIV, ToneKnobsAreHeldInRangeAndTheZUVIsTheAmpAtItsFixedSettings) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        PellumIV amp(kBlock, kRate);
        initialise(amp);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    amptest::expectKnobsHeldAtBothEnds<PellumIV>({{"bass", &PellumIV::setBass, 0.01f, 0.999f},
                                                  {"mid", &PellumIV::setMid, 0.01f, 0.999f},
                                                  {"treb", &PellumIV::setTreb, 0.01f, 0.999f}},
                                                 run);
    EXPECT_EQ(run([](PellumIV& a) { a.setSag(9, true); }), run([](PellumIV& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setSag(-1, true); }), run([](PellumIV& a) { a.setSag(0, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setSag(2, false); }), run([](PellumIV& a) { a.setSag(2, true); }))
        << "the sag ignores the immediate flag";
    EXPECT_NE(run([](PellumIV& a) { a.setTreb(0.01f, true); }), run([](PellumIV& a) { a.setTreb(0.999f, true); }));
    // The bias moves the thresholds beyond its travel too; one whose threshold overflows is ignored.
    EXPECT_NE(run([](PellumIV& a) { a.setBias(2.0f, true); }), run([](PellumIV& a) { a.setBias(1.0f, true); }));
    EXPECT_NE(run([](PellumIV& a) { a.setBias(-1.0f, true); }), run([](PellumIV& a) { a.setBias(0.0f, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setBias(1e38f, true); }), run([](PellumIV&) {}));

    PellumIVZUV zuv(kBlock, kRate);
    initialise(zuv);
    EXPECT_EQ(amptest::playStereo(zuv, in, kBlock), run([](PellumIV& a) {
                  a.setSag(1, true);
                  a.setBias(0.5f, true);
              }));

    // Each ZUV setter hands on its value and flag as they come: a set (flag false) glides as the
    // amp's own does, and the fat switch reaches the amp too.
    const auto change = [](auto& a, bool immediate) {
        a.setGain(0.9f, immediate);
        a.setBass(0.2f, immediate);
        a.setMid(0.8f, immediate);
        a.setTreb(0.1f, immediate);
        a.setMasterVolume(0.3f, immediate);
        a.setFat(true);
    };
    PellumIVZUV gliding(kBlock, kRate);
    initialise(gliding);
    change(gliding, false);
    const std::vector<float> glided = run([&](PellumIV& a) {
        a.setSag(1, true);
        a.setBias(0.5f, true);
        change(a, false);
    });
    EXPECT_EQ(amptest::playStereo(gliding, in, kBlock), glided);
    EXPECT_NE(glided, run([&](PellumIV& a) {
                  a.setSag(1, true);
                  a.setBias(0.5f, true);
                  change(a, true);
              })) << "the glide is not the jump";
    EXPECT_NE(glided, run([&](PellumIV& a) {
                  a.setSag(1, true);
                  a.setBias(0.5f, true);
                  change(a, false);
                  a.setFat(false);
              })) << "the fat switch changes the sound";
}

TEST(PellumIV, TheFatSwitchFadesOverTwentyMilliseconds) {
    const std::vector<float> in = noise(kBlock * 100, 5u);
    PellumIV switched(kBlock, kRate), fat(kBlock, kRate);
    initialise(switched);
    initialise(fat);
    fat.setFat(true);
    amptest::playStereo(fat, std::vector<float>(kBlock * 40, 0.0f), kBlock); // the fade completes in silence
    switched.setFat(true);
    const std::vector<float> a = amptest::playStereo(switched, in, kBlock), b = amptest::playStereo(fat, in, kBlock);
    EXPECT_GT(amptest::rms(a, 0, 64) + amptest::rms(b, 0, 64), 0.0);
    double early = 0.0, late = 0.0;
    for (std::size_t i = 0; i < 64; ++i) {
        early += std::fabs(a[i] - b[i]);
    }
    for (std::size_t i = a.size() - 64; i < a.size(); ++i) {
        late += std::fabs(a[i] - b[i]);
    }
    EXPECT_GT(early, 10.0 * late) << "the blend has arrived after 150 ms";
}

TEST(PellumIV, SilenceSettlesToSilence) {
    PellumIV amp(kBlock, kRate);
    initialise(amp);
    amptest::playStereo(amp, noise(kBlock * 20, 9u), kBlock);
    const std::vector<float> out = amptest::playStereo(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(out, out.size() - kBlock, out.size()), 1e-4);
}

TEST(PellumIV, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    PellumIV blocks(13, kRate), samples(1, kRate);
    initialise(blocks);
    initialise(samples);
    blocks.setFat(true);
    samples.setFat(true);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input level, the preamp, the master glide and the
// level after it per sample, the power amp, the sag per sample and the inverting output scale;
// the master glides and the tone, gain, bias and Fat change on the way.
TEST(PellumIV, TheBlockIsItsStepsBitForBit) {
    const float inputLevel = 1.3f;
    PellumIV amp(kBlock, kRate, inputLevel);
    PellumIVPreamp preamp(kBlock, kRate);
    PellumIVPowerSupply supply(kRate);
    PellumIVPowerAmp power(kBlock, kRate);
    SmoothedValue master(kRate);
    preamp.setGain(0.5f);
    preamp.toneStack().setBass(0.5f, true);
    preamp.toneStack().setMid(0.5f, true);
    preamp.toneStack().setTreble(0.5f, true);

    amp.setGain(0.8f, true);
    preamp.setGain(0.8f);
    amp.setMasterVolume(0.6f, true);
    master.setTarget(amp.masterTarget(), true);
    const int blocks = 60;
    for (int block = 0; block < blocks; ++block) {
        if (block == 10) {
            amp.setMasterVolume(0.9f, false);
            master.setTarget(amp.masterTarget(), false);
            amp.setTreb(0.2f, false);
            preamp.toneStack().setTreble(0.2f, false);
            amp.setBias(0.7f, false);
            power.setBias(0.7f);
            amp.setFat(true);
            preamp.setFat(true);
        }
        if (block == 30) {
            amp.setGain(0.3f, false);
            preamp.setGain(0.3f);
            amp.setBass(0.9f, false);
            preamp.toneStack().setBass(0.9f, false);
        }
        const std::vector<float> inL = noise(kBlock, 700u + static_cast<unsigned>(block));
        const std::vector<float> inR = noise(kBlock, 800u + static_cast<unsigned>(block));
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = inputLevel * (0.5f * inL[i] + 0.5f * inR[i]);
        }
        preamp.process(w.data());
        for (float& v : w) {
            v *= master.process() * PellumIV::kMasterScale;
        }
        power.process(w.data());
        for (float& v : w) {
            v = -0.0616639f * supply.process(v);
        }
        ASSERT_EQ(outL, w) << "block " << block;
        ASSERT_EQ(outR, w) << "block " << block;
    }
}

TEST(PellumIV, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    PellumIV amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setMasterVolume(bad, true);
        amp.setFat(bad > 0.0f);
        amptest::expectStereoBlocksBounded(amp, loud, silence, bad, 100.0f);
    }
}

// The tone stack's bass (through its "t10" taper) and middle knobs (held to 0.01 .. 0.999), the other
// pots where the stack starts (positions 0.5; the treble's Miller shelf flat until the treble is set),
// against the response of the classic three-pot network they set, in dB.
TEST(PellumIVToneStack, BassAndMiddleShapeTheResponseAsTheNetworkDoes) {
    using Stack = PellumIVToneStack;
    const std::vector<amptest::ToneKnob<Stack>> knobs = {
        {"bass",
         &Stack::setBass,
         {{100.0, -23.95, -19.13, -12.08},
          {500.0, -21.05, -19.32, -21.02},
          {2000.0, -13.64, -13.85, -14.03},
          {5000.0, -10.60, -10.66, -10.68}}},
        {"mid",
         &Stack::setMid,
         {{100.0, -14.56, -13.56, -12.67},
          {500.0, -26.98, -20.51, -17.16},
          {2000.0, -16.22, -14.01, -12.40},
          {5000.0, -12.31, -10.68, -9.51}}},
    };
    for (const auto& knob : knobs) {
        amptest::expectStageResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            Stack stack(kBlock, kRate);
            (stack.*knob.set)(position, true);
            const auto run = [&](float* b) {
                for (int i = 0; i < kBlock; ++i) {
                    b[i] = stack.process(b[i]);
                }
            };
            return dspmeasure::sineGainDb(run, kBlock, kRate, hz, 1.0, 1.0);
        });
    }
}

// Every tone knob as the amp sets it, the other two knobs at 0.5 (so the bass sits where its taper puts
// knob 0.5, not where the stack starts), the treble moving the Miller shelf with the network: the table
// is the stack's response at the amp's rate, met through the whole amp at a level where it is linear
// enough.
TEST(PellumIV, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    using Stack = PellumIVToneStack;
    using StackSetter = void (Stack::*)(float, bool);
    const std::vector<amptest::ToneKnob<PellumIV>> knobs = {{"bass",
                                                             &PellumIV::setBass,
                                                             {{100.0, -23.95, -19.13, -12.08},
                                                              {500.0, -21.05, -19.32, -21.02},
                                                              {2000.0, -13.64, -13.85, -14.03},
                                                              {5000.0, -10.60, -10.66, -10.68}}},
                                                            {"mid",
                                                             &PellumIV::setMid,
                                                             {{100.0, -23.98, -19.13, -16.44},
                                                              {500.0, -24.81, -19.32, -16.42},
                                                              {2000.0, -15.99, -13.85, -12.28},
                                                              {5000.0, -12.29, -10.66, -9.50}}},
                                                            {"treble",
                                                             &PellumIV::setTreb,
                                                             {{100.0, -17.03, -19.13, -20.72},
                                                              {500.0, -17.85, -19.32, -19.44},
                                                              {2000.0, -19.70, -13.85, -10.47},
                                                              {5000.0, -19.81, -10.66, -6.58}}}};
    const StackSetter stackSetters[] = {&Stack::setBass, &Stack::setMid, &Stack::setTreble};
    for (std::size_t control = 0; control < knobs.size(); ++control) {
        const auto networkDb = [&](float knob, double hz) {
            Stack stack(kBlock, kRate);
            for (std::size_t c = 0; c < knobs.size(); ++c) {
                (stack.*stackSetters[c])(c == control ? knob : 0.5f, true);
            }
            const auto run = [&](float* b) {
                for (int i = 0; i < kBlock; ++i) {
                    b[i] = stack.process(b[i]);
                }
            };
            return amptest::stageGainDb(run, kBlock, kRate, hz);
        };
        amptest::expectStageResponseTable(knobs[control].name, knobs[control].rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<PellumIV>(
        knobs,
        [](PellumIV& amp) {
            initialise(amp);
            amp.setGain(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// The level the amp is built with scales its input and nothing else.
TEST(PellumIV, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<PellumIV>([](PellumIV& a) { stereoamp::turnUp(a); });
}

// The ZUV form is built from its block size and rate alone.
struct PellumIVZUVAmp : PellumIVZUV {
    PellumIVZUVAmp(int blockSize, float sampleRate, float /*level*/) : PellumIVZUV(blockSize, sampleRate) {}
};

// The two inputs apart: the amp and its ZUV form play their mean (one input alone plays as half of
// it on both).
TEST(PellumIV, BothFormsPlayTheInputsMean) {
    stereoamp::expectOneInputPlaysAsHalfOnBoth<PellumIV>([](PellumIV& a) {
        a.setGain(0.7f, true);
        a.setMasterVolume(0.7f, true);
    });
    stereoamp::expectOneInputPlaysAsHalfOnBoth<PellumIVZUVAmp>([](PellumIVZUVAmp& a) { a.setMasterVolume(0.7f, true); });
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "reverb/AcdVelmarLargeHall/AcdVelmarLargeHall.h"
#include "reverb/AcdVelmarSmallRoom/AcdVelmarSmallRoom.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"
#include "tables/VelmarReverbConfigs.h"
#include "ReverbChecks.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

using reverbtest::Stereo;

// Whole blocks of a mono signal on both inputs.
template <typename Reverb> Stereo run(Reverb& reverb, const std::vector<float>& in) {
    return reverbtest::runBlocks(in, in, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr, kBlock);
    });
}

// The hall's worked settings: each control's value, read back.
TEST(VelmarHall, TheControlsMapAsTheirRecordsSay) {
    struct Case {
        const char* what;
        bool smallRoom;
        float sampleRate;
        void (AcdVelmarBaseReverb::*set)(float);
        float knob;
        float (AcdVelmarBaseReverb::*get)() const;
        float expected;
        float tolerance;
    };
    using N = AcdVelmarBaseReverb;
    const Case cases[] = {
        {"diffuse 1.5 is reported and acts as 0", false, kRate, &N::setDiffuse, 1.5f, &N::getDiffuse, 0.92f, 1e-6f},
        {"diffuse -0.1 acts as 0", true, kRate, &N::setDiffuse, -0.1f, &N::getDiffuse, 0.7f, 1e-6f},
        {"diffuse 0.5", false, kRate, &N::setDiffuse, 0.5f, &N::getDiffuse, 0.94f, 1e-6f},
        {"diffuse 1", true, kRate, &N::setDiffuse, 1.0f, &N::getDiffuse, 0.8f, 1e-6f},
        {"diffuse NaN acts as 0", false, kRate, &N::setDiffuse, std::nanf(""), &N::getDiffuse, 0.92f, 1e-6f},
        {"decay 0", false, kRate, &N::setDecay, 0.0f, &N::getDecayHz, 3590.0f, 0.5f},
        {"decay 1", false, kRate, &N::setDecay, 1.0f, &N::getDecayHz, 19800.0f, 2.0f},
        {"decay 1 below 2.001 x 19800 Hz", false, 32000.0f, &N::setDecay, 1.0f, &N::getDecayHz, 32000.0f / 2.001f,
         2.0f},
        {"small room decay 1", true, kRate, &N::setDecay, 1.0f, &N::getDecayHz, 6500.0f, 1.0f},
        {"dwell 2 is reported and acts as 0", false, kRate, &N::setDwell, 2.0f, &N::getDwell, 0.09f, 1e-6f},
        {"dwell 1", false, kRate, &N::setDwell, 1.0f, &N::getDwell, 0.998f, 1e-6f},
        {"small room dwell 1", true, kRate, &N::setDwell, 1.0f, &N::getDwell, 0.9409f, 1e-6f},
        {"tone 0", false, kRate, &N::setTone, 0.0f, &N::getToneHz, 500.0f, 0.1f},
        {"tone 1", false, kRate, &N::setTone, 1.0f, &N::getToneHz, 6000.0f, 0.5f},
        {"tone 3 is held at the top", false, kRate, &N::setTone, 3.0f, &N::getToneHz, 6000.0f, 1e-3f},
    };
    for (const Case& c : cases) {
        AcdVelmarLargeHall hall(kBlock, c.sampleRate);
        AcdVelmarSmallRoom room(kBlock, c.sampleRate);
        AcdVelmarBaseReverb& reverb = c.smallRoom ? static_cast<AcdVelmarBaseReverb&>(room) : hall;
        (reverb.*c.set)(c.knob);
        EXPECT_NEAR((reverb.*c.get)(), c.expected, c.tolerance) << c.what;
    }
}

TEST(VelmarHall, TheWetLevelRunsFromMinus60DbToUnityAndTheDryLevelIsHeldInItsRange) {
    struct Case {
        float knob;
        float wetGain;
    };
    const Case cases[] = {{0.0f, 0.001f}, {0.0005f, 0.001f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const Case& c : cases) {
        AcdVelmarLargeHall hall(kBlock, kRate);
        hall.setWetLvl(c.knob, true);
        EXPECT_NEAR(hall.getWetGain(), c.wetGain, c.wetGain * 1e-4f) << c.knob;
    }
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setLevelDb(-70.0f, true); // reported "doh"
    EXPECT_NEAR(hall.getLevelDb(), -60.0f, 1e-3f);
    hall.setLevelDb(3.0f, true);
    EXPECT_NEAR(hall.getLevelDb(), 0.0f, 1e-5f);
}

// Built with dry 1 and wet 0: the output is the input until a wet level is set.
TEST(VelmarHall, BeforeAWetLevelIsSetEachOutputIsItsInput) {
    AcdVelmarSmallRoom room(kBlock, kRate);
    std::vector<float> inL(4 * kBlock), inR(4 * kBlock), outL(4 * kBlock), outR(4 * kBlock);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.01f * static_cast<float>(i));
        inR[i] = 0.3f * std::cos(0.03f * static_cast<float>(i));
    }
    for (std::size_t at = 0; at < inL.size(); at += kBlock) {
        room.process(inL.data() + at, inR.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);
}

// A wet level set with a flag other than 0 or 1 is stored but not heard: the mixers keep dry 1 and
// wet 0 until a level call passes the gains on.
TEST(VelmarHall, AWetLevelWithAnotherFlagIsStoredButNotHeard) {
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setWetLvl(1.0f, 2);
    EXPECT_NEAR(hall.getWetLevelDb(), 0.0f, 1e-4f);
    std::vector<float> in(4 * kBlock), outL(in.size()), outR(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.02f * static_cast<float>(i));
    }
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        hall.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    EXPECT_EQ(outL, in);
    EXPECT_EQ(outR, in);
}

// The early reflections take 85 samples and the combs more than a thousand, so the first block's
// output is the dry input times the mixers' dry gain alone.
std::vector<float> firstBlockTimesDry(float dryGain, const std::vector<float>& in) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = dryGain * in[i];
    }
    return out;
}

std::vector<float> rampBlock() {
    std::vector<float> in(kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.01f * static_cast<float>(i) - 0.3f;
    }
    return in;
}

// The newer base keeps the record's mixer gains (dry 0.9999) until a level setter runs, where the
// legacy line starts at dry 1; resetMixers brings either back to the record's gains.
TEST(VelmarHall, TheNewerBaseStartsAtTheRecordsMixerGainsAndResetMixersReturnsToThem) {
    const std::vector<float> in = rampBlock();
    std::vector<float> outL(kBlock), outR(kBlock);
    rvb::VelmarBaseReverb base(tables::kVelmarLargeModulatedHallConfig, kBlock, kRate);
    base.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    EXPECT_EQ(outL, firstBlockTimesDry(0.9999f, in));
    EXPECT_EQ(outR, firstBlockTimesDry(0.9999f, in));

    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setWetLvl(0.5f, true);
    hall.setLevelDb(-20.0f, true);
    hall.resetMixers(0.02f, kRate);
    hall.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    EXPECT_EQ(outL, firstBlockTimesDry(0.9999f, in));
    EXPECT_NEAR(hall.getLevelDb(), -20.0f, 1e-4f) << "the stored levels stay";
}

// The newer base's cutoffs in Hz are held in the record's ranges (the damping below fs / 2.001
// too; a NaN counts as 0).
TEST(VelmarHall, TheNewerBaseTakesItsCutoffsInHzInTheRecordsRanges) {
    // The newer base keeps its cutoffs' read-back for derived classes; the test reads them as one.
    struct ReadBack : rvb::VelmarBaseReverb {
        using rvb::VelmarBaseReverb::VelmarBaseReverb;
        using rvb::VelmarBaseReverb::getDecayHz;
        using rvb::VelmarBaseReverb::getToneHz;
    };
    struct Case {
        float sampleRate;
        float decayHz;
        float expectedDecayHz;
        float toneHz;
        float expectedToneHz;
    };
    const Case cases[] = {
        {kRate, 100.0f, 3590.0f, 100.0f, 500.0f},
        {kRate, 10000.0f, 10000.0f, 3000.0f, 3000.0f},
        {kRate, 30000.0f, 19800.0f, 1e5f, 6000.0f},
        {32000.0f, 30000.0f, 32000.0f / 2.001f, std::nanf(""), 500.0f},
    };
    for (const Case& c : cases) {
        ReadBack base(tables::kVelmarLargeModulatedHallConfig, kBlock, c.sampleRate);
        base.setDecayHz(c.decayHz);
        base.setToneHz(c.toneHz);
        EXPECT_NEAR(base.getDecayHz(), c.expectedDecayHz, 0.01f * c.expectedDecayHz / 100.0f) << c.decayHz;
        EXPECT_NEAR(base.getToneHz(), c.expectedToneHz, 1e-3f) << c.toneHz;
    }
}

// An impulse rings out: the tail's energy falls from one half second to the next, the two sides
// differ (different comb and allpass lengths), and the dwelled comb input scales the late level.
TEST(VelmarHall, AnImpulseGivesTwoDifferentTailsWhoseEnergyDecays) {
    for (const bool smallRoom : {false, true}) {
        SCOPED_TRACE(smallRoom ? "small room" : "large hall");
        AcdVelmarLargeHall hall(kBlock, kRate);
        AcdVelmarSmallRoom room(kBlock, kRate);
        AcdVelmarBaseReverb& reverb = smallRoom ? static_cast<AcdVelmarBaseReverb&>(room) : hall;
        reverb.setLevelDb(-60.0f, true);
        reverb.setWetLevelDb(0.0f, true);
        reverb.setDecay(1.0f);
        reverb.setDiffuse(1.0f);
        reverb.setDwell(1.0f);
        std::vector<float> in(4 * 22050 / kBlock * kBlock, 0.0f);
        in[0] = 1.0f;
        const Stereo out = smallRoom ? run(room, in) : run(hall, in);
        reverbtest::expectFiniteDecayingTwoSidedTail(out, 22050 / kBlock * kBlock);
    }
}

// The early reflections arrive first: the early line's block form reads its first tap
// (1.9501 ms, 85.999 samples) linearly between 85 and 86 samples back before it writes, so it
// sounds at 85 (weight 0.99941), through the shelf and the early share of the mix.
TEST(VelmarHall, TheFirstEarlyReflectionArrivesOneSampleBeforeItsTap) {
    AcdVelmarLargeHall hall(kBlock, kRate);
    hall.setLevelDb(-60.0f, true);
    hall.setWetLevelDb(0.0f, true);
    std::vector<float> in(4 * kBlock, 0.0f);
    in[0] = 1.0f;
    const Stereo out = run(hall, in);
    for (std::size_t i = 1; i < 85; ++i) {
        ASSERT_NEAR(out.left[i], 0.0f, 1e-7f) << i;
    }
    EXPECT_GT(std::fabs(out.left[85]), 0.01f);
}

// The sweep's settings table: every control at its ends, out of range and NaN, between blocks of
// loud noise; the output stays bounded and finite, and process allocates nothing.
TEST(VelmarHall, EverySettingKeepsTheNetworkStableAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 1e6f, -1e6f};
    AcdVelmarLargeHall hall(kBlock, kRate);
    unsigned seed = 1;
    reverbtest::NoiseRun run;
    for (float v : values) {
        hall.setDecay(v);
        hall.setDiffuse(v);
        hall.setDwell(v);
        hall.setTone(v);
        hall.setWetLvl(v, false);
        reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 8, kBlock, seed, run,
                                   [&](const float* in, float* l, float* r) { hall.process(in, in, l, r, kBlock); });
    }
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.peak, 16.0f);
    EXPECT_EQ(run.allocations, 0u);
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "LogCapture.h"
#include "ReverbChecks.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/BVLargeHall/BVLargeHall.h"
#include "reverb/BVLargeRoom/BVLargeRoom.h"
#include "reverb/BVSmallHall/BVSmallHall.h"
#include "reverb/BVSmallRoom/BVSmallRoom.h"
#include "reverb/common/BVReverbEngine.h"
#include "reverb/common/BVReverbVoicings.h"

// Every control takes its value alone: init and set make the same call.
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setPreDelay), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setDamping), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setDecay), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setHighShelfGaindB), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setLowShelfGaindB), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setHallSize), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setDiffusion), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setEarlyDispersion), void (BVLargeHall::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setMix), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setModulationDepth), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setPreDelay), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setDamping), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setDecay), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setHighShelfGaindB), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setLowShelfGaindB), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setHallSize), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setDiffusion), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setEarlyDispersion), void (BVSmallHall::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setMix), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setModulationDepth), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setPreDelay), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setDamping), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setDecay), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setHighShelfGaindB), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setLowShelfGaindB), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setRoomSize), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setDiffusion), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setEarlyDispersion), void (BVLargeRoom::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setMix), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setPreDelay), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setDamping), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setDecay), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setHighShelfGaindB), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setLowShelfGaindB), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setRoomSize), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setDiffusion), void (BVSmallRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setEarlyDispersion), void (BVSmallRoom::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setMix), void (BVSmallRoom::*)(float)>);

// The further forwarding setters take one float or bool each, the tap mode a float too.
static_assert(std::is_convertible_v<decltype(&BVLargeHall::setTapMode), void (BVLargeHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallHall::setTapMode), void (BVSmallHall::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVLargeRoom::setTapMode), void (BVLargeRoom::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSmallRoom::setTapMode), void (BVSmallRoom::*)(float)>);

// The sections' setters, in the forms their owners call them with.
static_assert(std::is_same_v<decltype(&BVReverbEngine::setDamping), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setDampingFreq), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setDampingMode), void (BVReverbEngine::*)(int)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setDecay), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setDiffusion), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setHighCutFreq), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setHighCutGaindB), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setHighShelfFreq), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setHighShelfGaindB), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerDamping), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerDampingEnabled), void (BVReverbEngine::*)(bool)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerModDepth), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerModEnabled), void (BVReverbEngine::*)(bool)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerModRangeMs), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInnerRateScale), void (BVReverbEngine::*)(float)>);
static_assert(
    std::is_same_v<decltype(&BVReverbEngine::setInnerRates), void (BVReverbEngine::*)(const std::array<float, 4>&)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setInputDiffusion), void (BVReverbEngine::*)(bool)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLfoAmplitude), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLfoOffset), void (BVReverbEngine::*)(float)>);
static_assert(
    std::is_same_v<decltype(&BVReverbEngine::setLineRatios), void (BVReverbEngine::*)(const std::array<float, 4>&)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLineSizeMs), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLineSizePercent), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLowCutFreq), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLowCutGaindB), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLowShelfFreq), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setLowShelfGaindB), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setMix), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterDamping), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterDampingEnabled), void (BVReverbEngine::*)(bool)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterModDepth), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterModEnabled), void (BVReverbEngine::*)(bool)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterModRangeMs), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setOuterRateScale), void (BVReverbEngine::*)(float)>);
static_assert(
    std::is_same_v<decltype(&BVReverbEngine::setOuterRates), void (BVReverbEngine::*)(const std::array<float, 4>&)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setPreDelay), void (BVReverbEngine::*)(float)>);
static_assert(
    std::is_same_v<decltype(&BVReverbEngine::setTankRatios), void (BVReverbEngine::*)(const std::array<float, 8>&)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setTankSizeMs), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setTankSizePercent), void (BVReverbEngine::*)(float)>);
static_assert(std::is_same_v<decltype(&BVReverbEngine::setTapMode), void (BVReverbEngine::*)(int)>);

// A room holds its block size, rate, engine and low-shelf glide and nothing more: its decay and
// room-size laws are constants of its type, not figures each room carries.
namespace {
struct RoomFields {
    int blockSize;
    float sampleRate;
    BVReverbEngine engine;
    SmoothedValue lowShelfGain;
};
} // namespace
static_assert(sizeof(BVLargeRoom) == sizeof(RoomFields));
static_assert(sizeof(BVSmallRoom) == sizeof(RoomFields));

namespace {

using namespace reverbtest;

constexpr float inf = std::numeric_limits<float>::infinity();

float msOf(float samples) {
    return samples / kRate * 1000.0f;
}

// A plain engine voicing: no predelay, no input diffusion, no modulation, decay 0, wet only.
BVReverbVoicing plainVoicing() {
    return BVReverbVoicing{0,
                           0,
                           0.0f,
                           0.5f,
                           0.3f,
                           0.0f,
                           2000.0f,
                           0.0f,
                           160.0f,
                           0.0f,
                           false,
                           false,
                           0.5f,
                           false,
                           0.5f,
                           false,
                           0.0f,
                           0.0f,
                           100.0f,
                           {0.15f, 0.33f, 0.57f, 0.73f},
                           false,
                           0.0f,
                           0.0f,
                           100.0f,
                           {0.15f, 0.33f, 0.57f, 0.73f},
                           80.0f,
                           100.0f,
                           81.0f,
                           100.0f,
                           {0.317f, 0.873f, 0.477f, 0.291f, 0.993f, 0.757f, 0.179f, 0.575f},
                           {1.0f, 0.873f, 0.707f, 0.667f},
                           500.0f,
                           0.0f,
                           1.0f,
                           1.0f,
                           0.0f};
}

TEST(BVReverbEngine, TheHallsAndRoomsShareTheLineLengthsAndTheLargeHallItsStageDelays) {
    BVLargeHall hall(kBlock, kRate);
    const BVReverbEngine& engine = hall.getEngine();
    const float lines[] = {81.0f, 70.713f, 57.267f, 54.027f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(msOf(engine.getLineLength(i)), lines[i], 5e-4f) << "line " << i;
    }
    const float outer[] = {25.36f, 38.16f, 79.44f, 14.32f};
    const float inner[] = {69.84f, 23.28f, 60.56f, 46.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(msOf(engine.getOuterDelay(i)), outer[i], 1e-3f) << "stage " << i;
        EXPECT_NEAR(msOf(engine.getInnerDelay(i)), inner[i], 1e-3f) << "stage " << i;
    }
    // Tap k reads line k mod 4 at its factor of that line's length.
    const float factors[16] = {0.23f, 0.41f, 0.59f, 0.73f, 0.29f, 0.43f, 0.61f, 0.79f,
                               0.31f, 0.47f, 0.67f, 0.83f, 0.37f, 0.53f, 0.71f, 0.89f};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(engine.getTapPosition(k), factors[k] * engine.getLineLength(k % 4)) << "tap " << k;
    }
    // The same four lines in all four variants.
    const BVSmallHall smallHall(kBlock, kRate);
    const BVLargeRoom largeRoom(kBlock, kRate);
    const BVSmallRoom smallRoom(kBlock, kRate);
    const struct {
        const char* name;
        const BVReverbEngine& engine;
    } variants[] = {{"small hall", smallHall.getEngine()},
                    {"large room", largeRoom.getEngine()},
                    {"small room", smallRoom.getEngine()}};
    for (const auto& v : variants) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(msOf(v.engine.getLineLength(i)), lines[i], 5e-4f) << v.name << " line " << i;
        }
    }
}

TEST(BVReverbEngine, SettersOutsideTheirRangesAreIgnoredAndTheCutGainsAreQuartered) {
    BVReverbEngine engine(kRate, kBlock, plainVoicing());
    // As built, each stage's high cut is -6 dB at Nyquist above 8000 Hz and its low cut -4 dB at
    // DC below 80 Hz.
    EXPECT_EQ(engine.getHighCutGainDb(), -6.0f);
    EXPECT_EQ(engine.getHighCutFreq(), 8000.0f);
    EXPECT_EQ(engine.getLowCutGainDb(), -4.0f);
    EXPECT_EQ(engine.getLowCutFreq(), 80.0f);
    for (int side : {0, 1}) { // both output shelves with the Q argument 4 (slope 1)
        EXPECT_EQ(engine.getHighShelfQ(side), 4.0f) << side;
        EXPECT_EQ(engine.getLowShelfQ(side), 4.0f) << side;
    }
    engine.setDecay(0.6f);
    engine.setDecay(1.2f);
    EXPECT_FLOAT_EQ(engine.getDecay(), 0.6f);
    // Accepted, held at 1 - 2^-23 (where the one-pole tank's DC runaway begins); a gain just under
    // the hold is kept as sent.
    engine.setDecay(0.9999998f);
    EXPECT_EQ(engine.getDecay(), 0.9999998f);
    engine.setDecay(1.0f);
    EXPECT_EQ(engine.getDecay(), 0.99999988f);
    engine.setDamping(1.0f);
    EXPECT_FLOAT_EQ(engine.getDampingPole(), 0.999f);
    // A NaN or an infinity is outside every range: ignored, not taken as 0.
    engine.setPreDelay(10.0f);
    const float preDelay = engine.getPreDelaySamples();
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine.setDecay(bad);
        EXPECT_EQ(engine.getDecay(), 0.99999988f) << bad;
        engine.setDamping(bad);
        EXPECT_FLOAT_EQ(engine.getDampingPole(), 0.999f) << bad;
        engine.setPreDelay(bad);
        EXPECT_FLOAT_EQ(engine.getPreDelaySamples(), preDelay) << bad;
    }
    for (float ignored : {0.0f, 501.0f, -3.0f}) {
        engine.setTankSizeMs(ignored);
        EXPECT_FLOAT_EQ(engine.getTankSizeMs(), 80.0f) << ignored;
    }
    const float stage0 = engine.getOuterDelay(0);
    engine.setTankSizePercent(150.0f);
    EXPECT_FLOAT_EQ(engine.getOuterDelay(0), stage0);
    engine.setHighCutGaindB(0.0f);
    EXPECT_FLOAT_EQ(engine.getHighCutGainDb(), -0.05f);
    engine.setHighCutGaindB(-20.0f);
    EXPECT_FLOAT_EQ(engine.getHighCutGainDb(), -5.0f);
    engine.setLowCutGaindB(3.0f);
    EXPECT_FLOAT_EQ(engine.getLowCutGainDb(), -0.05f);
    // Both cut gains on either side of the -0.2 dB ceiling: a quarter of the gain below it, a
    // quarter of the ceiling above it.
    for (const auto& [sent, stored] : {std::pair{-20.0f, -5.0f}, {-1.0f, -0.25f}, {-0.2f, -0.05f}, {-0.1f, -0.05f}}) {
        engine.setHighCutGaindB(sent);
        engine.setLowCutGaindB(sent);
        EXPECT_FLOAT_EQ(engine.getHighCutGainDb(), stored) << sent;
        EXPECT_FLOAT_EQ(engine.getLowCutGainDb(), stored) << sent;
    }

    // Each ranged setter at a value past either end of its range leaves what it sets; its ends are
    // taken.
    engine.setDecay(-0.1f);
    EXPECT_EQ(engine.getDecay(), 0.99999988f);
    engine.setDecay(0.0f);
    EXPECT_EQ(engine.getDecay(), 0.0f);
    engine.setDamping(0.5f);
    for (float ignored : {1.5f, -0.2f}) {
        engine.setDamping(ignored);
        EXPECT_FLOAT_EQ(engine.getDampingPole(), 0.5f) << ignored;
    }
    engine.setPreDelay(501.0f);
    EXPECT_FLOAT_EQ(engine.getPreDelaySamples(), preDelay);
    engine.setPreDelay(500.0f);
    EXPECT_FLOAT_EQ(engine.getPreDelaySamples(), 0.5f * kRate);
    const float line0 = engine.getLineLength(0); // 81 ms at 100 %, line ratio 1
    EXPECT_NEAR(line0, 81.0f / 1000.0f * kRate, 1e-3f);
    for (float ignored : {0.0f, 501.0f, -3.0f}) {
        engine.setLineSizeMs(ignored);
        EXPECT_FLOAT_EQ(engine.getLineSizeMs(), 81.0f) << ignored;
        EXPECT_FLOAT_EQ(engine.getLineLength(0), line0) << ignored;
    }
    for (float ignored : {0.0f, 150.0f, -10.0f}) {
        engine.setLineSizePercent(ignored);
        EXPECT_FLOAT_EQ(engine.getLineLength(0), line0) << ignored;
        engine.setTankSizePercent(ignored);
        EXPECT_FLOAT_EQ(engine.getOuterDelay(0), stage0) << ignored;
    }
    engine.setLineSizePercent(50.0f);
    EXPECT_FLOAT_EQ(engine.getLineLength(0), 0.5f * line0);
    engine.setTankSizePercent(50.0f);
    EXPECT_FLOAT_EQ(engine.getOuterDelay(0), 0.5f * stage0);
    for (float ignored : {250.0f, -1.0f}) {
        engine.setOuterRateScale(ignored);
        engine.setInnerRateScale(ignored);
        EXPECT_EQ(engine.getOuterRateScale(), 1.0f) << ignored;
        EXPECT_EQ(engine.getInnerRateScale(), 1.0f) << ignored;
    }
    engine.setOuterRateScale(200.0f);
    engine.setInnerRateScale(0.0f);
    EXPECT_EQ(engine.getOuterRateScale(), 2.0f);
    EXPECT_EQ(engine.getInnerRateScale(), 0.0f);
}

// The output shelves take their gains as sent; a gain with no finite section keeps the last one,
// and after an extreme gain the output is finite again once the gain is set back.
TEST(BVReverbEngine, TheOutputShelfGainsPassOnAndTheOutputRecoversFromAnExtremeOne) {
    BVReverbEngine engine(kRate, kBlock, plainVoicing());
    const struct {
        float sent;
        float high;
        float low;
    } rows[] = {{30.0f, 30.0f, 30.0f}, {-40.0f, -40.0f, -40.0f}, {1.0e6f, -40.0f, -40.0f},
                {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}};
    for (const auto& row : rows) {
        engine.setHighShelfGaindB(row.sent);
        engine.setLowShelfGaindB(row.sent);
        EXPECT_NEAR(engine.getHighShelfGainDb(), row.high, 1e-3f) << row.sent;
        EXPECT_NEAR(engine.getLowShelfGainDb(), row.low, 1e-3f) << row.sent;
    }
    engine.setDecay(0.9f);
    engine.setMix(1.0f);
    std::vector<float> in(static_cast<std::size_t>(kBlock));
    std::vector<float> outL(in.size());
    std::vector<float> outR(in.size());
    unsigned seed = 7u;
    auto run = [&](int blocks) {
        bool finite = true;
        for (int b = 0; b < blocks; ++b) {
            for (float& x : in) {
                seed = seed * 1664525u + 1013904223u;
                x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
            engine.processStereoBlock(in.data(), in.data(), outL.data(), outR.data(), kBlock);
            for (std::size_t i = 0; i < in.size(); ++i) {
                finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
            }
        }
        return finite;
    };
    for (float extreme : {700.0f, -700.0f, 380.0f}) {
        engine.setHighShelfGaindB(extreme);
        engine.setLowShelfGaindB(extreme);
        run(40);
        engine.setHighShelfGaindB(0.0f);
        engine.setLowShelfGaindB(0.0f);
        run(2);
        EXPECT_TRUE(run(4)) << extreme;
    }
}

// The operations nothing in the program calls: new tank or line ratios move the stage delays and
// the line lengths at the sizes set, and the mono-to-mono step is the mean of the mono step's sides.
TEST(BVReverbEngine, TheUncalledRatioAndMonoOperationsActAsTheirSiblingsDo) {
    BVReverbEngine engine(kRate, kBlock, plainVoicing());
    const float stage0 = engine.getOuterDelay(0);
    const float line0 = engine.getLineLength(0);
    std::array<float, 8> tank{};
    tank.fill(0.5f);
    engine.setTankRatios(tank);
    EXPECT_NEAR(engine.getOuterDelay(0), engine.getTankSizeMs() * 0.001f * kRate * 0.5f, 1.0f);
    EXPECT_NE(engine.getOuterDelay(0), stage0);
    std::array<float, 4> lines{};
    lines.fill(0.25f);
    engine.setLineRatios(lines);
    EXPECT_NE(engine.getLineLength(0), line0);
    EXPECT_FLOAT_EQ(engine.getLineLength(0), engine.getLineLength(3));

    BVReverbEngine stereo(kRate, kBlock, plainVoicing());
    BVReverbEngine mono(kRate, kBlock, plainVoicing());
    for (BVReverbEngine* e : {&stereo, &mono}) {
        e->setMix(0.5f);
        e->setDecay(0.8f);
    }
    for (int i = 0; i < 4000; ++i) {
        const float x = i == 0 ? 1.0f : 0.0f;
        float out[2];
        stereo.processMono(x, out);
        ASSERT_EQ(mono.processMonoToMono(x), 0.5f * out[0] + 0.5f * out[1]) << i;
    }
}

// The other uncalled setters: the tap mode, both rate lists, the damping corner and mode, sent to an
// engine built without them, sound bit for bit as an engine built with them (the corner as the
// pole a one-pole low-pass at the sample rate gives it), and apart from one left as built.
TEST(BVReverbEngine, TheUncalledTapRateAndDampingSettersActAsTheirBuiltValues) {
    BVReverbVoicing voicing = plainVoicing();
    voicing.decay = 0.6f;
    voicing.outerModEnabled = voicing.innerModEnabled = true;
    voicing.outerModDepth = voicing.innerModDepth = 0.8f;
    voicing.outerModRangeMs = voicing.innerModRangeMs = 2.0f;
    const std::array<float, 4> rates{3.1f, 4.7f, 6.3f, 7.9f};
    OnePoleLpf corner(1000.0f, kRate);
    corner.setFreqFast(700.0f);
    struct Case {
        const char* name;
        std::function<void(BVReverbEngine&)> sent;
        std::function<void(BVReverbVoicing&)> built;
    };
    const Case cases[] = {
        {"tap mode 1", [](BVReverbEngine& e) { e.setTapMode(1); }, [](BVReverbVoicing& v) { v.tapMode = 1; }},
        {"outer rates", [&](BVReverbEngine& e) { e.setOuterRates(rates); },
         [&](BVReverbVoicing& v) { v.outerRatesHz = rates; }},
        {"inner rates", [&](BVReverbEngine& e) { e.setInnerRates(rates); },
         [&](BVReverbVoicing& v) { v.innerRatesHz = rates; }},
        {"damping 700 Hz", [](BVReverbEngine& e) { e.setDampingFreq(700.0f); },
         [&](BVReverbVoicing& v) { v.dampingCoefficient = corner.getFeedbackWeight(); }},
        {"damping mode 1", [](BVReverbEngine& e) { e.setDampingMode(1); },
         [](BVReverbVoicing& v) { v.dampingMode = 1; }},
    };
    std::vector<float> in(8192);
    for (std::size_t n = 0; n < in.size(); ++n) {
        in[n] = noiseAt(static_cast<int>(n));
    }
    const auto run = [&](BVReverbEngine& e) {
        std::vector<float> out(2 * in.size());
        e.processMonoBlock(in.data(), out.data(), out.data() + in.size(), static_cast<int>(in.size()));
        return out;
    };
    BVReverbEngine asBuilt(kRate, kBlock, voicing);
    const std::vector<float> plain = run(asBuilt);
    for (const Case& c : cases) {
        BVReverbEngine sent(kRate, kBlock, voicing);
        c.sent(sent);
        BVReverbVoicing changed = voicing;
        c.built(changed);
        BVReverbEngine built(kRate, kBlock, changed);
        const std::vector<float> a = run(sent);
        EXPECT_EQ(a, run(built)) << c.name;
        EXPECT_NE(a, plain) << c.name;
    }
    BVReverbEngine rated(kRate, kBlock, voicing);
    rated.setOuterRateScale(50.0f);
    rated.setInnerRateScale(150.0f);
    rated.setOuterRates(rates);
    rated.setInnerRates({1.0f, 2.0f, 3.0f, 4.0f});
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rated.getOuterRateHz(i), rates[static_cast<std::size_t>(i)] * 0.5f) << i;
        EXPECT_FLOAT_EQ(rated.getInnerRateHz(i), static_cast<float>(i + 1) * 1.5f) << i;
    }
}

// The voicing's LFO amplitude and offset reach every stage's two sweeps when built: an engine built
// with them sounds, bit for bit, as one built at amplitude 1 and offset 0 and then given them, and
// apart from one left at 1 and 0.
TEST(BVReverbEngine, TheBuiltLfoAmplitudeAndOffsetReachEveryStage) {
    BVReverbVoicing given = bvvoicing::largeHall();
    given.lfoAmplitude = 0.5f;
    given.lfoOffset = 0.25f;
    BVReverbEngine built(kRate, kBlock, given);
    BVReverbEngine set(kRate, kBlock, bvvoicing::largeHall());
    BVReverbEngine plain(kRate, kBlock, bvvoicing::largeHall());
    set.setLfoAmplitude(0.5f);
    set.setLfoOffset(0.25f);
    bool apart = false;
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        const float x = noiseAt(n);
        float a[2], b[2], c[2];
        built.processStereo(x, 0.5f * x, a);
        set.processStereo(x, 0.5f * x, b);
        plain.processStereo(x, 0.5f * x, c);
        ASSERT_EQ(a[0], b[0]) << n;
        ASSERT_EQ(a[1], b[1]) << n;
        apart = apart || a[0] != c[0];
    }
    EXPECT_TRUE(apart);
}

// Every engine value of a voicing in constructor order, the flags as 0 or 1 and the vectors in place.
std::vector<float> fieldsOf(const BVReverbVoicing& v) {
    std::vector<float> f = {float(v.tapMode),
                            float(v.dampingMode),
                            v.preDelayMs,
                            v.diffusion,
                            v.dampingCoefficient,
                            v.decay,
                            v.highShelfFreqHz,
                            v.highShelfGainDb,
                            v.lowShelfFreqHz,
                            v.lowShelfGainDb,
                            float(v.inputDiffusionEnabled),
                            float(v.outerDampingEnabled),
                            v.outerDampingCoefficient,
                            float(v.innerDampingEnabled),
                            v.innerDampingCoefficient,
                            float(v.outerModEnabled),
                            v.outerModRangeMs,
                            v.outerModDepth,
                            v.outerRatePercent};
    f.insert(f.end(), v.outerRatesHz.begin(), v.outerRatesHz.end());
    f.insert(f.end(), {float(v.innerModEnabled), v.innerModRangeMs, v.innerModDepth, v.innerRatePercent});
    f.insert(f.end(), v.innerRatesHz.begin(), v.innerRatesHz.end());
    f.insert(f.end(), {v.tankSizeMs, v.tankSizePercent, v.lineSizeMs, v.lineSizePercent});
    f.insert(f.end(), v.tankRatios.begin(), v.tankRatios.end());
    f.insert(f.end(), v.lineRatios.begin(), v.lineRatios.end());
    f.insert(f.end(), {v.maxDelayMs, v.wetLevelDb, v.mix, v.lfoAmplitude, v.lfoOffset});
    return f;
}

// The six variants' engine values, parameter by parameter as each variant lists them.
TEST(BVReverbEngine, EachVariantsVoicingHoldsItsListedValues) {
    const std::vector<float> tail = {0.317f, 0.873f, 0.477f, 0.291f, 0.993f, 0.757f, 0.179f, 0.575f,
                                     1.0f,   0.873f, 0.707f, 0.667f};
    // Parameters 3 to 31, then the ratios (shared), then 34 to 38.
    const auto listed = [&](std::vector<float> head, std::vector<float> end) {
        head.insert(head.end(), tail.begin(), tail.end());
        head.insert(head.end(), end.begin(), end.end());
        return head;
    };
    const auto hallLike = [&](float preDelay, float diffusion, float decay, float lowShelf, float dispersion,
                              float damped, float range, float outerRate, float innerRate, float tank,
                              float tankPercent, float wetDb) {
        return listed({0, 0, preDelay, diffusion, 0.3f, decay, 2000, 0, 160, lowShelf, dispersion, damped, 0.5f,
                       damped, 0.5f, 1, range, 1, outerRate, 0.15f, 0.33f, 0.57f, 0.73f, 1, range, 1, innerRate,
                       0.15f, 0.33f, 0.57f, 0.73f, tank, tankPercent, 81, 100},
                      {500, wetDb, 0.5f, 1, 0});
    };
    const auto plate = [&](float highShelfHz, float lowShelfHz) {
        return listed({0, 1, 35, 0.5f, 0.8f, 0.68f, highShelfHz, 2, lowShelfHz, -9, 0, 0, 0.5f, 0, 0.5f, 1, 0.5f, 1,
                       142, 0.15f, 0.33f, 0.39f, 0.53f, 1, 0.44f, 1, 177, 0.11f, 0.23f, 0.31f, 0.43f, 48, 100, 100,
                       100},
                      {500, 0, 1, 1, 0});
    };
    const struct {
        const char* name;
        BVReverbVoicing voicing;
        std::vector<float> values;
    } cases[] = {
        {"large hall", bvvoicing::largeHall(), hallLike(35, 0.5f, 0.9f, -12, 0, 0, 6, 142, 177, 80, 100, -10)},
        {"small hall", bvvoicing::smallHall(), hallLike(35, 0.5f, 0.7f, -12, 0, 0, 3, 142, 177, 100, 100, -10)},
        {"large room", bvvoicing::largeRoom(), hallLike(25, 0.25f, 0.9f, 0, 1, 1, 0.3f, 100, 100, 33, 85, -4)},
        {"small room", bvvoicing::smallRoom(), hallLike(25, 0.25f, 0.3f, 0, 1, 1, 0.3f, 100, 100, 33, 85, -4)},
        {"large plate", bvvoicing::largePlate().engine, plate(2000, 160)},
        {"small plate", bvvoicing::smallPlate().engine, plate(3200, 210)},
    };
    for (const auto& c : cases) {
        const std::vector<float> stored = fieldsOf(c.voicing);
        ASSERT_EQ(stored.size(), c.values.size()) << c.name;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i], c.values[i]) << c.name << ", value " << i;
        }
    }
}

// As built, stage i sweeps its outer element at outerRates[i] x the outer percentage / 100 and its
// inner one at innerRates[i] x the inner percentage / 100 (the halls 142 % and 177 %, the rooms 100 %);
// a later rate scale moves every stage. The mix stands at its half-way law at once, no glide from 0.
TEST(BVReverbEngine, EachStageSweepsAtItsRateTimesTheScaleAndTheMixStandsAsBuilt) {
    const StandardTaper t20("t20");
    const struct {
        const char* name;
        BVReverbVoicing voicing;
        std::array<float, 4> outer, inner;
        float outerScale, innerScale, wetLevel;
    } cases[] = {
        {"large hall", bvvoicing::largeHall(), {0.15f, 0.33f, 0.57f, 0.73f}, {0.15f, 0.33f, 0.57f, 0.73f}, 1.42f,
         1.77f, 0.3162278f},
        {"small room", bvvoicing::smallRoom(), {0.15f, 0.33f, 0.57f, 0.73f}, {0.15f, 0.33f, 0.57f, 0.73f}, 1.0f, 1.0f,
         0.6309573f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BVReverbEngine engine(kRate, static_cast<float>(kBlock), c.voicing);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(engine.getOuterRateHz(i), c.outer[i] * c.outerScale, 1e-6f) << i;
            EXPECT_NEAR(engine.getInnerRateHz(i), c.inner[i] * c.innerScale, 1e-6f) << i;
        }
        engine.setOuterRateScale(50.0f);
        engine.setInnerRateScale(200.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(engine.getOuterRateHz(i), c.outer[i] * 0.5f, 1e-6f) << i;
            EXPECT_NEAR(engine.getInnerRateHz(i), c.inner[i] * 2.0f, 1e-6f) << i;
        }
        const float half = t20.calc(0.9615385f);
        EXPECT_EQ(engine.getDryGain().getCurrent(), half);
        EXPECT_EQ(engine.getDryTarget(), half);
        EXPECT_NEAR(engine.getWetGain().getCurrent(), half * c.wetLevel, 5e-7f);
        EXPECT_EQ(engine.getWetGain().getCurrent(), engine.getWetTarget());
    }
}

// With input diffusion the tank hears its input through six all-passes of coefficient 0.7 and 142,
// 107, 379, 277, 352 and 529 samples, in that order: the same as an engine without them fed the
// input through such a chain (no predelay, wet only).
TEST(BVReverbEngine, TheInputDiffusionIsSixAllpassesOfTheirSampleLengths) {
    BVReverbEngine diffused(kRate, kBlock, plainVoicing());
    diffused.setInputDiffusion(true);
    BVReverbEngine plain(kRate, kBlock, plainVoicing());
    std::vector<ModulatedDelay> chain;
    for (float d : {142.0f, 107.0f, 379.0f, 277.0f, 352.0f, 529.0f}) {
        chain.emplace_back(kRate, kBlock, 0.7f, d, 600.0f, false, false);
    }
    for (int n = 0; n < 6000; ++n) {
        const float x = n % 1499 == 0 ? 1.0f : 0.0f;
        float c = x;
        for (ModulatedDelay& allpass : chain) {
            c = allpass.process(c);
        }
        float a[2];
        float b[2];
        diffused.processStereo(x, x, a);
        plain.processStereo(c, c, b);
        ASSERT_EQ(a[0], b[0]) << n;
        ASSERT_EQ(a[1], b[1]) << n;
    }
}

// The voicing given value by value builds the same engine as the voicing record.
TEST(BVReverbEngine, TheValueByValueConstructorBuildsTheRecordsEngine) {
    const BVReverbVoicing v = bvvoicing::largeHall();
    BVReverbEngine fromRecord(kRate, kBlock, v);
    const auto vec = [](const auto& values) { return std::vector<float>(values.begin(), values.end()); };
    const auto fromValuesWith = [&](const std::vector<float>& lineRatios) {
        return BVReverbEngine(kRate, kBlock, v.tapMode, v.dampingMode, v.preDelayMs, v.diffusion, v.dampingCoefficient,
                              v.decay, v.highShelfFreqHz, v.highShelfGainDb, v.lowShelfFreqHz, v.lowShelfGainDb,
                              v.inputDiffusionEnabled, v.outerDampingEnabled, v.outerDampingCoefficient,
                              v.innerDampingEnabled, v.innerDampingCoefficient, v.outerModEnabled, v.outerModRangeMs,
                              v.outerModDepth, v.outerRatePercent, vec(v.outerRatesHz), v.innerModEnabled,
                              v.innerModRangeMs, v.innerModDepth, v.innerRatePercent, vec(v.innerRatesHz), v.tankSizeMs,
                              v.tankSizePercent, v.lineSizeMs, v.lineSizePercent, vec(v.tankRatios), lineRatios,
                              v.maxDelayMs, v.wetLevelDb, v.mix, v.lfoAmplitude, v.lfoOffset);
    };
    BVReverbEngine fromValues = fromValuesWith(vec(v.lineRatios));
    float heard = 0.0f;
    for (int i = 0; i < 6000; ++i) {
        const float x = i % 997 == 0 ? 1.0f : 0.0f;
        float a[2];
        float b[2];
        // The sides apart but not opposite, so that the tank hears their mean.
        fromRecord.processStereo(x, 0.5f * x, a);
        fromValues.processStereo(x, 0.5f * x, b);
        ASSERT_EQ(a[0], b[0]) << i;
        ASSERT_EQ(a[1], b[1]) << i;
        heard = x == 0.0f && a[0] != 0.0f ? 1.0f : heard;
    }
    EXPECT_EQ(heard, 1.0f); // the tail, not only the dry impulses
    EXPECT_EQ(fromValues.getTapPosition(15), fromRecord.getTapPosition(15));

    // A ratio vector shorter than the lines leaves the missing lines at length 0 (nothing is read
    // past its end); one longer has its extra entries left unread.
    const BVReverbEngine shortRatios = fromValuesWith({v.lineRatios[0], v.lineRatios[1], v.lineRatios[2]});
    EXPECT_EQ(shortRatios.getLineLength(2), fromRecord.getLineLength(2));
    EXPECT_EQ(shortRatios.getLineLength(3), 0.0f);
    const BVReverbEngine longRatios =
        fromValuesWith({v.lineRatios[0], v.lineRatios[1], v.lineRatios[2], v.lineRatios[3], 9.0f});
    EXPECT_EQ(longRatios.getLineLength(3), fromRecord.getLineLength(3));
}

TEST(BVReverbEngine, TheMixLawIsFlatFromTheKneeAndFollowsT20Below) {
    BVReverbVoicing voicing = plainVoicing();
    voicing.wetLevelDb = -10.0f;
    BVReverbEngine engine(kRate, kBlock, voicing);
    const StandardTaper t20("t20");
    const float wetLevel = std::pow(10.0f, -0.5f);
    struct Case {
        float mix;
        float dry;
        float wet;
    };
    const Case cases[] = {
        {0.0f, 1.0f, t20.calc(0.0f) * wetLevel},
        {1.0f, t20.calc(0.0f), wetLevel},
        {0.5f, t20.calc(0.9615385f), t20.calc(0.9615385f) * wetLevel},
        {0.3f, 1.0f, t20.calc(0.3f / 0.52f) * wetLevel},
        {-2.0f, 1.0f, t20.calc(0.0f) * wetLevel}, // clamped to 0
        {inf, t20.calc(0.0f), wetLevel},          // clamped to 1
        {-inf, 1.0f, t20.calc(0.0f) * wetLevel},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, t20.calc(0.0f) * wetLevel}, // counts as 0
    };
    for (const Case& c : cases) {
        engine.setMix(c.mix);
        EXPECT_NEAR(engine.getDryTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(engine.getWetTarget(), c.wet, 1e-6f) << c.mix;
    }
    EXPECT_NEAR(t20.calc(0.0f), 0.0f, 1e-6f);
    // Below the knee the side is t20 of v times 1.923077 (not v / 0.52, an ulp apart for some v).
    for (float mix : {0.49f, 0.508f, 0.537f, 0.564f}) {
        engine.setMix(mix);
        EXPECT_EQ(engine.getDryTarget(), t20.calc((1.0f - mix) * 1.923077f)) << mix;
    }
}

// The setters without a range pass a value on where the stages make something of it: an infinite
// diffusion is the stages' ±0.999, an infinite damping pole their 0.999, a mod depth outside 0..1
// (a NaN too) leaves the depth where it was, an infinite mod range sweeps from 0. The output is
// that of the value the stage turns it into, bit for bit.
TEST(BVReverbEngine, SettersWithoutARangePassOnWhatTheStagesHold) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(BVReverbEngine&)> sent;
        std::function<void(BVReverbEngine&)> held;
    };
    const Case cases[] = {
        {"diffusion +inf", [](BVReverbEngine& e) { e.setDiffusion(inf); }, [](BVReverbEngine& e) { e.setDiffusion(0.999f); }},
        {"diffusion -inf", [](BVReverbEngine& e) { e.setDiffusion(-inf); }, [](BVReverbEngine& e) { e.setDiffusion(-0.999f); }},
        {"outer damping +inf", [](BVReverbEngine& e) { e.setOuterDamping(inf); }, [](BVReverbEngine& e) { e.setOuterDamping(0.999f); }},
        {"inner damping +inf", [](BVReverbEngine& e) { e.setInnerDamping(inf); }, [](BVReverbEngine& e) { e.setInnerDamping(0.999f); }},
        {"outer depth +inf", [](BVReverbEngine& e) { e.setOuterModDepth(inf); }, [](BVReverbEngine&) {}},
        {"outer depth NaN", [nan](BVReverbEngine& e) { e.setOuterModDepth(nan); }, [](BVReverbEngine&) {}},
        {"inner depth 2", [](BVReverbEngine& e) { e.setInnerModDepth(2.0f); }, [](BVReverbEngine&) {}},
        {"outer range +inf", [](BVReverbEngine& e) { e.setOuterModRangeMs(inf); }, [](BVReverbEngine& e) { e.setOuterModRangeMs(1e6f); }},
        {"low-cut gain -inf", [](BVReverbEngine& e) { e.setLowCutGaindB(-inf); }, [](BVReverbEngine& e) { e.setLowCutGaindB(-1e4f); }},
    };
    BVReverbVoicing voicing = plainVoicing();
    voicing.decay = 0.5f;
    voicing.dampingMode = 1;
    voicing.outerModEnabled = voicing.innerModEnabled = true;
    voicing.outerDampingEnabled = voicing.innerDampingEnabled = true;
    voicing.outerModDepth = voicing.innerModDepth = 0.5f;
    voicing.outerModRangeMs = voicing.innerModRangeMs = 1.0f;
    std::vector<float> in(4096);
    for (std::size_t n = 0; n < in.size(); ++n) {
        in[n] = noiseAt(static_cast<int>(n));
    }
    for (const Case& c : cases) {
        BVReverbEngine sent(kRate, kBlock, voicing);
        BVReverbEngine held(kRate, kBlock, voicing);
        c.sent(sent);
        c.held(held);
        std::vector<float> a(2 * in.size());
        std::vector<float> b(2 * in.size());
        sent.processMonoBlock(in.data(), a.data(), a.data() + in.size(), static_cast<int>(in.size()));
        held.processMonoBlock(in.data(), b.data(), b.data() + in.size(), static_cast<int>(in.size()));
        EXPECT_EQ(a, b) << c.name;
        EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return std::isfinite(v); })) << c.name;
    }
}

// A steady offset at the input. Were the loop gain 1 with the one-pole damping, the low-passes would
// pass the offset whole and every junction add it again: the tank would climb without end and the
// output keep an offset (the taps read a rising ramp at their different delays). A decay of 1 sent
// is held just under 1; at 0.999 the tank settles at 1000 times the offset (in a time a test can
// wait for), its four lines level out and the alternately signed taps cancel. The shelf-pair damping
// passes DC below unity and takes the gain of 1 as sent: its tank settles as well and the output
// offset dies away alike. A switch to the one-pole damping holds the gain again.
TEST(BVReverbEngine, AtDecayOneASteadyInputSettlesAndTheOutputOffsetDiesAway) {
    for (int dampingMode : {0, 1}) {
        SCOPED_TRACE(dampingMode);
        BVReverbVoicing voicing = plainVoicing();
        voicing.dampingMode = dampingMode;
        voicing.tankSizeMs = 1.0f; // a short loop, so that it settles within a few seconds
        voicing.lineSizeMs = 1.0f;
        BVReverbEngine engine(kRate, kBlock, voicing);
        engine.setDecay(1.0f);
        EXPECT_EQ(engine.getDecay(), dampingMode == 1 ? 1.0f : 0.99999988f);
        if (dampingMode == 0) {
            engine.setDecay(0.999f);
        }
        ASSERT_EQ(engine.getDryTarget(), 0.0f);
        const auto meanOutput = [&engine](int count) {
            double sum = 0.0;
            for (int n = 0; n < count; ++n) {
                float out[2];
                engine.processMono(0.01f, out);
                sum += out[0] + out[1];
            }
            return sum / count;
        };
        const int window = static_cast<int>(kRate / 10.0f);
        meanOutput(window); // the first rounds of the loop
        const double early = meanOutput(window);
        meanOutput(static_cast<int>(20.0f * kRate));
        const double late = meanOutput(window);
        // The one-pole tank builds towards its thousandfold offset; the shelf pairs' far less.
        EXPECT_GT(std::fabs(early), dampingMode == 1 ? 1e-6 : 1e-4);
        EXPECT_LT(std::fabs(late), 0.01 * std::fabs(early));
        engine.setDecay(1.0f);
        engine.setDampingMode(0);
        EXPECT_EQ(engine.getDecay(), 0.99999988f);
    }
}

// With decay 0 nothing circulates between the stages: an impulse enters the four stages in its own sample, each
// stage passes -g times it on, and the first output reaches each side at its earliest tap.
TEST(BVReverbEngine, WithoutDecayAnImpulseArrivesAtTheEarliestTapOfEachSide) {
    for (int tapMode : {0, 1}) {
        BVReverbVoicing voicing = plainVoicing();
        voicing.tapMode = tapMode;
        BVReverbEngine engine(kRate, kBlock, voicing);
        const int length = static_cast<int>(2.0f * kRate);
        int firstLeft = -1;
        int firstRight = -1;
        for (int n = 0; n < length; ++n) {
            float out[2];
            engine.processStereo(n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, out);
            if (firstLeft < 0 && std::fabs(out[0]) > 1e-9f) {
                firstLeft = n;
            }
            if (firstRight < 0 && std::fabs(out[1]) > 1e-9f) {
                firstRight = n;
            }
        }
        EXPECT_NEAR(firstLeft, engine.getTapPosition(0), 2.0f) << tapMode;
        EXPECT_NEAR(firstRight, engine.getTapPosition(4), 2.0f) << tapMode;
    }
}

// With plain stages (coefficient 0, no damping, no modulation) and decay 0, an impulse leaves each
// stage once, after its outer and inner delays, and each tap gives it back once: 0.707 times the
// impulse with the tap's sign (lines 1 and 3 added, lines 2 and 4 taken away), through flat output
// shelves. Four taps a side in tap mode 1, eight in tap mode 0; the two sides read their own taps.
TEST(BVReverbEngine, EachTapGivesTheImpulseBackOnceAtItsSignTimesTheTapGain) {
    for (int tapMode : {0, 1}) {
        BVReverbVoicing voicing = plainVoicing();
        voicing.tapMode = tapMode;
        voicing.diffusion = 0.0f;
        voicing.dampingCoefficient = 0.0f;
        BVReverbEngine engine(kRate, kBlock, voicing);
        std::vector<float> left(static_cast<std::size_t>(0.3f * kRate)), right(left.size());
        for (std::size_t n = 0; n < left.size(); ++n) {
            float out[2];
            engine.processStereo(n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, out);
            left[n] = out[0];
            right[n] = out[1];
        }
        const int taps = tapMode == 0 ? 8 : 4;
        double heardLeft = 0.0, heardRight = 0.0;
        for (const std::vector<float>* side : {&left, &right}) {
            double& heard = side == &left ? heardLeft : heardRight;
            for (float x : *side) {
                heard += std::fabs(x);
            }
        }
        EXPECT_NEAR(heardLeft, taps * 0.707, 5e-4) << tapMode;
        EXPECT_NEAR(heardRight, taps * 0.707, 5e-4) << tapMode;
        // Tap k reads line k mod 4; taps 0..3 and 8..11 are the left side's, 4..7 and 12..15 the right's.
        for (int k = 0; k < 2 * taps; ++k) {
            const int line = k % 4;
            const bool isLeft = (k / 4) % 2 == 0;
            const std::vector<float>& side = isLeft ? left : right;
            const double at = engine.getOuterDelay(line) + engine.getInnerDelay(line) + engine.getTapPosition(k);
            double sum = 0.0;
            for (int n = static_cast<int>(at) - 4; n <= static_cast<int>(at) + 4; ++n) {
                sum += side[static_cast<std::size_t>(n)];
            }
            EXPECT_NEAR(sum, line % 2 == 0 ? 0.707 : -0.707, 5e-5) << tapMode << " tap " << k;
        }
    }
}

// The tank rebuilt from its own parts, sample by sample and bit for bit: the fourth line read at its length and
// added at decay to the input, four stages each followed by its damping (the one-pole low-pass, or
// the high-cut then low-cut shelf pair) and its line, each line's output scaled by the decay with
// the input added again, then the alternately signed taps at 0.707 through the low and high output
// shelves. The decay and the damping pole are set away from 0, so that every junction and damping
// step is heard in what circulates; mid-way the decay, the pole and the cut sections' frequencies
// and gains change under a ringing tank, which keeps its damping states.
TEST(BVReverbEngine, TheTankIsItsStagesDampingAndDecayJunctionsSampleBySample) {
    for (int dampingMode : {0, 1}) {
        BVReverbVoicing voicing = plainVoicing();
        voicing.dampingMode = dampingMode;
        voicing.decay = 0.6f;
        voicing.highShelfGainDb = -3.0f;
        voicing.lowShelfGainDb = 2.0f;
        BVReverbEngine engine(kRate, kBlock, voicing);
        ASSERT_EQ(engine.getDryTarget(), 0.0f);

        const float maxDelay = voicing.maxDelayMs / 1000.0f * kRate;
        const auto size = static_cast<std::size_t>(maxDelay);
        const float g = voicing.diffusion;
        FractionalDelay preDelay(size, FractionalDelay::kLinear);
        std::vector<FractionalDelay> lines;
        std::vector<ModulatedDelayVoice> stages;
        std::vector<OnePoleLpf> lowpass;
        std::vector<ReverbShelf> highCut, lowCut;
        for (int i = 0; i < 4; ++i) {
            lines.emplace_back(size, FractionalDelay::kLinear);
            stages.emplace_back(kRate, kBlock, g, ModulatedDelayVoice::InnerSection{-g, maxDelay, maxDelay, false, false},
                                maxDelay, maxDelay, false, false);
            stages.back().setDelay(engine.getOuterDelay(i));
            stages.back().setInnerDelay(engine.getInnerDelay(i));
            lowpass.emplace_back(1000.0f, kRate);
            lowpass.back().setPole(voicing.dampingCoefficient);
            highCut.emplace_back(0.0f, -6.0f, 8000.0f, kRate);
            lowCut.emplace_back(-4.0f, 0.0f, 80.0f, kRate);
        }
        std::array<BqLowShelf, 2> lowShelf{BqLowShelf(2.0f, voicing.lowShelfFreqHz, 4.0f, kRate),
                                           BqLowShelf(2.0f, voicing.lowShelfFreqHz, 4.0f, kRate)};
        std::array<BqHighShelf, 2> highShelf{BqHighShelf(-3.0f, voicing.highShelfFreqHz, 4.0f, kRate),
                                             BqHighShelf(-3.0f, voicing.highShelfFreqHz, 4.0f, kRate)};

        const int length = static_cast<int>(0.5f * kRate);
        float decay = 0.6f;
        std::uint32_t seed = 12345u;
        double worst = 0.0;
        double heard = 0.0;
        for (int n = 0; n < length; ++n) {
            seed = seed * 1664525u + 1013904223u;
            const float in = n < length / 4 ? static_cast<float>(seed >> 8) / 16777216.0f - 0.5f : 0.0f;
            if (n == length / 8) {
                // Mid-way, with the tank ringing: a new decay, pole and cut shaping reach every stage
                // at the next sample, the damping states running on.
                engine.setDecay(0.4f);
                decay = 0.4f;
                engine.setDamping(0.5f);
                engine.setHighCutFreq(5000.0f);
                engine.setHighCutGaindB(-20.0f); // -5 dB a section
                engine.setLowCutFreq(120.0f);
                engine.setLowCutGaindB(-8.0f); // -2 dB a section
                for (std::size_t i = 0; i < 4; ++i) {
                    lowpass[i].setPole(0.5f);
                    highCut[i].setFreqHz(5000.0f);
                    highCut[i].setGainNyquistDb(-5.0f);
                    highCut[i].updateCoefficients();
                    lowCut[i].setFreqHz(120.0f);
                    lowCut[i].setGainDcDb(-2.0f);
                    lowCut[i].updateCoefficients();
                }
            }
            float out[2];
            engine.processStereo(in, in, out);

            const float fb = lines[3].read(engine.getLineLength(3));
            const float x = preDelay.process(in, 0.0f);
            float s = x + decay * fb;
            for (std::size_t i = 0; i < 4; ++i) {
                float v = stages[i].process(s);
                v = dampingMode == 1 ? lowCut[i].processSample(highCut[i].processSample(v)) : lowpass[i].process(v);
                if (i < 3) {
                    s = decay * lines[i].process(v, engine.getLineLength(static_cast<int>(i))) + x;
                } else {
                    lines[3].write(v);
                }
            }
            // Taps 0..3 and 8..11 are the left side's, 4..7 and 12..15 the right's; each group of
            // four sums lines 1 - 2 + 3 - 4 before it joins its side.
            float side[2] = {0.0f, 0.0f};
            for (int group = 0; group < 4; ++group) {
                const auto tap = [&](int line) {
                    return lines[static_cast<std::size_t>(line)].read(engine.getTapPosition(4 * group + line));
                };
                side[group % 2] += tap(0) - tap(1) + tap(2) - tap(3);
            }
            for (std::size_t c = 0; c < 2; ++c) {
                const float y = highShelf[c].processSampleNewestFirst(lowShelf[c].processSampleNewestFirst(0.707f * side[c]));
                worst = std::max(worst, static_cast<double>(std::fabs(out[c] - y)));
                heard = std::max(heard, static_cast<double>(std::fabs(y)));
            }
        }
        EXPECT_GT(heard, 0.1) << dampingMode;
        EXPECT_EQ(worst, 0.0) << dampingMode;
    }
}

// The control mappings of the halls and the rooms.
TEST(BVReverbEngine, TheBlockFormsAreTheSampleStepsInTurn) {
    // Each voicing family (one-pole stages, shelf-damped stages with the plates' settings, four
    // taps a side, input diffusion with damped stages), then controls that move mid-way: a line
    // size too short for the block form (sample steps), a tank swept through its range with a
    // predelay near a stretch's length, a long predelay. Blocks of odd lengths put the stretches' ends anywhere.
    struct Case {
        const char* name;
        BVReverbVoicing voicing;
    };
    BVReverbVoicing fourTaps = bvvoicing::largeHall();
    fourTaps.tapMode = 1;
    const Case cases[] = {{"large hall", bvvoicing::largeHall()},
                          {"large plate", bvvoicing::largePlate().engine},
                          {"four taps", fourTaps},
                          {"small room", bvvoicing::smallRoom()}};
    std::vector<float> left(9000);
    std::vector<float> right(9000);
    for (std::size_t n = 0; n < left.size(); ++n) {
        left[n] = noiseAt(static_cast<int>(n));
        right[n] = noiseAt(static_cast<int>(n) + 20000);
    }
    for (const Case& c : cases) {
        for (bool mono : {false, true}) {
            BVReverbEngine blocks(kRate, 512.0f, c.voicing);
            BVReverbEngine samples(kRate, 512.0f, c.voicing);
            std::vector<float> outL(left.size());
            std::vector<float> outR(left.size());
            std::size_t done = 0;
            int step = 0;
            for (int length : {512, 3, 700, 129, 512, 1000, 64, 2000, 333, 512}) {
                for (BVReverbEngine* e : {&blocks, &samples}) {
                    if (step == 3) {
                        e->setLineSizeMs(0.2f);
                    } else if (step == 5) {
                        e->setLineSizeMs(60.0f);
                        e->setTankSizeMs(5.0f);
                        e->setPreDelay(2.9f); // 127.9 samples: about a stretch, read as a run or not
                        e->setOuterModRangeMs(2.0f);
                    } else if (step == 7) {
                        e->setTankSizeMs(90.0f);
                        e->setPreDelay(300.0f);
                        e->setMix(0.3f);
                        e->setLowShelfGaindB(6.0f);
                    }
                }
                ++step;
                if (mono) {
                    blocks.processMonoBlock(left.data() + done, outL.data() + done, outR.data() + done, length);
                } else {
                    blocks.processStereoBlock(left.data() + done, right.data() + done, outL.data() + done,
                                              outR.data() + done, length);
                }
                for (int k = 0; k < length; ++k) {
                    const std::size_t n = done + static_cast<std::size_t>(k);
                    float pair[2];
                    if (mono) {
                        samples.processMono(left[n], pair);
                    } else {
                        samples.processStereo(left[n], right[n], pair);
                    }
                    ASSERT_EQ(std::memcmp(&outL[n], &pair[0], sizeof pair[0]), 0)
                        << c.name << (mono ? " mono" : " stereo") << ", left sample " << n;
                    ASSERT_EQ(std::memcmp(&outR[n], &pair[1], sizeof pair[1]), 0)
                        << c.name << (mono ? " mono" : " stereo") << ", right sample " << n;
                }
                done += static_cast<std::size_t>(length);
            }
        }
    }
}

// Runs blocks of silence through a reverb.
template <typename Reverb> void runSilence(Reverb& reverb, int blocks) {
    std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        reverb.process(zero.data(), zero.data(), outL.data(), outR.data());
    }
}

TEST(BVHallRoomReverbs, ControlsMapOntoTheEngineAsEachVariantSays) {
    BVLargeHall hall(kBlock, kRate);
    BVSmallHall smallHall(kBlock, kRate);
    BVLargeRoom room(kBlock, kRate);
    BVSmallRoom smallRoom(kBlock, kRate);
    expectSetterCases(
        {
            {"hall Decay 0", [&] { hall.setDecay(0.0f); }, [&] { return hall.getEngine().getDecay(); }, 0.75f},
            {"hall Decay 1", [&] { hall.setDecay(1.0f); }, [&] { return hall.getEngine().getDecay(); }, 0.95f},
            {"small hall Decay 1", [&] { smallHall.setDecay(1.0f); }, [&] { return smallHall.getEngine().getDecay(); },
             0.95f},
            // Past the knob's end the hall's law runs on: 1.2 gives a loop gain of 0.99, which the engine
            // takes; 1.3 would give more than 1, which it ignores.
            {"small hall Decay 1.2 (taken)", [&] { smallHall.setDecay(1.2f); },
             [&] { return smallHall.getEngine().getDecay(); }, 0.99f},
            {"small hall Decay 1.3 (past 1, ignored)", [&] { smallHall.setDecay(1.3f); },
             [&] { return smallHall.getEngine().getDecay(); }, 0.99f},
            {"hall Damping 1", [&] { hall.setDamping(1.0f); }, [&] { return hall.getEngine().getDampingPole(); },
             0.999f},
            {"hall HallSize 100", [&] { hall.setHallSize(100.0f); }, [&] { return hall.getEngine().getTankSizeMs(); },
             80.0f},
            {"hall HallSize 0", [&] { hall.setHallSize(0.0f); }, [&] { return hall.getEngine().getTankSizeMs(); },
             50.0f},
            {"hall HallSize 0, stage 1 outer ms", [] {}, [&] { return msOf(hall.getEngine().getOuterDelay(0)); },
             15.85f},
            {"hall HallSize 0, stage 1 inner ms", [] {}, [&] { return msOf(hall.getEngine().getInnerDelay(0)); },
             43.65f},
            {"hall Diffusion 1", [&] { hall.setDiffusion(1.0f); }, [&] { return hall.getEngine().getDiffusion(); },
             0.8f},
            {"hall ModulationDepth 50", [&] { hall.setModulationDepth(50.0f); },
             [&] { return hall.getEngine().getOuterModDepth(); }, 0.5f},
            {"hall ModulationDepth 50, inner", [] {}, [&] { return hall.getEngine().getInnerModDepth(); }, 0.5f},
            {"hall ModulationDepth 100, inner", [&] { hall.setModulationDepth(100.0f); },
             [&] { return hall.getEngine().getInnerModDepth(); }, 1.0f},
            {"large room Decay 0", [&] { room.setDecay(0.0f); }, [&] { return room.getEngine().getDecay(); }, 0.3556f},
            {"large room Decay 1", [&] { room.setDecay(1.0f); }, [&] { return room.getEngine().getDecay(); }, 0.8f},
            {"large room Decay 3 (clamped)", [&] { room.setDecay(3.0f); }, [&] { return room.getEngine().getDecay(); },
             0.8f},
            {"small room Decay 1", [&] { smallRoom.setDecay(1.0f); }, [&] { return smallRoom.getEngine().getDecay(); },
             0.3556f},
            {"room Damping 1", [&] { room.setDamping(1.0f); }, [&] { return room.getEngine().getDampingPole(); }, 0.8f},
            {"room Diffusion 2 (clamped)", [&] { room.setDiffusion(2.0f); },
             [&] { return room.getEngine().getDiffusion(); }, 0.8f},
            {"large room RoomSize 150", [&] { room.setRoomSize(150.0f); },
             [&] { return room.getEngine().getTankSizeMs(); }, 100.0f},
            {"small room RoomSize 50", [&] { smallRoom.setRoomSize(50.0f); },
             [&] { return smallRoom.getEngine().getTankSizeMs(); }, 30.0f},
            {"small room RoomSize 0 (ignored)", [&] { smallRoom.setRoomSize(0.0f); },
             [&] { return smallRoom.getEngine().getTankSizeMs(); }, 30.0f},
            {"room PreDelay 600 (clamped)", [&] { room.setPreDelay(600.0f); },
             [&] { return room.getEngine().getPreDelaySamples(); }, 0.5f * kRate},
            {"room HighShelfGaindB 20 (clamped)", [&] { room.setHighShelfGaindB(20.0f); },
             [&] { return room.getEngine().getHighShelfGainDb(); }, 12.0f},
            // EarlyDispersion switches the input diffusion, which the halls build off and the rooms on.
            {"hall EarlyDispersion as built", [] {}, [&] { return hall.getEngine().getInputDiffusion() ? 1.0f : 0.0f; },
             0.0f},
            {"hall EarlyDispersion on", [&] { hall.setEarlyDispersion(true); },
             [&] { return hall.getEngine().getInputDiffusion() ? 1.0f : 0.0f; }, 1.0f},
            {"small hall EarlyDispersion on", [&] { smallHall.setEarlyDispersion(true); },
             [&] { return smallHall.getEngine().getInputDiffusion() ? 1.0f : 0.0f; }, 1.0f},
            {"room EarlyDispersion as built", [] {}, [&] { return room.getEngine().getInputDiffusion() ? 1.0f : 0.0f; },
             1.0f},
            {"small room EarlyDispersion off", [&] { smallRoom.setEarlyDispersion(false); },
             [&] { return smallRoom.getEngine().getInputDiffusion() ? 1.0f : 0.0f; }, 0.0f},
            // The halls pass PreDelay in ms as it comes, up to the 500 ms lines.
            {"hall PreDelay as built (35 ms)", [] {}, [&] { return hall.getEngine().getPreDelaySamples(); },
             0.035f * kRate},
            {"hall PreDelay 120 ms", [&] { hall.setPreDelay(120.0f); },
             [&] { return hall.getEngine().getPreDelaySamples(); }, 0.12f * kRate},
            {"small hall PreDelay 600 ms (past the lines, ignored)", [&] { smallHall.setPreDelay(600.0f); },
             [&] { return smallHall.getEngine().getPreDelaySamples(); }, 0.035f * kRate},
            {"hall HighShelfGaindB -6 at once", [&] { hall.setHighShelfGaindB(-6.0f); },
             [&] { return hall.getEngine().getHighShelfGainDb(); }, -6.0f},
            // The rooms' clamps crossed at their other ends, and a hall size between its ends.
            {"hall HallSize 50", [&] { hall.setHallSize(50.0f); }, [&] { return hall.getEngine().getTankSizeMs(); },
             65.0f},
            {"large room Decay -1 (clamped)", [&] { room.setDecay(-1.0f); },
             [&] { return room.getEngine().getDecay(); }, 0.3556f},
            {"small room Decay -1 (clamped)", [&] { smallRoom.setDecay(-1.0f); },
             [&] { return smallRoom.getEngine().getDecay(); }, 0.0f},
            {"small room Decay 2 (clamped)", [&] { smallRoom.setDecay(2.0f); },
             [&] { return smallRoom.getEngine().getDecay(); }, 0.3556f},
            {"room Damping 2 (clamped)", [&] { room.setDamping(2.0f); },
             [&] { return room.getEngine().getDampingPole(); }, 0.8f},
            {"room Diffusion -1 (clamped)", [&] { room.setDiffusion(-1.0f); },
             [&] { return room.getEngine().getDiffusion(); }, 0.2f},
            {"room PreDelay -5 (clamped)", [&] { room.setPreDelay(-5.0f); },
             [&] { return room.getEngine().getPreDelaySamples(); }, 0.0f},
            {"room HighShelfGaindB -20 (clamped)", [&] { room.setHighShelfGaindB(-20.0f); },
             [&] { return room.getEngine().getHighShelfGainDb(); }, -12.0f},
            {"room Mix 2 (clamped), dry", [&] { room.setMix(2.0f); }, [&] { return room.getEngine().getDryTarget(); },
             0.0f},
            {"room Mix -1 (clamped), dry", [&] { room.setMix(-1.0f); }, [&] { return room.getEngine().getDryTarget(); },
             1.0f},
            {"room Mix -1 (clamped), wet", [] {}, [&] { return room.getEngine().getWetTarget(); }, 0.0f},
            {"room LowShelfGaindB 20 (clamped), settled",
             [&] {
                 room.setLowShelfGaindB(20.0f);
                 runSilence(room, 2000);
             },
             [&] { return room.getEngine().getLowShelfGainDb(); }, 12.0f},
            {"room LowShelfGaindB -20 (clamped), settled",
             [&] {
                 room.setLowShelfGaindB(-20.0f);
                 runSilence(room, 4000);
             },
             [&] { return room.getEngine().getLowShelfGainDb(); }, -12.0f},
            // A control that is no number: a hall's low-shelf gain is taken as 0 dB, so that its glide
            // still follows the next value; a room's control is taken as the lower end of its clamp.
            {"hall LowShelfGaindB NaN (as 0 dB), settled",
             [&] {
                 hall.setLowShelfGaindB(std::numeric_limits<float>::quiet_NaN());
                 runSilence(hall, 200);
             },
             [&] { return hall.getEngine().getLowShelfGainDb(); }, 0.0f},
            {"hall LowShelfGaindB 6 after the NaN, settled",
             [&] {
                 hall.setLowShelfGaindB(6.0f);
                 runSilence(hall, 200);
             },
             [&] { return hall.getEngine().getLowShelfGainDb(); }, 6.0f},
            {"large room Decay NaN (the lowest)",
             [&] {
                 room.setDecay(1.0f);
                 room.setDecay(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return room.getEngine().getDecay(); }, 0.3556f},
            {"room LowShelfGaindB NaN (the lowest), settled",
             [&] {
                 room.setLowShelfGaindB(6.0f);
                 runSilence(room, 200);
                 room.setLowShelfGaindB(std::numeric_limits<float>::quiet_NaN());
                 runSilence(room, 200);
             },
             [&] { return room.getEngine().getLowShelfGainDb(); }, -12.0f},
        },
        2e-4f);
}

// The halls' and rooms' linear laws between their ends, as the engine receives them: hall Decay
// 0.75 + 0.19999999 x, hall Damping the pole x itself (both halls), Diffusion 0.6 x + 0.2 on both,
// room Damping 0.8 x (0 below 0), HallSize and ModulationDepth as their laws form them.
TEST(BVHallRoomReverbs, TheLinearLawsHoldTheirSlopesAndOffsets) {
    BVLargeHall hall(kBlock, kRate);
    BVSmallHall smallHall(kBlock, kRate);
    BVLargeRoom room(kBlock, kRate);
    for (const float x : {0.0f, 0.25f, 0.5f, 0.8f}) {
        hall.setDamping(x);
        EXPECT_EQ(hall.getEngine().getDampingPole(), x) << x;
        smallHall.setDamping(x);
        EXPECT_EQ(smallHall.getEngine().getDampingPole(), x) << x;
        hall.setDecay(x);
        EXPECT_EQ(hall.getEngine().getDecay(), 0.75f + 0.19999999f * x) << x;
        hall.setDiffusion(x);
        EXPECT_EQ(hall.getEngine().getDiffusion(), x * 0.6f + 0.2f) << x;
        room.setDiffusion(x);
        EXPECT_EQ(room.getEngine().getDiffusion(), 0.6f * x + 0.2f) << x;
        room.setDamping(x);
        EXPECT_EQ(room.getEngine().getDampingPole(), 0.8f * x) << x;
    }
    EXPECT_NEAR(hall.getEngine().getDiffusion(), 0.68f, 5e-8f);
    // HallSize x 30 / 100 + 50 ms and ModulationDepth / 100, to the float: at these settings
    // x 0.3 + 50 and x 0.01 land a float step away.
    for (const float x : {1.84f, 5.22f, 50.0f, 77.7f}) {
        hall.setHallSize(x);
        EXPECT_EQ(hall.getEngine().getTankSizeMs(), x * 30.0f / 100.0f + 50.0f) << x;
    }
    for (const float x : {2.1f, 2.5f, 4.2f, 50.0f}) {
        smallHall.setModulationDepth(x);
        EXPECT_EQ(smallHall.getEngine().getOuterModDepth(), x / 100.0f) << x;
        EXPECT_EQ(smallHall.getEngine().getInnerModDepth(), x / 100.0f) << x;
    }
    room.setDiffusion(0.0f);
    EXPECT_NEAR(room.getEngine().getDiffusion(), 0.2f, 5e-9f);
    room.setDamping(-1.0f);
    EXPECT_EQ(room.getEngine().getDampingPole(), 0.0f);
}

// The rooms' further setters hold their values before passing them on: shelf corners to 1000..4000
// Hz, line size to 0..100 ms, modulation depths and damping coefficients to 0..1, modulation ranges
// to 0..10 ms, rate scales to 0..200 (stored over 100), on both rooms alike.
TEST(BVHallRoomReverbs, TheRoomsFurtherSettersHoldTheirRanges) {
    BVLargeRoom large(kBlock, kRate);
    BVSmallRoom small(kBlock, kRate);
    const BVReverbEngine& e = large.getEngine();
    const BVReverbEngine& s = small.getEngine();
    expectSetterCases(
        {
            {"high shelf 500 Hz", [&] { large.setHighShelfFreq(500.0f); }, [&] { return e.getHighShelfFreq(); },
             1000.0f},
            {"high shelf 9000 Hz", [&] { large.setHighShelfFreq(9000.0f); }, [&] { return e.getHighShelfFreq(); },
             4000.0f},
            {"low shelf 200 Hz", [&] { small.setLowShelfFreq(200.0f); }, [&] { return s.getLowShelfFreq(); }, 1000.0f},
            {"low shelf 5000 Hz", [&] { small.setLowShelfFreq(5000.0f); }, [&] { return s.getLowShelfFreq(); },
             4000.0f},
            {"line size 150 ms", [&] { large.setLineSizeMs(150.0f); }, [&] { return e.getLineSizeMs(); }, 100.0f},
            {"outer depth 2", [&] { large.setOuterModDepth(2.0f); }, [&] { return e.getOuterModDepth(); }, 1.0f},
            {"inner depth -1", [&] { small.setInnerModDepth(-1.0f); }, [&] { return s.getInnerModDepth(); }, 0.0f},
            {"outer range 25 ms", [&] { large.setOuterModRangeMs(25.0f); }, [&] { return e.getOuterModRangeMs(); },
             10.0f},
            {"inner range -3 ms", [&] { small.setInnerModRangeMs(-3.0f); }, [&] { return s.getInnerModRangeMs(); },
             0.0f},
            {"outer rate 500 %", [&] { large.setOuterRateScale(500.0f); }, [&] { return e.getOuterRateScale(); },
             2.0f},
            {"inner rate -20 %", [&] { small.setInnerRateScale(-20.0f); }, [&] { return s.getInnerRateScale(); },
             0.0f},
            {"outer damping 1.5", [&] { large.setOuterDamping(1.5f); },
             [&] { return e.getOuterDampingCoefficient(); }, 1.0f},
            {"inner damping -0.5", [&] { small.setInnerDamping(-0.5f); },
             [&] { return s.getInnerDampingCoefficient(); }, 0.0f},
            // Held at 0, which the engine takes for no size: the lines keep their 81 ms.
            {"line size -5 ms", [&] { small.setLineSizeMs(-5.0f); }, [&] { return s.getLineSizeMs(); }, 81.0f},
        },
        2e-4f);
    // The halls pass the same values on as they come; the engine stores them (the line size up to
    // its 500 ms lines).
    BVLargeHall hall(kBlock, kRate);
    const BVReverbEngine& h = hall.getEngine();
    expectSetterCases(
        {
            {"hall line size 150 ms", [&] { hall.setLineSizeMs(150.0f); }, [&] { return h.getLineSizeMs(); }, 150.0f},
            {"hall outer depth 2", [&] { hall.setOuterModDepth(2.0f); }, [&] { return h.getOuterModDepth(); }, 2.0f},
            {"hall outer range 25 ms", [&] { hall.setOuterModRangeMs(25.0f); },
             [&] { return h.getOuterModRangeMs(); }, 25.0f},
            {"hall outer damping 1.5", [&] { hall.setOuterDamping(1.5f); },
             [&] { return h.getOuterDampingCoefficient(); }, 1.5f},
            // One rate scale for both sweeps.
            {"hall rate scale 60 %, outer", [&] { hall.setRateScale(60.0f); }, [&] { return h.getOuterRateScale(); },
             0.6f},
            {"hall rate scale 60 %, inner", [] {}, [&] { return h.getInnerRateScale(); }, 0.6f},
            {"hall rate scale 60 %, stage 3", [] {}, [&] { return h.getInnerRateHz(3); }, 0.73f * 0.6f},
            // The size percentages scale the stage delays and the line lengths.
            {"hall tank size 50 %", [&] { hall.setTankSizePercent(50.0f); },
             [&] { return h.getOuterDelay(0) / h.getTankSizeMs() * 1000.0f / kRate; }, 0.5f * 0.317f},
            {"hall line size 150 ms at 50 %", [&] { hall.setLineSizePercent(50.0f); },
             [&] { return h.getLineLength(0) / kRate * 1000.0f; }, 75.0f},
        },
        2e-4f);
}

// The rooms' decay ends to their four printed digits.
TEST(BVHallRoomReverbs, TheRoomDecayEndsHoldTheirFourDigits) {
    BVLargeRoom room(kBlock, kRate);
    BVSmallRoom smallRoom(kBlock, kRate);
    room.setDecay(0.0f);
    EXPECT_NEAR(room.getEngine().getDecay(), 0.3556f, 5e-5f);
    smallRoom.setDecay(1.0f);
    EXPECT_NEAR(smallRoom.getEngine().getDecay(), 0.3556f, 5e-5f);
}

// Inside the clamp the rooms' decay follows its line: the slopes 0.4444 and 0.3556 and the large
// room's offset 0.3556, each to its four digits, apart from where the clamp meets the ends.
TEST(BVHallRoomReverbs, TheRoomDecayLawsHoldTheirSlopesBetweenTheEnds) {
    BVLargeRoom room(kBlock, kRate);
    BVSmallRoom smallRoom(kBlock, kRate);
    for (const float x : {0.25f, 0.5f, 0.75f}) {
        room.setDecay(x);
        EXPECT_NEAR(room.getEngine().getDecay(), 0.4444 * x + 0.3556, 5e-5) << x;
        smallRoom.setDecay(x);
        EXPECT_NEAR(smallRoom.getEngine().getDecay(), 0.3556 * x, 5e-5) << x;
    }
    // The slope itself, free of the offset.
    room.setDecay(0.25f);
    const float quarter = room.getEngine().getDecay();
    room.setDecay(0.75f);
    EXPECT_NEAR((room.getEngine().getDecay() - quarter) / 0.5f, 0.4444f, 5e-5f);
}

// The low shelf keeps its construction gain until the first block, then glides from 0 dB to the
// control's value at the block rate (0.05 s time constant).
TEST(BVHallRoomReverbs, TheLowShelfGainGlidesOncePerBlock) {
    BVLargeHall hall(kBlock, kRate);
    EXPECT_FLOAT_EQ(hall.getEngine().getLowShelfGainDb(), -12.0f);
    hall.setLowShelfGaindB(6.0f);
    EXPECT_FLOAT_EQ(hall.getEngine().getLowShelfGainDb(), -12.0f);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    hall.process(in.data(), in.data(), outL.data(), outR.data());
    // From 0 dB the gain after n blocks is 6 (1 - exp(-n / (0.05 fs / block))): one step per block,
    // at the block rate, each point to well inside what 0.045 or 0.055 s would give.
    const double blocksPerSecond = static_cast<double>(kRate) / kBlock;
    const auto expected = [&](int blocks, double seconds) {
        return 6.0 * (1.0 - std::exp(-blocks / (seconds * blocksPerSecond)));
    };
    EXPECT_NEAR(hall.getEngine().getLowShelfGainDb(), expected(1, 0.05), 2e-3);
    for (int b = 2; b <= 60; ++b) {
        hall.process(in.data(), in.data(), outL.data(), outR.data());
        if (b == 5 || b == 10 || b == 17) {
            const double got = hall.getEngine().getLowShelfGainDb();
            EXPECT_NEAR(got, expected(b, 0.05), 2e-3) << b << " blocks";
            EXPECT_GT(std::fabs(got - expected(b, 0.045)), 2e-2) << b << " blocks";
            EXPECT_GT(std::fabs(got - expected(b, 0.055)), 2e-2) << b << " blocks";
        }
    }
    EXPECT_NEAR(hall.getEngine().getLowShelfGainDb(), 6.0f, 0.01f);

    // The rooms' glide is the same from their 0 dB construction gain: one step per block, not per sample.
    BVSmallRoom room(kBlock, kRate);
    room.setLowShelfGaindB(-6.0f);
    for (int b = 1; b <= 5; ++b) {
        room.process(in.data(), in.data(), outL.data(), outR.data());
    }
    EXPECT_NEAR(room.getEngine().getLowShelfGainDb(), -expected(5, 0.05), 2e-3);
}

template <typename Reverb> void expectDecayingTailAndDryAtMixZero(const char* name) {
    Reverb reverb(kBlock, kRate);
    reverb.setMix(1.0f);
    reverb.setDecay(0.5f);
    const Stereo response = impulseResponse(reverb, 200); // 2.3 s
    expectDecayingEnergy(response, name);

    Reverb dry(kBlock, kRate);
    dry.setMix(0.0f);
    run(dry, 20, noiseAt); // the 0.03 s mix glide settles
    const Stereo out = run(dry, 4, noiseAt);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        // The mix's one-pole glide toward 0 has not quite arrived: what is left of the reverb sits below this.
        ASSERT_NEAR(out.left[i], noiseAt(static_cast<int>(i)), 1e-3f) << name << " sample " << i;
    }
}

// A block of each variant, with the two inputs apart: once a block the low shelves take the glide's
// step (0 dB while it rests there), then each sample's left and right inputs go to an engine built
// with the variant's record as left and right, and its pair comes out as left and right. Against an
// engine of our own, sample by sample, bit for bit. That engine's tank hears the inputs' mean and each
// side keeps its own dry signal: against a twin given the mean as its mono input, the outputs differ by
// each input's distance from the mean times the dry gain alone.
template <typename Reverb> void expectBlockIsTheEnginesSteps(const char* name, const BVReverbVoicing& voicing) {
    SCOPED_TRACE(name);
    Reverb reverb(kBlock, kRate);
    BVReverbEngine engine(kRate, static_cast<float>(kBlock), voicing);
    BVReverbEngine meanTwin(kRate, static_cast<float>(kBlock), voicing);
    meanTwin.setMix(0.5f);
    engine.setMix(0.5f);
    reverb.setMix(0.5f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = b * kBlock + i;
            inL[static_cast<std::size_t>(i)] = noiseAt(n);
            inR[static_cast<std::size_t>(i)] = n < 20 * kBlock ? 0.0f : 0.5f * noiseAt(n + 7);
        }
        reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
        engine.setLowShelfGaindB(0.0f);
        meanTwin.setLowShelfGaindB(0.0f);
        for (int i = 0; i < kBlock; ++i) {
            const float l = inL[static_cast<std::size_t>(i)];
            const float r = inR[static_cast<std::size_t>(i)];
            float pair[2] = {0.0f, 0.0f};
            engine.processStereo(l, r, pair);
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], pair[0]) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], pair[1]) << "block " << b << ", sample " << i;
            const float mean = (l + r) * 0.5f;
            float twin[2] = {0.0f, 0.0f};
            meanTwin.processMono(mean, twin);
            const float dry = engine.getDryGain().getCurrent();
            // A difference of two outputs: each side's sum rounds before the subtraction.
            ASSERT_NEAR(pair[0] - twin[0], (l - mean) * dry, 1e-6f) << "block " << b << ", sample " << i;
            ASSERT_NEAR(pair[1] - twin[1], (r - mean) * dry, 1e-6f) << "block " << b << ", sample " << i;
        }
    }
}

TEST(BVHallRoomReverbs, EachBlockIsTheEnginesStepsWithTheInputsApart) {
    expectBlockIsTheEnginesSteps<BVLargeHall>("large hall", bvvoicing::largeHall());
    expectBlockIsTheEnginesSteps<BVSmallHall>("small hall", bvvoicing::smallHall());
    expectBlockIsTheEnginesSteps<BVLargeRoom>("large room", bvvoicing::largeRoom());
    expectBlockIsTheEnginesSteps<BVSmallRoom>("small room", bvvoicing::smallRoom());
}

// The halls' one-sample operations (the shimmer's hall runs the stereo one): each is one engine
// step, the stereo one with the inputs apart and the mono one with the single input, its pair out as
// left and right, against an engine built with the variant's record, bit for bit.
template <typename Hall> void expectSampleStepsAreTheEngines(const char* name, const BVReverbVoicing& voicing) {
    SCOPED_TRACE(name);
    Hall stereoHall(kBlock, kRate), monoHall(kBlock, kRate);
    BVReverbEngine stereo(kRate, static_cast<float>(kBlock), voicing), mono(kRate, static_cast<float>(kBlock), voicing);
    for (int n = 0; n < 20 * kBlock; ++n) {
        const float l = noiseAt(n);
        const float r = 0.5f * noiseAt(n + 11);
        float got[2] = {0.0f, 0.0f}, want[2] = {0.0f, 0.0f};
        stereoHall.processSample(l, r, got);
        stereo.processStereo(l, r, want);
        ASSERT_EQ(got[0], want[0]) << "stereo, sample " << n;
        ASSERT_EQ(got[1], want[1]) << "stereo, sample " << n;
        monoHall.processMonoSample(l, got);
        mono.processMono(l, want);
        ASSERT_EQ(got[0], want[0]) << "mono, sample " << n;
        ASSERT_EQ(got[1], want[1]) << "mono, sample " << n;
    }
    EXPECT_NE(stereo.getDryGain().getCurrent(), 0.0f);
}

TEST(BVHallRoomReverbs, TheHallsSampleStepsAreTheEnginesStereoAndMonoSteps) {
    expectSampleStepsAreTheEngines<BVLargeHall>("large hall", bvvoicing::largeHall());
    expectSampleStepsAreTheEngines<BVSmallHall>("small hall", bvvoicing::smallHall());
}

TEST(BVHallRoomReverbs, AnImpulseGivesADecayingTailAndMixZeroPassesTheDrySignal) {
    expectDecayingTailAndDryAtMixZero<BVLargeHall>("BVLargeHall");
    expectDecayingTailAndDryAtMixZero<BVSmallHall>("BVSmallHall");
    expectDecayingTailAndDryAtMixZero<BVLargeRoom>("BVLargeRoom");
    expectDecayingTailAndDryAtMixZero<BVSmallRoom>("BVSmallRoom");
}

template <typename Hall> std::vector<std::function<void(Hall&, float)>> hallSetters() {
    return {[](Hall& r, float v) { r.setPreDelay(v); },
            [](Hall& r, float v) { r.setDamping(v); },
            [](Hall& r, float v) { r.setDecay(v); },
            [](Hall& r, float v) { r.setHighShelfGaindB(v); },
            [](Hall& r, float v) { r.setLowShelfGaindB(v); },
            [](Hall& r, float v) { r.setHallSize(v); },
            [](Hall& r, float v) { r.setDiffusion(v); },
            [](Hall& r, float v) { r.setEarlyDispersion(v > 0.5f); },
            [](Hall& r, float v) { r.setMix(v); },
            [](Hall& r, float v) { r.setModulationDepth(v); }};
}

template <typename Room> std::vector<std::function<void(Room&, float)>> roomSetters() {
    return {[](Room& r, float v) { r.setPreDelay(v); },
            [](Room& r, float v) { r.setDamping(v); },
            [](Room& r, float v) { r.setDecay(v); },
            [](Room& r, float v) { r.setHighShelfGaindB(v); },
            [](Room& r, float v) { r.setLowShelfGaindB(v); },
            [](Room& r, float v) { r.setRoomSize(v); },
            [](Room& r, float v) { r.setDiffusion(v); },
            [](Room& r, float v) { r.setEarlyDispersion(v > 0.5f); },
            [](Room& r, float v) { r.setMix(v); }};
}

TEST(BVHallRoomReverbs, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    // The halls' output shelves take +100 dB as sent, a wet gain of 10^5.
    fuzzControls<BVLargeHall>("BVLargeHall", hallSetters<BVLargeHall>(), 1.0e6f);
    fuzzControls<BVSmallHall>("BVSmallHall", hallSetters<BVSmallHall>(), 1.0e6f);
    fuzzControls<BVLargeRoom>("BVLargeRoom", roomSetters<BVLargeRoom>());
    fuzzControls<BVSmallRoom>("BVSmallRoom", roomSetters<BVSmallRoom>());
}

// The further forwarding setters of each variant reach their engine setters: a reverb given one
// sounds, block for block and bit for bit, as an engine built with the variant's record changed in
// that one value (its low shelves at the 0 dB the first block takes), and apart from the variant as
// built. The values lie inside the rooms' clamps, so both families pass them on alike. Where a
// coefficient is heard only with its stage switched on, both sides switch it on first.
template <typename Reverb> void expectForwardersReachTheEngine(const char* name, const BVReverbVoicing& voicing) {
    SCOPED_TRACE(name);
    struct Case {
        const char* what;
        std::function<void(Reverb&)> sent;
        std::function<void(BVReverbVoicing&)> built;
        std::function<void(BVReverbEngine&)> sentToEngine = [](BVReverbEngine&) {};
    };
    const Case cases[] = {
        {"tap mode 1", [](Reverb& r) { r.setTapMode(1.0f); }, [](BVReverbVoicing& v) { v.tapMode = 1; }},
        // A mode between whole numbers is truncated; one no int holds is a mode other than 0.
        {"tap mode 1.75", [](Reverb& r) { r.setTapMode(1.75f); }, [](BVReverbVoicing& v) { v.tapMode = 1; }},
        {"tap mode NaN", [](Reverb& r) { r.setTapMode(std::numeric_limits<float>::quiet_NaN()); },
         [](BVReverbVoicing& v) { v.tapMode = 1; }},
        {"tap mode 3e9", [](Reverb& r) { r.setTapMode(3.0e9f); }, [](BVReverbVoicing& v) { v.tapMode = 1; }},
        {"outer sweep switched", [&](Reverb& r) { r.setOuterModEnabled(!voicing.outerModEnabled); },
         [](BVReverbVoicing& v) { v.outerModEnabled = !v.outerModEnabled; }},
        {"inner sweep switched", [&](Reverb& r) { r.setInnerModEnabled(!voicing.innerModEnabled); },
         [](BVReverbVoicing& v) { v.innerModEnabled = !v.innerModEnabled; }},
        {"outer damping switched", [&](Reverb& r) { r.setOuterDampingEnabled(!voicing.outerDampingEnabled); },
         [](BVReverbVoicing& v) { v.outerDampingEnabled = !v.outerDampingEnabled; }},
        {"inner damping switched", [&](Reverb& r) { r.setInnerDampingEnabled(!voicing.innerDampingEnabled); },
         [](BVReverbVoicing& v) { v.innerDampingEnabled = !v.innerDampingEnabled; }},
        {"high shelf 3000 Hz", [](Reverb& r) { r.setHighShelfFreq(3000.0f); },
         [](BVReverbVoicing& v) { v.highShelfFreqHz = 3000.0f; }},
        {"low shelf 1200 Hz", [](Reverb& r) { r.setLowShelfFreq(1200.0f); },
         [](BVReverbVoicing& v) { v.lowShelfFreqHz = 1200.0f; }},
        {"line size 60 ms", [](Reverb& r) { r.setLineSizeMs(60.0f); },
         [](BVReverbVoicing& v) { v.lineSizeMs = 60.0f; }},
        {"outer depth 0.4", [](Reverb& r) { r.setOuterModDepth(0.4f); },
         [](BVReverbVoicing& v) { v.outerModDepth = 0.4f; }},
        {"inner depth 0.4", [](Reverb& r) { r.setInnerModDepth(0.4f); },
         [](BVReverbVoicing& v) { v.innerModDepth = 0.4f; }},
        {"outer range 2 ms", [](Reverb& r) { r.setOuterModRangeMs(2.0f); },
         [](BVReverbVoicing& v) { v.outerModRangeMs = 2.0f; }},
        // The engine glides a stage's inner range to a new one where the record's stands at once, so
        // this one is held against the engine's own setter.
        {"inner range 2 ms", [](Reverb& r) { r.setInnerModRangeMs(2.0f); }, [](BVReverbVoicing&) {},
         [](BVReverbEngine& e) { e.setInnerModRangeMs(2.0f); }},
        {"outer rate 60 %", [](Reverb& r) { r.setOuterRateScale(60.0f); },
         [](BVReverbVoicing& v) { v.outerRatePercent = 60.0f; }},
        {"inner rate 60 %", [](Reverb& r) { r.setInnerRateScale(60.0f); },
         [](BVReverbVoicing& v) { v.innerRatePercent = 60.0f; }},
        {"outer damping 0.2",
         [](Reverb& r) {
             r.setOuterDampingEnabled(true);
             r.setOuterDamping(0.2f);
         },
         [](BVReverbVoicing& v) {
             v.outerDampingEnabled = true;
             v.outerDampingCoefficient = 0.2f;
         }},
        {"inner damping 0.2",
         [](Reverb& r) {
             r.setInnerDampingEnabled(true);
             r.setInnerDamping(0.2f);
         },
         [](BVReverbVoicing& v) {
             v.innerDampingEnabled = true;
             v.innerDampingCoefficient = 0.2f;
         }},
    };
    const auto play = [](const std::function<void(std::vector<float>&, std::vector<float>&, std::vector<float>&,
                                                  std::vector<float>&)>& block) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), all;
        for (int b = 0; b < 30; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inL[static_cast<std::size_t>(i)] = b < 6 ? noiseAt(b * kBlock + i) : 0.0f;
                inR[static_cast<std::size_t>(i)] = b < 6 ? 0.5f * noiseAt(b * kBlock + i + 3) : 0.0f;
            }
            block(inL, inR, outL, outR);
            all.insert(all.end(), outL.begin(), outL.end());
            all.insert(all.end(), outR.begin(), outR.end());
        }
        return all;
    };
    const auto playReverb = [&](Reverb& reverb) {
        return play([&](auto& inL, auto& inR, auto& outL, auto& outR) {
            reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
        });
    };
    const auto playEngine = [&](BVReverbEngine& engine) {
        return play([&](auto& inL, auto& inR, auto& outL, auto& outR) {
            engine.setLowShelfGaindB(0.0f);
            for (std::size_t i = 0; i < inL.size(); ++i) {
                float pair[2] = {0.0f, 0.0f};
                engine.processStereo(inL[i], inR[i], pair);
                outL[i] = pair[0];
                outR[i] = pair[1];
            }
        });
    };
    Reverb asBuilt(kBlock, kRate);
    const std::vector<float> plain = playReverb(asBuilt);
    for (const Case& c : cases) {
        Reverb reverb(kBlock, kRate);
        c.sent(reverb);
        BVReverbVoicing changed = voicing;
        c.built(changed);
        BVReverbEngine engine(kRate, static_cast<float>(kBlock), changed);
        c.sentToEngine(engine);
        const std::vector<float> got = playReverb(reverb);
        EXPECT_EQ(got, playEngine(engine)) << c.what;
        EXPECT_NE(got, plain) << c.what;
    }
}

TEST(BVHallRoomReverbs, TheFurtherSettersReachTheirEngineSetters) {
    expectForwardersReachTheEngine<BVLargeHall>("large hall", bvvoicing::largeHall());
    expectForwardersReachTheEngine<BVSmallHall>("small hall", bvvoicing::smallHall());
    expectForwardersReachTheEngine<BVLargeRoom>("large room", bvvoicing::largeRoom());
    expectForwardersReachTheEngine<BVSmallRoom>("small room", bvvoicing::smallRoom());
}

// Nothing is reported: every setter of each variant, the controls and the further ones, past both
// ends of its range, as no number and as infinities, and blocks run between them, leave no record.
// A hall's negative PreDelay is left out: the hall passes it on, and the engine's predelay line
// reports it (AHallsNegativePreDelayIsReportedByItsLine).
template <typename Reverb>
void expectNoRecords(const char* name, const std::vector<std::function<void(Reverb&, float)>>& setters,
                     bool negativePreDelayPassesOn) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {
        std::numeric_limits<float>::quiet_NaN(), -inf, -1e6f, -20.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 150.0f, 1e6f, inf};
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (std::size_t s = 0; s < setters.size(); ++s) {
        for (const float v : values) {
            if (s == 0 && negativePreDelayPassesOn && !(v >= 0.0f)) {
                continue;
            }
            Reverb reverb(kBlock, kRate);
            vlx::testing::LogCapture capture;
            setters[s](reverb, v);
            for (int b = 0; b < 2; ++b) {
                for (int i = 0; i < kBlock; ++i) {
                    inL[static_cast<std::size_t>(i)] = noiseAt(b * kBlock + i);
                    inR[static_cast<std::size_t>(i)] = 0.5f * noiseAt(b * kBlock + i + 5);
                }
                reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
            }
            for (const vlx::testing::LogRecord& record : capture.records()) {
                ADD_FAILURE() << name << ", setter " << s << " at " << v << ": " << record.level << " " << record.source
                              << ": " << record.text;
            }
        }
    }
}

template <typename Reverb> std::vector<std::function<void(Reverb&, float)>> furtherSetters() {
    return {[](Reverb& r, float v) { r.setTapMode(v); },
            [](Reverb& r, float v) { r.setOuterModEnabled(v > 0.5f); },
            [](Reverb& r, float v) { r.setInnerModEnabled(v > 0.5f); },
            [](Reverb& r, float v) { r.setOuterDampingEnabled(v > 0.5f); },
            [](Reverb& r, float v) { r.setInnerDampingEnabled(v > 0.5f); },
            [](Reverb& r, float v) { r.setHighShelfFreq(v); },
            [](Reverb& r, float v) { r.setLowShelfFreq(v); },
            [](Reverb& r, float v) { r.setLineSizeMs(v); },
            [](Reverb& r, float v) { r.setOuterModDepth(v); },
            [](Reverb& r, float v) { r.setInnerModDepth(v); },
            [](Reverb& r, float v) { r.setOuterModRangeMs(v); },
            [](Reverb& r, float v) { r.setInnerModRangeMs(v); },
            [](Reverb& r, float v) { r.setOuterRateScale(v); },
            [](Reverb& r, float v) { r.setInnerRateScale(v); },
            [](Reverb& r, float v) { r.setOuterDamping(v); },
            [](Reverb& r, float v) { r.setInnerDamping(v); }};
}

template <typename Hall> std::vector<std::function<void(Hall&, float)>> everyHallSetter() {
    std::vector<std::function<void(Hall&, float)>> setters = hallSetters<Hall>();
    for (auto& s : furtherSetters<Hall>()) {
        setters.push_back(s);
    }
    setters.push_back([](Hall& r, float v) { r.setTankSizePercent(v); });
    setters.push_back([](Hall& r, float v) { r.setLineSizePercent(v); });
    setters.push_back([](Hall& r, float v) { r.setRateScale(v); });
    return setters;
}

template <typename Room> std::vector<std::function<void(Room&, float)>> everyRoomSetter() {
    std::vector<std::function<void(Room&, float)>> setters = roomSetters<Room>();
    for (auto& s : furtherSetters<Room>()) {
        setters.push_back(s);
    }
    return setters;
}

TEST(BVHallRoomReverbs, NoVariantWritesARecord) {
    expectNoRecords<BVLargeHall>("large hall", everyHallSetter<BVLargeHall>(), true);
    expectNoRecords<BVSmallHall>("small hall", everyHallSetter<BVSmallHall>(), true);
    expectNoRecords<BVLargeRoom>("large room", everyRoomSetter<BVLargeRoom>(), false);
    expectNoRecords<BVSmallRoom>("small room", everyRoomSetter<BVSmallRoom>(), false);
}

// The mix's dry and wet gains glide sample by sample with a 0.03 s time constant, in all four.
TEST(BVHallRoomReverbs, TheMixGainsGlideWithAThreeHundredthsSecondTimeConstant) {
    const BVLargeHall hall(kBlock, kRate);
    const BVSmallHall smallHall(kBlock, kRate);
    const BVLargeRoom room(kBlock, kRate);
    const BVSmallRoom smallRoom(kBlock, kRate);
    for (const BVReverbEngine* e :
         {&hall.getEngine(), &smallHall.getEngine(), &room.getEngine(), &smallRoom.getEngine()}) {
        expectGlideOf(e->getDryGain(), 0.03f, 0.005f, kRate, "dry");
        expectGlideOf(e->getWetGain(), 0.03f, 0.005f, kRate, "wet");
    }
}

} // namespace

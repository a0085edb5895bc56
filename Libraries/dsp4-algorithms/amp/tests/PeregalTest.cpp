#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "Morvel65ToneTables.h"
#include "TestSignals.h"

#include "amp/Morvel65/Morvel65.h"
#include "amp/Peregal/Peregal.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> void configure(Amp& amp) {
    amp.setGain(0.8f, true);
    amp.setBass(0.2f, false);
    amp.setMid(0.9f, true);
    amp.setTreb(0.6f, false);
    amp.setBias(0.1f, true);
    amp.setSag(2, true);
    amp.setBrightSw(true, false);
    amp.setMasterVolume(0.3f, true); // neither amp's: logged, no effect
    amp.setPresence(0.7f, true);
}

// The Peregal hands the level it is built with to its Morvel65: at each level it plays as a
// Morvel65 built with that level.
TEST(Peregal, IsTheMorvel65UnderItsOwnName) {
    for (const float level : {1.0f, 0.5f, 2.5f}) {
        Peregal peregal(kBlock, kRate, level);
        Morvel65 morvel(kBlock, kRate, level);
        configure(peregal);
        configure(morvel);
        std::vector<float> pL(kBlock), pR(kBlock), mL(kBlock), mR(kBlock);
        for (int b = 0; b < 50; ++b) {
            const std::vector<float> left = noise(kBlock, 3u + static_cast<unsigned>(b));
            const std::vector<float> right = noise(kBlock, 300u + static_cast<unsigned>(b));
            peregal.process(left.data(), right.data(), pL.data(), pR.data());
            morvel.process(left.data(), right.data(), mL.data(), mR.data());
            ASSERT_EQ(pL, mL) << "level " << level << ", block " << b;
            ASSERT_EQ(pR, mR) << "level " << level << ", block " << b;
        }
        EXPECT_TRUE(allFinite(pL)) << level;
    }
}

// The Peregal's tone knobs shape its sound as the Morvel65 network it plays does.
TEST(Peregal, ToneKnobsShapeTheResponseAsTheMorvel65NetworkDoes) {
    morvel65tables::expectToneTables<Peregal>(kBlock, kRate);
}

} // namespace

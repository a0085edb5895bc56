#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "cabsim/AmpNoiseGate.h"
#include "cabsim/CabSimList.h"
#include "cabsim/MonoEffectsLoop.h"
#include "common/VoicedCabSims.h"
#include "dsp4-math/SmoothedValue.h"

// The amp gate takes its preset row by index alone.
static_assert(std::is_same_v<decltype(&AmpNoiseGate::setPreset), void (AmpNoiseGate::*)(int)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

// The per-sample gain the list applies to a constant 1.
std::vector<float> runOnes(CabSimList& list, int count = kBlock) {
    std::vector<float> buffer(static_cast<std::size_t>(count), 1.0f);
    list.process(buffer.data(), buffer.data(), count);
    return buffer;
}

TEST(CabSimList, ANewListPassesItsInputOnNoneAndKnowsTheFortyNineIds) {
    CabSimList list(kRate);
    EXPECT_EQ(list.getCurrentCab(), "none");
    const std::vector<std::string> ids = list.getCabIds();
    ASSERT_EQ(ids.size(), 49u);
    EXPECT_EQ(ids.front(), "none");
    EXPECT_EQ(ids[3], "57sablin");
    EXPECT_EQ(ids[38], "2x12Jub");
    EXPECT_EQ(ids.back(), "cabSimDrovinV3_1x10");

    std::vector<float> in{0.5f, -0.25f, 1.0f}, out(3, 9.0f);
    list.process(in.data(), out.data(), 3);
    EXPECT_EQ(out, in);
}

TEST(CabSimList, UnknownOrCurrentIdsChangeNothing) {
    CabSimList list(kRate);
    for (const char* id : {"57SABLIN", "", "none"}) {
        list.setCab(id);
        list.initCab(id);
        EXPECT_EQ(list.getCurrentCab(), "none") << id;
        const std::vector<float> gains = runOnes(list);
        EXPECT_EQ(gains.front(), 1.0f) << id;
        EXPECT_EQ(gains.back(), 1.0f) << id;
    }
}

TEST(CabSimList, SetFadesOutSwapsBelowOneTenthAndFadesBackIn) {
    CabSimList list(kRate);
    list.setCab("4x12m");
    list.setCab("57sablin"); // retargets the same fade
    EXPECT_EQ(list.getCurrentCab(), "57sablin");
    const std::vector<float> gains = runOnes(list);
    // 5 ms time constant: the gain first drops below 0.1 after about 2.3 time constants.
    int swapAt = -1;
    for (int i = 0; i < kBlock; ++i) {
        if (gains[i] < 0.1f) {
            swapAt = i;
            break;
        }
    }
    ASSERT_GT(swapAt, 0);
    EXPECT_NEAR(static_cast<float>(swapAt) / kRate, 0.005f * std::log(10.0f), 0.0002f);
    for (int i = 1; i <= swapAt; ++i) {
        EXPECT_LT(gains[i], gains[i - 1]) << i;
    }
    EXPECT_GT(gains.back(), gains[swapAt]); // heading back to 1
    // From the swap on the new cabinet runs from cleared states, and the fade ends at 1.
    CabSim57Sablin alone(6.0f, kRate);
    std::vector<float> ones(kBlock, 1.0f), reference(kBlock);
    for (int b = 0; b < 10; ++b) {
        runOnes(list);
        alone.process(ones.data(), reference.data(), kBlock);
    }
    alone.process(ones.data(), reference.data(), kBlock);
    // The fade back in nears 1 by one-pole steps without reaching it.
    EXPECT_NEAR(runOnes(list).back() / reference.back(), 1.0f, 1e-5f);
}

TEST(CabSimList, InitSwitchesWithoutAFade) {
    CabSimList list(kRate);
    list.setCab("65sablin"); // a pending fade is ended by init
    list.initCab("57sablin");
    EXPECT_EQ(list.getCurrentCab(), "57sablin");
    CabSim57Sablin alone(6.0f, kRate);
    std::vector<float> ones(kBlock, 1.0f), reference(kBlock);
    alone.process(ones.data(), reference.data(), kBlock);
    EXPECT_EQ(runOnes(list), reference); // the cabinet alone, at gain 1
}

// A reset in the middle of a fade clears the cabinet that is still sounding and leaves the fade,
// the target and the id alone.
TEST(CabSimList, ResetDuringAFadeClearsOnlyTheCurrentCabinet) {
    constexpr int kPart = 16;
    CabSimList probe(kRate); // "none" passes 1: its output is the change gain itself
    probe.setCab("4x12m");
    const std::vector<float> gains = runOnes(probe, 2 * kPart);

    CabSimList list(kRate);
    list.initCab("57sablin");
    runOnes(list); // fills the cabinet's states
    list.setCab("65sablin");
    runOnes(list, kPart);
    list.reset();
    EXPECT_EQ(list.getCurrentCab(), "65sablin");
    const std::vector<float> after = runOnes(list, kPart);

    CabSim57Sablin cleared(6.0f, kRate);
    std::vector<float> ones(kPart, 1.0f), reference(kPart);
    cleared.process(ones.data(), reference.data(), kPart);
    for (int i = 0; i < kPart; ++i) {
        ASSERT_GT(gains[kPart + i], 0.1f) << i; // still fading out, no swap yet
        EXPECT_EQ(after[i], reference[i] * gains[kPart + i]) << i;
    }
}

TEST(MonoEffectsLoop, SendsTheInputAndCrossFadesToTheScaledReturn) {
    const float returnGain = std::pow(10.0f, 0.5f / 20.0f);
    std::vector<float> input(kBlock), send(kBlock), ret(kBlock, 0.5f), out(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        input[i] = 0.001f * static_cast<float>(i);
    }

    MonoEffectsLoop loop(kBlock, kRate, 0.5f);
    EXPECT_FALSE(loop.getReturnConnected());
    loop.process(input.data(), out.data(), send.data(), ret.data());
    EXPECT_EQ(out, input);
    EXPECT_EQ(send, input);

    loop.initReturnConnected(true);
    EXPECT_TRUE(loop.getReturnConnected());
    std::vector<float> inPlace = input;
    loop.process(inPlace.data(), inPlace.data(), send.data(), ret.data());
    EXPECT_EQ(send, input);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(inPlace[i], 0.5f * returnGain) << i;
    }

    // set glides one step per block (at the block rate a 1 ms time constant is nearly a jump).
    MonoEffectsLoop gliding(kBlock, kRate, 0.5f);
    gliding.setReturnConnected(true);
    gliding.process(input.data(), out.data(), send.data(), ret.data());
    EXPECT_GT(out[0], 0.0f);
    EXPECT_NEAR(out[0], 0.5f * returnGain, 1e-3f);
    gliding.setReturnConnected(false);
    gliding.process(input.data(), out.data(), send.data(), ret.data());
    EXPECT_NEAR(out[kBlock - 1], input[kBlock - 1], 1e-3f);
}

// Bit for bit against its steps: the cross-fade (1 ms at the block rate) steps once per block and
// mixes the scaled return with the input, while the send carries the input; connected and
// disconnected in turn, in place and apart, with the return and input different signals.
TEST(MonoEffectsLoop, TheBlockIsItsStepsBitForBit) {
    const float returnGain = std::pow(10.0f, 0.5f / 20.0f);
    MonoEffectsLoop loop(kBlock, kRate, 0.5f);
    SmoothedValue crossfade(0.0f, TimeConstantSec{0.001f}, kRate / static_cast<float>(kBlock));
    for (int block = 0; block < 24; ++block) {
        if (block == 2 || block == 12) {
            loop.setReturnConnected(true);
            crossfade.setTarget(1.0f);
        } else if (block == 7 || block == 18) {
            loop.setReturnConnected(false);
            crossfade.setTarget(0.0f);
        }
        std::vector<float> input(kBlock), ret(kBlock), send(kBlock), expected(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            input[i] = std::sin(0.05f * static_cast<float>(block * kBlock + i));
            ret[i] = 0.3f * std::cos(0.11f * static_cast<float>(block * kBlock + i));
        }
        const float a = crossfade.process();
        for (int i = 0; i < kBlock; ++i) {
            expected[i] = a * returnGain * ret[i] + (1.0f - a) * input[i];
        }
        std::vector<float> out = input;
        if (block % 2 == 0) {
            loop.process(out.data(), out.data(), send.data(), ret.data());
        } else {
            loop.process(input.data(), out.data(), send.data(), ret.data());
        }
        ASSERT_EQ(out, expected) << "block " << block;
        ASSERT_EQ(send, input) << "block " << block;
    }
}

// The gate's low band at a DC key held for 200 blocks, relative to the key.
float settledGain(AmpNoiseGate& gate, float keyDb) {
    const float key = std::pow(10.0f, keyDb / 20.0f);
    std::vector<float> keys(kBlock, key), out(kBlock);
    for (int b = 0; b < 200; ++b) {
        gate.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    return out.back() / key;
}

// A DC key 4 dB below the threshold holds the gate's low band at 0.2 + 10^(-4/20); 4 dB above
// it opens fully. The amp gate's "mid" is -72 dB, NoiseGatePalomar's -78 dB.
TEST(AmpNoiseGate, PresetsUseTheAmpGateThresholds) {
    struct Case {
        int preset;
        float keyDb;
        float expected;
    };
    const float below = 0.2f + std::pow(10.0f, -4.0f / 20.0f);
    const Case cases[] = {{1, -88.0f, below}, {2, -76.0f, below}, {2, -68.0f, 1.0f},
                          {3, -64.0f, below}, {4, -59.0f, below}, {0, -100.0f, 1.0f}};
    for (const Case& c : cases) {
        AmpNoiseGate gate(kRate);
        gate.setPreset(c.preset);
        gate.setPreset(5); // custom loads nothing
        EXPECT_EQ(gate.getPreset(), c.preset);
        EXPECT_NEAR(settledGain(gate, c.keyDb), c.expected, 2e-3f) << c.preset << " " << c.keyDb;
        AmpNoiseGate byBlock(kBlock, kRate); // the block-size form builds the same gate
        byBlock.setPreset(c.preset);
        EXPECT_EQ(settledGain(byBlock, c.keyDb), settledGain(gate, c.keyDb)) << c.preset;
    }
}

// A hand-set threshold or depth makes the preset custom (5); selecting 5 then keeps them, and a
// table preset loads its row again.
TEST(AmpNoiseGate, HandSetThresholdAndDepthMakeThePresetCustom) {
    const float below = 0.2f + std::pow(10.0f, -4.0f / 20.0f);
    AmpNoiseGate gate(kRate);
    gate.setPreset(2);
    gate.setThresholdDB(-40.0f);
    EXPECT_EQ(gate.getPreset(), 5);
    gate.setPreset(5);
    EXPECT_NEAR(settledGain(gate, -44.0f), below, 2e-3f);
    EXPECT_NEAR(settledGain(gate, -36.0f), 1.0f, 2e-3f);

    gate.setPreset(2); // back to -72 dB, knob 1
    EXPECT_EQ(gate.getPreset(), 2);
    EXPECT_NEAR(settledGain(gate, -68.0f), 1.0f, 2e-3f);
    EXPECT_NEAR(settledGain(gate, -76.0f), below, 2e-3f);
    // 28 dB below, knob 1: both followers at 10^(-28/20), nothing else.
    const float far = std::pow(10.0f, -28.0f / 20.0f);
    EXPECT_NEAR(settledGain(gate, -100.0f), 2.0f * far, 2e-3f);

    // Knob 0 holds the closed band at 0.2 plus the fast follower; the threshold stays -72 dB.
    gate.setDepthKnob(0.0f);
    EXPECT_EQ(gate.getPreset(), 5);
    EXPECT_NEAR(settledGain(gate, -100.0f), 0.2f + far, 2e-3f);
}

} // namespace

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"

#include "AllocationCounter.h"

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/kernels/ThreeBandGate.h"
#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;
constexpr int kSettleBlocks = 200; // ~2.3 s: many time constants of the 3 Hz slow follower

// Runs a constant key and a constant input through the gate until it settles; returns the
// last output sample divided by the input.
float settledGain(NoiseGateCore& gate, float key, float input) {
    std::vector<float> keys(kBlock, key), in(kBlock, input), out(kBlock);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(keys.data(), in.data(), out.data(), kBlock);
    }
    return out.back() / input;
}

// Uniform noise in [-0.5, 0.5) from a fixed seed.
std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

TEST(NoiseGateCore, ThresholdsAtOrBelowMinus120DbPassTheSignalUnchanged) {
    for (float thresholdDb : {-200.0f, -250.0f, -120.0f}) {
        NoiseGateCore gate(kRate);
        gate.setDepth(1.0f);
        gate.setThresholdDB(thresholdDb);
        std::vector<float> key(kBlock, 0.0f), in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = std::sin(0.05f * static_cast<float>(i));
        }
        gate.process(key.data(), in.data(), out.data(), kBlock);
        EXPECT_EQ(out, in) << thresholdDb;
    }
    // Just above -120 dB the gate works: a silent key lowers the signal.
    {
        NoiseGateCore gate(kRate);
        gate.setDepth(1.0f);
        gate.setThresholdDB(-119.9f);
        std::vector<float> key(kBlock, 0.0f), in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[i] = std::sin(0.05f * static_cast<float>(i));
        }
        gate.process(key.data(), in.data(), out.data(), kBlock);
        EXPECT_LT(std::fabs(out.back()), 0.5f * std::fabs(in.back()));
    }
    NoiseGateCore fresh(kRate); // built switched off
    std::vector<float> key(4, 0.0f), in{0.1f, -0.2f, 0.3f, 0.4f}, out(4);
    fresh.process(key.data(), in.data(), out.data(), 4);
    EXPECT_EQ(out, in);
}

// A threshold above 0 dB is taken as 0 dB (threshold 1): a DC key at 0.5 settles the low band's gain
// at 0.2 + 0.5 as under a 0 dB threshold, where the 3 dB asked for (1.41) would leave it at 0.55.
TEST(NoiseGateCore, AThresholdAbove0DbActsAs0Db) {
    const auto settled = [](float thresholdDb) {
        NoiseGateCore gate(kRate);
        gate.setDepth(1.0f);
        gate.setThresholdDB(thresholdDb);
        return settledGain(gate, 0.5f, 0.01f);
    };
    EXPECT_NEAR(settled(0.0f), 0.7f, 1e-3f);
    EXPECT_EQ(settled(3.0f), settled(0.0f));
    EXPECT_EQ(settled(40.0f), settled(0.0f));
    EXPECT_NE(settled(0.0f), settled(-1.0f));
}

// A DC key lives in the low band only: its gain settles to min(1, min(depth + v, 0.2) + v) with
// v its level against the threshold, while the empty mid and high bands close.
TEST(NoiseGateCore, ADcKeySettlesTheLowBandGainByItsLevelAgainstTheThreshold) {
    struct Case {
        float thresholdDb;
        float keyDb;
        float depthKnob;
        float expectedGain;
    };
    const float v4 = dspmeasure::fromDb(-4.0f);
    const Case cases[] = {
        {-60.0f, -40.0f, 1.0f, 1.0f},      // above: open
        {-60.0f, -64.0f, 1.0f, 0.2f + v4}, // 4 dB below, depth 1
        {-60.0f, -64.0f, 0.0f, 0.2f + v4}, // the ceiling caps depth + slow at 0.2
        {3.0f, -4.0f, 1.0f, 0.2f + v4},    // +3 dB is taken as 0 dB
    };
    for (const Case& c : cases) {
        NoiseGateCore gate(kRate);
        gate.setDepth(c.depthKnob);
        gate.setThresholdDB(c.thresholdDb);
        const float level = dspmeasure::fromDb(c.keyDb);
        EXPECT_NEAR(settledGain(gate, level, level), c.expectedGain, 2e-3f) << c.thresholdDb << " " << c.keyDb;
    }
}

TEST(NoiseGateCore, ASilentKeyClosesEveryBandDownToTheDepthFloor) {
    struct Case {
        float depthKnob;
        float floor;
        bool set = true;
    };
    // The depth gain 0.5 - 0.5 knob shows below the 0.2 ceiling: 0.15 at knob 0.7, 0.05 at 0.9.
    // A gate whose depth was never set holds a depth gain of 0: it closes fully.
    for (const Case& c : {Case{1.0f, 0.0f}, Case{0.0f, 0.2f}, Case{-3.0f, 0.2f}, Case{7.0f, 0.0f}, Case{0.7f, 0.15f},
                          Case{0.9f, 0.05f}, Case{0.0f, 0.0f, false}}) {
        NoiseGateCore gate(kRate);
        gate.setThresholdDB(-60.0f);
        if (c.set) {
            gate.setDepth(c.depthKnob);
        }
        EXPECT_NEAR(settledGain(gate, 0.0f, 0.5f), c.floor, 1e-4f) << c.depthKnob << (c.set ? "" : " (as built)");
    }
}

// A NaN setting is ignored: the gate keeps what it had and its output stays finite.
TEST(NoiseGateCore, ANanThresholdOrDepthKeepsThePreviousSetting) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float keyLevel : {0.0f, 0.3f}) {
        NoiseGateCore plain(kRate);
        NoiseGateCore poked(kRate);
        for (NoiseGateCore* gate : {&plain, &poked}) {
            gate->setThresholdDB(-60.0f);
            gate->setDepth(0.0f);
        }
        poked.setThresholdDB(nan);
        poked.setDepth(nan);
        const float expected = settledGain(plain, keyLevel, 0.5f);
        const float gain = settledGain(poked, keyLevel, 0.5f);
        EXPECT_TRUE(std::isfinite(gain)) << keyLevel;
        EXPECT_EQ(gain, expected) << keyLevel;
    }
}

// Noise far above the threshold opens all three bands: the output settles onto the input.
TEST(NoiseGateCore, AKeyFarAboveTheThresholdInEveryBandPassesTheSignal) {
    NoiseGateCore gate(kRate);
    gate.setDepth(1.0f);
    gate.setThresholdDB(-60.0f);
    const std::vector<float> in = noise(kBlock * 40, 7);
    std::vector<float> out(in.size());
    gate.process(in.data(), in.data(), out.data(), static_cast<int>(in.size()));
    float worst = 0.0f;
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        worst = std::max(worst, std::fabs(out[i] - in[i]));
    }
    EXPECT_LT(worst, 1e-3f);
}

// process runs the splitters and followers in vector lanes: bit for bit the plain loop's samples,
// states and gains, over settings that keep the gate open, closing and off, with loud, quiet and
// non-finite keys, in blocks of several lengths (key, input and output one buffer or three).
// The gate's bands with their own corners, bit for bit: key and signal split by one-poles at
// 300 Hz and 1080 Hz; each key band's level against the threshold followed fast and slow (low
// 20/3 Hz, mid 50/10 Hz, high 100/30 Hz); each band's gain min(1, min(depth + slow, 0.2) + fast).
// Noise with a loud stretch and a quiet one moves every follower.
TEST(NoiseGateCore, BandsSplitAt300And1080HzAndFollowAtTheirOwnCorners) {
    for (const auto& [thresholdDb, depthKnob] : {std::pair{-30.0f, 1.0f}, std::pair{-50.0f, 0.0f}, std::pair{-40.0f, 0.8f}}) {
        NoiseGateCore gate(kRate);
        gate.setThresholdDB(thresholdDb);
        gate.setDepth(depthKnob);
        OnePoleLpf keyLow(300.0f, kRate), keyHigh(1080.0f, kRate), signalLow(300.0f, kRate), signalHigh(1080.0f, kRate);
        OnePoleLpf fast[3] = {{20.0f, kRate}, {50.0f, kRate}, {100.0f, kRate}};
        OnePoleLpf slow[3] = {{3.0f, kRate}, {10.0f, kRate}, {30.0f, kRate}};
        const float threshold = std::pow(10.0f, thresholdDb / 20.0f);
        const float inverse = 1.0f / threshold;
        const float depth = 0.5f - 0.5f * depthKnob;
        std::vector<float> key = noise(6000, 21);
        const std::vector<float> input = noise(6000, 22);
        for (std::size_t i = 0; i < key.size(); ++i) {
            key[i] *= i < 3000 ? 0.5f : 0.002f;
        }
        std::vector<float> out(key.size());
        gate.process(key.data(), input.data(), out.data(), static_cast<int>(key.size()));
        for (std::size_t i = 0; i < key.size(); ++i) {
            const float k = key[i];
            const float low = keyLow.process(k);
            const float split = keyHigh.process(k);
            const float bands[3] = {low, split - low, k - split};
            float gains[3];
            for (int b = 0; b < 3; ++b) {
                const float level = std::min(std::fabs(bands[b]), threshold) * inverse;
                const float f = fast[b].process(level);
                const float s = slow[b].process(level);
                gains[b] = std::min(1.0f, std::min(depth + s, 0.2f) + f);
            }
            const float x = input[i];
            const float xLow = signalLow.process(x);
            const float xSplit = signalHigh.process(x);
            const float expected = gains[0] * xLow + gains[1] * (xSplit - xLow) + gains[2] * (x - xSplit);
            ASSERT_EQ(out[i], expected) << thresholdDb << " dB, sample " << i;
        }
    }
}

// The gate runs the three-band loop on its own filters with the settings its setters formed: its
// block form gives the bits of the plain loop over filters at the gate's corners and the setters'
// law, in chunks of any length, in place or not, and past an infinite or NaN key.
TEST(NoiseGateCore, TheBlockFormGivesThePlainLoopsBitsAtTheStatedCornersAndLaw) {
    struct Setting {
        float thresholdDb;
        float depth;
        float keyLevel;
    };
    const Setting settings[] = {{-30.0f, 1.0f, 1.0f}, {-30.0f, 0.0f, 0.02f}, {-60.0f, 0.4f, 0.001f},
                                {-6.0f, 1.0f, 4.0f},  {-200.0f, 1.0f, 1.0f}, {-120.0f, 0.7f, 0.5f}};
    for (const Setting& setting : settings) {
        for (bool inPlace : {false, true}) {
            NoiseGateCore lanes(kRate);
            lanes.setThresholdDB(setting.thresholdDb);
            lanes.setDepth(setting.depth);
            OnePoleLpf keyLow(300.0f, kRate), keyHigh(1080.0f, kRate), signalLow(300.0f, kRate),
                signalHigh(1080.0f, kRate);
            OnePoleLpf lowFast(20.0f, kRate), lowSlow(3.0f, kRate), midFast(50.0f, kRate), midSlow(10.0f, kRate),
                highFast(100.0f, kRate), highSlow(30.0f, kRate);
            const threebandgate::Filters filters{keyLow,  keyHigh, signalLow, signalHigh, lowFast,
                                                 lowSlow, midFast, midSlow,   highFast,   highSlow};
            const float threshold = std::pow(10.0f, setting.thresholdDb / 20.0f);
            const threebandgate::Settings law{threshold, 1.0f / threshold, 0.5f - 0.5f * setting.depth, 0.2f,
                                              threshold <= 1e-6f};
            threebandgate::Gains gains{0.0f, 0.0f, 0.0f};
            std::vector<float> key = noise(3000, 11);
            const std::vector<float> input = noise(3000, 12);
            for (std::size_t i = 0; i < key.size(); ++i) {
                key[i] *= setting.keyLevel * (i > 1500 ? 0.001f : 1.0f); // a loud stretch, then a quiet one
            }
            key[2990] = std::numeric_limits<float>::infinity(); // near the end: they stay in the filters
            key[2995] = std::numeric_limits<float>::quiet_NaN();
            std::vector<float> fromLanes(key.size()), fromPlain(key.size());
            std::size_t start = 0;
            for (int length : {1, 7, 512, 3, 1000, 1477}) {
                const auto at = static_cast<std::ptrdiff_t>(start);
                if (inPlace) {
                    std::copy_n(input.begin() + at, length, fromLanes.begin() + at);
                    std::copy_n(input.begin() + at, length, fromPlain.begin() + at);
                    // The key is the input too: the gate units key from the signal they gate.
                    lanes.process(&fromLanes[start], &fromLanes[start], &fromLanes[start], length);
                    threebandgate::runPlain(filters, law, gains, &fromPlain[start], &fromPlain[start], &fromPlain[start], length);
                } else {
                    lanes.process(&key[start], &input[start], &fromLanes[start], length);
                    threebandgate::runPlain(filters, law, gains, &key[start], &input[start], &fromPlain[start], length);
                }
                start += static_cast<std::size_t>(length);
            }
            ASSERT_EQ(start, key.size());
            for (std::size_t i = 0; i < key.size(); ++i) {
                if (std::isnan(fromPlain[i])) {
                    ASSERT_TRUE(std::isnan(fromLanes[i])) << setting.thresholdDb << " dB, sample " << i;
                } else {
                    ASSERT_EQ(fromLanes[i], fromPlain[i]) << setting.thresholdDb << " dB, in place " << inPlace
                                                          << ", sample " << i;
                }
            }
        }
    }
}

void configure(NoiseGateCore& gate) {
    gate.setThresholdDB(-30.0f);
    gate.setDepth(1.0f);
}
void configure(NoiseGatePalomar& gate) {
    gate.setThresholdDB(-30.0f);
    gate.setDepthKnob(1.0f);
}

// Runs `signal` block by block through the gate's own work buffers, in place as the gate units
// do, expecting what a plain gate gives from separate buffers; then checks that reset returns the
// gate to the state of a new one.
template <typename Gate> void expectWorkBuffersInPlaceAndReset(Gate& gate, int blockSize, const char* name) {
    NoiseGateCore reference(kRate);
    configure(reference);
    configure(gate);
    const std::vector<float> signal = noise(blockSize * 8, 3);
    std::vector<float> expected(signal.size());
    reference.process(signal.data(), signal.data(), expected.data(), static_cast<int>(signal.size()));
    for (std::size_t start = 0; start < signal.size(); start += static_cast<std::size_t>(blockSize)) {
        std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(start), blockSize, gate.getInputBuffer());
        std::copy_n(signal.begin() + static_cast<std::ptrdiff_t>(start), blockSize, gate.getKeyBuffer());
        gate.process(gate.getKeyBuffer(), gate.getInputBuffer(), gate.getInputBuffer(), blockSize);
        for (int i = 0; i < blockSize; ++i) {
            ASSERT_EQ(gate.getInputBuffer()[i], expected[start + static_cast<std::size_t>(i)])
                << name << " sample " << start + static_cast<std::size_t>(i);
        }
    }

    gate.reset();
    NoiseGateCore fresh(kRate);
    configure(fresh);
    std::vector<float> afterReset(signal.size()), fromFresh(signal.size());
    gate.process(signal.data(), signal.data(), afterReset.data(), static_cast<int>(signal.size()));
    fresh.process(signal.data(), signal.data(), fromFresh.data(), static_cast<int>(signal.size()));
    EXPECT_EQ(afterReset, fromFresh) << name << " after reset";
}

// The block-size constructors give buffers of one block, the sample-rate ones of one sample.
// While switched off (threshold -120 dB or lower) the gate passes its input but runs its key and
// signal filters and followers on, at the threshold it holds: switched on later it goes on from
// their states. Off at -200 dB for 2000 samples, then at -40 dB, against the gate's steps so run.
TEST(NoiseGateCore, AGateSwitchedOnLaterStartsFromItsRunningStates) {
    std::vector<float> key = noise(4000, 41);
    const std::vector<float> input = noise(4000, 42);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] *= i % 1000 < 500 ? 0.3f : 0.001f;
    }
    NoiseGateCore gate(kRate);
    gate.setDepth(1.0f);
    gate.setThresholdDB(-200.0f);
    std::vector<float> out(key.size());
    gate.process(key.data(), input.data(), out.data(), 2000);
    gate.setThresholdDB(-40.0f);
    gate.process(key.data() + 2000, input.data() + 2000, out.data() + 2000, 2000);
    OnePoleLpf keyLow(300.0f, kRate), keyHigh(1080.0f, kRate), signalLow(300.0f, kRate), signalHigh(1080.0f, kRate);
    OnePoleLpf fast[3] = {{20.0f, kRate}, {50.0f, kRate}, {100.0f, kRate}};
    OnePoleLpf slow[3] = {{3.0f, kRate}, {10.0f, kRate}, {30.0f, kRate}};
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool on = i >= 2000;
        const float threshold = on ? std::pow(10.0f, -40.0f / 20.0f) : std::pow(10.0f, -200.0f / 20.0f);
        const float inverse = 1.0f / threshold;
        const float k = key[i];
        const float low = keyLow.process(k);
        const float split = keyHigh.process(k);
        const float bands[3] = {low, split - low, k - split};
        float gains[3];
        for (int band = 0; band < 3; ++band) {
            const float level = std::min(std::fabs(bands[band]), threshold) * inverse;
            gains[band] = std::min(1.0f, std::min(0.0f + slow[band].process(level), 0.2f) + fast[band].process(level));
        }
        const float x = input[i];
        const float xLow = signalLow.process(x);
        const float xSplit = signalHigh.process(x);
        const float expected = on ? gains[0] * xLow + gains[1] * (xSplit - xLow) + gains[2] * (x - xSplit) : x;
        ASSERT_EQ(out[i], expected) << i;
    }
}

TEST(NoiseGate, WorkBuffersRunInPlaceAndResetStartsAfresh) {
    NoiseGateCore coreBlock(kBlock, kRate);
    expectWorkBuffersInPlaceAndReset(coreBlock, kBlock, "NoiseGateCore(block)");
    NoiseGateCore coreSample(kRate);
    expectWorkBuffersInPlaceAndReset(coreSample, 1, "NoiseGateCore(rate)");
    NoiseGatePalomar palomarBlock(kBlock, kRate);
    expectWorkBuffersInPlaceAndReset(palomarBlock, kBlock, "NoiseGatePalomar(block)");
    NoiseGatePalomar palomarSample(kRate);
    expectWorkBuffersInPlaceAndReset(palomarSample, 1, "NoiseGatePalomar(rate)");
    // Only the block-size constructors keep a block size; both keep the rate.
    EXPECT_EQ(coreBlock.getBlockSize(), kBlock);
    EXPECT_EQ(coreSample.getBlockSize(), 0);
    EXPECT_EQ(palomarBlock.getBlockSize(), kBlock);
    EXPECT_EQ(palomarSample.getBlockSize(), 0);
    EXPECT_EQ(coreSample.getSampleRate(), kRate);
    EXPECT_EQ(palomarSample.getSampleRate(), kRate);
}

TEST(NoiseGatePalomar, PresetsSetThresholdAndDepthAndCustomOrTheSameIndexChangeNothing) {
    // A DC key 3 dB below "mid" (-78 dB, depth 1) and 3 dB above "low" (-84 dB, depth 0).
    const float key = dspmeasure::fromDb(-81.0f);
    NoiseGatePalomar gate(kRate);
    gate.setPreset(2);
    std::vector<float> keys(kBlock, key), out(kBlock);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / key, 0.2f + dspmeasure::fromDb(-3.0f), 2e-3f);

    NoiseGatePalomar low(kRate);
    low.setPreset(1); // -84 dB with knob 0
    low.setPreset(5); // custom: nothing loaded
    for (int b = 0; b < kSettleBlocks; ++b) {
        low.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / key, 1.0f, 2e-3f);

    NoiseGatePalomar off(kRate);
    EXPECT_EQ(off.getPreset(), 0);
    off.setPreset(0); // the index it starts with: stays switched off
    std::vector<float> silent(kBlock, 0.0f), in(kBlock, 0.25f);
    off.process(silent.data(), in.data(), out.data(), kBlock);
    EXPECT_EQ(out, in);
}

TEST(NoiseGate, ProcessAndResetAllocateNothing) {
    NoiseGateCore core(kBlock, kRate);
    NoiseGatePalomar palomar(kBlock, kRate);
    core.setThresholdDB(-40.0f);
    palomar.setPreset(3);
    const std::vector<float> signal = noise(kBlock, 5);
    std::vector<float> out(kBlock);
    AllocationCounter allocations;
    core.process(signal.data(), signal.data(), out.data(), kBlock);
    core.reset();
    palomar.process(signal.data(), signal.data(), out.data(), kBlock);
    palomar.reset();
    EXPECT_EQ(allocations.count(), 0u);
}

// What a preset loads, told from the output: the settled gain with a DC key 3 dB below
// `thresholdDb` (0.2 + 10^(-3/20) whatever the depth, 1 if the threshold is lower) and the
// floor a silent key closes the gate to (0 for knob 1, 0.2 for knob 0).
struct GateSetting {
    float thresholdDb;
    float floor;
};

void expectSetting(NoiseGatePalomar& gate, const GateSetting& expected, const char* step) {
    const float key = dspmeasure::fromDb(expected.thresholdDb - 3.0f);
    std::vector<float> keys(kBlock, key), silent(kBlock, 0.0f), in(kBlock, 0.5f), out(kBlock);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(keys.data(), keys.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / key, 0.2f + dspmeasure::fromDb(-3.0f), 2e-3f) << step << ": threshold";
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(silent.data(), in.data(), out.data(), kBlock);
    }
    EXPECT_NEAR(out.back() / 0.5f, expected.floor, 1e-4f) << step << ": depth";
}

// Every preset's row, told from the output: low -84 dB with knob 0 (the knob-0 floor), mid -78 dB,
// high -72 dB and super -66 dB, each with knob 1 (fully closed).
TEST(NoiseGatePalomar, EachPresetLoadsItsThresholdAndDepth) {
    const struct {
        int preset;
        GateSetting setting;
    } rows[] = {{1, {-84.0f, 0.2f}}, {2, {-78.0f, 0.0f}}, {3, {-72.0f, 0.0f}}, {4, {-66.0f, 0.0f}}};
    for (const auto& row : rows) {
        NoiseGatePalomar gate(kBlock, kRate);
        gate.setPreset(row.preset);
        EXPECT_EQ(gate.getPreset(), row.preset);
        const std::string step = "preset " + std::to_string(row.preset);
        expectSetting(gate, row.setting, step.c_str());
    }
    // "off" loaded after another preset: -200 dB switches the gate off, the signal passes as it is.
    NoiseGatePalomar off(kBlock, kRate);
    off.setPreset(3);
    off.setPreset(0);
    EXPECT_EQ(off.getPreset(), 0);
    std::vector<float> silent(kBlock, 0.0f), in(kBlock, 0.25f), out(kBlock);
    off.process(silent.data(), in.data(), out.data(), kBlock);
    EXPECT_EQ(out, in);
    // "off" loads knob 0 as well: a threshold set by hand afterwards closes to the knob-0 floor,
    // not to preset 3's full close.
    off.setThresholdDB(-40.0f);
    EXPECT_EQ(off.getPreset(), 5);
    expectSetting(off, {-40.0f, 0.2f}, "threshold -40 after off");
    // A new gate holds index 0 without having loaded that row: asking it for 0 loads nothing, so the
    // depth stays as built (depth gain 0, a full close) where the row's knob 0 would keep 0.2.
    NoiseGatePalomar fresh(kBlock, kRate);
    fresh.setPreset(0);
    EXPECT_EQ(fresh.getPreset(), 0);
    fresh.setThresholdDB(-40.0f);
    expectSetting(fresh, {-40.0f, 0.0f}, "threshold -40 after asking a new gate for off");
}

// The gate unit's sequence: a preset, then a hand-set threshold makes the preset custom, so the
// same preset loads again; custom and out-of-range indices leave everything as it is.
TEST(NoiseGatePalomar, HandSetValuesMakeThePresetCustomAndAPresetLoadsAgainAfterThem) {
    NoiseGatePalomar gate(kBlock, kRate);
    gate.setPreset(3);
    EXPECT_EQ(gate.getPreset(), 3);
    expectSetting(gate, {-72.0f, 0.0f}, "preset 3");

    gate.setThresholdDB(-40.0f);
    EXPECT_EQ(gate.getPreset(), 5);
    expectSetting(gate, {-40.0f, 0.0f}, "threshold -40");

    gate.setPreset(3);
    EXPECT_EQ(gate.getPreset(), 3);
    expectSetting(gate, {-72.0f, 0.0f}, "preset 3 again");

    gate.setDepthKnob(0.0f);
    EXPECT_EQ(gate.getPreset(), 5);
    for (int ignored : {5, 6, -1, 100}) {
        gate.setPreset(ignored);
        EXPECT_EQ(gate.getPreset(), 5) << ignored;
    }
    expectSetting(gate, {-72.0f, 0.2f}, "custom depth kept");
}

} // namespace

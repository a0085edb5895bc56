#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/Palladium/Palladium.h"
#include "dist/Palladium/PalladiumStages.h"
#include "dist/Palladium/PalladiumToneStack.h"
#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/PalladiumTables.h"
#include "tables/fitted/PalladiumCurves.h"

// The knobs take the init flag, the boost switch the value alone.
static_assert(std::is_same_v<decltype(&Palladium::setMidFreq), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setMidGain), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setBassGain), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setTrebGain), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setPresence), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setLevel), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setGain), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setResonance), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setBoost), void (Palladium::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Palladium::setBoostEnable), void (Palladium::*)(bool)>);
// The stages and the tone stack's pot pairs take the owner's flag on with each knob.
static_assert(std::is_same_v<decltype(&PalladiumResonanceStage::setResonance),
                             void (PalladiumResonanceStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumGainStage::setGain), void (PalladiumGainStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumBassTreble::setBass), void (PalladiumBassTreble::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumBassTreble::setTreble), void (PalladiumBassTreble::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumMid::setMidGain), void (PalladiumMid::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumMid::setMidFreq), void (PalladiumMid::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumPresenceLevel::setPresence),
                             void (PalladiumPresenceLevel::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&PalladiumPresenceLevel::setLevel), void (PalladiumPresenceLevel::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;
constexpr float kUpRate = 3.0f * kRate;

struct Knobs {
    float gain = 0.5f;
    float resonance = 0.5f;
    float boost = 0.5f;
    bool boostOn = false;
    float level = 0.8f;
};

void apply(Palladium& drive, const Knobs& k, bool immediate) {
    drive.setMidFreq(0.5f, immediate);
    drive.setMidGain(0.5f, immediate);
    drive.setBassGain(0.5f, immediate);
    drive.setTrebGain(0.5f, immediate);
    drive.setPresence(0.5f, immediate);
    drive.setLevel(k.level, immediate);
    drive.setGain(k.gain, immediate);
    drive.setResonance(k.resonance, immediate);
    drive.setBoost(k.boost, immediate);
    drive.setBoostEnable(k.boostOn);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<Palladium>, immediate);
}

// The gain in dB at hz of a stage run a block at a time at the given rate, on a small sine.
float stageGainDb(const std::function<void(float*, int)>& run, float hz, float rate, int length) {
    const std::vector<float> in = sine(hz, 1e-3f, length * 400, rate);
    std::vector<float> out(in);
    for (std::size_t i = 0; i < out.size(); i += static_cast<std::size_t>(length)) {
        run(out.data() + i, length);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2, rate) / 1e-3f);
}

TEST(Palladium, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, true, 1.0f}, Knobs{0.0f, 0.0f, 0.0f, false, 1.0f}, Knobs{}}) {
        // The two saturations hold the paths to about 0.6 each before the mix (x4 and x2) and the
        // output networks.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 400, "Palladium");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "Palladium");
    }
}

// The circuit stages against their design figures.
TEST(PalladiumStages, NetworksMeetTheirFigures) {
    constexpr int kLength = 3 * kBlock;
    // The fixed stages' figures to half a unit in their last digit. Each is the network's own: a
    // figure near or above a section's half rate is read where the transform (no prewarping) puts
    // that frequency (bilinearHz), where the section's response is the network's.
    PalladiumInputFilter input(kLength, kUpRate);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { input.process(b, b); }, 78.0f, kUpRate, kLength), -3.0f, 0.05f);
    // The pass band, 0.9962, to half a unit in its fourth place (at 20 kHz, where the high-pass has
    // reached it; at 1 kHz it still reads 0.99629).
    EXPECT_NEAR(std::pow(10.0f, stageGainDb([&](float* b, int) { input.process(b, b); }, 20000.0f, kUpRate,
                                            kLength) / 20.0f),
                0.9962f, 5e-5f);
    PalladiumPostFilter post(kLength, kUpRate);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { post.process(b, b); }, 515.0f, kUpRate, kLength), -3.0f, 0.05f);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { post.process(b, b); }, 2000.0f, kUpRate, kLength), -15.6f, 0.05f);
    const auto warped = [](float hz, float rate) { return static_cast<float>(bilinearHz(hz, rate)); };
    EXPECT_NEAR(stageGainDb([&](float* b, int) { post.process(b, b); }, warped(20000.0f, kUpRate), kUpRate, kLength),
                -39.5f, 0.05f);
    PalladiumOutputFilter output(kBlock, kRate);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { output.process(b, b); }, 10.0f, kRate, kBlock), -3.0f, 0.05f);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { output.process(b, b); }, 1000.0f, kRate, kBlock), -1.2f, 0.05f);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { output.process(b, b); }, warped(5350.0f, kRate), kRate, kBlock), -3.0f,
                0.05f);
    EXPECT_NEAR(stageGainDb([&](float* b, int) { output.process(b, b); }, warped(20000.0f, kRate), kRate, kBlock),
                -29.5f, 0.05f);

    // The pot stages' mid-band (resonance, at 1 kHz) and peak (gain, near 1.7 and 2 kHz) levels at the
    // knob's ends, each to half a unit in its last digit.
    struct PotCase {
        bool resonance;
        float knob;
        float hz;
        float db;
        float within;
    };
    // The middle rows: the knob where each law gives half the pot (5000 and 500 ohms).
    constexpr float kResonanceHalf = 0.125f + 0.125f * (0.5f - 0.43f) / (0.635f - 0.43f);
    constexpr float kGainHalf = 0.125f + 0.125f * (0.5f - 0.35f) / (0.609f - 0.35f);
    const PotCase pots[] = {{true, 0.0f, 1000.0f, -25.5f, 0.05f},
                            {true, kResonanceHalf, 1000.0f, -23.4f, 0.05f},
                            {true, 1.0f, 1000.0f, -0.2f, 0.05f},
                            {false, 0.0f, 1700.0f, -28.0f, 0.5f},
                            {false, kGainHalf, 1700.0f, -24.7f, 0.05f},
                            {false, 1.0f, 2000.0f, -0.5f, 0.05f}};
    for (const PotCase& c : pots) {
        if (c.resonance) {
            PalladiumResonanceStage stage(kLength, kUpRate, -36.33608f);
            stage.setResonance(c.knob, true);
            EXPECT_NEAR(stageGainDb([&](float* b, int) { stage.process(b, b); }, c.hz, kUpRate, kLength), c.db,
                        c.within)
                << "resonance " << c.knob;
        } else {
            PalladiumGainStage stage(kLength, kUpRate, -55.673607f);
            stage.setGain(c.knob, true);
            EXPECT_NEAR(stageGainDb([&](float* b, int) { stage.process(b, b); }, c.hz, kUpRate, kLength), c.db,
                        c.within)
                << "gain " << c.knob;
        }
    }
    // The networks' levels by the pot's resistance itself, below where the laws reach: -27.5 dB
    // (resonance, mid band) and -30.3 dB (gain, peak) at 0 ohms, and at half the pot -23.4 and -24.7.
    struct OhmsCase {
        bool resonance;
        float ohms;
        float hz;
        float db;
    };
    for (const OhmsCase& c : {OhmsCase{true, 0.0f, 1000.0f, -27.5f}, OhmsCase{true, 5000.0f, 1000.0f, -23.4f},
                              OhmsCase{true, 9994.0f, 1000.0f, -0.2f}, OhmsCase{false, 0.0f, 1850.0f, -30.3f},
                              OhmsCase{false, 500.0f, 1850.0f, -24.7f}, OhmsCase{false, 998.0f, 2000.0f, -0.5f}}) {
        PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
        PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
        resonance.setResistance(c.ohms, true);
        gain.setResistance(c.ohms, true);
        const float db = c.resonance
                             ? stageGainDb([&](float* b, int) { resonance.process(b, b); }, c.hz, kUpRate, kLength)
                             : stageGainDb([&](float* b, int) { gain.process(b, b); }, c.hz, kUpRate, kLength);
        EXPECT_NEAR(db, c.db, 0.05f) << (c.resonance ? "resonance " : "gain ") << c.ohms << " ohms";
    }
}

// The networks' shapes between and beyond their figures: the output filter's -1.2 dB band from about
// 40 Hz to 3 kHz, falling outside it; the resonance network flat from about 80 Hz to 2 kHz and
// falling above and below 40 Hz at every pot setting; the gain network's peak between 1.7 and 2 kHz.
TEST(PalladiumStages, NetworkShapesAcrossTheirBands) {
    constexpr int kLength = 3 * kBlock;
    const auto outputDb = [](float hz) {
        PalladiumOutputFilter output(kBlock, kRate);
        return stageGainDb([&](float* b, int) { output.process(b, b); }, hz, kRate, kBlock);
    };
    for (float hz : {100.0f, 300.0f, 1000.0f, 2000.0f}) {
        EXPECT_NEAR(outputDb(hz), -1.2f, 0.05f) << hz;
    }
    // "About" at the band's edges: within 0.15 dB there, lower outside.
    EXPECT_NEAR(outputDb(40.0f), -1.2f, 0.15f);
    EXPECT_NEAR(outputDb(3000.0f), -1.2f, 0.15f);
    EXPECT_LT(outputDb(25.0f), outputDb(40.0f) - 0.2f);
    EXPECT_LT(outputDb(4000.0f), outputDb(3000.0f) - 0.2f);

    float drop20HzAtBottom = 0.0f;
    for (float ohms : {0.0f, 3000.0f, 5000.0f, 9994.0f}) {
        const auto db = [&](float hz) {
            PalladiumResonanceStage stage(kLength, kUpRate, -36.33608f);
            stage.setResistance(ohms, true);
            return stageGainDb([&](float* b, int) { stage.process(b, b); }, hz, kUpRate, kLength);
        };
        const float mid = db(1000.0f);
        for (float hz : {80.0f, 200.0f, 500.0f, 2000.0f}) {
            EXPECT_NEAR(db(hz), mid, 0.6f) << ohms << " ohms, " << hz << " Hz";
        }
        EXPECT_LT(db(4000.0f), db(2000.0f)) << ohms;
        EXPECT_LT(db(8000.0f), db(4000.0f) - 0.3f) << ohms;
        const float at40 = db(40.0f);
        const float at20 = db(20.0f);
        EXPECT_LT(at40, mid) << ohms;
        EXPECT_LT(at20, at40 - 0.5f) << ohms;
        // The network puts its low corners higher as the pot's resistance rises, so the drop below
        // 40 Hz is deepest at the top of the pot (about 6.2 dB at 20 Hz at 9994 ohms against 2.1 dB
        // at 0 ohms).
        if (ohms == 0.0f) {
            drop20HzAtBottom = mid - at20;
        } else if (ohms == 9994.0f) {
            EXPECT_GT(mid - at20, drop20HzAtBottom + 3.0f);
        }
    }

    for (float ohms : {0.0f, 250.0f, 500.0f, 998.0f}) {
        float peakHz = 0.0f;
        float peakDb = -1e9f;
        for (float hz = 1000.0f; hz <= 2600.0f; hz += 100.0f) {
            PalladiumGainStage stage(kLength, kUpRate, -55.673607f);
            stage.setResistance(ohms, true);
            const float db = stageGainDb([&](float* b, int) { stage.process(b, b); }, hz, kUpRate, kLength);
            if (db > peakDb) {
                peakDb = db;
                peakHz = hz;
            }
        }
        EXPECT_GE(peakHz, 1700.0f) << ohms;
        EXPECT_LE(peakHz, 2000.0f) << ohms;
    }
}

// The pots' resistance glides start at 0 and step every sample at three times the rate through
// 49.73592 Hz; the knob's ends give 3000 and 9994 ohms (resonance) and 250 and 998 ohms (gain), a NaN
// knob the law's bottom, and between them the knob follows each nine-point law.
TEST(PalladiumStages, ThePotsGlideFromZeroToTheirLaws) {
    constexpr int kLength = 3 * kBlock;
    const float perSample = SmoothedValue(0.0f, 49.73592f, kUpRate).getInputWeight();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float knob;
        float resonanceOhms, gainOhms;
    };
    // Knob 0.5 stands on each law's fifth point (0.8595 and 0.8793 of the pot); 0.6875 lies half way
    // between its sixth and seventh (0.917 to 0.967, 0.9205 to 0.9572).
    for (const Case& c : {Case{0.0f, 3000.0f, 250.0f}, Case{1.0f, 9994.0f, 998.0f}, Case{nan, 3000.0f, 250.0f},
                          Case{0.5f, 8595.0f, 879.3f}, Case{0.6875f, 9420.0f, 938.85f}}) {
        PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
        PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
        EXPECT_EQ(resonance.getResistance().getCurrent(), 0.0f);
        EXPECT_EQ(gain.getResistance().getCurrent(), 0.0f);
        EXPECT_EQ(resonance.getResistance().getInputWeight(), perSample);
        EXPECT_EQ(gain.getResistance().getInputWeight(), perSample);
        resonance.setResonance(c.knob, false);
        gain.setGain(c.knob, false);
        EXPECT_EQ(resonance.getResistance().getCurrent(), 0.0f);
        EXPECT_NEAR(resonance.getResistance().getTarget(), c.resonanceOhms, 0.5f) << c.knob;
        // Half a unit of each law point's fourth place: 0.5 ohm on the 10 kohm pot, 0.05 on the 1 kohm one.
        EXPECT_NEAR(gain.getResistance().getTarget(), c.gainOhms, 0.05f) << c.knob;
        resonance.setResonance(c.knob, true);
        EXPECT_EQ(resonance.getResistance().getCurrent(), resonance.getResistance().getTarget());
    }
    // Set live from 0, each pot moves one step every sample of its stage: a call over kLength
    // samples takes it 1 - (1 - w)^kLength of the way (resonance knob 1 to 9994 ohms, gain knob 1 to
    // 998 ohms).
    PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
    PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
    resonance.setResonance(1.0f, false);
    gain.setGain(1.0f, false);
    std::vector<float> block(kLength, 0.0f);
    for (int call = 1; call <= 2; ++call) {
        resonance.process(block.data(), block.data());
        gain.process(block.data(), block.data());
        const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), kLength * call);
        EXPECT_NEAR(resonance.getResistance().getCurrent(), 9994.0 * reached, 1e-5 * 9994.0) << call;
        EXPECT_NEAR(gain.getResistance().getCurrent(), 998.0 * reached, 1e-5 * 998.0) << call;
    }
}

// The five networks' prototypes with their printed coefficients: the input filter 8.5662472231e-9 s^3
// over 1 + 0.0041111 s + 8.37927391e-6 s^2 + 8.598885173382e-9 s^3; the post filter 1 + 5e-5 s over
// 1 + 4.0218e-4 s + 3.790728e-8 s^2 + 4.914e-15 s^3; the output filter 0.00968 s^2 over its fifth-order
// denominator; the resonance stage (c = 10000 - R) and the gain stage (c = 1000 - R) at a settled pot.
TEST(PalladiumStages, EachNetworkRunsItsPrototypeSampleForSample) {
    constexpr int kLength = 3 * kBlock;
    const std::vector<float> in = noise(8 * kLength, 11, 0.3f);
    const auto expectRuns = [&in](const char* name, drive_test::PrototypeFilter reference, const std::function<void(float*, int)>& stage,
                                  int length) {
        std::vector<float> out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(8 * length));
        for (std::size_t at = 0; at < out.size(); at += static_cast<std::size_t>(length)) {
            stage(out.data() + at, length);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float expected = reference.process(in[i]);
            ASSERT_NEAR(out[i], expected, 4e-7f * std::fabs(expected) + 1e-12f) << name << ", sample " << i;
        }
    };
    PalladiumInputFilter input(kLength, kUpRate);
    expectRuns("input", drive_test::PrototypeFilter({0.0, 0.0, 0.0, 8.5662472231e-9}, {1.0, 0.0041111, 8.37927391e-6, 8.598885173382e-9}, kUpRate),
               [&](float* b, int) { input.process(b, b); }, kLength);
    PalladiumPostFilter post(kLength, kUpRate);
    expectRuns("post", drive_test::PrototypeFilter({1.0, 5e-5, 0.0, 0.0}, {1.0, 4.0218e-4, 3.790728e-8, 4.914e-15}, kUpRate),
               [&](float* b, int) { post.process(b, b); }, kLength);
    PalladiumOutputFilter output(kBlock, kRate);
    expectRuns("output",
               drive_test::PrototypeFilter({0.0, 0.0, 0.00968, 0.0, 0.0, 0.0},
                               {1.0, 0.521911598, 0.0111276066323358, 5.44097592769944e-7, 1.35914697321389e-11,
                                1.38764806879788e-16},
                               kRate),
               [&](float* b, int) { output.process(b, b); }, kBlock);
    for (const double ohms : {0.0, 2500.0, 9994.0}) {
        PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
        resonance.setResistance(static_cast<float>(ohms), true);
        const double c = 10000.0 - ohms;
        const double d3 = 3.28328e-12 * c + 9.193184e-10;
        expectRuns("resonance",
                   drive_test::PrototypeFilter({0.0, 0.01, 2.2e-7 * c + 0.00406574924, d3},
                                   {1.0, 2.2e-5 * c + 0.016174924, 2.20328328e-7 * c + 6.184117184e-5, d3}, kUpRate,
                                   std::pow(10.0, -36.33608 / 20.0)),
                   [&](float* b, int) { resonance.process(b, b); }, kLength);
    }
    for (const double ohms : {0.0, 250.0, 998.0}) {
        PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
        gain.setResistance(static_cast<float>(ohms), true);
        const double c = 1000.0 - ohms;
        expectRuns("gain",
                   drive_test::PrototypeFilter({0.0, 3e-4, 3e-9 * c + 6.00951e-5, 9e-14 * c + 2.583e-12},
                                   {1.0, 1e-5 * c + 6.173e-4, 3.303e-9 * c + 1.038051e-7, 9.009e-14 * c + 2.585583e-12},
                                   kUpRate, std::pow(10.0, -55.673607 / 20.0)),
                   [&](float* b, int) { gain.process(b, b); }, kLength);
    }
    // While a pot glides, each sample takes one step of the resistance glide (49.73592 Hz at the
    // stage's rate) and runs the network designed anew at that resistance, its history carried on:
    // a live set moves only the glide's target and clears nothing.
    const auto resonanceAt = [](double ohms) {
        const double c = 10000.0 - ohms;
        const double d3 = 3.28328e-12 * c + 9.193184e-10;
        return drive_test::PrototypeFilter({0.0, 0.01, 2.2e-7 * c + 0.00406574924, d3},
                                           {1.0, 2.2e-5 * c + 0.016174924, 2.20328328e-7 * c + 6.184117184e-5, d3},
                                           kUpRate, std::pow(10.0, -36.33608 / 20.0));
    };
    const auto gainAt = [](double ohms) {
        const double c = 1000.0 - ohms;
        return drive_test::PrototypeFilter({0.0, 3e-4, 3e-9 * c + 6.00951e-5, 9e-14 * c + 2.583e-12},
                                           {1.0, 1e-5 * c + 6.173e-4, 3.303e-9 * c + 1.038051e-7, 9.009e-14 * c + 2.585583e-12},
                                           kUpRate, std::pow(10.0, -55.673607 / 20.0));
    };
    const auto expectGlides = [&in](const char* name, const std::function<drive_test::PrototypeFilter(double)>& at,
                                    float from, float to, const std::function<void(float, bool)>& set,
                                    const std::function<void(float*, int)>& stage) {
        // Settled at from for the first half; the live set at the half keeps the history.
        set(from, true);
        SmoothedValue ohms(0.0f, 49.73592f, kUpRate);
        ohms.setTarget(from, true);
        drive_test::PrototypeFilter reference = at(from);
        std::vector<float> out(in);
        const std::size_t half = out.size() / 2;
        for (std::size_t c = 0; c < out.size(); c += static_cast<std::size_t>(kLength)) {
            if (c == half) {
                set(to, false);
            }
            stage(out.data() + c, kLength);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (i == half) {
                ohms.setTarget(to, false);
            }
            drive_test::PrototypeFilter next = at(static_cast<double>(ohms.process()));
            next.x = reference.x;
            next.y = reference.y;
            reference = next;
            const float expected = reference.process(in[i]);
            ASSERT_NEAR(out[i], expected, 4e-7f * std::fabs(expected) + 1e-12f) << name << ", sample " << i;
        }
    };
    PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
    expectGlides("resonance gliding", resonanceAt, 3000.0f, 9994.0f,
                 [&](float r, bool immediate) { resonance.setResistance(r, immediate); },
                 [&](float* b, int) { resonance.process(b, b); });
    PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
    expectGlides("gain gliding", gainAt, 998.0f, 250.0f, [&](float r, bool immediate) { gain.setResistance(r, immediate); },
                 [&](float* b, int) { gain.process(b, b); });
}

// The five networks bit for bit against their stated steps, worked out here from the transfer
// functions: each z^-j coefficient the sum, from s^0 up, of Ni k^i (k = 2 rate, its powers by
// repeated products) times that power's z^-j integer, divided by A, the denominator's z^0 one; then
// per sample in double y = b0 x + b1 x1 + ... - (a1 y1 + a2 y2 + ...), the feedback summed apart
// before it is taken off, the pot stages writing outputGain y. The pot stages design anew at each
// step of a 49.73592 Hz resistance glide at their rate, a live set carrying the history on and an
// immediate one clearing it. At 44.1 and 48 kHz (the first four at three times the rate), in calls
// of one block.
TEST(PalladiumStages, EachNetworkIsItsStatedStepsBitForBit) {
    struct Stated {
        std::vector<double> b, a, x, y;
        double gain = 1.0;
        void design(const std::vector<double>& n, const std::vector<double>& d, double k) {
            const std::size_t order = d.size() - 1;
            const auto transform = [order, k](const std::vector<double>& p) {
                std::vector<double> out(order + 1, 0.0);
                double kPower = 1.0;
                for (std::size_t i = 0; i <= order; ++i) {
                    // (1 - z^-1)^i (1 + z^-1)^(order - i), its integers by repeated products.
                    std::vector<double> poly(order + 1, 0.0);
                    poly[0] = 1.0;
                    for (std::size_t m = 0; m < order; ++m) {
                        const double sign = m < i ? -1.0 : 1.0;
                        for (std::size_t j = order; j > 0; --j) {
                            poly[j] += sign * poly[j - 1];
                        }
                    }
                    const double scaled = p[i] * kPower;
                    for (std::size_t j = 0; j <= order; ++j) {
                        out[j] += scaled * poly[j];
                    }
                    kPower *= k;
                }
                return out;
            };
            const std::vector<double> num = transform(n);
            const std::vector<double> den = transform(d);
            b.assign(order + 1, 0.0);
            a.assign(order, 0.0);
            for (std::size_t j = 0; j <= order; ++j) {
                b[j] = num[j] / den[0];
            }
            for (std::size_t j = 0; j < order; ++j) {
                a[j] = den[j + 1] / den[0];
            }
            if (x.size() != order) {
                x.assign(order, 0.0);
                y.assign(order, 0.0);
            }
        }
        float step(float in) {
            const double xin = in;
            double sum = b[0] * xin;
            for (std::size_t j = 0; j < x.size(); ++j) {
                sum += b[j + 1] * x[j];
            }
            double feedback = a[0] * y[0];
            for (std::size_t j = 1; j < y.size(); ++j) {
                feedback += a[j] * y[j];
            }
            const double out = sum - feedback;
            for (std::size_t j = x.size() - 1; j > 0; --j) {
                x[j] = x[j - 1];
                y[j] = y[j - 1];
            }
            x[0] = xin;
            y[0] = out;
            return static_cast<float>(gain * out);
        }
    };
    const auto resonanceNetwork = [](double r, std::vector<double>& n, std::vector<double>& d) {
        const double c = 10000.0 - r;
        const double d3 = 3.28328e-12 * c + 9.193184e-10;
        n = {0.0, 0.01, 2.2e-7 * c + 0.00406574924, d3};
        d = {1.0, 2.2e-5 * c + 0.016174924, 2.20328328e-7 * c + 6.184117184e-5, d3};
    };
    const auto gainNetwork = [](double r, std::vector<double>& n, std::vector<double>& d) {
        const double c = 1000.0 - r;
        n = {0.0, 3e-4, 3e-9 * c + 6.00951e-5, 9e-14 * c + 2.583e-12};
        d = {1.0, 1e-5 * c + 6.173e-4, 3.303e-9 * c + 1.038051e-7, 9.009e-14 * c + 2.585583e-12};
    };
    const std::vector<double> inputN{0.0, 0.0, 0.0, 8.5662472231e-9};
    const std::vector<double> inputD{1.0, 0.0041111, 8.37927391e-6, 8.598885173382e-9};
    const std::vector<double> postN{1.0, 5e-5, 0.0, 0.0};
    const std::vector<double> postD{1.0, 4.0218e-4, 3.790728e-8, 4.914e-15};
    const std::vector<double> outputN{0.0, 0.0, 0.00968, 0.0, 0.0, 0.0};
    const std::vector<double> outputD{1.0,
                                      0.521911598,
                                      0.0111276066323358,
                                      5.44097592769944e-7,
                                      1.35914697321389e-11,
                                      1.38764806879788e-16};
    constexpr int kCalls = 12;
    for (const float fs : {44100.0f, 48000.0f}) {
        const float up = 3.0f * fs;
        const int upLength = 3 * kBlock;
        const std::vector<float> in = noise(upLength * kCalls, 23, 0.4f);
        // A fixed network: built once, run call by call.
        const auto fixed = [&in](const char* name, auto stage, const std::vector<double>& n,
                                 const std::vector<double>& d, float rate, int length) {
            Stated reference;
            reference.design(n, d, 2.0 * static_cast<double>(rate));
            std::vector<float> out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length * kCalls));
            for (std::size_t at = 0; at < out.size(); at += static_cast<std::size_t>(length)) {
                stage.process(out.data() + at, out.data() + at);
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                ASSERT_EQ(out[i], reference.step(in[i])) << name << " at " << rate << " Hz, sample " << i;
            }
        };
        fixed("input", PalladiumInputFilter(upLength, up), inputN, inputD, up, upLength);
        fixed("post", PalladiumPostFilter(upLength, up), postN, postD, up, upLength);
        fixed("output", PalladiumOutputFilter(kBlock, fs), outputN, outputD, fs, kBlock);

        // A pot network: set at once to the first knob, a live move to the second at call 4 and an
        // immediate jump to the third at call 8.
        const auto pot = [&in, up, upLength](const char* name, auto& stage, auto set, auto network, double gainDb,
                                             double ohmsPerUnit, const TaperPiecewiseLinear& law,
                                             std::array<float, 3> knobs) {
            Stated reference;
            reference.gain = std::pow(10.0, static_cast<double>(static_cast<float>(gainDb)) / 20.0);
            SmoothedValue ohms(0.0f, 49.73592f, up);
            const auto ohmsOf = [&](float knob) { return static_cast<float>(law.calc(knob) * ohmsPerUnit); };
            set(stage, knobs[0], true);
            ohms.setTarget(ohmsOf(knobs[0]), true);
            std::vector<double> n, d;
            std::vector<float> out(in);
            for (int call = 0; call < kCalls; ++call) {
                if (call == 4) {
                    set(stage, knobs[1], false);
                    ohms.setTarget(ohmsOf(knobs[1]), false);
                }
                if (call == 8) {
                    set(stage, knobs[2], true);
                    ohms.setTarget(ohmsOf(knobs[2]), true);
                    reference.x.assign(3, 0.0);
                    reference.y.assign(3, 0.0);
                }
                float* at = out.data() + static_cast<std::ptrdiff_t>(call * upLength);
                stage.process(at, at);
                for (int i = 0; i < upLength; ++i) {
                    network(static_cast<double>(ohms.process()), n, d);
                    reference.design(n, d, 2.0 * static_cast<double>(up));
                    const std::size_t s = static_cast<std::size_t>(call * upLength + i);
                    ASSERT_EQ(out[s], reference.step(in[s])) << name << " at " << up << " Hz, call " << call
                                                               << ", sample " << i;
                }
            }
        };
        TaperPiecewiseLinear resonanceLaw, gainLaw;
        resonanceLaw.init(tables::endpoints(tables::kPalladiumResonanceLaw));
        gainLaw.init(tables::endpoints(tables::kPalladiumGainLaw));
        PalladiumResonanceStage resonance(upLength, up, -36.33608f);
        pot("resonance", resonance, [](PalladiumResonanceStage& s, float k, bool i) { s.setResonance(k, i); },
            resonanceNetwork, -36.33608, 10000.0, resonanceLaw, {0.2f, 0.9f, 0.55f});
        PalladiumGainStage gain(upLength, up, -55.673607f);
        pot("gain", gain, [](PalladiumGainStage& s, float k, bool i) { s.setGain(k, i); }, gainNetwork, -55.673607,
            1000.0, gainLaw, {0.9f, 0.1f, 0.6f});
    }
}

// The pot stages' gains after their networks, 10^(dB/20) of -36.33608 dB and -55.673607 dB: 0.015247
// and 0.0016456; and the tone stack's trims around the presence network, +0.5 dB and -0.5 dB.
TEST(PalladiumStages, TheOutputGainsAndTrimsAreTheirFigures) {
    EXPECT_NEAR(PalladiumResonanceStage(3 * kBlock, kUpRate, -36.33608f).getOutputGain(), 0.015247, 5e-7);
    EXPECT_NEAR(PalladiumGainStage(3 * kBlock, kUpRate, -55.673607f).getOutputGain(), 0.0016456, 5e-8);
    EXPECT_EQ(PalladiumToneStack::kPlusHalfDb, 1.0592537251772889);
    EXPECT_EQ(PalladiumToneStack::kMinusHalfDb, 0.9440608762859234);
    EXPECT_NEAR(20.0 * std::log10(PalladiumToneStack::kPlusHalfDb), 0.5, 1e-12);
    EXPECT_NEAR(20.0 * std::log10(PalladiumToneStack::kMinusHalfDb), -0.5, 1e-12);
}

// A setting applied at once clears the pot stages' history: after loud input, silence in gives
// silence out from the first sample, with no ringing from the old state.
TEST(PalladiumStages, ImmediateSetLeavesNoRinging) {
    constexpr int kLength = 3 * kBlock;
    const std::vector<float> loud = noise(kLength * 4, 5, 0.9f);
    const std::vector<float> silence(kLength, 0.0f);
    PalladiumResonanceStage resonance(kLength, kUpRate, -36.33608f);
    PalladiumGainStage gain(kLength, kUpRate, -55.673607f);
    resonance.setResonance(0.8f, true);
    gain.setGain(0.8f, true);
    std::vector<float> a = loud;
    std::vector<float> b = loud;
    for (std::size_t c = 0; c < loud.size(); c += static_cast<std::size_t>(kLength)) {
        resonance.process(a.data() + c, a.data() + c);
        gain.process(b.data() + c, b.data() + c);
    }
    resonance.setResonance(0.3f, true);
    gain.setGain(0.3f, true);
    std::vector<float> quietA(kLength, 1.0f);
    std::vector<float> quietB(kLength, 1.0f);
    resonance.process(silence.data(), quietA.data());
    gain.process(silence.data(), quietB.data());
    EXPECT_EQ(quietA, silence);
    EXPECT_EQ(quietB, silence);
}

// A stage's call from one buffer into another gives what the same call in place gives, bit for bit,
// and leaves its input as it was.
TEST(PalladiumStages, OneBufferIntoAnotherMatchesInPlace) {
    constexpr int kLength = 3 * kBlock;
    const std::vector<float> in = noise(kLength * 4, 11, 0.4f);
    const auto check = [&](auto makeStage, int length, const char* name) {
        auto inPlace = makeStage();
        auto across = makeStage();
        std::vector<float> a = in;
        std::vector<float> from = in;
        std::vector<float> to(in.size(), 0.0f);
        for (std::size_t c = 0; c + static_cast<std::size_t>(length) <= in.size(); c += static_cast<std::size_t>(length)) {
            inPlace.process(a.data() + c, a.data() + c);
            across.process(from.data() + c, to.data() + c);
        }
        EXPECT_EQ(a, to) << name;
        EXPECT_EQ(from, in) << name;
    };
    check([&] { return PalladiumInputFilter(kLength, kUpRate); }, kLength, "input");
    check([&] { return PalladiumPostFilter(kLength, kUpRate); }, kLength, "post");
    check([&] { return PalladiumOutputFilter(kBlock, kRate); }, kBlock, "output");
    check([&] {
        PalladiumResonanceStage stage(kLength, kUpRate, -36.33608f);
        stage.setResonance(0.7f, true);
        return stage;
    }, kLength, "resonance");
    check([&] {
        PalladiumGainStage stage(kLength, kUpRate, -55.673607f);
        stage.setGain(0.3f, false);
        return stage;
    }, kLength, "gain");
}

// The boost's glides: the gain glide and the five the knob's laws feed all step every oversampled
// sample through 49.73592 Hz at three times the rate. The five start at 0; the gain glide stands on
// the gain law at the knob law's bottom once built. A live knob sets their targets and leaves their
// values to glide; an immediate one jumps them.
TEST(PalladiumStages, TheBoostGlidesStepEveryOversampledSample) {
    const float perSample = SmoothedValue(0.0f, 49.73592f, kUpRate).getInputWeight();
    PalladiumBoost boost(3 * kBlock, kUpRate);
    const auto glides = [&boost] {
        return std::array<const SmoothedValue*, 5>{&boost.getLowPassCutoff(), &boost.getLowShelfGain(),
                                                   &boost.getHighShelfGain(), &boost.getMidShelfGain(),
                                                   &boost.getHighPassCutoff()};
    };
    const std::array<const std::array<float, 9>*, 5> laws{
        &tables::kPalladiumBoostLowPassLaw, &tables::kPalladiumBoostLowShelfLaw, &tables::kPalladiumBoostHighShelfLaw,
        &tables::kPalladiumBoostMidShelfLaw, &tables::kPalladiumBoostHighPassLaw};
    for (const SmoothedValue* g : glides()) {
        EXPECT_EQ(g->getCurrent(), 0.0f);
        EXPECT_EQ(g->getInputWeight(), perSample);
    }
    // Knob 0.5 stands on each law's fifth point.
    boost.setBoost(0.5f, false);
    std::vector<float> block(3 * kBlock, 0.0f);
    boost.process(block.data(), 3);
    for (std::size_t i = 0; i < 5; ++i) {
        SmoothedValue reference(0.0f, 49.73592f, kUpRate);
        reference.setTarget((*laws[i])[4]);
        for (int n = 0; n < 3; ++n) {
            reference.process();
        }
        EXPECT_EQ(glides()[i]->getTarget(), (*laws[i])[4]) << "law " << i;
        EXPECT_EQ(glides()[i]->getCurrent(), reference.getCurrent()) << "law " << i;
    }

    TaperPiecewiseLinear knobLaw;
    knobLaw.init(tables::endpoints(tables::kPalladiumBoostKnobLaw));
    TaperPiecewiseLinear gainLaw;
    gainLaw.init(tables::endpoints(tables::kPalladiumBoostGainLaw));
    Palladium drive(kBlock, kRate);
    const SmoothedValue& gain = drive.getBoostGainSmoother();
    EXPECT_EQ(gain.getInputWeight(), perSample);
    const float built = gainLaw.calc(knobLaw.calc(0.0f));
    EXPECT_EQ(gain.getCurrent(), built);
    drive.setBoost(1.0f, false);
    EXPECT_EQ(gain.getTarget(), gainLaw.calc(knobLaw.calc(1.0f)));
    EXPECT_EQ(gain.getCurrent(), built);
    // A block steps the boost gain once for each of its 3 kBlock oversampled samples.
    std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    drive.process(silence.data(), silence.data(), outL.data(), outR.data());
    const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), 3 * kBlock);
    EXPECT_NEAR(gain.getCurrent(), built + (gain.getTarget() - built) * reached, 1e-5);
    drive.setBoost(1.0f, true);
    EXPECT_EQ(gain.getCurrent(), gain.getTarget());
}

// The boost gain is the knob law, held to 0..1, read through the gain law: 0.0571 at knob 0, 0.2488
// at 0.5 and 0.9826 at 1 (each to half a unit of its last digit).
TEST(Palladium, TheBoostGainIsTheKnobLawThroughTheGainLaw) {
    for (const auto& [knob, boostGain] : {std::pair{0.0f, 0.0571}, std::pair{0.5f, 0.2488}, std::pair{1.0f, 0.9826}}) {
        Palladium drive(kBlock, kRate);
        drive.setBoost(knob, true);
        EXPECT_NEAR(drive.getBoostGainSmoother().getCurrent(), boostGain, 5e-5) << knob;
    }
}

// The tone stack against its design figures, each as the change from all knobs at 0.5 (level 1).
// The boost filters and a pot network with their knobs moved mid-run (after the glides came to rest,
// while they move, and at once), bit for bit as the form that steps every glide every sample gave
// them: the FNV-1a hash of that form's output bits.
TEST(PalladiumStages, MidRunMovesMatchThePerSampleForm) {
    constexpr int kLength = 3 * kBlock;
    PalladiumBoost boost(kLength, kUpRate);
    PalladiumGainStage pot(kLength, kUpRate, -55.673607f);
    boost.setBoost(0.5f, true);
    pot.setGain(0.5f, true);
    const std::vector<float> in = noise(kLength * 90, 7, 0.4f);
    std::vector<float> boosted = in;
    std::vector<float> potted = in;
    const auto runChunks = [&](int from, int to) {
        for (int c = from; c < to; ++c) {
            boost.process(boosted.data() + c * kLength, kLength);
            pot.process(potted.data() + c * kLength, potted.data() + c * kLength);
        }
    };
    runChunks(0, 30);
    boost.setBoost(0.9f, false);
    pot.setGain(0.2f, false);
    runChunks(30, 60);
    boost.setBoost(0.1f, true);
    pot.setGain(0.7f, true);
    runChunks(60, 90);
    FloatRunHash hash;
    hash.add(boosted);
    hash.add(potted);
    EXPECT_EQ(hash.value(), 0x786c669e2a292dc7ull) << std::hex << hash.value();
}

// The boost section as its steps, rebuilt from its figures: for each oversampled sample the five
// glides (default smoothing at 3 fs, from 0) each take one step, in turn setting the 9600 Hz
// low-pass's cutoff (its fast form), the gains of the -2 dB 40 Hz Q 0.6 low shelf, the -1.5 dB
// 12000 Hz Q 0.3 high shelf and the -0.6 dB 130 Hz Q 0.6 mid shelf, and the 352 Hz high-pass's
// cutoff; the sample then passes the low-pass, loses what the high-pass's lag takes of it, and passes
// the low, high and mid shelves in that order; the 1128 Hz low-pass then runs over the block. Bit for
// bit while the knob is set at once, glides, comes to rest and is set at once again.
TEST(PalladiumStages, TheBoostSectionIsItsStepsBitForBit) {
    constexpr int kLength = 3 * kBlock;
    PalladiumBoost boost(kLength, kUpRate);
    OnePoleLpf lowPass(9600.0f, kUpRate), outputLowPass(1128.0f, kUpRate);
    OnePoleLag highPass(352.0f, kUpRate, 0.0f);
    SVLowShelf lowShelf(-2.0f, 40.0f, 0.6f, kUpRate), midShelf(-0.6f, 130.0f, 0.6f, kUpRate);
    SVHighShelf highShelf(-1.5f, 12000.0f, 0.3f, kUpRate);
    std::array<SmoothedValue, 5> glides{SmoothedValue(kUpRate), SmoothedValue(kUpRate), SmoothedValue(kUpRate),
                                        SmoothedValue(kUpRate), SmoothedValue(kUpRate)};
    std::array<TaperPiecewiseLinear, 5> laws;
    const std::array<const std::array<float, 9>*, 5> points{
        &tables::kPalladiumBoostLowPassLaw, &tables::kPalladiumBoostLowShelfLaw, &tables::kPalladiumBoostHighShelfLaw,
        &tables::kPalladiumBoostMidShelfLaw, &tables::kPalladiumBoostHighPassLaw};
    for (std::size_t k = 0; k < 5; ++k) {
        laws[k].init(tables::endpoints(*points[k]));
    }
    const auto set = [&](float knob, bool immediate) {
        boost.setBoost(knob, immediate);
        for (std::size_t k = 0; k < 5; ++k) {
            glides[k].setTarget(laws[k].calc(knob), immediate);
        }
    };
    const std::vector<float> in = noise(kLength * 200, 31, 0.4f);
    std::vector<float> heard(kLength), expected(kLength);
    for (int c = 0; c < 200; ++c) {
        if (c == 0) {
            set(0.3f, true);
        } else if (c == 20) {
            set(0.97f, false); // every law moves, the high-pass's too (352 toward 298 Hz)
        } else if (c == 150) {
            set(0.1f, true);
        }
        const float* x = in.data() + static_cast<std::size_t>(c) * kLength;
        std::copy(x, x + kLength, heard.begin());
        boost.process(heard.data(), kLength);
        for (int i = 0; i < kLength; ++i) {
            lowPass.setFreqFast(glides[0].process());
            lowShelf.setGainDB(glides[1].process());
            highShelf.setGainDB(glides[2].process());
            midShelf.setGainDB(glides[3].process());
            highPass.setFreq(glides[4].process());
            float y = lowPass.process(x[i]);
            y -= highPass.process(y);
            lowShelf.processInPlace(&y, 1);
            highShelf.processInPlace(&y, 1);
            midShelf.processInPlace(&y, 1);
            expected[static_cast<std::size_t>(i)] = y;
        }
        outputLowPass.processBlock(expected.data(), expected.data() + kLength, expected.data());
        for (int i = 0; i < kLength; ++i) {
            ASSERT_EQ(heard[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "block " << c << ", sample " << i;
        }
    }
    EXPECT_EQ(boost.getHighPassCutoff().getCurrent(), glides[4].getCurrent());
}

// Every control of the stack at 0.5 and the level at 1, set at once.
void centre(PalladiumToneStack& t) {
    for (auto set : {&PalladiumToneStack::setBass, &PalladiumToneStack::setTreble, &PalladiumToneStack::setMidGain,
                     &PalladiumToneStack::setMidFreq, &PalladiumToneStack::setPresence}) {
        (t.*set)(0.5f, true);
    }
    t.setLevel(1.0f, true);
}

// The controls' figures read at their frequencies, the stack as changed against the stack with every
// control at 0.5, level 1 (the mid bell at 759.9 Hz, the bass bell and the treble dip are held to their
// digits on their sweeps below).
TEST(PalladiumToneStack, ControlsMeetTheirFigures) {
    struct Case {
        std::function<void(PalladiumToneStack&)> set;
        float hz;
        float db;
        float tolerance;
    };
    const Case cases[] = {
        {[](PalladiumToneStack& t) { t.setMidGain(0.0f, true); }, 761.8f, -14.2f, 0.6f},
        {[](PalladiumToneStack& t) { t.setPresence(1.0f, true); }, 5300.0f, 9.6f, 0.8f},
        {[](PalladiumToneStack& t) { t.setLevel(0.0f, true); }, 1000.0f, -60.0f, 0.8f},
    };
    for (const Case& c : cases) {
        PalladiumToneStack flat(kBlock, kRate);
        centre(flat);
        PalladiumToneStack changed(kBlock, kRate);
        centre(changed);
        c.set(changed);
        const auto run = [](PalladiumToneStack& t) { return [&t](float* b, int) { t.process(b, b); }; };
        EXPECT_NEAR(stageGainDb(run(changed), c.hz, kRate, kBlock) - stageGainDb(run(flat), c.hz, kRate, kBlock), c.db,
                    c.tolerance)
            << c.hz;
    }
}

// The controls' bells, dips and shelves found on a sweep of their band (the stack as changed against
// the stack with every control at 0.5, level 1) and held to half a unit in their figures' last place
// (where each lies is held by NetworkCentresAreWhereTheirPolynomialsPutThem; the sweep only has to
// bracket it). Level 0 is measured on the stack itself in the mid band.
TEST(PalladiumToneStack, PeaksAndDipsMeetTheirFiguresToTheirDigits) {
    struct Case {
        const char* name;
        std::function<void(PalladiumToneStack&)> set;
        float lowHz, highHz; // the band searched
        bool dip;
        float nearHz; // where it lies on the network's own scale
        float db;     // the height (NaN: none held here)
    };
    const Case cases[] = {
        {"mid gain 1", [](PalladiumToneStack& t) { t.setMidGain(1.0f, true); }, 500.0f, 1200.0f, false, 759.9f, 13.2f},
        // The network's -14.2 dB dip lies at a mid-gain position of 0; the law's bottom, 0.001, gives -14.1.
        {"mid gain 0", [](PalladiumToneStack& t) { t.setMidGain(0.0f, true); }, 500.0f, 1200.0f, true, 761.8f, -14.1f},
        {"bass 1", [](PalladiumToneStack& t) { t.setBass(1.0f, true); }, 50.0f, 200.0f, false, 96.0f, 15.2f},
        {"bass 0", [](PalladiumToneStack& t) { t.setBass(0.0f, true); }, 50.0f, 200.0f, true, 96.0f, -15.2f},
        {"treble 1", [](PalladiumToneStack& t) { t.setTreble(1.0f, true); }, 1800.0f, 4000.0f, false, 2737.7f, 14.0f},
        {"treble 0", [](PalladiumToneStack& t) { t.setTreble(0.0f, true); }, 1800.0f, 4000.0f, true, 2737.3f, -14.0f},
        {"presence 0", [](PalladiumToneStack& t) { t.setPresence(0.0f, true); }, 3500.0f, 8000.0f, true, 5400.0f,
         -13.8f},
    };
    const auto gainDb = [&](const std::function<void(PalladiumToneStack&)>& set, float hz) {
        PalladiumToneStack t(kBlock, kRate);
        centre(t);
        set(t);
        return stageGainDb([&t](float* b, int) { t.process(b, b); }, hz, kRate, kBlock);
    };
    constexpr double kPiD = 3.14159265358979323846;
    // The largest (or, for a dip, the most negative) change on a sweep of steps + 1 frequencies.
    const auto extreme = [&](const Case& c, int steps) {
        float extremeDb = c.dip ? 1000.0f : -1000.0f;
        float extremeHz = 0.0f;
        for (int k = 0; k <= steps; ++k) {
            const float hz = c.lowHz * std::pow(c.highHz / c.lowHz, static_cast<float>(k) / static_cast<float>(steps));
            const float db = gainDb(c.set, hz) - gainDb([](PalladiumToneStack&) {}, hz);
            if (c.dip ? db < extremeDb : db > extremeDb) {
                extremeDb = db;
                extremeHz = hz;
            }
        }
        return std::pair{extremeDb, extremeHz};
    };
    for (const Case& c : cases) {
        const auto [extremeDb, extremeHz] = extreme(c, 60);
        EXPECT_GT(extremeHz, c.lowHz) << c.name;
        EXPECT_LT(extremeHz, c.highHz) << c.name;
        if (!std::isnan(c.db)) {
            EXPECT_NEAR(extremeDb, c.db, 0.05f) << c.name;
        }
    }

    // The presence bell at knob 1 held to half a unit in its last place on a finer sweep, the frequency
    // found taken back through the bilinear map (f = fs/pi tan(pi fd/fs)) to the network's own scale.
    // The presence bell at knob 1 is the one the presence network gives at its law's top, 0.98:
    // +9.83 dB over the centred setting at 5.3 kHz (8.91 dB over unity). A rounder +9.6 dB would take
    // the presence pot to about 0.973, which its law never gives at any knob; the network's
    // polynomials and the law hold. The mid bell at the mid-gain law's top is +13.19 dB at
    // mid-frequency knob 0 (291.6 Hz) and +13.12 dB at knob 1 (1111.6 Hz), where its polynomials put it.
    const struct {
        Case c;
        float hzWithin;
        float dbWithin;
    } fine[] = {
        {{"presence 1", [](PalladiumToneStack& t) { t.setPresence(1.0f, true); }, 4700.0f, 5400.0f, false, 5300.0f,
          9.83f},
         50.0f, 0.005f},
        {{"mid frequency 0",
          [](PalladiumToneStack& t) {
              t.setMidGain(1.0f, true);
              t.setMidFreq(0.0f, true);
          },
          270.0f, 315.0f, false, 291.6f, 13.19f},
         1.0f, 0.005f},
        {{"mid frequency 1",
          [](PalladiumToneStack& t) {
              t.setMidGain(1.0f, true);
              t.setMidFreq(1.0f, true);
          },
          1030.0f, 1200.0f, false, 1111.6f, 13.12f},
         3.0f, 0.005f},
    };
    for (const auto& f : fine) {
        const auto [extremeDb, extremeHz] = extreme(f.c, 48);
        const double rate = kRate;
        const auto networkHz = static_cast<float>(rate / kPiD * std::tan(kPiD * extremeHz / rate));
        EXPECT_NEAR(networkHz, f.c.nearHz, f.hzWithin) << f.c.name;
        if (!std::isnan(f.c.db)) {
            EXPECT_NEAR(extremeDb, f.c.db, f.dbWithin) << f.c.name;
        }
    }
    // Level knob 0 is the level position 0.001 (-60 dB) on the presence network's -0.8 dB mid band.
    PalladiumToneStack quiet(kBlock, kRate);
    centre(quiet);
    quiet.setLevel(0.0f, true);
    EXPECT_NEAR(stageGainDb([&quiet](float* b, int) { quiet.process(b, b); }, 500.0f, kRate, kBlock), -60.8f, 0.05f);
}

// Where the networks put their bells and dips, each settled network's response worked out from its
// impulse response (a settled network is linear and time-invariant) and the frequency found taken back
// through the bilinear map (f = fs/pi tan(pi fd/fs)) to the network's own scale. The mid bell's centre
// is where its response is real (sqrt(1e20 / D2) / 2 pi, D2 carrying both pots): at mid-gain knob 1
// (pot 0.9765) 291.6 Hz at mid-frequency knob 0, 418.8 Hz at its pot 0.5, 759.9 Hz at knob 0.5 and
// 1111.6 Hz at knob 1, and the dip at mid-gain knob 0 761.8 Hz; the round 291, 420, 763 and 1114 Hz
// lie a hertz or more off them, and the polynomials, which define the circuit, hold. The bass bell
// and dip lie at 96 Hz; the treble bell at 2737.7 Hz and its dip at 2737.3 Hz, not a round 2728 Hz,
// for the same reason; the presence dip at knob 0, over the centred presence, at 5.4 kHz. Each is held
// to half a unit in its last place.
TEST(PalladiumToneStack, NetworkCentresAreWhereTheirPolynomialsPutThem) {
    constexpr double kPiD = 3.14159265358979323846;
    const double rate = kRate;
    const auto impulseResponse = [](auto& network) {
        std::vector<float> h(static_cast<std::size_t>(kBlock) * 512, 0.0f);
        h[0] = 1.0f;
        for (std::size_t i = 0; i < h.size(); i += kBlock) {
            network.process(h.data() + i, kBlock);
        }
        // The response has died away well inside the run.
        EXPECT_LT(std::fabs(h.back()), 1e-12f);
        return h;
    };
    const auto responseAt = [](const std::vector<float>& h, double digitalHz, double fs) {
        std::complex<double> sum = 0.0;
        const double w = 2.0 * kPiD * digitalHz / fs;
        for (std::size_t n = 0; n < h.size(); ++n) {
            sum += static_cast<double>(h[n]) * std::polar(1.0, -w * static_cast<double>(n));
        }
        return sum;
    };
    const auto toNetworkHz = [&](double digitalHz) { return rate / kPiD * std::tan(kPiD * digitalHz / rate); };
    const auto toDigitalHz = [&](double hz) { return rate / kPiD * std::atan(kPiD * hz / rate); };

    // The mid bell's centre: the frequency where the response's imaginary part changes sign.
    struct MidCase {
        float gainKnob, freqKnob;
        double centreHz, within;
    };
    constexpr float kMidFreqKnobAtHalfPot = 0.125f + 0.125f * (0.5f - 0.24f) / (0.51f - 0.24f);
    for (const MidCase& c : {MidCase{1.0f, 0.0f, 291.6, 0.05}, MidCase{1.0f, kMidFreqKnobAtHalfPot, 418.8, 0.05},
                             MidCase{1.0f, 0.5f, 759.9, 0.05}, MidCase{1.0f, 1.0f, 1111.6, 0.05},
                             MidCase{0.0f, 0.5f, 761.8, 0.05}}) {
        PalladiumMid mid(kBlock, kRate);
        mid.setMidGain(c.gainKnob, true);
        mid.setMidFreq(c.freqKnob, true);
        const std::vector<float> h = impulseResponse(mid);
        double low = toDigitalHz(c.centreHz / 1.3);
        double high = toDigitalHz(c.centreHz * 1.3);
        const bool lowSign = responseAt(h, low, rate).imag() > 0.0;
        ASSERT_NE(lowSign, responseAt(h, high, rate).imag() > 0.0) << c.centreHz;
        for (int i = 0; i < 60; ++i) {
            const double at = 0.5 * (low + high);
            ((responseAt(h, at, rate).imag() > 0.0) == lowSign ? low : high) = at;
        }
        EXPECT_NEAR(toNetworkHz(0.5 * (low + high)), c.centreHz, c.within)
            << "mid gain " << c.gainKnob << ", frequency " << c.freqKnob;
    }

    // The bass and treble bells and dips, and the presence dip over the centred presence: the extreme of
    // the magnitude ratio, on a golden-section search in log frequency.
    const auto extremeHz = [&](const std::vector<float>& h, const std::vector<float>& reference, double lowHz,
                               double highHz, bool dip) {
        const auto level = [&](double logHz) {
            const double hz = std::exp(logHz);
            const double ratio = std::abs(responseAt(h, hz, rate)) / std::abs(responseAt(reference, hz, rate));
            return dip ? -ratio : ratio;
        };
        double a = std::log(toDigitalHz(lowHz));
        double b = std::log(toDigitalHz(highHz));
        const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int i = 0; i < 80; ++i) {
            const double c = b - golden * (b - a);
            const double d = a + golden * (b - a);
            (level(c) > level(d) ? b : a) = level(c) > level(d) ? d : c;
        }
        return toNetworkHz(std::exp(0.5 * (a + b)));
    };
    std::vector<float> unity(static_cast<std::size_t>(kBlock) * 512, 0.0f);
    unity[0] = 1.0f;
    struct ToneCase {
        const char* name;
        float bass, treble;
        bool dip;
        double lowHz, highHz;
        double atHz, within;
    };
    for (const ToneCase& c : {ToneCase{"bass 1", 1.0f, 0.5f, false, 50.0, 200.0, 96.0, 0.5},
                              ToneCase{"bass 0", 0.0f, 0.5f, true, 50.0, 200.0, 96.0, 0.5},
                              ToneCase{"treble 1", 0.5f, 1.0f, false, 1800.0, 4000.0, 2737.7, 0.05},
                              ToneCase{"treble 0", 0.5f, 0.0f, true, 1800.0, 4000.0, 2737.3, 0.05}}) {
        PalladiumBassTreble network(kBlock, kRate);
        network.setBass(c.bass, true);
        network.setTreble(c.treble, true);
        EXPECT_NEAR(extremeHz(impulseResponse(network), unity, c.lowHz, c.highHz, c.dip), c.atHz, c.within) << c.name;
    }
    PalladiumPresenceLevel dark(kBlock, kRate);
    dark.setPresence(0.0f, true);
    dark.setLevel(1.0f, true);
    PalladiumPresenceLevel centred(kBlock, kRate);
    centred.setPresence(0.5f, true);
    centred.setLevel(1.0f, true);
    EXPECT_NEAR(extremeHz(impulseResponse(dark), impulseResponse(centred), 3500.0, 8000.0, true), 5400.0, 50.0);
}

// The mid network against its transfer function worked out here term by term in this order (d² and G²
// each squared before their coefficient takes them), mapped with the bilinear rule, divided by the
// denominator's z^0 term and run as y = (b0 x + b1 x1 + b2 x2) - (a1 y1 + a2 y2) in double: the
// output matches bit for bit at pot settings across both laws.
TEST(PalladiumToneStack, MidNetworkRunsItsStatedTransferFunction) {
    struct Case {
        float gainKnob;
        float freqKnob;
    };
    const Case cases[] = {{0.3f, 0.7f}, {0.9f, 0.2f}, {0.6f, 0.45f}, {0.15f, 0.85f}, {1.0f, 0.05f}, {0.05f, 1.0f}};
    TaperPiecewiseLinear gainLaw;
    gainLaw.init(tables::endpoints(tables::kPalladiumMidGainLaw));
    TaperPiecewiseLinear freqLaw;
    freqLaw.init(tables::endpoints(tables::kPalladiumMidFreqLaw));
    const std::vector<float> in = noise(kBlock * 4, 21, 0.3f);
    for (const Case& c : cases) {
        PalladiumMid mid(kBlock, kRate);
        mid.setMidGain(c.gainKnob, true);
        mid.setMidFreq(c.freqKnob, true);
        const double g = gainLaw.calc(c.gainKnob);
        const double d = 1.0 - static_cast<double>(freqLaw.calc(c.freqKnob));
        const double g2 = g * g;
        const double dSquared = d * d;
        const double d1 = 1.69e17 * d - 1.36e17 * d * g - 6.8e15 * g2 - 3.4136e16 * g + 5.0869e16;
        const double n1 = 3.3e16 * d + 1.36e17 * d * g - 6.8e15 * g2 + 4.7736e16 * g + 9.933e15;
        const double d2 = 2.244e13 * dSquared - 2.244e12 * d * g2 + 2.244e12 * d * g + 1.350888e13 * d -
                          6.75444e11 * g2 + 6.75444e11 * g + 2.03308644e12;
        const double k = 2.0 * static_cast<double>(kRate);
        const auto zb = CircuitSection<2>::bilinear({1e20, n1, d2}, k);
        const auto za = CircuitSection<2>::bilinear({1e20, d1, d2}, k);
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        std::vector<float> expected(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = in[i];
            const double y = (zb[0] / za[0] * x + zb[1] / za[0] * x1 + zb[2] / za[0] * x2) -
                             (za[1] / za[0] * y1 + za[2] / za[0] * y2);
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            expected[i] = static_cast<float>(y);
        }
        std::vector<float> out = in;
        for (std::size_t i = 0; i < out.size(); i += kBlock) {
            mid.process(out.data() + i, kBlock);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << c.gainKnob << "/" << c.freqKnob << " at " << i;
        }
    }
}

// The mid network's own reach: at mid-gain pot 1 a +14.2 dB bell and at pot 0 a -14.2 dB dip, the
// same depth wherever the mid-frequency pot stands. The laws stop short of both ends (0.001 and
// 0.9765), so the response is read from the network's H(s) over a scan of the audio band; the run
// above holds the network to that H(s) bit for bit.
TEST(PalladiumToneStack, MidNetworkBellAndDipAtTheGainPotEnds) {
    for (const double g : {1.0, 0.0}) {
        for (const double f : {0.15, 0.5, 0.86, 0.9999}) {
            const double d = 1.0 - f;
            const double g2 = g * g;
            const double d1 = 1.69e17 * d - 1.36e17 * d * g - 6.8e15 * g2 - 3.4136e16 * g + 5.0869e16;
            const double n1 = 3.3e16 * d + 1.36e17 * d * g - 6.8e15 * g2 + 4.7736e16 * g + 9.933e15;
            const double d2 = 2.244e13 * d * d - 2.244e12 * d * g2 + 2.244e12 * d * g + 1.350888e13 * d -
                              6.75444e11 * g2 + 6.75444e11 * g + 2.03308644e12;
            double extremeDb = 0.0;
            for (double hz = 20.0; hz < 20000.0; hz *= 1.0001) {
                const std::complex<double> s(0.0, 2.0 * 3.14159265358979323846 * hz);
                const double db =
                    20.0 * std::log10(std::abs((1e20 + n1 * s + d2 * s * s) / (1e20 + d1 * s + d2 * s * s)));
                if (std::abs(db) > std::abs(extremeDb)) {
                    extremeDb = db;
                }
            }
            EXPECT_NEAR(extremeDb, g > 0.5 ? 14.2 : -14.2, 0.05) << "gain pot " << g << ", frequency pot " << f;
        }
    }
}

// A network of order N run from its H(s) as the voicing writes it: the bilinear rule, normalised by
// the denominator's z^0 term, one direct-form-I step per sample in double.
template <int N>
std::vector<float> runStatedNetwork(const std::array<double, N + 1>& n, const std::array<double, N + 1>& d,
                                    const std::vector<float>& in) {
    const double k = 2.0 * static_cast<double>(kRate);
    const auto zb = CircuitSection<N>::bilinear(n, k);
    const auto za = CircuitSection<N>::bilinear(d, k);
    std::array<double, N + 1> b{};
    std::array<double, N> a{};
    for (int j = 0; j <= N; ++j) {
        b[j] = zb[j] / za[0];
    }
    for (int j = 0; j < N; ++j) {
        a[j] = za[j + 1] / za[0];
    }
    std::array<double, N> xs{};
    std::array<double, N> ys{};
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i];
        double forward = b[0] * x;
        for (int j = 0; j < N; ++j) {
            forward += b[j + 1] * xs[j];
        }
        double back = a[0] * ys[0];
        for (int j = 1; j < N; ++j) {
            back += a[j] * ys[j];
        }
        const double y = forward - back;
        for (int j = N - 1; j > 0; --j) {
            xs[j] = xs[j - 1];
            ys[j] = ys[j - 1];
        }
        xs[0] = x;
        ys[0] = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

// The bass and treble network from its eight polynomials in A = 1 - bass position and B = 1 - treble
// position (N0 = -D0, N4 = -D4), and the presence and level network from its polynomials in P and L,
// each as the voicing lists them, sample for sample.
TEST(PalladiumToneStack, BassTrebleAndPresenceNetworksRunTheirStatedTransferFunctions) {
    // c1 A²B² + c2 A²B + c3 A² + c4 AB² + c5 AB + c6 A + c7 B² + c8 B + c9, for D0..D4, then N1..N3.
    const double terms[8][9] = {
        {2.1e31, -2.1e31, -4.3869e31, -2.1e31, 2.1e31, 4.3869e31, -9.6516e31, 9.6516e31, 2.01621924e32},
        {2.1293328e28, -2.9924664e28, -4.358056752e28, -4.01983248e29, 4.10614584e29, 8.388418104e29,
         -8.6437770048e28, 1.26107390304e29, 1.7642661091776e29},
        {6.703159877568e25, -7.518510401472e25, -1.39114874014906e26, -9.342406954944e25, 1.0157757478848e26,
         1.77911806052333e26, -2.69525493676777e26, 3.02302584737718e26, 5.59327739439779e26},
        {4.64066868885258e21, -3.15847421017842e22, -6.8217829726133e21, -6.48075175119913e21, 3.34248251641307e22,
         9.52670507426272e21, -1.86554881291874e22, 1.26970663249172e23, 2.74235675499054e22},
        {3.16862303336075e17, -3.16862303336075e17, -4.65787585904031e17, -3.16862303336075e17, 3.16862303336075e17,
         4.65787585904031e17, -1.27378645941102e18, 1.27378645941102e18, 1.8724660953342e18},
        {-2.1293328e28, 1.2661992e28, 5.221190352e28, -3.59396592e29, 3.68027928e29, 7.4304933936e29,
         4.67127690048e29, -4.27458069792e29, -1.01135747405376e30},
        {-6.703159877568e25, 5.887809353664e25, 1.47268379253946e26, 4.063912800192e25, -3.248562276288e25,
         -1.08471447216518e26, 2.95917964450537e26, -2.63140873389596e26, -6.30901762538147e26},
        {-4.64066868885258e21, -2.2303404724079e22, 3.37658563855449e22, 2.80058562650604e21, 2.41434877864256e22,
         -3.10609342838955e22, 2.04955711915339e22, 8.78196039284511e22, -1.3844366477154e23},
    };
    const auto termAt = [](const double* c, double a, double b) {
        const double a2 = a * a;
        const double b2 = b * b;
        return c[0] * a2 * b2 + c[1] * a2 * b + c[2] * a2 + c[3] * a * b2 + c[4] * a * b + c[5] * a + c[6] * b2 +
               c[7] * b + c[8];
    };
    const auto lawAt = [](const std::array<float, 9>& points, float knob) {
        TaperPiecewiseLinear law;
        law.init(tables::endpoints(points));
        return static_cast<double>(law.calc(knob));
    };
    const std::vector<float> in = noise(kBlock * 4, 23, 0.3f);
    const std::pair<float, float> knobs[] = {{0.5f, 0.5f}, {0.0f, 1.0f}, {1.0f, 0.2f}, {0.3f, 0.85f}, {0.7f, 0.05f}};
    for (const auto& [firstKnob, secondKnob] : knobs) {
        SCOPED_TRACE(testing::Message() << "knobs " << firstKnob << ", " << secondKnob);
        const auto run = [&in](auto& network) {
            std::vector<float> out = in;
            for (std::size_t i = 0; i < out.size(); i += kBlock) {
                network.process(out.data() + i, kBlock);
            }
            return out;
        };

        PalladiumBassTreble bassTreble(kBlock, kRate);
        bassTreble.setBass(firstKnob, true);
        bassTreble.setTreble(secondKnob, true);
        const double a = 1.0 - lawAt(tables::kPalladiumBassLaw, firstKnob);
        const double b = 1.0 - lawAt(tables::kPalladiumTrebleLaw, secondKnob);
        std::array<double, 5> d{};
        std::array<double, 5> n{};
        for (int j = 0; j < 5; ++j) {
            d[j] = termAt(terms[j], a, b);
        }
        for (int j = 1; j < 4; ++j) {
            n[j] = termAt(terms[j + 4], a, b);
        }
        n[0] = -d[0];
        n[4] = -d[4];
        const std::vector<float> bassTrebleOut = run(bassTreble);
        const std::vector<float> bassTrebleExpected = runStatedNetwork<4>(n, d, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(bitsOf(bassTrebleOut[i]), bitsOf(bassTrebleExpected[i])) << "bass and treble at " << i;
        }

        PalladiumPresenceLevel presenceLevel(kBlock, kRate);
        presenceLevel.setPresence(firstKnob, true);
        presenceLevel.setLevel(secondKnob, true);
        const double p = lawAt(tables::kPalladiumPresenceLaw, firstKnob);
        const double l = lawAt(tables::kPalladiumLevelLaw, secondKnob);
        const double p2 = p * p;
        const std::array<double, 4> pd = {1.1e8, 2673550.0 - 6750.0 * p - 1500.0 * p2,
                                          279.60702 - 163.31535 * p - 36.3315 * p2,
                                          0.002347884 + 8.3853e-4 * p - 7.623e-4 * p2};
        const std::array<double, 4> pn = {0.0, -l * 2420000.0, -l * (50.82 + 221.1 * p - 33.0 * p2),
                                          -l * (0.00213444 + 7.623e-4 * p - 6.93e-4 * p2)};
        const std::vector<float> presenceOut = run(presenceLevel);
        const std::vector<float> presenceExpected = runStatedNetwork<3>(pn, pd, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(bitsOf(presenceOut[i]), bitsOf(presenceExpected[i])) << "presence and level at " << i;
        }
    }
}

// With bass and treble at 0.5 the bass and treble network is -1 at every frequency: its output is
// the negated input, sample for sample, whatever the signal.
// Presence knob 0.5 (position 0.545) at level 1 leaves the stack flat within 0.5 dB over the band
// (the centred mid and the bass and treble network at -1 exactly; the presence network near its
// -0.8 dB mid band).
// Each network's two pot glides start at 0 and step every sample at the rate through 49.73592 Hz. A
// setting applied at once clears the network's history for treble, mid frequency, presence and level,
// while bass and mid gain only jump their pot: after loud input, silence in then rings on only there.
// A gliding setting clears no history: every network rings on.
TEST(PalladiumToneStack, PotGlidesAndWhichImmediateSetsClearTheHistory) {
    const float perSample = SmoothedValue(0.0f, 49.73592f, kRate).getInputWeight();
    const PalladiumBassTreble bassTreble(kBlock, kRate);
    const PalladiumMid mid(kBlock, kRate);
    const PalladiumPresenceLevel presenceLevel(kBlock, kRate);
    for (const SmoothedValue* pot : {&bassTreble.getFirstPot(), &bassTreble.getSecondPot(), &mid.getFirstPot(),
                                     &mid.getSecondPot(), &presenceLevel.getFirstPot(), &presenceLevel.getSecondPot()}) {
        EXPECT_EQ(pot->getCurrent(), 0.0f);
        EXPECT_EQ(pot->getInputWeight(), perSample);
    }
    // Set live through the stack (every knob 1: each law's top), every pot moves one step a sample:
    // a block takes it 1 - (1 - w)^kBlock of the way from 0.
    {
        PalladiumToneStack stack(kBlock, kRate);
        for (auto set : {&PalladiumToneStack::setBass, &PalladiumToneStack::setTreble, &PalladiumToneStack::setMidGain,
                         &PalladiumToneStack::setMidFreq, &PalladiumToneStack::setPresence,
                         &PalladiumToneStack::setLevel}) {
            (stack.*set)(1.0f, false);
        }
        const struct {
            const char* name;
            const SmoothedValue& pot;
            double top;
        } pots[] = {{"bass", stack.getBassTreble().getFirstPot(), 0.9999},
                    {"treble", stack.getBassTreble().getSecondPot(), 0.9999},
                    {"mid gain", stack.getMid().getFirstPot(), 0.9765},
                    {"mid frequency", stack.getMid().getSecondPot(), 0.9999},
                    {"presence", stack.getPresenceLevel().getFirstPot(), 0.98},
                    {"level", stack.getPresenceLevel().getSecondPot(), 0.98}};
        std::vector<float> block(kBlock, 0.0f);
        for (int b = 1; b <= 2; ++b) {
            stack.process(block.data(), block.data());
            const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), kBlock * b);
            for (const auto& p : pots) {
                EXPECT_NEAR(p.pot.getCurrent(), p.top * reached, 1e-5 * p.top) << p.name << ", block " << b;
            }
        }
    }
    const std::vector<float> loud = noise(kBlock * 8, 5, 0.9f);
    const auto ringsOn = [&](auto& network, auto setter, bool immediate) {
        std::vector<float> block(static_cast<std::size_t>(kBlock));
        for (int b = 0; b < 8; ++b) {
            std::copy(loud.begin() + b * kBlock, loud.begin() + (b + 1) * kBlock, block.begin());
            network.process(block.data(), kBlock);
        }
        (network.*setter)(0.7f, immediate);
        std::fill(block.begin(), block.end(), 0.0f);
        network.process(block.data(), kBlock);
        return peakOf(block) > 0.0f;
    };
    struct {
        const char* name;
        bool rings;
    } expected[] = {{"bass", true}, {"treble", false}, {"mid gain", true}, {"mid frequency", false},
                    {"presence", false}, {"level", false}};
    for (const bool immediate : {true, false}) {
        std::array<bool, 6> rang{};
        {
            PalladiumBassTreble n(kBlock, kRate);
            n.setBass(0.3f, true);
            n.setTreble(0.3f, true);
            rang[0] = ringsOn(n, &PalladiumBassTreble::setBass, immediate);
        }
        {
            PalladiumBassTreble n(kBlock, kRate);
            n.setBass(0.3f, true);
            n.setTreble(0.3f, true);
            rang[1] = ringsOn(n, &PalladiumBassTreble::setTreble, immediate);
        }
        {
            PalladiumMid n(kBlock, kRate);
            n.setMidGain(0.3f, true);
            n.setMidFreq(0.3f, true);
            rang[2] = ringsOn(n, &PalladiumMid::setMidGain, immediate);
        }
        {
            PalladiumMid n(kBlock, kRate);
            n.setMidGain(0.3f, true);
            n.setMidFreq(0.3f, true);
            rang[3] = ringsOn(n, &PalladiumMid::setMidFreq, immediate);
        }
        {
            PalladiumPresenceLevel n(kBlock, kRate);
            n.setPresence(0.3f, true);
            n.setLevel(0.3f, true);
            rang[4] = ringsOn(n, &PalladiumPresenceLevel::setPresence, immediate);
        }
        {
            PalladiumPresenceLevel n(kBlock, kRate);
            n.setPresence(0.3f, true);
            n.setLevel(0.3f, true);
            rang[5] = ringsOn(n, &PalladiumPresenceLevel::setLevel, immediate);
        }
        for (std::size_t i = 0; i < rang.size(); ++i) {
            EXPECT_EQ(rang[i], !immediate || expected[i].rings)
                << expected[i].name << (immediate ? ", at once" : ", gliding");
        }
    }
}

// Each of the six pots stands, once set at once, on its nine-point law (knob 0, 0.125, ..., 1)
// straight between the points: bass 0.00001 .. 0.9999, treble 0.001 .. 0.9999, mid gain 0.001 ..
// 0.9765, mid frequency 0.15 .. 0.9999, presence 0.001 .. 0.98, level 0.001 .. 0.98. A knob past
// either end is held there and a NaN acts as 0.
TEST(PalladiumToneStack, EachPotFollowsItsLawAndHoldsItsKnobToItsTravel) {
    using Law = std::array<double, 9>;
    const struct {
        const char* name;
        void (PalladiumToneStack::*set)(float, bool);
        const SmoothedValue& (*pot)(const PalladiumToneStack&);
        Law law;
    } pots[] = {
        {"bass", &PalladiumToneStack::setBass, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getBassTreble().getFirstPot(); },
         {0.00001, 0.031, 0.1933, 0.353, 0.5, 0.626, 0.767, 0.9424, 0.9999}},
        {"treble", &PalladiumToneStack::setTreble, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getBassTreble().getSecondPot(); },
         {0.001, 0.027, 0.21, 0.343, 0.5, 0.63, 0.79, 0.935, 0.9999}},
        {"mid gain", &PalladiumToneStack::setMidGain, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getMid().getFirstPot(); },
         {0.001, 0.07, 0.228, 0.38, 0.5, 0.665, 0.78, 0.9211, 0.9765}},
        {"mid frequency", &PalladiumToneStack::setMidFreq, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getMid().getSecondPot(); },
         {0.15, 0.24, 0.51, 0.787, 0.86, 0.915, 0.965, 0.9875, 0.9999}},
        {"presence", &PalladiumToneStack::setPresence, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getPresenceLevel().getFirstPot(); },
         {0.001, 0.065, 0.22, 0.38, 0.545, 0.636, 0.78, 0.9375, 0.98}},
        {"level", &PalladiumToneStack::setLevel, [](const PalladiumToneStack& t) -> const SmoothedValue& { return t.getPresenceLevel().getSecondPot(); },
         {0.001, 0.0125, 0.0275, 0.079, 0.145, 0.22, 0.5007, 0.767, 0.98}},
    };
    const auto onLaw = [](const Law& law, double knob) {
        const double k = 8.0 * std::clamp(knob, 0.0, 1.0);
        const auto i = std::min(static_cast<std::size_t>(k), std::size_t{7});
        return law[i] + (law[i + 1] - law[i]) * (k - static_cast<double>(i));
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& p : pots) {
        for (const float knob : {0.0f, 0.0625f, 0.3f, 0.5f, 0.5625f, 0.8f, 0.9375f, 1.0f, -0.5f, 1.5f, nan}) {
            PalladiumToneStack stack(kBlock, kRate);
            (stack.*p.set)(knob, true);
            const double expected = onLaw(p.law, std::isnan(knob) ? 0.0 : static_cast<double>(knob));
            EXPECT_NEAR(p.pot(stack).getCurrent(), expected, 1e-6 * expected + 1e-9) << p.name << ", knob " << knob;
        }
    }
}

// The stack's block, bit for bit, from three networks of its own: the mid network, then bass and
// treble, then +0.5 dB (1.0592537251772889, in double), the presence and level network, then -0.5 dB
// (0.9440608762859234, in double). The two trims cancel in any settled response, so only the
// samples show them and the order; the pots are set at once, then moved live half-way.
TEST(PalladiumToneStack, TheBlockIsItsNetworksAndTrimsInTurn) {
    PalladiumToneStack stack(kBlock, kRate);
    PalladiumMid mid(kBlock, kRate);
    PalladiumBassTreble bassTreble(kBlock, kRate);
    PalladiumPresenceLevel presenceLevel(kBlock, kRate);
    const auto set = [&](float bass, float treble, float midGain, float midFreq, float presence, float level, bool now) {
        stack.setBass(bass, now);
        stack.setTreble(treble, now);
        stack.setMidGain(midGain, now);
        stack.setMidFreq(midFreq, now);
        stack.setPresence(presence, now);
        stack.setLevel(level, now);
        bassTreble.setBass(bass, now);
        bassTreble.setTreble(treble, now);
        mid.setMidGain(midGain, now);
        mid.setMidFreq(midFreq, now);
        presenceLevel.setPresence(presence, now);
        presenceLevel.setLevel(level, now);
    };
    set(0.8f, 0.2f, 0.9f, 0.3f, 0.7f, 0.6f, true);
    const std::vector<float> in = noise(kBlock * 40, 13, 0.5f);
    for (int b = 0; b < 40; ++b) {
        if (b == 20) {
            set(0.1f, 0.9f, 0.2f, 0.75f, 0.15f, 0.9f, false);
        }
        std::vector<float> block(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock);
        std::vector<float> expected = block;
        mid.process(expected.data(), kBlock);
        bassTreble.process(expected.data(), kBlock);
        for (float& x : expected) {
            x = static_cast<float>(static_cast<double>(x) * 1.0592537251772889);
        }
        presenceLevel.process(expected.data(), kBlock);
        for (float& x : expected) {
            x = static_cast<float>(static_cast<double>(x) * 0.9440608762859234);
        }
        std::vector<float> out(kBlock);
        stack.process(block.data(), out.data());
        ASSERT_EQ(out, expected) << "block " << b;
    }
}

// Each of the drive's six tone knobs reaches its own pot of the stack, at once with the flag and as
// a target without it: bass gain the bass pot, treble gain the treble pot, mid gain and mid
// frequency the mid network's two, presence and level the presence network's two. Six distinct
// knobs, so that no two setters can trade pots unseen.
TEST(PalladiumToneStack, EachDriveToneKnobReachesItsOwnPot) {
    for (const bool immediate : {true, false}) {
        Palladium drive(kBlock, kRate);
        drive.setBassGain(0.1f, immediate);
        drive.setTrebGain(0.3f, immediate);
        drive.setMidGain(0.45f, immediate);
        drive.setMidFreq(0.6f, immediate);
        drive.setPresence(0.8f, immediate);
        drive.setLevel(0.95f, immediate);
        PalladiumToneStack alone(kBlock, kRate);
        alone.setBass(0.1f, true);
        alone.setTreble(0.3f, true);
        alone.setMidGain(0.45f, true);
        alone.setMidFreq(0.6f, true);
        alone.setPresence(0.8f, true);
        alone.setLevel(0.95f, true);
        const PalladiumToneStack& tone = drive.getToneStack();
        const struct {
            const char* name;
            const SmoothedValue& driven;
            const SmoothedValue& own;
        } pots[] = {{"bass", tone.getBassTreble().getFirstPot(), alone.getBassTreble().getFirstPot()},
                    {"treble", tone.getBassTreble().getSecondPot(), alone.getBassTreble().getSecondPot()},
                    {"mid gain", tone.getMid().getFirstPot(), alone.getMid().getFirstPot()},
                    {"mid frequency", tone.getMid().getSecondPot(), alone.getMid().getSecondPot()},
                    {"presence", tone.getPresenceLevel().getFirstPot(), alone.getPresenceLevel().getFirstPot()},
                    {"level", tone.getPresenceLevel().getSecondPot(), alone.getPresenceLevel().getSecondPot()}};
        for (const auto& p : pots) {
            EXPECT_EQ(p.driven.getTarget(), p.own.getCurrent()) << p.name << (immediate ? ", at once" : ", live");
            if (immediate) {
                EXPECT_EQ(p.driven.getCurrent(), p.own.getCurrent()) << p.name;
            } else {
                EXPECT_NE(p.driven.getCurrent(), p.own.getCurrent()) << p.name << ", live";
            }
        }
    }
}

TEST(PalladiumToneStack, CentredPresenceIsFlatWithinHalfADecibel) {
    float lowest = 1000.0f;
    float highest = -1000.0f;
    for (const float hz : {50.0f, 100.0f, 300.0f, 1000.0f, 2000.0f, 3000.0f, 5400.0f, 8000.0f, 12000.0f}) {
        PalladiumToneStack stack(kBlock, kRate);
        centre(stack);
        const float db = stageGainDb([&stack](float* b, int) { stack.process(b, b); }, hz, kRate, kBlock);
        lowest = std::min(lowest, db);
        highest = std::max(highest, db);
    }
    EXPECT_LT(highest - lowest, 0.5f);
}

TEST(PalladiumToneStack, CentredBassAndTrebleNetworkIsMinusOne) {
    PalladiumBassTreble network(kBlock, kRate);
    network.setBass(0.5f, true);
    network.setTreble(0.5f, true);
    std::uint32_t state = 12345u;
    std::vector<float> block(kBlock);
    for (int n = 0; n < 40; ++n) {
        std::vector<float> in(kBlock);
        for (float& v : in) {
            state = state * 1664525u + 1013904223u;
            v = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
        }
        block = in;
        network.process(block.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(block[static_cast<std::size_t>(i)], -in[static_cast<std::size_t>(i)]) << n << ":" << i;
        }
    }
}

// With the boost off a boost change moves its settings but not the output; switching the boost on
// changes it from the next block.
// The offsets the two clipping paths take from their envelopes while the boost is off: none below
// 0.165 (resonance) and 0.0253 (gain), a steep step, then a gentler line up to the ceiling 0.11 above
// 0.22 and 0.398 above 0.049.
// The drive's fixed stages as built, each against one built from its figures: at three times the
// rate the 34 Hz input and 23 Hz boost high-passes, the 5 Hz DC blockers, the two envelopes (0.0001 s
// and 0.00005 s attack, 0.01 s release, input scales 1.1 and 1.2) and the boost section (352 Hz
// high-pass, 9600 Hz and 1128 Hz low-passes, shelves -2 dB 40 Hz Q 0.6, -1.5 dB 12000 Hz Q 0.3, -0.6 dB
// 130 Hz Q 0.6); at the rate the -0.4 dB 150 Hz Q 0.707 output shelf; then the path gains.
TEST(Palladium, TheFixedStagesAndGainsAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const Palladium drive(kBlock, kRate);
    expectBuiltAs(drive.getInputHighPass(), OnePoleLag(34.0f, kUpRate, 0.0f), "input high-pass");
    expectBuiltAs(drive.getBoostHighPass(), OnePoleLag(23.0f, kUpRate, 0.0f), "boost high-pass");
    expectBuiltAs(drive.getPreampDcBlocker(), OnePoleLag(5.0f, kUpRate, 0.0f), "preamp DC blocker");
    expectBuiltAs(drive.getMixDcBlocker(), OnePoleLag(5.0f, kUpRate, 0.0f), "mix DC blocker");
    expectBuiltAs(drive.getResonanceEnvelope(), AttackReleaseGain(0.0001f, 0.01f, 1.1f, kUpRate), "resonance envelope");
    expectBuiltAs(drive.getGainEnvelope(), AttackReleaseGain(0.00005f, 0.01f, 1.2f, kUpRate), "gain envelope");
    expectBuiltAs(drive.getOutputShelf(), SVLowShelf(-0.4f, 150.0f, 0.707f, kRate), "output shelf");
    const PalladiumBoost& boost = drive.getBoost();
    expectBuiltAs(boost.getHighPass(), OnePoleLag(352.0f, kUpRate, 0.0f), "boost section high-pass");
    expectBuiltAs(boost.getLowPass(), OnePoleLpf(9600.0f, kUpRate), "boost section low-pass");
    expectBuiltAs(boost.getOutputLowPass(), OnePoleLpf(1128.0f, kUpRate), "boost section output low-pass");
    expectBuiltAs(boost.getLowShelf(), SVLowShelf(-2.0f, 40.0f, 0.6f, kUpRate), "boost section low shelf");
    expectBuiltAs(boost.getHighShelf(), SVHighShelf(-1.5f, 12000.0f, 0.3f, kUpRate), "boost section high shelf");
    expectBuiltAs(boost.getMidShelf(), SVLowShelf(-0.6f, 130.0f, 0.6f, kUpRate), "boost section mid shelf");
    EXPECT_EQ(Palladium::kResonanceStageDb, -36.33608f);
    EXPECT_EQ(Palladium::kGainStageDb, -55.673607f);
    EXPECT_EQ(Palladium::kBoostInputGain, static_cast<float>(std::pow(10.0, 0.125)));
    EXPECT_EQ(Palladium::kBoostOutputGain, static_cast<float>(std::pow(10.0, 0.14613001)));
    EXPECT_EQ(Palladium::kResonanceTrim, static_cast<float>(std::pow(10.0, 0.04)));
    EXPECT_EQ(Palladium::kGainTrim, static_cast<float>(std::pow(10.0, -0.005035)));
    EXPECT_NEAR(Palladium::kResonanceMix, 3.99945, 5e-6);
    EXPECT_NEAR(Palladium::kGainMix, 1.99986, 5e-6);
}

// The drive as built: its constructor runs every setter at 0 at once, so every glide already stands
// on its law's bottom (the boost gain's is held with the boost's glides): the five boost laws at
// 22000 Hz, 13.5 dB, 5.2 dB, 4.7 dB and 352 Hz, the pots at 3000 ohms (resonance) and 250 ohms (gain),
// and the tone stack's positions at bass 0.00001, treble 0.001, mid gain 0.001, mid frequency 0.15,
// presence 0.001 and level 0.001.
TEST(Palladium, BuiltWithEverySettingAtItsLawsBottom) {
    const Palladium drive(kBlock, kRate);
    const PalladiumBoost& boost = drive.getBoost();
    const PalladiumToneStack& tone = drive.getToneStack();
    const struct {
        const char* name;
        const SmoothedValue& glide;
        double value;
        double within;
    } cases[] = {
        {"boost low-pass", boost.getLowPassCutoff(), 22000.0, 0.5},
        {"boost low shelf", boost.getLowShelfGain(), 13.5, 0.05},
        {"boost high shelf", boost.getHighShelfGain(), 5.2, 0.05},
        {"boost mid shelf", boost.getMidShelfGain(), 4.7, 0.05},
        {"boost high-pass", boost.getHighPassCutoff(), 352.0, 0.5},
        {"resonance pot", drive.getResonanceStage().getResistance(), 3000.0, 0.5},
        {"gain pot", drive.getGainStage().getResistance(), 250.0, 0.05},
        {"bass", tone.getBassTreble().getFirstPot(), 0.00001, 5e-6},
        {"treble", tone.getBassTreble().getSecondPot(), 0.001, 5e-4},
        {"mid gain", tone.getMid().getFirstPot(), 0.001, 5e-4},
        {"mid frequency", tone.getMid().getSecondPot(), 0.15, 5e-3},
        {"presence", tone.getPresenceLevel().getFirstPot(), 0.001, 5e-4},
        {"level", tone.getPresenceLevel().getSecondPot(), 0.001, 5e-4},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.glide.getCurrent(), c.value, c.within) << c.name;
        EXPECT_EQ(c.glide.getCurrent(), c.glide.getTarget()) << c.name;
    }
}

TEST(Palladium, TheBiasLawsFollowTheEnvelope) {
    struct Case {
        const char* path;
        float (*law)(float);
        float envelope;
        double bias;
    };
    const Case cases[] = {
        {"resonance", &Palladium::resonanceBiasFor, 0.0f, 0.0},
        {"resonance", &Palladium::resonanceBiasFor, 0.1f, 0.0},
        {"resonance", &Palladium::resonanceBiasFor, 0.166f, 10.0 * 0.166 - 1.645},
        {"resonance", &Palladium::resonanceBiasFor, 0.1675f, 10.0 * 0.1675 - 1.645},
        {"resonance", &Palladium::resonanceBiasFor, 0.169f, 1.4423 * 0.169 - 0.2073},
        {"resonance", &Palladium::resonanceBiasFor, 0.2f, 1.4423 * 0.2 - 0.2073},
        {"resonance", &Palladium::resonanceBiasFor, 0.219f, 1.4423 * 0.219 - 0.2073},
        {"resonance", &Palladium::resonanceBiasFor, 0.221f, 0.11},
        {"resonance", &Palladium::resonanceBiasFor, 3.0f, 0.11},
        {"gain", &Palladium::gainBiasFor, 0.0f, 0.0},
        {"gain", &Palladium::gainBiasFor, 0.02f, 0.0},
        {"gain", &Palladium::gainBiasFor, 0.026f, 17.8571 * 0.026 - 0.3418},
        {"gain", &Palladium::gainBiasFor, 0.0275f, 17.8571 * 0.0275 - 0.3418},
        {"gain", &Palladium::gainBiasFor, 0.03f, 11.3876 * 0.03 - 0.16},
        {"gain", &Palladium::gainBiasFor, 0.045f, 11.3876 * 0.045 - 0.16},
        {"gain", &Palladium::gainBiasFor, 0.05f, 0.398},
        {"gain", &Palladium::gainBiasFor, 2.0f, 0.398},
        // Either side of each place where the law changes.
        {"resonance", &Palladium::resonanceBiasFor, 0.1649f, 0.0},
        {"resonance", &Palladium::resonanceBiasFor, 0.1651f, 10.0 * 0.1651 - 1.645},
        {"resonance", &Palladium::resonanceBiasFor, 0.1679f, 10.0 * 0.1679 - 1.645},
        {"resonance", &Palladium::resonanceBiasFor, 0.1681f, 1.4423 * 0.1681 - 0.2073},
        {"resonance", &Palladium::resonanceBiasFor, 0.2199f, 1.4423 * 0.2199 - 0.2073},
        {"resonance", &Palladium::resonanceBiasFor, 0.2201f, 0.11},
        {"gain", &Palladium::gainBiasFor, 0.0252f, 0.0},
        {"gain", &Palladium::gainBiasFor, 0.0254f, 17.8571 * 0.0254 - 0.3418},
        {"gain", &Palladium::gainBiasFor, 0.0280f, 17.8571 * 0.0280 - 0.3418},
        {"gain", &Palladium::gainBiasFor, 0.0282f, 11.3876 * 0.0282 - 0.16},
        {"gain", &Palladium::gainBiasFor, 0.0489f, 11.3876 * 0.0489 - 0.16},
        {"gain", &Palladium::gainBiasFor, 0.0491f, 0.398},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.law(c.envelope), c.bias, 5e-7) << c.path << " at " << c.envelope;
    }
}

TEST(Palladium, BoostActsOnlyWhileOn) {
    const std::vector<float> in = sine(220.0f, 0.3f, kBlock * 100);
    const std::vector<float> a = runBlocks(factoryOf({0.5f, 0.5f, 0.0f, false})(kBlock), in, kBlock);
    const std::vector<float> b = runBlocks(factoryOf({0.5f, 0.5f, 1.0f, false})(kBlock), in, kBlock);
    EXPECT_EQ(a, b);
    const std::vector<float> on = runBlocks(factoryOf({0.5f, 0.5f, 1.0f, true})(kBlock), in, kBlock);
    EXPECT_NE(a, on);
    // A pedal is built with the boost on: left as built it plays as one switched on, not off.
    const auto built = [&](int enable) {
        auto drive = std::make_shared<Palladium>(kBlock, kRate);
        if (enable >= 0) {
            drive->setBoostEnable(enable == 1);
        }
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    const std::vector<float> asBuilt = built(-1);
    EXPECT_EQ(asBuilt, built(1));
    EXPECT_NE(asBuilt, built(0));

    // With the boost off a live boost change still moves the boost gain and the five boost laws, one
    // step per oversampled sample; and the two envelopes (so the bias offsets) run only while the
    // boost is off: with it on they stay at rest and both biases are 0.
    const float perSample = SmoothedValue(0.0f, 49.73592f, kUpRate).getInputWeight();
    const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), 3 * kBlock);
    std::vector<float> loud(kBlock, 0.8f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (bool enabled : {false, true}) {
        Palladium drive(kBlock, kRate);
        drive.setBoostEnable(enabled);
        const float builtGain = drive.getBoostGainSmoother().getCurrent();
        const float builtLowPass = drive.getBoost().getLowPassCutoff().getCurrent();
        drive.setBoost(1.0f, false);
        drive.process(loud.data(), loud.data(), outL.data(), outR.data());
        const SmoothedValue& gain = drive.getBoostGainSmoother();
        EXPECT_NEAR(gain.getCurrent(), builtGain + (gain.getTarget() - builtGain) * reached, 1e-5) << enabled;
        const SmoothedValue& lowPass = drive.getBoost().getLowPassCutoff();
        EXPECT_NEAR(lowPass.getCurrent(), builtLowPass + (4750.0 - builtLowPass) * reached, 1e-5 * 22000.0) << enabled;
        if (enabled) {
            EXPECT_EQ(drive.getResonanceEnvelope().getState(), 0.0f);
            EXPECT_EQ(drive.getGainEnvelope().getState(), 0.0f);
        } else {
            EXPECT_GT(drive.getResonanceEnvelope().getState(), 0.0f);
            EXPECT_GT(drive.getGainEnvelope().getState(), 0.0f);
        }
    }
}

// A fitted curve as the drive builds its stages over it.
template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& table) {
    return CubicSpline<N, float>(table.rows, table.scale, table.lo, table.hi);
}

// The block as its steps, on stages built from their figures: the mean of the inputs, three times up through the
// anti-imaging filter, the 34 Hz high-pass, the preamp curve, the harmonic filter and the 5 Hz
// blocker; the boost path (+2.5 dB, the 23 Hz high-pass, its gain stepped every sample, its curve in
// double, the boost stages and +2.92 dB), taken only while the boost is on; the resonance path (input
// filter, resonance pot, the bias from its envelope while the boost is off added after its curve,
// the saturation, the post filter and +0.8 dB) and the gain path (gain pot, the bias taken off after
// its curve, the saturation and 10^-0.005035); their mix, the 5 Hz blocker, the anti-aliasing filter,
// every third sample, then the output filter, the shelf and the tone stack. Every knob glides from
// where the drive is built, the boost off; half-way the boost comes on and the knobs move again.
TEST(Palladium, TheBlockIsItsStepsBitForBit) {
    constexpr int kBlocks = 120;
    constexpr int kLength = 3 * kBlock;
    Palladium drive(kBlock, kRate);
    std::array<double[4], 100> wideRows{};
    for (std::size_t r = 0; r < wideRows.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            wideRows[r][c] = static_cast<double>(tables::kPalladiumBoostCurve.rows[r][c]);
        }
    }
    CubicSpline<99, double> boostCurve(wideRows.data(), static_cast<double>(tables::kPalladiumBoostCurve.scale),
                                       tables::kPalladiumBoostCurve.lo, tables::kPalladiumBoostCurve.hi);
    auto preampCurve = splineOf(tables::kPalladiumPreampCurve);
    auto resonanceCurve = splineOf(tables::kPalladiumResonanceCurve);
    auto resonanceSaturation = splineOf(tables::kPalladiumResonanceSaturation);
    auto gainCurve = splineOf(tables::kPalladiumGainCurve);
    auto gainSaturation = splineOf(tables::kPalladiumGainSaturation);
    UpDownSampler::UpSampleFilter310 antiImaging, harmonic, antiAliasing;
    OnePoleLag inputHighPass(34.0f, kUpRate, 0.0f), boostHighPass(23.0f, kUpRate, 0.0f);
    OnePoleLag preampBlocker(5.0f, kUpRate, 0.0f), mixBlocker(5.0f, kUpRate, 0.0f);
    AttackReleaseGain resonanceEnvelope(0.0001f, 0.01f, 1.1f, kUpRate), gainEnvelope(0.00005f, 0.01f, 1.2f, kUpRate);
    PalladiumInputFilter inputFilter(kLength, kUpRate);
    PalladiumPostFilter postFilter(kLength, kUpRate);
    PalladiumOutputFilter outputFilter(kBlock, kRate);
    SVLowShelf shelf(-0.4f, 150.0f, 0.707f, kRate);
    // The stages built from their figures and set to 0 at once, as the drive's construction leaves
    // them, then set through their own setters as the drive sets them; the boost gain through its two
    // laws.
    SmoothedValue boostGain(kUpRate);
    PalladiumBoost boost(kLength, kUpRate);
    PalladiumResonanceStage resonanceStage(kLength, kUpRate, -36.33608f);
    PalladiumGainStage gainStage(kLength, kUpRate, -55.673607f);
    PalladiumToneStack toneStack(kBlock, kRate);
    TaperPiecewiseLinear boostKnobLaw, boostGainLaw;
    boostKnobLaw.init(tables::endpoints(tables::kPalladiumBoostKnobLaw));
    boostGainLaw.init(tables::endpoints(tables::kPalladiumBoostGainLaw));
    toneStack.setMidFreq(0.0f, true);
    toneStack.setMidGain(0.0f, true);
    toneStack.setBass(0.0f, true);
    toneStack.setTreble(0.0f, true);
    toneStack.setPresence(0.0f, true);
    toneStack.setLevel(0.0f, true);
    gainStage.setGain(0.0f, true);
    resonanceStage.setResonance(0.0f, true);
    boost.setBoost(0.0f, true);
    boostGain.setTarget(boostGainLaw.calc(std::clamp(boostKnobLaw.calc(0.0f), 0.0f, 1.0f)), true);
    bool boostOn = false;
    const auto setAll = [&](float a, float b, bool on) {
        drive.setMidFreq(a, false);
        drive.setMidGain(b, false);
        drive.setBassGain(1.0f - a, false);
        drive.setTrebGain(b, false);
        drive.setPresence(a, false);
        drive.setLevel(0.5f + 0.5f * b, false);
        drive.setGain(a, false);
        drive.setResonance(b, false);
        drive.setBoost(a, false);
        drive.setBoostEnable(on);
        toneStack.setMidFreq(a, false);
        toneStack.setMidGain(b, false);
        toneStack.setBass(1.0f - a, false);
        toneStack.setTreble(b, false);
        toneStack.setPresence(a, false);
        toneStack.setLevel(0.5f + 0.5f * b, false);
        gainStage.setGain(a, false);
        resonanceStage.setResonance(b, false);
        boost.setBoost(a, false);
        boostGain.setTarget(boostGainLaw.calc(std::clamp(boostKnobLaw.calc(a), 0.0f, 1.0f)));
        boostOn = on;
    };
    setAll(0.7f, 0.4f, false);
    const std::vector<float> left = noise(kBlock * kBlocks, 21, 0.5f), right = noise(kBlock * kBlocks, 22, 0.2f);
    std::vector<float> base(kBlock), main(kLength), boosted(kLength), boostIn(kLength), gainPath(kLength);
    std::vector<double> wide(kLength);
    std::vector<float> outL(kBlock), outR(kBlock);
    double largestResonanceBias = 0.0, largestGainBias = 0.0;
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            setAll(0.2f, 0.9f, true);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        for (int i = 0; i < kBlock; ++i) {
            base[i] = (left[at + i] + right[at + i]) * 0.5f;
        }
        Upsampler().upsample(base.data(), main.data(), kBlock, 3);
        antiImaging.process(main.data(), main.data() + kLength, main.data());
        for (int i = 0; i < kLength; ++i) {
            main[i] = main[i] - inputHighPass.process(main[i]);
            main[i] = preampCurve.calc(main[i]);
        }
        harmonic.process(main.data(), main.data() + kLength, main.data());
        for (int i = 0; i < kLength; ++i) {
            main[i] = main[i] - preampBlocker.process(main[i]);
            boosted[i] = main[i] * Palladium::kBoostInputGain;
            boostIn[i] = boosted[i] - boostHighPass.process(boosted[i]);
            boosted[i] = static_cast<float>(boostCurve.calc(static_cast<double>(boostGain.process() * boostIn[i])));
        }
        boost.process(boosted.data(), kLength);
        for (int i = 0; i < kLength; ++i) {
            boosted[i] *= Palladium::kBoostOutputGain;
            if (boostOn) {
                main[i] = boosted[i];
            }
        }
        gainPath = main;
        inputFilter.process(main.data(), main.data());
        resonanceStage.process(main.data(), main.data());
        gainStage.process(gainPath.data(), gainPath.data());
        for (int i = 0; i < kLength; ++i) {
            const float resonanceBias =
                boostOn ? 0.0f : Palladium::resonanceBiasFor(resonanceEnvelope.process(std::fabs(main[i])));
            const float gainBias =
                boostOn ? 0.0f : Palladium::gainBiasFor(gainEnvelope.process(std::fabs(gainPath[i])));
            largestResonanceBias = std::max(largestResonanceBias, static_cast<double>(resonanceBias));
            largestGainBias = std::max(largestGainBias, static_cast<double>(gainBias));
            main[i] = resonanceSaturation.calc(resonanceCurve.calc(main[i]) + resonanceBias);
            gainPath[i] = gainSaturation.calc(gainCurve.calc(gainPath[i]) - gainBias) * Palladium::kGainTrim;
        }
        postFilter.process(main.data(), main.data());
        for (int i = 0; i < kLength; ++i) {
            main[i] =
                Palladium::kResonanceMix * (main[i] * Palladium::kResonanceTrim) + Palladium::kGainMix * gainPath[i];
            main[i] = main[i] - mixBlocker.process(main[i]);
        }
        antiAliasing.process(main.data(), main.data() + kLength, main.data());
        Downsampler().downsample(main.data(), base.data(), kBlock, 3);
        outputFilter.process(base.data(), base.data());
        shelf.processInPlace(base.data(), kBlock);
        toneStack.process(base.data(), base.data());

        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        drive.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], base[i]) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
    EXPECT_GT(largestResonanceBias, 0.0) << "the resonance path's bias is heard";
    EXPECT_GT(largestGainBias, 0.0) << "the gain path's bias is heard";
}

// Out-of-range knobs act as their ends, a NaN as 0.
TEST(Palladium, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(run({1.5f, 9.0f, 1.5f, true, 3.0f}), run({1.0f, 1.0f, 1.0f, true, 1.0f}));
    EXPECT_EQ(run({nan, -0.3f, -0.3f, false, nan}), run({0.0f, 0.0f, 0.0f, false, 0.0f}));
    // The boost knob below 0 where the boost is heard.
    EXPECT_EQ(run({0.5f, 0.5f, -0.3f, true, 0.8f}), run({0.5f, 0.5f, 0.0f, true, 0.8f}));
    EXPECT_EQ(run({0.5f, 0.5f, nan, true, 0.8f}), run({0.5f, 0.5f, 0.0f, true, 0.8f}));
}

TEST(Palladium, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.3f, 0.7f, true, 0.2f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 400);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    // Built at level 0 (position 0.001), the gliding pedal starts far quieter than level 0.2 settles.
    EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)),
              0.5f * peakOf(direct, in.size() / 2));
}

TEST(Palladium, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<Palladium>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, step % 3 == 0, b}, step % 2 == 0);
                drive->setBassGain(a, step % 2 == 0);
                drive->setMidFreq(b, step % 2 == 0);
            },
            amplitude, 8.0f);
    }
}

// The two inputs apart: the preamp hears their mean, with and without its boost.
TEST(Palladium, TheStereoFormHearsTheInputsMean) {
    for (const bool boost : {false, true}) {
        expectStereoFormHearsTheAverage<Palladium>(
            [boost] {
                auto amp = std::make_shared<Palladium>(kBlock, kRate);
                amp->setGain(0.7f, true);
                amp->setLevel(0.8f, true);
                amp->setBoost(0.5f, true);
                amp->setBoostEnable(boost);
                return amp;
            },
            kBlock, boost ? "Palladium, boost on" : "Palladium");
    }
}

// Every knob jumps with the init flag and glides without it, the boost switched in.
TEST(Palladium, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Palladium>(
        "Palladium",
        [](int blockSize) {
            auto d = std::make_shared<Palladium>(blockSize, kRate);
            d->setBoostEnable(true);
            for (void (Palladium::*set)(float, bool) :
                 {&Palladium::setMidFreq, &Palladium::setMidGain, &Palladium::setBassGain, &Palladium::setTrebGain,
                  &Palladium::setPresence, &Palladium::setLevel, &Palladium::setGain, &Palladium::setResonance,
                  &Palladium::setBoost}) {
                (d.get()->*set)(0.4f, true);
            }
            return d;
        },
        stereoRun<Palladium>, kBlock,
        {{"mid frequency", [](Palladium& d, bool f) { d.setMidFreq(0.9f, f); }},
         {"mid gain", [](Palladium& d, bool f) { d.setMidGain(0.9f, f); }},
         {"bass", [](Palladium& d, bool f) { d.setBassGain(0.9f, f); }},
         {"treble", [](Palladium& d, bool f) { d.setTrebGain(0.9f, f); }},
         {"presence", [](Palladium& d, bool f) { d.setPresence(0.9f, f); }},
         {"level", [](Palladium& d, bool f) { d.setLevel(0.9f, f); }},
         {"gain", [](Palladium& d, bool f) { d.setGain(0.9f, f); }},
         {"resonance", [](Palladium& d, bool f) { d.setResonance(0.9f, f); }},
         {"boost", [](Palladium& d, bool f) { d.setBoost(0.9f, f); }}});
}

} // namespace

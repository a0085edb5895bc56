#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ReverbChecks.h"
#include "reverb/BVLargePlate/BVLargePlate.h"
#include "reverb/BVSmallPlate/BVSmallPlate.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/BVReverbEngine.h"
#include "reverb/common/BVReverbVoicings.h"
#include "tables/BVPlateTables.h"
#include "tables/TwoTankSpringConfigs.h"

// Every control takes its value by constant reference and no init flag: init and set make the same call.
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setWetDryMix), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setDecay), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setDiffusion), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setEarlyLateBalance), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setHighEq), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setLowEq), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setHighDampGaindB), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVLargePlate::setLowDampGaindB), void (BVLargePlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setWetDryMix), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setDecay), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setDiffusion), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setEarlyLateBalance), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setHighEq), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setLowEq), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setHighDamping), void (BVSmallPlate::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&BVSmallPlate::setLowDamping), void (BVSmallPlate::*)(const float&)>);

namespace {

using namespace reverbtest;

// The side-by-side block run is the chain of BiQuad steps, bit for bit: for the plate's 30 and the
// spring's 90 sections, over blocks of 1, 3, 7, 8, 77 and 512 samples (fewer and more samples than
// the sections of a group), in place and not, and across block joins.
TEST(AllpassSectionCascade, TheBlockRunIsTheChainOfBiQuadStepsBitForBit) {
    std::vector<float> input(4000);
    std::uint32_t state = 12345u;
    for (std::size_t n = 0; n < input.size(); ++n) {
        state = state * 1664525u + 1013904223u;
        input[n] = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * (n % 700 < 350 ? 1.0f : 1e-30f);
    }
    const auto check = [&input](const auto& table) {
        std::vector<BiQuad> chain(table.size());
        for (std::size_t s = 0; s < table.size(); ++s) {
            const float c[BiQuad::kNumCoefficients] = {table[s][0], table[s][1], 1.0f, table[s][0], table[s][1]};
            chain[s].setCoefficients(c);
        }
        std::vector<float> expected(input.size());
        for (std::size_t n = 0; n < input.size(); ++n) {
            float x = input[n];
            for (BiQuad& section : chain) {
                x = section.processSample(x);
            }
            expected[n] = x;
        }
        for (int block : {1, 3, 7, 8, 77, 512}) {
            for (bool inPlace : {false, true}) {
                AllpassSectionCascade<std::tuple_size_v<std::decay_t<decltype(table)>>> cascade(table);
                std::vector<float> buffer = input;
                std::vector<float> out(input.size());
                for (std::size_t n = 0; n < input.size(); n += static_cast<std::size_t>(block)) {
                    const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(block), input.size() - n));
                    cascade.process(buffer.data() + n, buffer.data() + n + count, (inPlace ? buffer.data() : out.data()) + n);
                }
                const std::vector<float>& got = inPlace ? buffer : out;
                ASSERT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0)
                    << table.size() << " sections, blocks of " << block << (inPlace ? ", in place" : "");
            }
        }
    };
    check(tables::kBVLargePlateAllpassLeft);
    std::array<std::array<float, 2>, 90> springTank{};
    for (std::size_t s = 0; s < springTank.size(); ++s) {
        springTank[s] = {tables::kTwoTankSpringTank1Sections[s].a1, tables::kTwoTankSpringTank1Sections[s].a2};
    }
    check(springTank);
}

TEST(PlateFir, AnImpulseReturnsTheTapsInOrderAndTheTablesKeepTheirEnergy) {
    for (const tables::BVPlateFir* table : {&tables::kBVPlateFirLeft, &tables::kBVPlateFirRight}) {
        PlateFir fir(*table);
        std::vector<float> x(300, 0.0f);
        x[0] = 1.0f;
        fir.process(x.data(), x.data() + 150, x.data()); // in place, in two calls
        fir.process(x.data() + 150, x.data() + 300, x.data() + 150);
        double energy = 0.0;
        for (int i = 0; i < 300; ++i) {
            const float expected = i < tables::kBVPlateFirTaps ? (*table)[static_cast<std::size_t>(i)] : 0.0f;
            ASSERT_EQ(x[static_cast<std::size_t>(i)], expected) << i;
            energy += double(expected) * expected;
        }
        EXPECT_NEAR(energy, 63.98, 0.01);
        double previous = 1e9;
        for (int block = 0; block < 8; ++block) {
            double e = 0.0;
            for (int i = 16 * block; i < 16 * block + 16; ++i) {
                e += double((*table)[static_cast<std::size_t>(i)]) * (*table)[static_cast<std::size_t>(i)];
            }
            EXPECT_LT(e, previous) << "block " << block;
            previous = e;
        }
    }
    EXPECT_NE(tables::kBVPlateFirLeft, tables::kBVPlateFirRight);
}

// Each FIR table's own figures: its opening eight and closing four taps, the energy of its first and
// last block of 16 taps, and its sum of squares.
TEST(PlateFir, EachTableHoldsItsStatedTapsAndEnergies) {
    struct Case {
        const char* side;
        const tables::BVPlateFir& table;
        std::array<float, 8> first;
        std::array<float, 4> last;
        double firstBlock;
        double lastBlock;
    };
    const Case cases[] = {
        {"left",
         tables::kBVPlateFirLeft,
         {0.06521174f, -0.69934386f, -0.87340534f, -2.1660464f, 0.92271936f, 0.987479f, 0.28744638f, 1.5780239f},
         {-7.982545e-3f, -1.7895447e-3f, -4.7631897e-3f, 1.497248e-3f},
         30.2,
         0.003},
        {"right",
         tables::kBVPlateFirRight,
         {-1.817503f, -0.68985367f, -2.3253493f, 2.9092004f, 1.0191365f, -1.5471842f, -2.402116f, -2.1519163f},
         {-5.9917714e-3f, -3.9523775e-3f, -2.6310654e-3f, 1.431165e-3f},
         44.2,
         0.001},
    };
    const auto blockEnergy = [](const tables::BVPlateFir& table, std::size_t block) {
        double e = 0.0;
        for (std::size_t i = 16 * block; i < 16 * block + 16; ++i) {
            e += double(table[i]) * table[i];
        }
        return e;
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(c.table[i], c.first[i]) << c.side << " tap " << i;
        }
        for (std::size_t i = 0; i < c.last.size(); ++i) {
            EXPECT_EQ(c.table[tables::kBVPlateFirTaps - 4 + i], c.last[i]) << c.side << " closing tap " << i;
        }
        EXPECT_NEAR(blockEnergy(c.table, 0), c.firstBlock, 0.05) << c.side;
        EXPECT_NEAR(blockEnergy(c.table, 7), c.lastBlock, 0.0005) << c.side;
        double squares = 0.0;
        for (float v : c.table) {
            squares += double(v) * v;
        }
        EXPECT_NEAR(squares, 63.98, 0.005) << c.side;
    }
}

// Noise in blocks of uneven lengths walks the ring's write position through every place, so each
// output reads its 128 taps across the wrap at every split: each is the convolution sum.
TEST(PlateFir, NoiseGivesTheConvolutionSumAtEveryRingPosition) {
    std::vector<float> x(700);
    std::uint32_t state = 12345u;
    for (float& v : x) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    PlateFir fir(tables::kBVPlateFirRight);
    std::vector<float> y(x.size());
    std::size_t at = 0;
    for (std::size_t length : {1u, 7u, 128u, 37u, 129u, 3u, 200u, 195u}) {
        fir.process(x.data() + at, x.data() + at + length, y.data() + at);
        at += length;
    }
    ASSERT_EQ(at, x.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        double expected = 0.0;
        for (std::size_t i = 0; i < tables::kBVPlateFirTaps && i <= n; ++i) {
            expected += double(tables::kBVPlateFirRight[i]) * x[n - i];
        }
        // A double sum; the FIR sums its taps in float, in its ring's order.
        ASSERT_NEAR(y[n], expected, 1e-4) << n;
    }
}

// The four all-pass tables, section by section as the plates state them: {a1, a2} of the large
// plate's left and right, then the small plate's left and right.
TEST(PlateAllpassCascade, TheTablesHoldTheStatedSections) {
    const float stated[tables::kBVPlateAllpassSections][8] = {
        {-1.989443f, 0.989482f, -1.98927f, 0.989304f, -1.969854f, 0.970095f, -1.980309f, 0.980418f},
        {-1.975199f, 0.975372f, -1.987684f, 0.987736f, -1.956499f, 0.957006f, -1.971003f, 0.971237f},
        {-1.955118f, 0.955655f, -1.98544f, 0.985528f, -1.93766f, 0.938706f, -1.956835f, 0.95735f},
        {-1.929964f, 0.931246f, -1.982615f, 0.982767f, -1.914044f, 0.916038f, -1.938153f, 0.939205f},
        {-1.900205f, 0.902783f, -1.979254f, 0.979506f, -1.88608f, 0.889584f, -1.915181f, 0.917151f},
        {-1.866172f, 0.870783f, -1.975385f, 0.975785f, -1.854069f, 0.859814f, -1.888077f, 0.891497f},
        {-1.828115f, 0.835694f, -1.971026f, 0.971633f, -1.818235f, 0.827134f, -1.856965f, 0.86253f},
        {-1.786233f, 0.797923f, -1.966191f, 0.967075f, -1.778759f, 0.791912f, -1.821942f, 0.830536f},
        {-1.740691f, 0.757855f, -1.960886f, 0.962133f, -1.735787f, 0.754493f, -1.78309f, 0.795797f},
        {-1.691628f, 0.715857f, -1.955119f, 0.956824f, -1.689443f, 0.715205f, -1.740479f, 0.758599f},
        {-1.639164f, 0.672283f, -1.94889f, 0.951165f, -1.639838f, 0.674368f, -1.69417f, 0.719234f},
        {-1.583406f, 0.627484f, -1.942202f, 0.945171f, -1.587069f, 0.632292f, -1.644218f, 0.678f},
        {-1.524447f, 0.581802f, -1.935054f, 0.938854f, -1.531224f, 0.589284f, -1.590677f, 0.635204f},
        {-1.462374f, 0.535581f, -1.927444f, 0.932228f, -1.472389f, 0.545648f, -1.533597f, 0.59116f},
        {-1.397264f, 0.489159f, -1.91937f, 0.925304f, -1.410642f, 0.501685f, -1.473027f, 0.546192f},
        {-1.329191f, 0.442875f, -1.910827f, 0.918092f, -1.346063f, 0.457698f, -1.409019f, 0.500634f},
        {-1.258222f, 0.397071f, -1.901813f, 0.910604f, -1.278728f, 0.413987f, -1.341627f, 0.454826f},
        {-1.184423f, 0.352085f, -1.892323f, 0.902848f, -1.208715f, 0.370854f, -1.270907f, 0.409122f},
        {-1.107853f, 0.308261f, -1.882353f, 0.894835f, -1.136102f, 0.3286f, -1.196919f, 0.363882f},
        {-1.028573f, 0.26594f, -1.871896f, 0.886573f, -1.060971f, 0.287531f, -1.119731f, 0.319479f},
        {-0.946641f, 0.225469f, -1.860949f, 0.878071f, -0.983406f, 0.247951f, -1.039414f, 0.276293f},
        {-0.862111f, 0.187194f, -1.849505f, 0.869338f, -0.903494f, 0.210167f, -0.956048f, 0.234715f},
        {-0.775039f, 0.151464f, -1.837561f, 0.860382f, -0.821328f, 0.174487f, -0.86972f, 0.195145f},
        {-0.685481f, 0.118633f, -1.82511f, 0.851211f, -0.737005f, 0.141223f, -0.780527f, 0.157992f},
        {-0.59349f, 0.089052f, -1.812147f, 0.841833f, -0.650627f, 0.110685f, -0.688576f, 0.123677f},
        {-0.499122f, 0.063081f, -1.798669f, 0.832255f, -0.562302f, 0.08319f, -0.593982f, 0.092628f},
        {-0.402431f, 0.041076f, -1.784669f, 0.822486f, -0.472145f, 0.059054f, -0.496874f, 0.065283f},
        {-0.303474f, 0.023401f, -1.770145f, 0.812532f, -0.380278f, 0.038596f, -0.397392f, 0.042091f},
        {-0.202306f, 0.01042f, -1.755091f, 0.802401f, -0.286829f, 0.022136f, -0.29569f, 0.023508f},
        {-0.098987f, 0.0025f, -1.739505f, 0.7921f, -0.191935f, 0.01f, -0.191935f, 0.01f},
    };
    const tables::BVPlateAllpasses* tablesInOrder[] = {
        &tables::kBVLargePlateAllpassLeft, &tables::kBVLargePlateAllpassRight, &tables::kBVSmallPlateAllpassLeft,
        &tables::kBVSmallPlateAllpassRight};
    const char* names[] = {"large left", "large right", "small left", "small right"};
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t s = 0; s < tables::kBVPlateAllpassSections; ++s) {
            EXPECT_EQ((*tablesInOrder[t])[s][0], stated[s][2 * t]) << names[t] << " a1 of section " << s;
            EXPECT_EQ((*tablesInOrder[t])[s][1], stated[s][2 * t + 1]) << names[t] << " a2 of section " << s;
        }
    }
}

// The cascade holds the thirty sections' (w1, w2) pairs, zeroed, then a row (a1, a2, b2, b1, b0) per
// section, and a block leaves each section's states in its own pair: after the samples 1, 0 the
// first section holds (w1, w2) = (-a1, 1).
TEST(PlateAllpassCascade, HoldsStatePairsThenFiveCoefficientRowsPerSection) {
    constexpr std::size_t kSections = tables::kBVPlateAllpassSections;
    static_assert(std::is_standard_layout_v<PlateAllpassCascade> && std::is_trivially_copyable_v<PlateAllpassCascade>);
    static_assert(sizeof(PlateAllpassCascade) == (2 + 5) * kSections * sizeof(float));
    const auto fields = [](const PlateAllpassCascade& cascade) {
        std::array<float, (2 + 5) * kSections> f{};
        std::memcpy(f.data(), &cascade, sizeof f);
        return f;
    };
    const tables::BVPlateAllpasses& table = tables::kBVSmallPlateAllpassRight;
    PlateAllpassCascade cascade(table);
    const auto built = fields(cascade);
    for (std::size_t s = 0; s < kSections; ++s) {
        EXPECT_EQ(built[2 * s], 0.0f) << "w1 of section " << s;
        EXPECT_EQ(built[2 * s + 1], 0.0f) << "w2 of section " << s;
        const float* row = built.data() + 2 * kSections + 5 * s;
        const float expected[5] = {table[s][0], table[s][1], 1.0f, table[s][0], table[s][1]};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(row[c], expected[c]) << "coefficient " << c << " of section " << s;
        }
    }
    float x[2] = {1.0f, 0.0f};
    cascade.process(x, x + 2, x);
    const auto run = fields(cascade);
    EXPECT_EQ(run[0], -table[0][0]);
    EXPECT_EQ(run[1], 1.0f);
    EXPECT_EQ(std::memcmp(run.data() + 2 * kSections, built.data() + 2 * kSections, 5 * kSections * sizeof(float)), 0);
}

// Each section is an all-pass: the cascade's impulse response carries the impulse's energy, and a
// steady sine keeps its amplitude.
TEST(PlateAllpassCascade, EveryTableChangesOnlyThePhase) {
    for (const tables::BVPlateAllpasses* table :
         {&tables::kBVLargePlateAllpassLeft, &tables::kBVLargePlateAllpassRight, &tables::kBVSmallPlateAllpassLeft,
          &tables::kBVSmallPlateAllpassRight}) {
        PlateAllpassCascade cascade(*table);
        std::vector<float> x(static_cast<std::size_t>(kRate), 0.0f);
        x[0] = 1.0f;
        cascade.process(x.data(), x.data() + x.size(), x.data());
        double energy = 0.0;
        for (float v : x) {
            energy += double(v) * v;
        }
        EXPECT_NEAR(energy, 1.0, 2e-3);
        for (float hz : {100.0f, 1000.0f, 8000.0f}) {
            PlateAllpassCascade sine(*table);
            EXPECT_NEAR(steadySinePeak(sine, hz), 1.0f, 5e-3f) << hz << " Hz"; // float rounding near the poles
        }
    }
}

TEST(BVPlateReverbs, ControlsMapOntoTheEngineAndTheMixers) {
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    const float law02 = large.getEngine().mixGain(0.2f);
    const float law05 = StandardTaper("t20").calc(0.5f / 0.52f);
    const StandardTaper t20("t20");
    expectSetterCases(
        {
            {"built, dry at the law of 0.5", [] {}, [&] { return large.getDryTarget(); }, law05},
            {"built, wet at the law of 0.5 x wetLevel", [] {}, [&] { return small.getWetTarget(); },
             law05 * 0.125892535f},
            {"large Decay 0", [&] { large.setDecay(0.0f); }, [&] { return large.getEngine().getDecay(); }, 0.48f},
            {"large Decay 1", [&] { large.setDecay(1.0f); }, [&] { return large.getEngine().getDecay(); }, 0.8f},
            {"small Decay 0", [&] { small.setDecay(0.0f); }, [&] { return small.getEngine().getDecay(); }, 0.28f},
            {"small Decay 1", [&] { small.setDecay(1.0f); }, [&] { return small.getEngine().getDecay(); }, 0.71f},
            {"large Diffusion 0", [&] { large.setDiffusion(0.0f); }, [&] { return large.getEngine().getDiffusion(); },
             0.5f},
            {"small Diffusion 0", [&] { small.setDiffusion(0.0f); }, [&] { return small.getEngine().getDiffusion(); },
             0.3f},
            {"large Diffusion 1", [&] { large.setDiffusion(1.0f); }, [&] { return large.getEngine().getDiffusion(); },
             0.82f},
            {"small Diffusion 1", [&] { small.setDiffusion(1.0f); }, [&] { return small.getEngine().getDiffusion(); },
             0.72f},
            {"large HighDampGaindB 0", [&] { large.setHighDampGaindB(0.0f); },
             [&] { return large.getEngine().getHighCutGainDb(); }, -0.05f},
            {"large LowDampGaindB -20", [&] { large.setLowDampGaindB(-20.0f); },
             [&] { return large.getEngine().getLowCutGainDb(); }, -5.0f},
            {"small HighDamping 0", [&] { small.setHighDamping(0.0f); },
             [&] { return small.getEngine().getHighCutGainDb(); }, -5.0f},
            {"small LowDamping 1", [&] { small.setLowDamping(1.0f); },
             [&] { return small.getEngine().getLowCutGainDb(); }, -0.05f},
            {"HighEq 0.5", [&] { large.setHighEq(0.5f); }, [&] { return large.getEngine().getHighShelfGainDb(); },
             0.0f},
            {"HighEq 1", [&] { small.setHighEq(1.0f); }, [&] { return small.getEngine().getHighShelfGainDb(); }, 9.0f},
            {"high shelf 14 dB passed on directly", [&] { small.setHighShelfGaindB(14.0f); },
             [&] { return small.getEngine().getHighShelfGainDb(); }, 14.0f},
            {"WetDryMix 1, dry", [&] { large.setWetDryMix(1.0f); }, [&] { return large.getDryTarget(); }, 0.0f},
            {"WetDryMix 1, wet", [] {}, [&] { return large.getWetTarget(); }, 0.1f},
            {"small WetDryMix 1, wet", [&] { small.setWetDryMix(1.0f); }, [&] { return small.getWetTarget(); },
             0.125892535f},
            // The mix law's knee at 0.52, on each side: a share of 0.52 or more is whole, below it "t20"
            // of share / 0.52 (0.51 already falls short of 1).
            {"WetDryMix 0.52, wet whole", [&] { large.setWetDryMix(0.52f); }, [&] { return large.getWetTarget(); },
             0.1f},
            {"WetDryMix 0.52, dry", [] {}, [&] { return large.getDryTarget(); }, t20.calc(0.48f / 0.52f)},
            {"WetDryMix 0.51, wet below the knee", [&] { large.setWetDryMix(0.51f); },
             [&] { return large.getWetTarget(); }, t20.calc(0.51f / 0.52f) * 0.1f},
            {"WetDryMix 0.7, wet", [&] { small.setWetDryMix(0.7f); }, [&] { return small.getWetTarget(); },
             0.125892535f},
            {"WetDryMix 0.7, dry", [] {}, [&] { return small.getDryTarget(); }, t20.calc(0.3f / 0.52f)},
            {"WetDryMix 0.3, wet", [&] { small.setWetDryMix(0.3f); }, [&] { return small.getWetTarget(); },
             t20.calc(0.3f / 0.52f) * 0.125892535f},
            {"WetDryMix 0.3, dry whole", [] {}, [&] { return small.getDryTarget(); }, 1.0f},
            {"WetDryMix 0.48, dry whole", [&] { large.setWetDryMix(0.48f); }, [&] { return large.getDryTarget(); },
             1.0f},
            {"WetDryMix 0.48, wet", [] {}, [&] { return large.getWetTarget(); }, t20.calc(0.48f / 0.52f) * 0.1f},
            {"WetDryMix 0.49, dry below the knee", [&] { large.setWetDryMix(0.49f); },
             [&] { return large.getDryTarget(); }, t20.calc(0.51f / 0.52f)},
            // The plates' own mix law, on either side of its knee and at its ends.
            {"large mixGain 0.52", [] {}, [&] { return large.mixGain(0.52f); }, 1.0f},
            {"large mixGain 0.51", [] {}, [&] { return large.mixGain(0.51f); }, t20.calc(0.51f / 0.52f)},
            {"small mixGain 0.2", [] {}, [&] { return small.mixGain(0.2f); }, t20.calc(0.2f / 0.52f)},
            {"small mixGain 0", [] {}, [&] { return small.mixGain(0.0f); }, 0.0f},
            {"small mixGain 1", [] {}, [&] { return small.mixGain(1.0f); }, 1.0f},
            // The large plate's damping in dB between its ends, and the engine's -0.2 dB ceiling from
            // either side, a quarter on each stage.
            {"large HighDampGaindB -10", [&] { large.setHighDampGaindB(-10.0f); },
             [&] { return large.getEngine().getHighCutGainDb(); }, -2.5f},
            {"large LowDampGaindB -0.3, under the ceiling", [&] { large.setLowDampGaindB(-0.3f); },
             [&] { return large.getEngine().getLowCutGainDb(); }, -0.075f},
            {"large LowDampGaindB -0.1, held at -0.2", [&] { large.setLowDampGaindB(-0.1f); },
             [&] { return large.getEngine().getLowCutGainDb(); }, -0.05f},
            {"small LowDamping 0.5", [&] { small.setLowDamping(0.5f); },
             [&] { return small.getEngine().getLowCutGainDb(); }, -2.5f},
            // Each damping control at its other end, and past its low end passed on as it comes (the
            // plates hold none; only the engine's -0.2 dB ceiling bounds the top).
            {"large HighDampGaindB -20", [&] { large.setHighDampGaindB(-20.0f); },
             [&] { return large.getEngine().getHighCutGainDb(); }, -5.0f},
            {"large HighDampGaindB -30, past the end", [&] { large.setHighDampGaindB(-30.0f); },
             [&] { return large.getEngine().getHighCutGainDb(); }, -7.5f},
            {"large LowDampGaindB 0", [&] { large.setLowDampGaindB(0.0f); },
             [&] { return large.getEngine().getLowCutGainDb(); }, -0.05f},
            {"large LowDampGaindB -26, past the end", [&] { large.setLowDampGaindB(-26.0f); },
             [&] { return large.getEngine().getLowCutGainDb(); }, -6.5f},
            {"small HighDamping 1", [&] { small.setHighDamping(1.0f); },
             [&] { return small.getEngine().getHighCutGainDb(); }, -0.05f},
            {"small HighDamping -0.5, past the end", [&] { small.setHighDamping(-0.5f); },
             [&] { return small.getEngine().getHighCutGainDb(); }, -7.5f},
            {"small LowDamping 0", [&] { small.setLowDamping(0.0f); },
             [&] { return small.getEngine().getLowCutGainDb(); }, -5.0f},
            {"small LowDamping -0.2, past the end", [&] { small.setLowDamping(-0.2f); },
             [&] { return small.getEngine().getLowCutGainDb(); }, -6.0f},
            {"balance 0, early", [&] { large.setEarlyLateBalance(0.0f); }, [&] { return large.getEarlyTarget(); },
             0.891250908f},
            {"balance 0, late", [] {}, [&] { return large.getLateTarget(); }, law02},
            // a = 0.6 x balance + 0.2: 0.5 at the middle, 0.8 at the top.
            {"balance 0.5, early", [&] { large.setEarlyLateBalance(0.5f); }, [&] { return large.getEarlyTarget(); },
             law05 * 0.891250908f},
            {"balance 0.5, late", [] {}, [&] { return large.getLateTarget(); }, law05},
            // Either side of the late gain's knee, a = 0.52 at balance 0.5333: just under it the late
            // gain is still on the taper; just past it and further up it is whole, while the early gain
            // takes the taper of 1 - a.
            {"balance 0.53, late under the knee", [&] { large.setEarlyLateBalance(0.53f); },
             [&] { return large.getLateTarget(); }, t20.calc(0.518f / 0.52f)},
            {"balance 0.53, early", [] {}, [&] { return large.getEarlyTarget(); },
             t20.calc(0.482f / 0.52f) * 0.891250908f},
            {"balance 0.54, late past the knee", [&] { small.setEarlyLateBalance(0.54f); },
             [&] { return small.getLateTarget(); }, 1.0f},
            {"balance 0.54, early", [] {}, [&] { return small.getEarlyTarget(); }, t20.calc(0.476f / 0.52f)},
            {"balance 0.7, late", [&] { large.setEarlyLateBalance(0.7f); }, [&] { return large.getLateTarget(); },
             1.0f},
            {"balance 0.7, early", [] {}, [&] { return large.getEarlyTarget(); },
             t20.calc(0.38f / 0.52f) * 0.891250908f},
            {"balance 1, early", [&] { small.setEarlyLateBalance(1.0f); }, [&] { return small.getEarlyTarget(); },
             law02},
            {"balance 1, late", [] {}, [&] { return small.getLateTarget(); }, 1.0f},
            {"large early delay at its cap, right", [&] { large.setEarlyDelay(400.0f); },
             [&] { return large.getEarlyDelayTargetRight(); }, std::floor(0.25f * kRate)},
            {"large early delay at its cap, left", [] {}, [&] { return large.getEarlyDelayTargetLeft(); },
             std::floor(0.25f * 0.98f * kRate)},
            {"small early delay 100 ms, left", [&] { small.setEarlyDelay(100.0f); },
             [&] { return small.getEarlyDelayTargetLeft(); }, std::floor(0.1f * 0.96f * kRate)},
            // Below the caps both sides take the whole samples under the delay, the right one too
            // (441.88 and 339.57 samples at 44.1 kHz; the left 433.04 and 325.99).
            {"large early delay 10.02 ms, right", [&] { large.setEarlyDelay(10.02f); },
             [&] { return large.getEarlyDelayTargetRight(); }, 441.0f},
            {"large early delay 10.02 ms, left", [] {}, [&] { return large.getEarlyDelayTargetLeft(); }, 433.0f},
            {"small early delay 7.7 ms, right", [&] { small.setEarlyDelay(7.7f); },
             [&] { return small.getEarlyDelayTargetRight(); }, 339.0f},
            {"small early delay 7.7 ms, left", [] {}, [&] { return small.getEarlyDelayTargetLeft(); }, 325.0f},
            {"WetDryMix +inf held at 1, dry", [&] { large.setWetDryMix(INFINITY); },
             [&] { return large.getDryTarget(); }, 0.0f},
            {"WetDryMix +inf held at 1, wet", [] {}, [&] { return large.getWetTarget(); }, 0.1f},
            {"WetDryMix NaN as 0, dry", [&] { large.setWetDryMix(NAN); }, [&] { return large.getDryTarget(); }, 1.0f},
            {"early delay +inf held at the cap, right", [&] { large.setEarlyDelay(INFINITY); },
             [&] { return large.getEarlyDelayTargetRight(); }, std::floor(0.25f * kRate)},
            {"early delay -inf as 0, right", [&] { large.setEarlyDelay(-INFINITY); },
             [&] { return large.getEarlyDelayTargetRight(); }, 0.0f},
            {"WetDryMix 2 held at 1, dry", [&] { small.setWetDryMix(2.0f); }, [&] { return small.getDryTarget(); },
             0.0f},
            {"WetDryMix -1 held at 0, dry", [&] { small.setWetDryMix(-1.0f); }, [&] { return small.getDryTarget(); },
             1.0f},
            {"WetDryMix -1 held at 0, wet", [] {}, [&] { return small.getWetTarget(); }, 0.0f},
            {"HighEq 0", [&] { large.setHighEq(0.0f); }, [&] { return large.getEngine().getHighShelfGainDb(); },
             -9.0f},
            {"HighEq 0.25", [&] { large.setHighEq(0.25f); }, [&] { return large.getEngine().getHighShelfGainDb(); },
             -4.5f},
            // The balance is not held in 0..1: a = 0.6 x balance + 0.2 runs on past either end.
            {"balance -0.5, late", [&] { large.setEarlyLateBalance(-0.5f); }, [&] { return large.getLateTarget(); },
             large.getEngine().mixGain(-0.1f)},
            {"balance -0.5, early", [] {}, [&] { return large.getEarlyTarget(); }, 0.891250908f},
            {"balance 1.5, early", [&] { small.setEarlyLateBalance(1.5f); }, [&] { return small.getEarlyTarget(); },
             small.getEngine().mixGain(-0.1f)},
            {"balance 1.5, late", [] {}, [&] { return small.getLateTarget(); }, 1.0f},
            // Infinities run on through the law as well: a past the knee keeps the late gain whole,
            // and "t20" of minus infinity is -1/15; a NaN counts as 0.
            {"balance +inf, late", [&] { large.setEarlyLateBalance(INFINITY); },
             [&] { return large.getLateTarget(); }, 1.0f},
            {"balance +inf, early", [] {}, [&] { return large.getEarlyTarget(); }, -0.891250908f / 15.0f},
            {"balance -inf, late", [&] { small.setEarlyLateBalance(-INFINITY); },
             [&] { return small.getLateTarget(); }, -1.0f / 15.0f},
            {"balance -inf, early", [] {}, [&] { return small.getEarlyTarget(); }, 1.0f},
            {"balance NaN as 0, early", [&] { large.setEarlyLateBalance(NAN); },
             [&] { return large.getEarlyTarget(); }, 0.891250908f},
            {"balance NaN as 0, late", [] {}, [&] { return large.getLateTarget(); }, law02},
        },
        2e-4f);
}

// The plates' linear laws between their ends, to the float the engine receives: Decay 0.48 +
// 0.32000002 x and 0.28 + 0.42999998 x, Diffusion 0.5 + 0.32 x and 0.3 + 0.42000002 x, the small
// plate's damping 20 x - 20 dB (quartered per section); the small plate's early delays stop at
// 0.12 s, the left at 0.96 of it.
// The further setters pass their values to the engine unchanged; the low-shelf gain among them
// reaches the output shelves at once, past the per-block LowEq glide, whose target it leaves.
template <typename Plate> void expectForwarders(const char* name) {
    SCOPED_TRACE(name);
    Plate plate(kBlock, kRate);
    const BVReverbEngine& e = plate.getEngine();
    plate.setLowEq(0.75f); // a glide target of 4.5 dB
    expectSetterCases(
        {
            {"low shelf 5 dB at once", [&] { plate.setLowShelfGaindB(5.0f); }, [&] { return e.getLowShelfGainDb(); },
             5.0f},
            {"low shelf glide target kept", [] {}, [&] { return plate.getLowShelfGainSmoother().getTarget(); }, 4.5f},
            {"high shelf -3 dB", [&] { plate.setHighShelfGaindB(-3.0f); }, [&] { return e.getHighShelfGainDb(); },
             -3.0f},
            {"high shelf 2500 Hz", [&] { plate.setHighShelfFreq(2500.0f); }, [&] { return e.getHighShelfFreq(); },
             2500.0f},
            {"low shelf 240 Hz", [&] { plate.setLowShelfFreq(240.0f); }, [&] { return e.getLowShelfFreq(); }, 240.0f},
            {"high cut 5000 Hz", [&] { plate.setHighCutFreq(5000.0f); }, [&] { return e.getHighCutFreq(); }, 5000.0f},
            {"low cut 120 Hz", [&] { plate.setLowCutFreq(120.0f); }, [&] { return e.getLowCutFreq(); }, 120.0f},
            {"damping 0.4", [&] { plate.setDamping(0.4f); }, [&] { return e.getDampingPole(); }, 0.4f},
            {"input diffusion on", [&] { plate.setInputDiffusion(true); },
             [&] { return e.getInputDiffusion() ? 1.0f : 0.0f; }, 1.0f},
            {"tank size 30 ms", [&] { plate.setTankSizeMs(30.0f); }, [&] { return e.getTankSizeMs(); }, 30.0f},
            {"tank size 50 %", [&] { plate.setTankSizePercent(50.0f); },
             [&] { return e.getOuterDelay(0) / (0.03f * kRate); }, 0.5f * 0.317f},
            {"line size 60 ms", [&] { plate.setLineSizeMs(60.0f); }, [&] { return e.getLineSizeMs(); }, 60.0f},
            {"line size 50 %", [&] { plate.setLineSizePercent(50.0f); },
             [&] { return e.getLineLength(0) / (0.06f * kRate); }, 0.5f},
            {"outer depth 0.3", [&] { plate.setOuterModDepth(0.3f); }, [&] { return e.getOuterModDepth(); }, 0.3f},
            {"inner depth 0.6", [&] { plate.setInnerModDepth(0.6f); }, [&] { return e.getInnerModDepth(); }, 0.6f},
            {"outer range 2 ms", [&] { plate.setOuterModRangeMs(2.0f); }, [&] { return e.getOuterModRangeMs(); },
             2.0f},
            {"inner range 1.5 ms", [&] { plate.setInnerModRangeMs(1.5f); }, [&] { return e.getInnerModRangeMs(); },
             1.5f},
            {"outer rate 50 %", [&] { plate.setOuterRateScale(50.0f); }, [&] { return e.getOuterRateScale(); },
             0.5f},
            {"inner rate 150 %", [&] { plate.setInnerRateScale(150.0f); }, [&] { return e.getInnerRateScale(); },
             1.5f},
            {"outer damping 0.2", [&] { plate.setOuterDamping(0.2f); },
             [&] { return e.getOuterDampingCoefficient(); }, 0.2f},
            {"inner damping 0.7", [&] { plate.setInnerDamping(0.7f); },
             [&] { return e.getInnerDampingCoefficient(); }, 0.7f},
        },
        1e-6f, 1e-6f); // the shelf corners are read back from their coefficients
}

TEST(BVPlateReverbs, TheFurtherSettersPassTheirValuesOn) {
    expectForwarders<BVLargePlate>("large");
    expectForwarders<BVSmallPlate>("small");
}

TEST(BVPlateReverbs, TheLinearLawsHoldTheirSlopesAndTheSmallPlatesEarlyDelayCap) {
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    for (const float x : {0.25f, 0.5f, 0.8f}) {
        large.setDecay(x);
        EXPECT_EQ(large.getEngine().getDecay(), 0.48f + 0.32000002f * x) << x;
        small.setDecay(x);
        EXPECT_EQ(small.getEngine().getDecay(), 0.28f + 0.42999998f * x) << x;
        large.setDiffusion(x);
        EXPECT_EQ(large.getEngine().getDiffusion(), 0.5f + 0.32f * x) << x;
        small.setDiffusion(x);
        EXPECT_EQ(small.getEngine().getDiffusion(), 0.3f + 0.42000002f * x) << x;
        small.setHighDamping(x);
        EXPECT_EQ(small.getEngine().getHighCutGainDb(), (20.0f * x - 20.0f) * 0.25f) << x;
    }
    small.setHighDamping(0.5f);
    EXPECT_NEAR(small.getEngine().getHighCutGainDb(), -2.5f, 5e-8f);
    small.setEarlyDelay(400.0f);
    EXPECT_EQ(small.getEarlyDelayTargetRight(), std::floor(0.12f * kRate));
    EXPECT_EQ(small.getEarlyDelayTargetLeft(), std::floor(0.12f * 0.96f * kRate));
    EXPECT_EQ(small.getEarlyDelayTargetRight(), 5292.0f);
    EXPECT_EQ(small.getEarlyDelayTargetLeft(), 5080.0f);
}

// Each plate's early lines and starting early delays, every one a rounding up of its seconds: at
// 44.1 kHz most come out between samples, at 48 and 96 kHz the starting delays come out whole
// (0.0245 s is 1176 samples at 48 kHz), where a count taken one past the truncation would show. And
// the stage cut corners: the small plate narrows them to 3000 Hz and 300 Hz, the large one keeps
// 8000 Hz and 80 Hz.
TEST(BVPlateReverbs, TheEarlyLinesDelaysAndCutCornersAreEachPlatesOwn) {
    const struct {
        float rate;
        std::uint32_t largeLineL, largeLineR, smallLineL, smallLineR;
        float largeInitL, largeInitR, smallInitL, smallInitR;
    } rows[] = {
        {kRate, 11025u, 10805u, 5292u, 5081u, 1081.0f, 1103.0f, 509.0f, 530.0f},
        {48000.0f, 12000u, 11760u, 5760u, 5530u, 1176.0f, 1200.0f, 553.0f, 576.0f},
        {96000.0f, 24000u, 23520u, 11520u, 11060u, 2352.0f, 2400.0f, 1106.0f, 1152.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rate);
        BVLargePlate large(kBlock, r.rate);
        BVSmallPlate small(kBlock, r.rate);
        EXPECT_EQ(large.getEarlyLineLengthLeft(), r.largeLineL);
        EXPECT_EQ(large.getEarlyLineLengthRight(), r.largeLineR);
        EXPECT_EQ(small.getEarlyLineLengthLeft(), r.smallLineL);
        EXPECT_EQ(small.getEarlyLineLengthRight(), r.smallLineR);
        EXPECT_EQ(large.getEarlyDelayTargetLeft(), r.largeInitL);
        EXPECT_EQ(large.getEarlyDelayTargetRight(), r.largeInitR);
        EXPECT_EQ(small.getEarlyDelayTargetLeft(), r.smallInitL);
        EXPECT_EQ(small.getEarlyDelayTargetRight(), r.smallInitR);
        EXPECT_EQ(large.getEngine().getHighCutFreq(), 8000.0f);
        EXPECT_EQ(large.getEngine().getLowCutFreq(), 80.0f);
        EXPECT_EQ(small.getEngine().getHighCutFreq(), 3000.0f);
        EXPECT_EQ(small.getEngine().getLowCutFreq(), 300.0f);
    }
}

// LowEq sets the output low shelves to 18 x value - 9 dB; the change reaches the engine in the next
// block and glides there with 0.05 s at the block rate. The early delays glide with 0.18 s at the
// sample rate, taken a step a block; the mix and the balance with 0.02 s at the block rate.
TEST(BVPlateReverbs, TheLowShelfLawAndTheGlidesOfEachPlate) {
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto weight = [](float seconds, float rate) {
        return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight();
    };
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    for (BVPlateReverb* plate : {static_cast<BVPlateReverb*>(&large), static_cast<BVPlateReverb*>(&small)}) {
        const char* name = plate == &large ? "large" : "small";
        struct Glide {
            const char* what;
            const SmoothedValue& smoother;
            float seconds;
            float rate;
        };
        const Glide glides[] = {
            {"low shelf", plate->getLowShelfGainSmoother(), 0.05f, blockRate},
            {"early delay, left", plate->getEarlyDelaySmootherLeft(), 0.18f, kRate},
            {"early delay, right", plate->getEarlyDelaySmootherRight(), 0.18f, kRate},
            {"wet", plate->getWetGainSmoother(), 0.02f, blockRate},
            {"dry", plate->getDryGainSmoother(), 0.02f, blockRate},
            {"early", plate->getEarlyGainSmoother(), 0.02f, blockRate},
            {"late", plate->getLateGainSmoother(), 0.02f, blockRate},
        };
        for (const Glide& g : glides) {
            // Half a unit of the last digit either side gives another weight.
            constexpr float half = 0.005f;
            EXPECT_EQ(g.smoother.getInputWeight(), weight(g.seconds, g.rate)) << name << " " << g.what;
            EXPECT_NE(g.smoother.getInputWeight(), weight(g.seconds - half, g.rate)) << name << " " << g.what;
            EXPECT_NE(g.smoother.getInputWeight(), weight(g.seconds + half, g.rate)) << name << " " << g.what;
        }
        // A value whose gain overflows keeps the last gain (it would stay in the smoother for good).
        for (const auto& [value, db] : {std::pair{0.0f, -9.0f}, std::pair{0.25f, -4.5f}, std::pair{1.0f, 9.0f},
                                        std::pair{1e30f, 1.8e31f}, std::pair{2e37f, 1.8e31f},
                                        std::pair{-3e38f, 1.8e31f}, std::pair{1.0f, 9.0f}}) {
            plate->setLowEq(value);
            EXPECT_FLOAT_EQ(plate->getLowShelfGainSmoother().getTarget(), db) << name << " LowEq " << value;
        }
        // From the smoother's rest at 0 dB, the next block sets the shelves one step toward 9 dB.
        std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        plate->process(inL.data(), inR.data(), outL.data(), outR.data());
        EXPECT_NEAR(plate->getEngine().getLowShelfGainDb(), 9.0f * weight(0.05f, blockRate), 1e-5f) << name;
    }
}

// The mix's wet and dry gains and the balance's early and late gains take one 0.02 s step per block
// of the process from where they stood: after k blocks each has taken k steps toward its target.
TEST(BVPlateReverbs, TheMixAndBalanceGainsTakeOneStepABlock) {
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    for (BVPlateReverb* plate : {static_cast<BVPlateReverb*>(&large), static_cast<BVPlateReverb*>(&small)}) {
        SCOPED_TRACE(plate == &large ? "large" : "small");
        plate->setWetDryMix(0.2f);
        plate->setEarlyLateBalance(0.8f);
        const SmoothedValue* gains[4] = {&plate->getWetGainSmoother(), &plate->getDryGainSmoother(),
                                         &plate->getEarlyGainSmoother(), &plate->getLateGainSmoother()};
        std::vector<SmoothedValue> expected;
        for (const SmoothedValue* gain : gains) {
            ASSERT_NE(gain->getCurrent(), gain->getTarget());
            expected.emplace_back(gain->getCurrent(), TimeConstantSec{0.02f}, kRate / static_cast<float>(kBlock));
            expected.back().setTarget(gain->getTarget());
        }
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int block = 1; block <= 5; ++block) {
            plate->process(in.data(), in.data(), outL.data(), outR.data());
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(gains[k]->getCurrent(), expected[k].process()) << k << " block " << block;
            }
        }
    }
}

// As built, before any control: the mix stands at its half-way law t20(0.9615385) on the dry side
// and t20(0.9615385) x wetLevel on the wet side, already there (no glide from 0); the early and late
// gains rest at 0 until the balance is set, so the first block is the dry input alone. The early
// delays stand at their 24.5/25 ms (large) and 11.52/12 ms (small) and take one 0.18 s step of the
// sample rate per block.
TEST(BVPlateReverbs, TheBuiltGainsAndEarlyDelaysStandBeforeAnyControl) {
    const StandardTaper t20("t20");
    const float half = t20.calc(0.9615385f);
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    const struct {
        const char* name;
        BVPlateReverb* plate;
        std::function<void(float)> setEarlyDelay; // each plate's own law
        float wetLevel;
        float delayLeft, delayRight;
    } plates[] = {{"large", &large, [&large](float ms) { large.setEarlyDelay(ms); }, 0.1f, 1081.0f, 1103.0f},
                  {"small", &small, [&small](float ms) { small.setEarlyDelay(ms); }, 0.125893f, 509.0f, 530.0f}};
    for (const auto& p : plates) {
        SCOPED_TRACE(p.name);
        BVPlateReverb& plate = *p.plate;
        EXPECT_EQ(plate.getDryGainSmoother().getCurrent(), half);
        EXPECT_EQ(plate.getDryTarget(), half);
        EXPECT_NEAR(plate.getWetGainSmoother().getCurrent(), half * p.wetLevel, 5e-7f * half);
        EXPECT_EQ(plate.getWetTarget(), plate.getWetGainSmoother().getCurrent());
        EXPECT_EQ(plate.getEarlyGainSmoother().getCurrent(), 0.0f);
        EXPECT_EQ(plate.getEarlyTarget(), 0.0f);
        EXPECT_EQ(plate.getLateGainSmoother().getCurrent(), 0.0f);
        EXPECT_EQ(plate.getLateTarget(), 0.0f);
        EXPECT_EQ(plate.getEarlyDelaySmootherLeft().getCurrent(), p.delayLeft);
        EXPECT_EQ(plate.getEarlyDelayTargetLeft(), p.delayLeft);
        EXPECT_EQ(plate.getEarlyDelaySmootherRight().getCurrent(), p.delayRight);
        EXPECT_EQ(plate.getEarlyDelayTargetRight(), p.delayRight);

        // The first block of noise: early and late at 0, the dry gain on each input.
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = std::sin(0.37f * static_cast<float>(i));
            inR[i] = std::cos(0.23f * static_cast<float>(i));
        }
        plate.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], half * inL[i]) << i;
            ASSERT_EQ(outR[i], half * inR[i]) << i;
        }

        // Three blocks after a new early delay the glide has taken three steps, not 3 x 64.
        p.setEarlyDelay(10.0f);
        SmoothedValue left(p.delayLeft, TimeConstantSec{0.18f}, kRate);
        SmoothedValue right(p.delayRight, TimeConstantSec{0.18f}, kRate);
        left.setTarget(plate.getEarlyDelayTargetLeft());
        right.setTarget(plate.getEarlyDelayTargetRight());
        for (int b = 0; b < 3; ++b) {
            plate.process(inL.data(), inR.data(), outL.data(), outR.data());
            left.process();
            right.process();
        }
        EXPECT_EQ(plate.getEarlyDelaySmootherLeft().getCurrent(), left.getCurrent());
        EXPECT_EQ(plate.getEarlyDelaySmootherRight().getCurrent(), right.getCurrent());
        EXPECT_GT(plate.getEarlyDelaySmootherLeft().getCurrent(), p.delayLeft - 20.0f);
    }
}

// The wet and early levels are their powers of ten as the nearest floats (law(1) = 1 on both).
TEST(BVPlateReverbs, TheLevelsAreTheNearestFloatsToTheirPowersOfTen) {
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    large.setWetDryMix(1.0f);
    small.setWetDryMix(1.0f);
    large.setEarlyLateBalance(0.0f);
    small.setEarlyLateBalance(0.0f);
    EXPECT_EQ(large.getWetTarget(), static_cast<float>(std::pow(10.0, -1.0)));
    EXPECT_EQ(small.getWetTarget(), static_cast<float>(std::pow(10.0, -0.9)));
    EXPECT_EQ(large.getEarlyTarget(), static_cast<float>(std::pow(10.0, -0.05)));
    EXPECT_EQ(small.getEarlyTarget(), 1.0f);
}

// With the balance at 0 and the mix at 1, an impulse on one side comes back on that side after its
// early delay (large plate 1,081 left and 1,103 right, small plate 509 and 530 samples at 44,100 Hz)
// as that side's FIR response through that side's all-passes, scaled by wetLevel x earlyLevel,
// alone until the late sound arrives through the engine's 35 ms predelay; the other side stays
// silent until then.
template <typename Plate>
void expectEarlySound(const char* name, bool leftSide, int delay, const tables::BVPlateAllpasses& allpasses,
                      float scale) {
    SCOPED_TRACE(std::string(name) + (leftSide ? " left" : " right"));
    Plate plate(kBlock, kRate);
    plate.setEarlyLateBalance(0.0f);
    plate.setWetDryMix(1.0f);
    run(plate, 60, [](int) { return 0.0f; }); // the block-rate gains settle
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    std::vector<float> same, other;
    for (int b = 0; b < 8; ++b) {
        (leftSide ? inL : inR)[0] = b == 0 ? 1.0f : 0.0f;
        plate.process(inL.data(), inR.data(), outL.data(), outR.data());
        same.insert(same.end(), (leftSide ? outL : outR).begin(), (leftSide ? outL : outR).end());
        other.insert(other.end(), (leftSide ? outR : outL).begin(), (leftSide ? outR : outL).end());
    }
    std::vector<float> expected(2000, 0.0f);
    expected[0] = 1.0f;
    PlateFir fir(leftSide ? tables::kBVPlateFirLeft : tables::kBVPlateFirRight);
    PlateAllpassCascade allpass(allpasses);
    fir.process(expected.data(), expected.data() + 2000, expected.data());
    allpass.process(expected.data(), expected.data() + 2000, expected.data());
    for (int i = 0; i < delay; ++i) {
        ASSERT_NEAR(same[static_cast<std::size_t>(i)], 0.0f, 1e-9f) << i;
    }
    for (int k = 0; k < 1400; ++k) {
        // The plate applies its settled wet and early gains one after the other; scale is their product rounded once.
        ASSERT_NEAR(same[static_cast<std::size_t>(delay + k)], scale * expected[static_cast<std::size_t>(k)], 1e-4f)
            << k;
    }
    for (int i = 0; i < delay + 1400; ++i) {
        ASSERT_NEAR(other[static_cast<std::size_t>(i)], 0.0f, 1e-9f) << i;
    }
}

TEST(BVPlateReverbs, TheEarlySoundIsTheFirThroughTheAllpassesAfterThePredelay) {
    const float large = 0.1f * 0.891250908f;
    const float small = static_cast<float>(std::pow(10.0, -0.9));
    expectEarlySound<BVLargePlate>("large", true, 1081, tables::kBVLargePlateAllpassLeft, large);
    expectEarlySound<BVLargePlate>("large", false, 1103, tables::kBVLargePlateAllpassRight, large);
    expectEarlySound<BVSmallPlate>("small", true, 509, tables::kBVSmallPlateAllpassLeft, small);
    expectEarlySound<BVSmallPlate>("small", false, 530, tables::kBVSmallPlateAllpassRight, small);
}

// The two inputs apart: each side's early sound is its own input's, and the tank hears the mean of
// the two early sounds, so an input on one side alone rings in the tank on both outputs.
template <typename Plate> void expectBothSidesReachTheTank(const char* name) {
    SCOPED_TRACE(name);
    const auto make = [] {
        auto plate = std::make_unique<Plate>(kBlock, kRate);
        plate->setEarlyLateBalance(1.0f);
        plate->setWetDryMix(0.7f);
        plate->setDecay(0.6f);
        return plate;
    };
    constexpr std::size_t kLength = 120 * kBlock;
    std::vector<float> left(kLength), right(kLength), silence(kLength, 0.0f);
    for (std::size_t n = 0; n < kLength; ++n) {
        left[n] = n < 20 * kBlock ? noiseAt(static_cast<int>(n)) : 0.0f;
        right[n] = n < 20 * kBlock ? 0.5f * noiseAt(static_cast<int>(n + kLength)) : 0.0f;
    }
    const auto play = [&](const std::vector<float>& l, const std::vector<float>& r) {
        auto plate = make();
        return runBlocks(l, r, kBlock, [&](const float* a, const float* b, float* outL, float* outR) {
            plate->process(const_cast<float*>(a), const_cast<float*>(b), outL, outR);
        });
    };
    const Stereo leftAlone = play(left, silence);
    const Stereo rightAlone = play(silence, right);
    // After the input stops only the tank and the early tails ring; well past the early sound the
    // far side of a one-sided input carries the tank alone.
    EXPECT_GT(energy(leftAlone.right, 40 * kBlock, kLength), 1e-3) << "the left input reaches the tank";
    EXPECT_GT(energy(rightAlone.left, 40 * kBlock, kLength), 1e-3) << "the right input reaches the tank";
}

TEST(BVPlateReverbs, BothSidesEarlySoundsReachTheTank) {
    expectBothSidesReachTheTank<BVLargePlate>("large");
    expectBothSidesReachTheTank<BVSmallPlate>("small");
}

template <typename Plate> std::vector<std::function<void(Plate&, float)>> plateSetters() {
    return {[](Plate& r, float v) { r.setWetDryMix(v); }, [](Plate& r, float v) { r.setDecay(v); },
            [](Plate& r, float v) { r.setDiffusion(v); }, [](Plate& r, float v) { r.setEarlyLateBalance(v); },
            [](Plate& r, float v) { r.setHighEq(v); },    [](Plate& r, float v) { r.setLowEq(v); },
            [](Plate& r, float v) { r.setEarlyDelay(v); }};
}

TEST(BVPlateReverbs, AnImpulseDecaysMixZeroIsDryAndAFuzzStaysBoundedWithoutAllocating) {
    BVLargePlate large(kBlock, kRate);
    BVSmallPlate small(kBlock, kRate);
    large.setDecay(0.5f); // each plate's own decay law
    small.setDecay(0.5f);
    for (BVPlateReverb* plate : {static_cast<BVPlateReverb*>(&large), static_cast<BVPlateReverb*>(&small)}) {
        plate->setWetDryMix(1.0f);
        plate->setEarlyLateBalance(0.5f);
        expectDecayingEnergy(impulseResponse(*plate, 200), plate == &large ? "BVLargePlate" : "BVSmallPlate");
        plate->setWetDryMix(0.0f);
        run(*plate, 60, noiseAt);
        const Stereo out = run(*plate, 2, noiseAt);
        for (std::size_t i = 0; i < out.left.size(); ++i) {
            // The mix's one-pole glide toward 0 has not quite arrived: what is left of the reverb sits below this.
            ASSERT_NEAR(out.left[i], noiseAt(static_cast<int>(i)), 1e-3f) << i;
        }
    }
    fuzzControls<BVLargePlate>("BVLargePlate", plateSetters<BVLargePlate>());
    fuzzControls<BVSmallPlate>("BVSmallPlate", plateSetters<BVSmallPlate>());
    fuzzControls<BVLargePlate>("BVLargePlate damping", {[](BVLargePlate& r, float v) { r.setHighDampGaindB(v); },
                                                        [](BVLargePlate& r, float v) { r.setLowDampGaindB(v); }});
    fuzzControls<BVSmallPlate>("BVSmallPlate damping", {[](BVSmallPlate& r, float v) { r.setHighDamping(v); },
                                                        [](BVSmallPlate& r, float v) { r.setLowDamping(v); }});
}


// The block against its steps written out, bit for bit, with the two inputs apart, for both plates,
// from an engine, early lines, FIRs and all-pass cascades of our own built as each plate builds its
// own from its voicing (its glides taken as set): once a block the low shelf handed to the engine and
// the wet, dry, early, late and two early-delay glides; per sample each side's early line read at its
// delay, each side through its FIR and then its thirty all-passes, the mean of both early sides into
// the engine, and each side's early sound and engine output under the balance's gains times the wet
// gain over its dry input. The mix, the balance and the early delays glide from their starts.
// The engine setters the plates only pass on (the tap mode and the four enable flags): a plate given
// one and an engine of our own given the same value play the same block.
using EngineTweak = std::function<void(BVPlateReverb&, BVReverbEngine&)>;

TEST(BVPlateReverbs, TheBlockIsItsStepsWithTheInputsApart) {
    const auto check = [](auto& plate, const BVPlateVoicing& voicing, const char* name,
                          const EngineTweak& tweak = {}) {
        plate.setWetDryMix(0.7f);
        plate.setEarlyLateBalance(0.3f);
        plate.setEarlyDelay(30.0f);
        BVReverbEngine engine(kRate, static_cast<float>(kBlock), voicing.engine);
        if (voicing.narrowCuts) {
            engine.setHighCutFreq(3000.0f);
            engine.setLowCutFreq(300.0f);
        }
        if (tweak) {
            tweak(plate, engine);
        }
        SmoothedValue lowShelf = plate.getLowShelfGainSmoother(), wet = plate.getWetGainSmoother(),
                      dry = plate.getDryGainSmoother(), early = plate.getEarlyGainSmoother(),
                      late = plate.getLateGainSmoother(), delayL = plate.getEarlyDelaySmootherLeft(),
                      delayR = plate.getEarlyDelaySmootherRight();
        FractionalDelay lines[2] = {FractionalDelay(plate.getEarlyLineLengthLeft(), FractionalDelay::kLinear),
                                    FractionalDelay(plate.getEarlyLineLengthRight(), FractionalDelay::kLinear)};
        PlateFir firs[2] = {PlateFir(tables::kBVPlateFirLeft), PlateFir(tables::kBVPlateFirRight)};
        PlateAllpassCascade allpasses[2] = {PlateAllpassCascade(*voicing.allpassLeft),
                                            PlateAllpassCascade(*voicing.allpassRight)};
        constexpr int kBlocks = 40;
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), side[2] = {std::vector<float>(kBlock),
                                                                                        std::vector<float>(kBlock)};
        double lateHeard = 0.0;
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                l[static_cast<std::size_t>(i)] = noiseAt(n);
                r[static_cast<std::size_t>(i)] = n < 10 * kBlock ? 0.0f : 0.5f * noiseAt(n + 7);
            }
            plate.process(l.data(), r.data(), outL.data(), outR.data());
            engine.setLowShelfGaindB(lowShelf.process());
            const float gw = wet.process(), gd = dry.process(), ge = early.process(), gl = late.process();
            const float d[2] = {delayL.process(), delayR.process()};
            for (int c = 0; c < 2; ++c) {
                const std::vector<float>& in = c == 0 ? l : r;
                std::vector<float>& buffer = side[c];
                for (std::size_t i = 0; i < buffer.size(); ++i) {
                    buffer[i] = lines[c].process(in[i], d[c]);
                }
                firs[c].process(buffer.data(), buffer.data() + kBlock, buffer.data());
                allpasses[c].process(buffer.data(), buffer.data() + kBlock, buffer.data());
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
                float pair[2] = {0.0f, 0.0f};
                engine.processMono(0.5f * side[1][i] + 0.5f * side[0][i], pair);
                lateHeard += std::fabs(static_cast<double>(pair[0]));
                ASSERT_EQ(outL[i], (ge * side[0][i] + gl * pair[0]) * gw + gd * l[i]) << name << " block " << b << " " << i;
                ASSERT_EQ(outR[i], (ge * side[1][i] + gl * pair[1]) * gw + gd * r[i]) << name << " block " << b << " " << i;
            }
        }
        EXPECT_GT(lateHeard, 0.0) << name;
    };
    BVLargePlate large(kBlock, kRate);
    check(large, bvvoicing::largePlate(), "large plate");
    BVSmallPlate small(kBlock, kRate);
    check(small, bvvoicing::smallPlate(), "small plate");

    const struct {
        const char* name;
        EngineTweak tweak;
    } forwarders[] = {
        {"four taps a side", [](BVPlateReverb& p, BVReverbEngine& e) { p.setTapMode(1); e.setTapMode(1); }},
        {"outer modulation off",
         [](BVPlateReverb& p, BVReverbEngine& e) { p.setOuterModEnabled(false); e.setOuterModEnabled(false); }},
        {"inner modulation off",
         [](BVPlateReverb& p, BVReverbEngine& e) { p.setInnerModEnabled(false); e.setInnerModEnabled(false); }},
        {"outer damping on",
         [](BVPlateReverb& p, BVReverbEngine& e) { p.setOuterDampingEnabled(true); e.setOuterDampingEnabled(true); }},
        {"inner damping on",
         [](BVPlateReverb& p, BVReverbEngine& e) { p.setInnerDampingEnabled(true); e.setInnerDampingEnabled(true); }},
    };
    for (const auto& f : forwarders) {
        SCOPED_TRACE(f.name);
        BVLargePlate largeSet(kBlock, kRate);
        check(largeSet, bvvoicing::largePlate(), "large plate", f.tweak);
        BVSmallPlate smallSet(kBlock, kRate);
        check(smallSet, bvvoicing::smallPlate(), "small plate", f.tweak);
    }
}

// The small plate's one engine step on a mono sample is the engine's processMono, sample for sample.
TEST(BVPlateReverbs, TheSmallPlatesMonoSampleStepIsTheEnginesStep) {
    BVSmallPlate plate(kBlock, kRate);
    const BVPlateVoicing voicing = bvvoicing::smallPlate();
    BVReverbEngine engine(kRate, static_cast<float>(kBlock), voicing.engine);
    engine.setHighCutFreq(3000.0f);
    engine.setLowCutFreq(300.0f);
    double heard = 0.0;
    for (int n = 0; n < 6000; ++n) {
        const float x = n < 2000 ? noiseAt(n) : 0.0f;
        float got[2] = {0.0f, 0.0f};
        float expected[2] = {0.0f, 0.0f};
        plate.processMonoSample(x, got);
        engine.processMono(x, expected);
        ASSERT_EQ(got[0], expected[0]) << n;
        ASSERT_EQ(got[1], expected[1]) << n;
        heard += std::fabs(static_cast<double>(got[0]));
    }
    EXPECT_GT(heard, 0.0);
}

} // namespace

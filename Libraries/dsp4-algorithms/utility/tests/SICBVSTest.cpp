#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "LogCapture.h"
#include "common/SicNames.h"
#include "DspMeasure.h"
#include "common/ImpedanceModelFactory.h"
#include "common/UserImpedance.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-utility/Exception.h"
#include "utility/SICBVS/SICBVS.h"

// A model is chosen by its exact name alone.
static_assert(std::is_same_v<decltype(&SICBVS::setSICID), void (SICBVS::*)(const std::string&)>);

namespace {

constexpr int kBlock = 512;
constexpr float kRate = 44100.0f;
constexpr double kPi = 3.14159265358979323846;

using Block = std::vector<float>;

// Uniform noise in [-0.5, 0.5) from a fixed seed.
Block noise(unsigned seed) {
    Block v(kBlock);
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

Block monoMix(const Block& left, const Block& right) {
    Block mono(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        mono[i] = (left[i] + right[i]) * 0.5f;
    }
    return mono;
}

// A model as the set would run it on its own: a new fixed model, a new user model, or none.
std::unique_ptr<SICBVSBase> referenceModel(const std::string& name) {
    if (name == "User") {
        return std::make_unique<UserImpedance>(kBlock, kRate);
    }
    return name == "None" ? nullptr : impedance::makeImpedanceModel(name, kBlock, kRate);
}

Block runReference(SICBVSBase* model, const Block& mono) {
    if (model == nullptr) {
        return mono;
    }
    Block out(kBlock);
    model->process(mono.data(), out.data());
    return out;
}

// Selections, then three blocks of different left and right noise: both outputs must equal the
// expected model's output on the mono mix, sample for sample, with separate buffers and in place.
TEST(SICBVS, SelectsByExactNameAndKeepsTheModelOnAnUnknownName) {
    struct Case {
        std::vector<std::string> selections;
        std::string runs; // the model whose output is expected; "None": the mono mix
    };
    const Case cases[] = {
        {{}, "Marshall_JCM800_1960A"},
        {{"None"}, "None"},
        {{"Ampeg810E"}, "Ampeg810E"},
        {{"User"}, "User"},
        {{"Ampeg810E", "none"}, "Ampeg810E"},
        {{"Ampeg810E", "TwoRock2x12Vertical"}, "Ampeg810E"},
        {{"None", "none"}, "None"},
        {{"None", "TwoRock2x12Vertical", "ampeg810E", "Ampeg810E "}, "None"},
        {{"None", "VoxAC30_Celestion_Greenback"}, "VoxAC30_Celestion_Greenback"},
        {{"User", "British212Greenback"}, "British212Greenback"},
        {{"Corvint_112"}, "Corvint_112"},
    };
    for (const Case& c : cases) {
        for (bool inPlace : {false, true}) {
            SICBVS set(kBlock, kRate);
            for (const std::string& name : c.selections) {
                set.setSICID(name);
            }
            std::unique_ptr<SICBVSBase> reference = referenceModel(c.runs);
            for (unsigned b = 0; b < 3; ++b) {
                Block left = noise(2 * b + 1), right = noise(2 * b + 2);
                const Block expected = runReference(reference.get(), monoMix(left, right));
                Block outL(kBlock), outR(kBlock);
                if (inPlace) {
                    set.process(left.data(), right.data(), left.data(), right.data());
                    outL = left;
                    outR = right;
                } else {
                    set.process(left.data(), right.data(), outL.data(), outR.data());
                }
                EXPECT_EQ(outL, expected) << c.runs << " after " << c.selections.size() << " selections, block " << b
                                          << (inPlace ? ", in place" : "");
                EXPECT_EQ(outR, outL) << c.runs << ", block " << b;
            }
        }
    }
}

// Switching changes only which model runs: a model selected again continues from its own state.
TEST(SICBVS, AModelSelectedAgainContinuesFromItsState) {
    SICBVS set(kBlock, kRate);
    std::unique_ptr<SICBVSBase> vox = referenceModel("VoxAC30_Celestion_Greenback");
    Block outL(kBlock), outR(kBlock);
    const Block inputs[] = {noise(11), noise(12), noise(13)};
    const char* sequence[] = {"VoxAC30_Celestion_Greenback", "Ampeg810E", "VoxAC30_Celestion_Greenback"};
    for (int b = 0; b < 3; ++b) {
        set.setSICID(sequence[b]);
        set.process(inputs[b].data(), inputs[b].data(), outL.data(), outR.data());
    }
    Block expected(kBlock);
    vox->process(inputs[0].data(), expected.data());
    vox->process(inputs[2].data(), expected.data());
    EXPECT_EQ(outL, expected);
}

// The set answers to the 70 names of the list less "TwoRock2x12Vertical", plus "None": one
// size mismatch is reported (71 expected, 70 received) and no unknown name.
TEST(SICBVS, ChecksItsNamesAgainstTheNameListOnce) {
    SICBVS set(kBlock, kRate);
    const SICBVS::NameListCheck& check = set.getNameListCheck();
    EXPECT_EQ(check.expected, 71u);
    EXPECT_EQ(check.received, 70u);
    EXPECT_TRUE(check.unknown.empty()) << check.unknown.front();
}

// The check's records, each an error of the set's source: a set built as it is (the list's 70 names
// and "None" expected, 70 received), a name set short of one name, and one whose name is misspelt.
TEST(SICBVS, TheNameCheckLogsItsRecords) {
    const std::string source = "Libraries/dsp4-algorithms/utility/SICBVS/SICBVS";
    std::vector<std::string> complete = sicNames;
    complete.push_back("None");
    std::vector<std::string> misspelt = complete;
    misspelt.front() = "Ampeg810e";
    vlx::testing::expectRecords({
        {"a set as built", [] { SICBVS set(kBlock, kRate); }, "Error", source,
         "SICBVS: Not all speakers initialized. Expected 71 but received 70."},
        {"one name short",
         [=] {
             SICBVS::checkNames({complete.begin() + 1, complete.end()});
         },
         "Error", source, "SICBVS: Not all speakers initialized. Expected 71 but received 70."},
        {"a misspelt name", [=] { SICBVS::checkNames(misspelt); }, "Error", source,
         "Cabinet initialized with string not found in CabSimBVS::setCabSimIDList: Ampeg810e"},
    });
    // The full list with "None" passes without a record.
    vlx::testing::LogCapture capture;
    const SICBVS::NameListCheck check = SICBVS::checkNames(complete);
    EXPECT_EQ(check.expected, 71u);
    EXPECT_EQ(check.received, 71u);
    EXPECT_TRUE(check.unknown.empty());
    EXPECT_TRUE(capture.records().empty()) << vlx::testing::describe(capture.records().front());
    EXPECT_EQ(SICBVS::checkNames(misspelt).unknown, std::vector<std::string>{"Ampeg810e"});
}

// A name of the list, "User" and "None" are taken without an error record (an unknown name's error
// is in the units' record table).
TEST(SICBVS, TakesTheListsNamesAndNoneWithoutAnError) {
    SICBVS set(kBlock, kRate);
    for (const char* name : {"None", "Ampeg810E", "User", "VoxAC30_Celestion_Greenback", "None"}) {
        vlx::testing::LogCapture capture;
        set.setSICID(name);
        for (const vlx::testing::LogRecord& record : capture.records()) {
            EXPECT_NE(record.level, "Error") << name << ": " << vlx::testing::describe(record);
        }
    }
}

TEST(SICBVS, OnlyA44100HzSetIsBuilt) {
    for (float rate : {48000.0f, 44099.0f, 32000.0f, std::nanf("")}) {
        EXPECT_THROW(SICBVS(kBlock, rate), vlx::Exception) << rate;
    }
}

TEST(SICBVS, ProcessAllocatesNothing) {
    SICBVS set(kBlock, kRate);
    const Block left = noise(1), right = noise(2);
    Block outL(kBlock), outR(kBlock);
    for (const char* name :
         {"Marshall_JCM800_1960A", "Ampeg810E", "British212Greenback", "Corvint_112", "MarG12H30BB", "User", "None"}) {
        set.setSICID(name);
        AllocationCounter allocations;
        set.process(left.data(), right.data(), outL.data(), outR.data());
        EXPECT_EQ(allocations.count(), 0u) << name;
    }
}

// ---- The user model, reached through the set ----

// The settled gain in dB of a sine through the set with "User" active: its peak over the last
// quarter of 120 blocks (1.4 s: the narrow cabinet bells have settled).
double sineGainDb(SICBVS& set, double freqHz) {
    Block outL(kBlock), outR(kBlock);
    const auto run = [&](float* block) {
        set.process(block, block, outL.data(), outR.data());
        std::copy(outL.begin(), outL.end(), block);
    };
    return dspmeasure::toDb(dspmeasure::sinePeakGain(run, kBlock, kRate, freqHz, 120));
}

// Each resonance of the initial shape adds its own gain at its centre: measured against the same
// model with that resonance at 0 dB (the cabinet resonance drives both cabinet bells).
TEST(UserImpedance, InitialShapeBoostsItsFourResonances) {
    struct Case {
        double freqHz;
        double boostDb;
        void (UserImpedance::*flatten)(float, bool);
    };
    const Case cases[] = {
        {55.0, 7.0, &UserImpedance::setLowFreqResonance},
        {250.0, 2.0, &UserImpedance::setCabinetResonance},
        {350.0, 1.0, &UserImpedance::setCabinetResonance},
        {2500.0, 3.0, &UserImpedance::setHighFreqResonance},
    };
    for (const Case& c : cases) {
        SICBVS shaped(kBlock, kRate), flat(kBlock, kRate);
        shaped.setSICID("User");
        flat.setSICID("User");
        (flat.getUserImpedance().*c.flatten)(0.0f, true);
        EXPECT_NEAR(sineGainDb(shaped, c.freqHz) - sineGainDb(flat, c.freqHz), c.boostDb, 0.3) << c.freqHz << " Hz";
    }
}

TEST(UserImpedance, SettersClampIntoTheirRanges) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    using Setter = void (UserImpedance::*)(float, bool);
    using Getter = float (UserImpedance::*)() const;
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        float value;
        float stored;
    };
    const Case cases[] = {
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, 10.0f, 20.0f},
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, 800.0f, 500.0f},
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, 120.0f, 120.0f},
        {"high freq", &UserImpedance::setHighFreq, &UserImpedance::getHighFreq, 500.0f, 1000.0f},
        {"high freq", &UserImpedance::setHighFreq, &UserImpedance::getHighFreq, 30000.0f, 20000.0f},
        {"low resonance", &UserImpedance::setLowFreqResonance, &UserImpedance::getLowFreqResonance, -3.0f, 0.0f},
        {"low resonance", &UserImpedance::setLowFreqResonance, &UserImpedance::getLowFreqResonance, 15.0f, 12.0f},
        {"cabinet resonance", &UserImpedance::setCabinetResonance, &UserImpedance::getCabinetResonance, -3.0f, 0.0f},
        {"cabinet resonance", &UserImpedance::setCabinetResonance, &UserImpedance::getCabinetResonance, 15.0f, 12.0f},
        {"high resonance", &UserImpedance::setHighFreqResonance, &UserImpedance::getHighFreqResonance, -3.0f, 0.0f},
        {"high resonance", &UserImpedance::setHighFreqResonance, &UserImpedance::getHighFreqResonance, 15.0f, 12.0f},
        {"low Q", &UserImpedance::setLowFreqQ, &UserImpedance::getLowFreqQ, 0.05f, 0.1f},
        {"low Q", &UserImpedance::setLowFreqQ, &UserImpedance::getLowFreqQ, 20.0f, 10.0f},
        {"high Q", &UserImpedance::setHighFreqQ, &UserImpedance::getHighFreqQ, 0.05f, 0.1f},
        {"high Q", &UserImpedance::setHighFreqQ, &UserImpedance::getHighFreqQ, 20.0f, 10.0f},
        // Infinities clamp; a NaN is ignored and the initial value stays.
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, kInf, 500.0f},
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, -kInf, 20.0f},
        {"low freq", &UserImpedance::setLowFreq, &UserImpedance::getLowFreq, kNan, 55.0f},
        {"high Q", &UserImpedance::setHighFreqQ, &UserImpedance::getHighFreqQ, kNan, 0.2f},
    };
    for (const Case& c : cases) {
        for (bool init : {true, false}) {
            SICBVS set(kBlock, kRate);
            UserImpedance& user = set.getUserImpedance();
            (user.*c.set)(c.value, init);
            EXPECT_EQ((user.*c.get)(), c.stored) << c.name << " " << c.value << (init ? " init" : "");
        }
    }
}

// The shape the bells have in one block, given by their settings.
struct Shape {
    float lowDb, lowHz, lowQ;
    float cabinet1Db, cabinet2Db;
    float highDb, highHz, highQ;
};
constexpr Shape kInitialShape{7.0f, 55.0f, 1.5f, 2.0f, 1.0f, 3.0f, 2500.0f, 0.2f};

// The first block of the response to a unit impulse, from zero states.
Block shapeImpulse(const Shape& s) {
    SVBell bells[] = {{s.lowDb, s.lowHz, s.lowQ, kRate},
                      {s.cabinet1Db, 250.0f, 8.0f, kRate},
                      {s.cabinet2Db, 350.0f, 8.5f, kRate},
                      {s.highDb, s.highHz, s.highQ, kRate}};
    Block x(kBlock, 0.0f);
    x[0] = 1.0f;
    for (SVBell& bell : bells) {
        bell.processInPlace(x.data(), kBlock);
    }
    return x;
}

// The model's response to an impulse after `silentBlocks` blocks of silence (which leave the
// filter states at zero while the values glide).
Block modelImpulse(UserImpedance& model, int silentBlocks) {
    Block x(kBlock, 0.0f);
    for (int b = 0; b < silentBlocks; ++b) {
        model.process(x.data(), x.data());
    }
    x[0] = 1.0f;
    model.process(x.data(), x.data());
    return x;
}

float largestDifference(const Block& a, const Block& b) {
    float worst = 0.0f;
    for (int i = 0; i < kBlock; ++i) {
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    }
    return worst;
}

// A set value moves a distance d to d·r^n after n smoothing steps, r = exp(-T/0.01 s) for a
// block of T seconds; the cabinet resonance takes two steps per block. With init the value is
// there at the next block.
TEST(UserImpedance, InitJumpsAndOtherwiseTheValuesGlidePerBlock) {
    const float r = static_cast<float>(std::exp(-(kBlock / 44100.0) / 0.01));
    constexpr float kMatch = 5e-5f;
    struct Case {
        const char* name;
        bool init;
        int silentBlocks;
        Shape expected;
    };
    // From the initial shape to low 12 dB at 110 Hz, cabinet 12 dB, high Q 2.
    auto glided = [r](int steps, float from, float to) -> float {
        return to + (from - to) * static_cast<float>(std::pow(r, steps));
    };
    const Case cases[] = {
        {"init", true, 0, {12.0f, 110.0f, 1.5f, 12.0f, 6.0f, 3.0f, 2500.0f, 2.0f}},
        {"init, later", true, 2, {12.0f, 110.0f, 1.5f, 12.0f, 6.0f, 3.0f, 2500.0f, 2.0f}},
        {"glide, first block",
         false,
         0,
         {glided(1, 7, 12), glided(1, 55, 110), 1.5f, glided(1, 2, 12), glided(2, 2, 12) / 2, 3.0f, 2500.0f,
          glided(1, 0.2f, 2)}},
        {"glide, second block",
         false,
         1,
         {glided(2, 7, 12), glided(2, 55, 110), 1.5f, glided(3, 2, 12), glided(4, 2, 12) / 2, 3.0f, 2500.0f,
          glided(2, 0.2f, 2)}},
    };
    for (const Case& c : cases) {
        UserImpedance model(kBlock, kRate);
        model.setLowFreqResonance(12.0f, c.init);
        model.setLowFreq(110.0f, c.init);
        model.setCabinetResonance(12.0f, c.init);
        model.setHighFreqQ(2.0f, c.init);
        const Block response = modelImpulse(model, c.silentBlocks);
        if (c.init) {
            // A value set with init is there exactly: the shape built at the targets, bit for bit.
            EXPECT_EQ(response, shapeImpulse(c.expected)) << c.name;
        } else {
            // The glide's closed form, against the smoothers the model steps: they round apart.
            EXPECT_LT(largestDifference(response, shapeImpulse(c.expected)), kMatch) << c.name;
            EXPECT_GT(largestDifference(response, shapeImpulse(cases[0].expected)), 5 * kMatch) << c.name << " early";
        }
    }
    UserImpedance untouched(kBlock, kRate);
    // The built values reach the filters through the smoothers rather than with init: held to the match.
    EXPECT_LT(largestDifference(modelImpulse(untouched, 0), shapeImpulse(kInitialShape)), kMatch);
}

} // namespace

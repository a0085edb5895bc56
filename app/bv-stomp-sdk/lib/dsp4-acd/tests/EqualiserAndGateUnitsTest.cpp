// The hand-written parts of the five-band parametric equaliser (getters that report the
// algorithm's state, the links between each band's type, gain and Q), and the gate units heard
// through their gates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "BlockHook.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/Catalogue/effects/fivebandparameq.h"
#include "dsp4-acd/Catalogue/effects/gates.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

namespace {

constexpr int kBlockSize = 8;
constexpr float kSampleRate = 44100.0f;

// The getters and handlers its parameters' slots call are the unit class's own plain members: no
// generated class stands between it and its base.
static_assert(std::is_same_v<decltype(&ACD_FiveBandParamEQ::getFilter1Type), int (ACD_FiveBandParamEQ::*)()>);
static_assert(
    std::is_same_v<decltype(&ACD_FiveBandParamEQ::setFilter1GainDB), void (ACD_FiveBandParamEQ::*)(const float&)>);
static_assert(std::is_same_v<decltype(&ACD_FiveBandParamEQ::initLevelDB), void (ACD_FiveBandParamEQ::*)(const float&)>);
static_assert(std::is_base_of_v<DspUnitBypassStereo, ACD_FiveBandParamEQ>);

std::unique_ptr<ACD_FiveBandParamEQ> createEq() {
    static AcdDspUnitDatabase database;
    std::unique_ptr<ACD_FiveBandParamEQ> unit(
        dynamic_cast<ACD_FiveBandParamEQ*>(database.create("ACD_FiveBandParamEQ", kBlockSize, kSampleRate)));
    EXPECT_NE(unit, nullptr) << "ACD_FiveBandParamEQ is not built as its own class";
    return unit;
}

// One block through the equaliser's block hook, in place.
struct BlockOpener : ACD_FiveBandParamEQ {
    static void run(ACD_FiveBandParamEQ& unit, float* left, float* right) {
        (unit.*(&BlockOpener::processStereo))(left, right, left, right);
    }
};

template <typename T> Parameter<T>& parameter(IDspUnit& unit, const std::string& name) {
    return dynamic_cast<Parameter<T>&>(*unit.getParameter(name));
}

template <typename T> class Counter : public Observer<T> {
public:
    void update(T value) override {
        ++updates;
        last = value;
    }
    int updates = 0;
    T last{};
};

std::string band(int number, const char* control) {
    return "filter" + std::to_string(number) + control;
}

TEST(FiveBandParamEQ, AFreshUnitReportsTheAlgorithmsStartValuesAndPassesItsInput) {
    const auto unit = createEq();
    for (int b = 1; b <= 5; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(parameter<int>(*unit, band(b, "type")).get(), 4);
        EXPECT_EQ(parameter<float>(*unit, band(b, "frequency")).get(), 1000.0f);
        EXPECT_EQ(parameter<float>(*unit, band(b, "q")).get(), 0.707f);
        EXPECT_EQ(parameter<float>(*unit, band(b, "gaindb")).get(), 0.0f);
        EXPECT_EQ(parameter<int>(*unit, band(b, "order")).get(), 1);
        EXPECT_EQ(parameter<bool>(*unit, band(b, "bypass")).get(), false);
    }
    EXPECT_EQ(parameter<float>(*unit, "leveldb").get(), 0.0f);
    std::vector<float> left{1, -2, 3, -4, 5, -6, 7, -8};
    std::vector<float> right{0.5f, 0.25f, 0, -1, 2, 3, 4, 5};
    const std::vector<float> inL = left;
    const std::vector<float> inR = right;
    BlockOpener::run(*unit, left.data(), right.data());
    EXPECT_EQ(left, inL);
    EXPECT_EQ(right, inR);
}

// The getters report what the algorithm made of the values: a cut type (0 low cut, 4 high cut)
// resets the gain to 0 dB (and the Q to 0.7 when coming from another type) and then drops gain
// and Q changes; any other type takes both.
TEST(FiveBandParamEQ, TypeGainAndQReadBackAsTheAlgorithmHoldsThem) {
    struct Step {
        const char* control;
        std::variant<int, float> value;
        int type;
        float gainDb;
        float q;
    };
    const std::vector<Step> steps{
        {"type", 2, 2, 0.0f, 0.707f},      {"gaindb", 6.0f, 2, 6.0f, 0.707f},
        {"q", 3.0f, 2, 6.0f, 3.0f},        {"type", 0, 0, 0.0f, 0.7f}, // a cut: gain and Q reset
        {"gaindb", 6.0f, 0, 0.0f, 0.7f},                               // dropped while a cut
        {"q", 5.0f, 0, 0.0f, 0.7f},        {"type", 4, 4, 0.0f, 0.7f}, // cut to cut: Q kept
        {"type", 2, 2, 0.0f, 0.7f},                                    // back to peaking: nothing restored
        {"q", 2.0f, 2, 0.0f, 2.0f},        {"type", 4, 4, 0.0f, 0.7f}, // Q reset again coming from a non-cut type
        {"type", 7, 7, 0.0f, 0.7f}, // any other value is kept (it filters as peaking)
        {"gaindb", -3.0f, 7, -3.0f, 0.7f},
        {"type", -1, -1, -3.0f, 0.7f}, // below the range too: kept, gain and Q kept
        {"gaindb", 4.0f, -1, 4.0f, 0.7f},
    };
    for (const bool init : {false, true}) {
        const auto unit = createEq();
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.control) + (init ? " init" : " set"));
            if (const int* whole = std::get_if<int>(&step.value)) {
                auto& p = parameter<int>(*unit, band(2, step.control));
                init ? p.init(*whole) : p.set(*whole);
            } else {
                auto& p = parameter<float>(*unit, band(2, step.control));
                init ? p.init(std::get<float>(step.value)) : p.set(std::get<float>(step.value));
            }
            EXPECT_EQ(parameter<int>(*unit, band(2, "type")).get(), step.type);
            EXPECT_EQ(parameter<float>(*unit, band(2, "gaindb")).get(), step.gainDb);
            EXPECT_EQ(parameter<float>(*unit, band(2, "q")).get(), step.q);
        }
        // The other bands are untouched.
        EXPECT_EQ(parameter<int>(*unit, band(1, "type")).get(), 4);
        EXPECT_EQ(parameter<int>(*unit, band(3, "type")).get(), 4);
    }
}

// Each band's type, gain and Q notify one another's observers, with the algorithm's values; no
// other band's observers hear of it.
TEST(FiveBandParamEQ, TypeGainAndQOfABandNotifyEachOther) {
    const auto unit = createEq();
    Counter<int> type2, type3;
    Counter<float> gain2, q2, frequency2, gain3;
    unit->getParameter("filter2type")->addObserver(&type2);
    unit->getParameter("filter2gaindb")->addObserver(&gain2);
    unit->getParameter("filter2q")->addObserver(&q2);
    unit->getParameter("filter2frequency")->addObserver(&frequency2);
    unit->getParameter("filter3type")->addObserver(&type3);
    unit->getParameter("filter3gaindb")->addObserver(&gain3);
    auto counts = [&] {
        return std::vector<int>{type2.updates,      gain2.updates, q2.updates,
                                frequency2.updates, type3.updates, gain3.updates};
    };
    const std::vector<int> before = counts();

    parameter<int>(*unit, "filter2type").set(2);
    parameter<float>(*unit, "filter2gaindb").set(6.0f);
    parameter<float>(*unit, "filter2q").set(3.0f);
    const std::vector<int> afterSettings = counts();
    // Each of the three changes notified all three once; the frequency and band 3 heard nothing.
    EXPECT_EQ(afterSettings[0] - before[0], 3);
    EXPECT_EQ(afterSettings[1] - before[1], 3);
    EXPECT_EQ(afterSettings[2] - before[2], 3);
    EXPECT_EQ(afterSettings[3], before[3]);
    EXPECT_EQ(afterSettings[4], before[4]);
    EXPECT_EQ(afterSettings[5], before[5]);

    parameter<int>(*unit, "filter2type").init(0);
    EXPECT_EQ(gain2.updates, afterSettings[1] + 1);
    EXPECT_EQ(q2.updates, afterSettings[2] + 1);
    EXPECT_EQ(gain2.last, 0.0f); // the observers see the reset values
    EXPECT_EQ(q2.last, 0.7f);
    EXPECT_EQ(type2.last, 0);
}

// Every band is linked, each the same way: its type to its gain, then to its Q, and its gain and
// its Q back to its type. The notifications run depth first, so the order the observers hear them
// in shows the links' order: a type change is heard by the type, the gain, then the Q; a gain
// change by the gain, the type, then the Q; a Q change by the Q, the type, then the gain. No other
// band hears anything.
TEST(FiveBandParamEQ, EveryBandLinksItsTypeToItsGainThenItsQ) {
    const auto unit = createEq();
    std::vector<std::string> heard;
    std::vector<std::unique_ptr<IObserver>> observers;
    const auto listen = [&](const std::string& id, auto typed) {
        using T = decltype(typed);
        struct Log : Observer<T> {
            Log(std::vector<std::string>& log, std::string id) : log(log), id(std::move(id)) {}
            void update(T) override { log.push_back(id); }
            std::vector<std::string>& log;
            std::string id;
        };
        auto observer = std::make_unique<Log>(heard, id);
        unit->getParameter(id)->addObserver(observer.get());
        observers.push_back(std::move(observer));
    };
    for (int b = 1; b <= 5; ++b) {
        listen(band(b, "type"), 0);
        listen(band(b, "order"), 0);
        listen(band(b, "gaindb"), 0.0f);
        listen(band(b, "q"), 0.0f);
        listen(band(b, "frequency"), 0.0f);
    }
    using Seq = std::vector<std::string>;
    for (int b = 1; b <= 5; ++b) {
        SCOPED_TRACE("band " + std::to_string(b));
        const std::string type = band(b, "type"), gain = band(b, "gaindb"), q = band(b, "q");
        heard.clear();
        parameter<int>(*unit, type).set(2);
        EXPECT_EQ(heard, (Seq{type, gain, q})) << "type set";
        heard.clear();
        parameter<int>(*unit, type).init(3);
        EXPECT_EQ(heard, (Seq{type, gain, q})) << "type init";
        heard.clear();
        parameter<float>(*unit, gain).set(4.0f);
        EXPECT_EQ(heard, (Seq{gain, type, q})) << "gain set";
        heard.clear();
        parameter<float>(*unit, q).init(2.0f);
        EXPECT_EQ(heard, (Seq{q, type, gain})) << "q init";
        heard.clear();
        parameter<float>(*unit, band(b, "frequency")).set(500.0f);
        parameter<int>(*unit, band(b, "order")).set(2);
        EXPECT_EQ(heard, (Seq{band(b, "frequency"), band(b, "order")})) << "frequency and order stand alone";
    }
}

// A band whose bypass is initialised off plays from the first sample as the band it was built as (a
// first-order high cut at 1000 Hz, Q 0.707, 0 dB) on both sides, while the four bands not yet set
// still pass the signal as it came.
TEST(FiveBandParamEQ, ABandInitialisedOnFiltersAtOnceWhileTheOthersPass) {
    for (int band = 1; band <= 5; ++band) {
        SCOPED_TRACE(band);
        const auto unit = createEq();
        parameter<bool>(*unit, "filter" + std::to_string(band) + "bypass").init(false);
        FiveBandParamEQBand twins[2] = {{kBlockSize, kSampleRate}, {kBlockSize, kSampleRate}};
        for (FiveBandParamEQBand& twin : twins) {
            twin.setAll(0.0f, 1000.0f, 0.707f);
            twin.setBypass(false, true);
        }
        for (int block = 0; block < 3; ++block) {
            std::vector<float> left(kBlockSize), right(kBlockSize);
            for (int i = 0; i < kBlockSize; ++i) {
                const float t = static_cast<float>(block * kBlockSize + i);
                left[i] = std::sin(0.9f * t);
                right[i] = 0.5f * std::cos(2.3f * t);
            }
            const std::vector<float> inL = left, inR = right;
            BlockOpener::run(*unit, left.data(), right.data());
            for (int i = 0; i < kBlockSize; ++i) {
                ASSERT_EQ(left[i], twins[0].processSample(inL[i])) << "block " << block << " left " << i;
                ASSERT_EQ(right[i], twins[1].processSample(inR[i])) << "block " << block << " right " << i;
            }
        }
    }
}

// With every band bypassed the block is the input times the level, 10^(dB/20).
TEST(FiveBandParamEQ, LevelReadsBackInDecibelsAndReachesTheAlgorithmAsAFactor) {
    for (const float db : {-6.0f, 6.0f, 0.0f, -1.5f}) {
        SCOPED_TRACE(db);
        const auto unit = createEq();
        for (int band = 1; band <= 5; ++band) {
            parameter<bool>(*unit, "filter" + std::to_string(band) + "bypass").init(true);
        }
        parameter<float>(*unit, "leveldb").init(db);
        EXPECT_NEAR(parameter<float>(*unit, "leveldb").get(), db, 1e-5f);
        std::vector<float> left(kBlockSize, 0.5f), right(kBlockSize, -0.25f);
        BlockOpener::run(*unit, left.data(), right.data());
        const double factor = std::pow(10.0, db / 20.0);
        for (int i = 0; i < kBlockSize; ++i) {
            EXPECT_NEAR(left[i], 0.5 * factor, 1e-6) << "sample " << i;
            EXPECT_NEAR(right[i], -0.25 * factor, 1e-6) << "sample " << i;
        }
    }
}

// Values past the controls' ranges reach the algorithm as they come (the getters read the
// algorithm); the algorithm refuses a band gain its sections cannot design at any Q (past about
// 770.6 dB, or below about -1806 dB) and keeps the last one: a peaking band set that far, and to the
// largest gains taken and back, plays on.
TEST(FiveBandParamEQ, ValuesPastTheControlRangesReachTheAlgorithm) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* control;
        float before; // set first
        float value;
        float reads;
    } rows[] = {
        {"filter2frequency", 1000.0f, 25000.0f, 25000.0f},
        {"filter2frequency", 1000.0f, 5.0f, 5.0f},
        {"filter2q", 1.0f, 20.0f, 20.0f},
        {"filter2gaindb", 3.0f, 15.0f, 15.0f},
        {"filter2gaindb", 3.0f, -30.0f, -30.0f},
        {"filter2gaindb", 3.0f, 300.0f, 300.0f},
        {"filter2gaindb", 3.0f, -300.0f, -300.0f},
        {"filter2gaindb", 3.0f, 600.0f, 600.0f},
        {"filter2gaindb", 3.0f, -600.0f, -600.0f},
        {"filter2gaindb", 5.0f, 600.1f, 600.1f},
        {"filter2gaindb", 5.0f, -1500.0f, -1500.0f},
        {"filter2gaindb", 5.0f, 771.0f, 5.0f},
        {"filter2gaindb", 5.0f, -1810.0f, 5.0f},
        {"filter2gaindb", -5.0f, 1e30f, -5.0f},
        {"filter2gaindb", -5.0f, -1e30f, -5.0f},
        {"filter2gaindb", 7.0f, inf, 7.0f},
        {"filter2gaindb", 7.0f, -inf, 7.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.control) + " " + std::to_string(row.value));
        const auto unit = createEq();
        parameter<int>(*unit, "filter2type").set(2);
        parameter<float>(*unit, row.control).set(row.before);
        parameter<float>(*unit, row.control).set(row.value);
        EXPECT_EQ(parameter<float>(*unit, row.control).get(), row.reads);
    }
    const auto unit = createEq();
    parameter<float>(*unit, "leveldb").set(9.0f);
    EXPECT_NEAR(parameter<float>(*unit, "leveldb").get(), 9.0f, 1e-5f);

    // A peaking band driven to the largest gains taken, given refused ones, and brought back gives
    // a finite, audible output.
    const auto played = createEq();
    parameter<int>(*played, "filter2type").init(2);
    parameter<bool>(*played, "filter2bypass").init(false);
    auto& gain = parameter<float>(*played, "filter2gaindb");
    std::vector<float> left(kBlockSize), right(kBlockSize);
    float peak = 0.0f;
    for (const float db : {770.0f, 1e30f, -1800.0f, -1e30f, 6.0f}) {
        gain.init(db);
        for (int block = 0; block < 200; ++block) {
            for (int i = 0; i < kBlockSize; ++i) {
                left[i] = right[i] = std::sin(0.07f * static_cast<float>(block * kBlockSize + i));
            }
            BlockOpener::run(*played, left.data(), right.data());
            peak = 0.0f;
            for (int i = 0; i < kBlockSize; ++i) {
                ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << db << " block " << block;
                peak = std::max(peak, std::fabs(left[i]));
            }
        }
    }
    EXPECT_GT(peak, 0.1f);
}

// The archive loads each band's type before its Q and gain, and the save writes the getters'
// values: a band loaded as a cut keeps 0 dB whatever gain the archive holds.
TEST(FiveBandParamEQ, ACutBandLoadedWithAGainSavesZeroDecibels) {
    const auto source = createEq();
    parameter<float>(*source, "filter4gaindb").set(5.0f); // band 4 is a high cut: dropped
    DspArchive written;
    source->getArchive(written);
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(written.toString());
    document["filter4type"] = 0;
    document["filter4gaindb"] = 5.0f;
    document["filter1type"] = 2;
    document["filter1gaindb"] = 5.0f;

    const auto loaded = createEq();
    DspArchive read{document.dump()};
    loaded->setArchive(read);
    DspArchive saved;
    loaded->getArchive(saved);
    const auto again = nlohmann::json::parse(saved.toString());
    EXPECT_EQ(again.at("filter4type").get<int>(), 0);
    EXPECT_EQ(again.at("filter4gaindb").get<float>(), 0.0f);
    EXPECT_EQ(again.at("filter1gaindb").get<float>(), 5.0f);
    // The load is an init: the bands the archive enables are heard at once, without a fade in.
    for (int band = 0; band < FiveBandParamEQ::kBands; ++band) {
        EXPECT_EQ(loaded->getAlgorithm().getBand(band, 0).getMix(), 1.0f) << band;
        EXPECT_EQ(loaded->getAlgorithm().getBand(band, 1).getMix(), 1.0f) << band;
    }
    EXPECT_EQ(createEq()->getAlgorithm().getBand(2, 0).getMix(), 0.0f); // a fresh band is bypassed
}

// A band's bypass reaches both of its band objects, the left and the right: set, each fades once a
// sample with the default smoothing (49.73592 Hz, about 3.2 ms), the two in step, and turning back
// starts from where the fade stands; init, both switch at once. The band's neighbours keep their resting fades.
TEST(FiveBandParamEQ, ABandsBypassMovesBothChannelsAlike) {
    for (int b = 1; b <= 5; ++b) {
        SCOPED_TRACE("band " + std::to_string(b));
        const auto unit = createEq();
        const FiveBandParamEQ& eq = unit->getAlgorithm();
        const int slot = b - 1;
        const int neighbour = b % 5;
        auto& bypass = parameter<bool>(*unit, band(b, "bypass"));
        std::vector<float> left(kBlockSize), right(kBlockSize);
        const auto runBlock = [&](int block) {
            for (int i = 0; i < kBlockSize; ++i) {
                left[i] = std::sin(0.3f * static_cast<float>(block * kBlockSize + i));
                right[i] = -0.5f * left[i];
            }
            BlockOpener::run(*unit, left.data(), right.data());
        };
        bypass.init(false);
        EXPECT_EQ(eq.getBand(slot, 0).getMix(), 1.0f);
        EXPECT_EQ(eq.getBand(slot, 1).getMix(), 1.0f);
        SmoothedValue fade(1.0f, 49.73592f, kSampleRate);
        for (const bool bypassed : {true, false}) {
            SCOPED_TRACE(bypassed ? "set on" : "set off");
            bypass.set(bypassed);
            fade.setTarget(bypassed ? 0.0f : 1.0f);
            for (int block = 0; block < 12; ++block) {
                runBlock(block);
                for (int i = 0; i < kBlockSize; ++i) {
                    fade.process();
                }
                ASSERT_EQ(eq.getBand(slot, 0).getMix(), fade.getCurrent()) << "left, block " << block;
                ASSERT_EQ(eq.getBand(slot, 1).getMix(), fade.getCurrent()) << "right, block " << block;
            }
            EXPECT_GT(fade.getCurrent(), 0.0f);
            EXPECT_LT(fade.getCurrent(), 1.0f);
            EXPECT_EQ(eq.getBand(neighbour, 0).getMix(), 0.0f);
            EXPECT_EQ(eq.getBand(neighbour, 1).getMix(), 0.0f);
        }
        for (const bool bypassed : {true, false}) {
            bypass.init(bypassed);
            const float expected = bypassed ? 0.0f : 1.0f;
            EXPECT_EQ(eq.getBand(slot, 0).getMix(), expected) << "init " << bypassed;
            EXPECT_EQ(eq.getBand(slot, 1).getMix(), expected) << "init " << bypassed;
        }
    }
}

// The settled gain of a steady input 75 dB below full scale through a gate unit's block, and
// through a lone gate core set by hand: the gate units hand their settings to the gate. (The
// two settle from different states, so they agree to rounding, not bit for bit.)
constexpr float kQuietLevel = 1.7782794e-4f; // -75 dB
constexpr int kSettleBlocks = 12000;         // ~2.2 s of 8-sample blocks: the slow followers settle

template <typename Unit> class GateProbe : public Unit {
public:
    GateProbe() : Unit(Unit::definition().modelId, kBlockSize, kSampleRate) {}
    ACD_TEST_OPEN_BLOCK_HOOK(Unit)
};

template <typename Unit> float settledUnitGain(GateProbe<Unit>& unit) {
    std::vector<float> inL(kBlockSize, kQuietLevel), inR(kBlockSize, kQuietLevel);
    std::vector<float> outL(kBlockSize), outR(kBlockSize);
    for (int b = 0; b < kSettleBlocks; ++b) {
        unit.runBlockHook(inL.data(), inR.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(outL, outR);
    return outL.back() / kQuietLevel;
}

float settledCoreGain(float thresholdDb, float depthKnob) {
    NoiseGateCore gate(kBlockSize, kSampleRate);
    gate.setThresholdDB(thresholdDb);
    gate.setDepth(depthKnob);
    std::vector<float> in(kBlockSize, kQuietLevel), out(kBlockSize);
    for (int b = 0; b < kSettleBlocks; ++b) {
        gate.process(in.data(), in.data(), out.data(), kBlockSize);
    }
    return out.back() / kQuietLevel;
}

// ngtype picks a preset (3: -72 dB, depth 1); a hand-set threshold makes the preset custom (5),
// so the same ngtype applies again; ngtype 5 changes nothing. Each step is heard, not read back.
TEST(NoiseGatePalomar, TheUnitsControlsSetTheGateItRuns) {
    struct Step {
        const char* control;
        float value;
        float thresholdDb; // the gate the unit then sounds like
        float depthKnob;
        int preset;
    };
    const Step steps[] = {
        {"ngtype", 3, -72.0f, 1.0f, 3},       {"thresholddb", -40.0f, -40.0f, 1.0f, 5}, {"ngtype", 3, -72.0f, 1.0f, 3},
        {"depthknob", 0.0f, -72.0f, 0.0f, 5}, {"ngtype", 5, -72.0f, 0.0f, 5},           {"ngtype", 0, -200.0f, 0.0f, 0},
    };
    GateProbe<ACD_NoiseGatePalomar> unit;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.control) + " " + std::to_string(s.value));
        if (std::string(s.control) == "ngtype") {
            parameter<int>(unit, s.control).set(static_cast<int>(s.value));
        } else {
            parameter<float>(unit, s.control).set(s.value);
        }
        EXPECT_EQ(unit.getAlgorithm().getPreset(), s.preset);
        EXPECT_NEAR(settledUnitGain(unit), settledCoreGain(s.thresholdDb, s.depthKnob), 1e-4f);
    }
    // The three presets heard here differ: the comparisons above tell them apart.
    EXPECT_LT(settledCoreGain(-40.0f, 1.0f), settledCoreGain(-72.0f, 1.0f));
    EXPECT_LT(settledCoreGain(-72.0f, 1.0f), settledCoreGain(-200.0f, 0.0f));
}

TEST(NoiseGate, TheUnitsThresholdAndDepthSetItsGate) {
    GateProbe<ACD_NoiseGate> unit;
    parameter<float>(unit, "thresholddb").set(-50.0f);
    parameter<float>(unit, "depthknob").set(0.25f);
    EXPECT_NEAR(settledUnitGain(unit), settledCoreGain(-50.0f, 0.25f), 1e-4f);
}

} // namespace

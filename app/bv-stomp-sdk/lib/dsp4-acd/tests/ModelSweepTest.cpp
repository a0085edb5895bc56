// Every registered model unit, run at its defaults and with each control at its ends (finite, bounded
// output, no allocation in process()), falling silent (no denormal output), after hostile samples
// and control values, and through a reset; and the family tails of the model tables held against
// the unit bases that own those controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "CatalogueFamilies.h"
#include "UnitRig.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr int kBlocksPerSetting = 4; // past the 1 ms mutes; the 20 ms bypass fade is under 2 blocks
// A delay or a unit with feedback runs about 2 s at its defaults, long enough for its repeats to
// build up or die away.
constexpr int kFeedbackBlocks = 172;
constexpr float kInputPeak = 0.5f;
// The input peaks at -6 dBFS; an output beyond +24 dBFS means runaway gain or feedback, not a
// hot setting. A family whose gain stages go beyond it states its own bound in the catalogue.
constexpr float kOutputBound = 16.0f;

// Units whose knobs take any finite value and glide home by their own slow law once set back, with
// the blocks that glide takes from the largest float down to the output bound: the ring modulator's
// knobs at 5 Hz once a block (e^-0.365 a block), the harmonic tremolo's depth at 0.864 a block, the
// Greenbox10's blend, whose huge share leaves its charge in the 4 Hz output high-pass (e^-0.29 a
// block), and the guitar synth's volume LFO depth, whose swing each voice's 10 Hz smoother takes
// back (e^-0.73 a block). From 1e9 they take about a quarter of it.
int slowGlideBackBlocks(const std::string& id) {
    static const std::map<std::string, int> blocks = {{"ACD_RingModulator", 300},
                                                      {"ACD_TremoloHarmonic", 700},
                                                      {"ACD_Greenbox10", 300},
                                                      {"ACD_GuitarSynth", 120}};
    const auto own = blocks.find(id);
    return own == blocks.end() ? 0 : own->second;
}

// The families' own bounds ("sweepBound"), by model id.
std::map<std::string, float> familyBounds() {
    std::map<std::string, float> bounds;
    for (const nlohmann::json& family : catalogueFamilies()) {
        if (!family.contains("sweepBound")) {
            continue;
        }
        for (const nlohmann::json& unit : family.at("units")) {
            bounds[unit.at("id").get<std::string>()] = family.at("sweepBound").at("peak").get<float>();
        }
    }
    return bounds;
}

// Drives one unit: a sine on each input (110 Hz left, 233 Hz right, phase kept across blocks),
// refilled before every block because the units mute their inputs in place.
class SweepDriver {
public:
    SweepDriver(unitrig::UnitRig& rig, float bound) : rig(rig), bound(bound) {}

    // Runs `blocks` blocks; returns the first failure, or an empty text.
    std::string run(int blocks = kBlocksPerSetting) {
        return runChecked(blocks, [this](float y) { return std::isfinite(y) && std::fabs(y) < bound; });
    }

    // As run, but any finite output passes.
    std::string runFinite(int blocks) {
        return runChecked(blocks, [](float y) { return std::isfinite(y); });
    }

    // As run, but any finite output that is no denormal number passes.
    std::string runNormal(int blocks) {
        return runChecked(blocks, [](float y) { return std::isfinite(y) && std::fpclassify(y) != FP_SUBNORMAL; });
    }

    // Runs `blocks` blocks whatever comes out.
    void runUnchecked(int blocks) {
        for (int block = 0; block < blocks; ++block) {
            fillAndProcess();
        }
    }

    // The largest magnitude on any output over the blocks of the last checked run, NaNs left out.
    float lastPeak() const { return peak; }

    // The next `count` input samples of both channels are `value`, its sign alternating.
    void spoilNext(int count, float value) {
        spoilFrom = sample;
        spoilCount = count;
        spoilValue = value;
    }

    // Every input sample from the next block on is zero.
    void fallSilent() { silent = true; }

private:
    template <typename Passes> std::string runChecked(int blocks, Passes passes) {
        peak = 0.0f;
        for (int block = 0; block < blocks; ++block) {
            fillAndProcess();
            for (int channel = 0; channel < rig->getNumOutputs(); ++channel) {
                const float* out = rig->getOutputBuffer(channel);
                for (int i = 0; i < kBlockSize; ++i) {
                    peak = std::max(peak, std::fabs(out[i]));
                    if (!passes(out[i])) {
                        std::ostringstream failure;
                        failure << "output " << channel << " block " << block << " sample " << i << " is " << out[i];
                        return failure.str();
                    }
                }
            }
        }
        return {};
    }

    void fillAndProcess() {
        float* left = rig.input(0);
        float* right = rig.input(1);
        for (int i = 0; i < kBlockSize; ++i, ++sample) {
            const double t = static_cast<double>(sample) / kSampleRate;
            left[i] = kInputPeak * static_cast<float>(std::sin(kTwoPi * 110.0 * t));
            right[i] = kInputPeak * static_cast<float>(std::sin(kTwoPi * 233.0 * t));
            if (sample >= spoilFrom && sample < spoilFrom + spoilCount) {
                left[i] = right[i] = (sample - spoilFrom) % 2 == 0 ? spoilValue : -spoilValue;
            }
            if (silent) {
                left[i] = right[i] = 0.0f;
            }
        }
        rig.process();
    }

    unitrig::UnitRig& rig;
    float bound;
    long sample = 0;
    long spoilFrom = 0;
    int spoilCount = 0;
    float spoilValue = 0.0f;
    bool silent = false;
    float peak = 0.0f;
};

TEST(ModelSweep, EveryRegisteredUnitGivesFiniteBoundedOutputAtItsDefaultsAndItsControlsEnds) {
    AcdDspUnitDatabase database;
    const std::map<std::string, float> bounds = familyBounds();
    int units = 0;
    int longRuns = 0;
    for (const std::string& id : database.getModelIds()) {
        SCOPED_TRACE(id);
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        ASSERT_NE(model, nullptr) << "a registered model without a table";
        unitrig::UnitRig unit(database, id, kBlockSize, kSampleRate);
        ASSERT_EQ(unit->getName(), id) << "the database fell back to another unit";
        const auto own = bounds.find(id);
        SweepDriver driver(unit, own == bounds.end() ? kOutputBound : own->second);
        ++units;
        const bool feedback = unitrig::hasFeedback(*model);
        longRuns += feedback ? 1 : 0;

        EXPECT_EQ(driver.run(feedback ? kFeedbackBlocks : kBlocksPerSetting), "") << id << " at its defaults";
        for (const acd::ControlDefinition& control : model->controls) {
            IParameter* parameter = unit->getParameter(control.controlId);
            for (const vlx::WireValueVariant& end : unitrig::endsOf(control)) {
                ASSERT_TRUE(unitrig::setTo(*parameter, end))
                    << control.controlId << " does not take a " << control.controlType;
                EXPECT_EQ(driver.run(), "") << id << " with " << control.controlId << " = " << unitrig::text(end);
            }
            unitrig::setTo(*parameter, control.defaultValue);
        }
        EXPECT_EQ(unit.allocationsInProcess(), 0u) << id << " allocates in process()";
    }
    EXPECT_EQ(units, 527); // the 526 of the catalogue and the fallback unit RUVO_Unknown
    EXPECT_EQ(longRuns, 53); // the 39 delays and 14 other units with a feedback control
}

// What a faulty unit upstream or a hostile device can hand a unit: one NaN sample, then a burst of
// infinities. Every unit's output stays finite and bounded: the samples never reach its state.
TEST(ModelSweep, NonFiniteInputSamplesLeaveEveryUnitsOutputFinite) {
    AcdDspUnitDatabase database;
    const std::map<std::string, float> bounds = familyBounds();
    for (const std::string& id : database.getModelIds()) {
        const acd::ModelDefinition* model = acd::findModelDefinition(id);
        unitrig::UnitRig unit(database, id, kBlockSize, kSampleRate);
        const auto own = bounds.find(id);
        SweepDriver driver(unit, own == bounds.end() ? kOutputBound : own->second);
        driver.runUnchecked(2);
        driver.spoilNext(1, std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(driver.run(2), "") << id << " after one NaN sample";
        driver.spoilNext(64, std::numeric_limits<float>::infinity());
        EXPECT_EQ(driver.run(unitrig::hasFeedback(*model) ? kFeedbackBlocks : kBlocksPerSetting), "")
            << id << " after 64 samples of +-inf";
    }
}

// Every unit loaded with its defaults as a preset load does, played and then left in silence for over
// a second: its filters, envelopes and tails decay to zero without passing through the denormal
// range on any output (where a tail would cost far more per sample and carry values no converter
// plays), and the output stays finite, including where an envelope has fallen to exactly zero.
TEST(ModelSweep, EveryUnitFallsSilentWithoutDenormalOutput) {
    constexpr int kSignalBlocks = 8;   // about 0.09 s
    constexpr int kSilentBlocks = 100; // about 1.16 s
    AcdDspUnitDatabase database;
    for (const std::string& id : database.getModelIds()) {
        unitrig::UnitRig unit(database, id, kBlockSize, kSampleRate);
        unit.loadOwnArchive();
        SweepDriver driver(unit, std::numeric_limits<float>::infinity());
        EXPECT_EQ(driver.runNormal(kSignalBlocks), "") << id << " playing";
        driver.fallSilent();
        EXPECT_EQ(driver.runNormal(kSilentBlocks), "") << id << " in silence after playing";
    }
}

// Every registered model id, fallback unit included: one case each, so that the cases split by
// name across processes (the Registry shards of CMakeLists.txt).
std::vector<std::string> registeredModelIds() {
    std::vector<std::string> ids;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        ids.push_back(record->name);
    }
    return ids;
}

class RegisteredUnit : public testing::TestWithParam<std::string> {
protected:
    static AcdDspUnitDatabase& database() {
        static AcdDspUnitDatabase shared;
        return shared;
    }

    static float boundOf(const std::string& id) {
        static const std::map<std::string, float> bounds = familyBounds();
        const auto own = bounds.find(id);
        return own == bounds.end() ? kOutputBound : own->second;
    }
};

// A unit's own setters receive what is set on its parameters as it comes (the SDK holds a device's
// values to their ranges before they get here): NaN, infinities and +-1e9 on each number control in
// turn and then on all of them at once leave the output finite, and once every control is back at
// its default the unit plays bounded output again and is not silent where a unit fresh from its
// constructor is not (-60 dB of its peak at least: a state charged far out of its range, or a gain
// stuck at 0, keeps it below that long after).
TEST_P(RegisteredUnit, HostileSettingsKeepTheOutputFiniteAndTheDefaultsBringTheSoundBack) {
    constexpr int kGlideBackBlocks = 24;
    constexpr float kRecoveredFraction = 1e-3f;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::vector<vlx::WireValueVariant> hostileFloats = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf,
                                                              1e9f, -1e9f};
    const std::vector<vlx::WireValueVariant> hostileInts = {std::numeric_limits<int>::max(),
                                                            std::numeric_limits<int>::min(), 1000000000, -1000000000};
    const std::string& id = GetParam();
    const acd::ModelDefinition* model = acd::findModelDefinition(id);
    ASSERT_NE(model, nullptr);
    const int settle =
        std::max(unitrig::hasFeedback(*model) ? kFeedbackBlocks : kGlideBackBlocks, slowGlideBackBlocks(id) / 4);
    unitrig::UnitRig unit(database(), id, kBlockSize, kSampleRate);
    SweepDriver driver(unit, boundOf(id));

    struct Number {
        IParameter* parameter;
        const acd::ControlDefinition* control;
        const std::vector<vlx::WireValueVariant>* hostile;
    };
    std::vector<Number> numbers;
    for (const acd::ControlDefinition& control : model->controls) {
        if (control.controlType == "continuous" || control.controlType == "discrete") {
            numbers.push_back({unit->getParameter(control.controlId), &control,
                               control.controlType == "continuous" ? &hostileFloats : &hostileInts});
        }
    }
    driver.runUnchecked(2);
    for (const Number& number : numbers) {
        for (const vlx::WireValueVariant& value : *number.hostile) {
            unitrig::setTo(*number.parameter, value);
            EXPECT_EQ(driver.runFinite(2), "") << number.control->controlId << " = " << unitrig::text(value);
        }
        unitrig::setTo(*number.parameter, number.control->defaultValue);
    }
    for (std::size_t k = 0; k < hostileFloats.size(); ++k) {
        for (const Number& number : numbers) {
            unitrig::setTo(*number.parameter, (*number.hostile)[k % number.hostile->size()]);
        }
        EXPECT_EQ(driver.runFinite(2), "")
            << "every number control at once, floats at " << unitrig::text(hostileFloats[k]);
    }
    for (const Number& number : numbers) {
        unitrig::setTo(*number.parameter, number.control->defaultValue);
    }
    driver.runUnchecked(settle);
    EXPECT_EQ(driver.run(2), "") << "set back to its defaults";

    unitrig::UnitRig fresh(database(), id, kBlockSize, kSampleRate);
    SweepDriver freshDriver(fresh, kInf);
    freshDriver.runUnchecked(settle);
    freshDriver.run(2);
    EXPECT_GE(driver.lastPeak(), kRecoveredFraction * freshDriver.lastPeak())
        << "silent at its defaults, where a fresh unit peaks at " << freshDriver.lastPeak();
}

// Non-finite and far out-of-range control values, as a hostile device or document could send them:
// once the control is set back to its default, the unit plays finite and bounded output again
// within its longest run (a level that takes any finite factor glides back from 1e9 in about 16
// blocks).
TEST_P(RegisteredUnit, HostileControlValuesSetBackLeaveItPlaying) {
    constexpr int kGlideBackBlocks = 24;
    const float hostileFloats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), 1e9f, -1e9f};
    const int hostileInts[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const std::string& id = GetParam();
    const acd::ModelDefinition* model = acd::findModelDefinition(id);
    ASSERT_NE(model, nullptr);
    const int settle =
        std::max(unitrig::hasFeedback(*model) ? kFeedbackBlocks : kGlideBackBlocks, slowGlideBackBlocks(id) / 4);
    for (const acd::ControlDefinition& control : model->controls) {
        std::vector<vlx::WireValueVariant> hostile;
        if (control.controlType == "continuous") {
            hostile.assign(std::begin(hostileFloats), std::end(hostileFloats));
        } else if (control.controlType == "discrete") {
            hostile.assign(std::begin(hostileInts), std::end(hostileInts));
        } else {
            continue;
        }
        unitrig::UnitRig unit(database(), id, kBlockSize, kSampleRate);
        SweepDriver driver(unit, boundOf(id));
        IParameter* parameter = unit->getParameter(control.controlId);
        for (const vlx::WireValueVariant& value : hostile) {
            unitrig::setTo(*parameter, value);
            driver.runUnchecked(2);
        }
        unitrig::setTo(*parameter, control.defaultValue);
        driver.runUnchecked(settle);
        EXPECT_EQ(driver.run(2), "") << id << " with " << control.controlId << " set back to its default";
    }
}

// The largest finite values a control can be handed, beyond the hostile ones above: +-FLT_MAX and
// +-1e30 on each number control and INT_MIN and INT_MAX on each discrete one, in turn and then on all
// at once, each loaded (init) and set. While a value is held the output is finite; no call asks
// for more than 1 MB; and once the control is back at its default the unit plays bounded output again
// within its usual glide, at no less than -60 dB of a fresh unit's peak (a state left non-finite or
// charged far out of range keeps it silent or unbounded for good).
TEST_P(RegisteredUnit, ExtremeFiniteControlValuesKeepTheOutputFiniteAndLeaveNoUnitStuck) {
    // The longest run above (2 s) for every unit: a level glides back exponentially, and from
    // FLT_MAX (e^88.7) it takes 88.7 / 20.7 times as long as from 1e9 (e^20.7), whose 24 blocks
    // above make about 104; a tube stage's bias, charged that far, takes longer still.
    constexpr int kGlideBackBlocks = kFeedbackBlocks;
    constexpr int kHeldBlocks = 2;
    constexpr float kRecoveredFraction = 1e-3f;
    // Below -120 dBFS (a cabinet without its response, say) a fresh unit is silent itself.
    constexpr float kAudible = 1e-6f;
    constexpr std::size_t kMostBytesPerCall = std::size_t{1} << 20;
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::vector<vlx::WireValueVariant> extremeFloats = {kMax, -kMax, 1e30f, -1e30f};
    const std::vector<vlx::WireValueVariant> extremeInts = {std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max()};
    const std::string& id = GetParam();
    const acd::ModelDefinition* model = acd::findModelDefinition(id);
    ASSERT_NE(model, nullptr);
    const int settle = std::max(kGlideBackBlocks, slowGlideBackBlocks(id));

    // Both units start as a preset load of the defaults leaves them (a unit as built may be silent
    // until its level is first set).
    unitrig::UnitRig fresh(database(), id, kBlockSize, kSampleRate);
    fresh.loadOwnArchive();
    SweepDriver freshDriver(fresh, std::numeric_limits<float>::infinity());
    freshDriver.runUnchecked(settle);
    freshDriver.run(kHeldBlocks);
    const float freshPeak = freshDriver.lastPeak();

    unitrig::UnitRig unit(database(), id, kBlockSize, kSampleRate);
    unit.loadOwnArchive();
    SweepDriver driver(unit, boundOf(id));
    struct Number {
        IParameter* parameter;
        const acd::ControlDefinition* control;
        const std::vector<vlx::WireValueVariant>* extreme;
    };
    std::vector<Number> numbers;
    for (const acd::ControlDefinition& control : model->controls) {
        if (control.controlType == "continuous" || control.controlType == "discrete") {
            numbers.push_back({unit->getParameter(control.controlId), &control,
                               control.controlType == "continuous" ? &extremeFloats : &extremeInts});
        }
    }
    // Applies `value` to `number` by init or by set; false when that call asked for more than 1 MB.
    const auto apply = [&](const Number& number, const vlx::WireValueVariant& value, bool byInit) {
        const AllocationCounter allocations;
        if (byInit) {
            unitrig::initTo(*number.parameter, value);
        } else {
            unitrig::setTo(*number.parameter, value);
        }
        return allocations.bytes() <= kMostBytesPerCall;
    };
    const auto backToDefaults = [&](const std::string& after) {
        for (const Number& number : numbers) {
            unitrig::setTo(*number.parameter, number.control->defaultValue);
        }
        driver.runUnchecked(settle);
        EXPECT_EQ(driver.run(kHeldBlocks), "") << "set back to its defaults after " << after;
        if (freshPeak >= kAudible) {
            EXPECT_GE(driver.lastPeak(), kRecoveredFraction * freshPeak)
                << "silent at its defaults after " << after << ", where a fresh unit peaks at " << freshPeak;
        }
    };

    driver.runUnchecked(kHeldBlocks);
    for (const Number& number : numbers) {
        for (const vlx::WireValueVariant& value : *number.extreme) {
            for (const bool byInit : {true, false}) {
                const std::string what =
                    number.control->controlId + (byInit ? " loaded as " : " set to ") + unitrig::text(value);
                EXPECT_TRUE(apply(number, value, byInit)) << what << " asks for more than 1 MB";
                EXPECT_EQ(driver.runFinite(kHeldBlocks), "") << what;
            }
        }
        backToDefaults(number.control->controlId + " at its extremes");
    }
    for (std::size_t k = 0; k < extremeFloats.size(); ++k) {
        for (const bool byInit : {true, false}) {
            for (const Number& number : numbers) {
                apply(number, (*number.extreme)[k % number.extreme->size()], byInit);
            }
            EXPECT_EQ(driver.runFinite(kHeldBlocks), "")
                << "every number control at once " << (byInit ? "loaded" : "set") << ", floats at "
                << unitrig::text(extremeFloats[k]);
        }
    }
    backToDefaults("every number control at once at its extremes");
}

INSTANTIATE_TEST_SUITE_P(Registry, RegisteredUnit, testing::ValuesIn(registeredModelIds()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A unit's reset leaves its stored values and its algorithm's state as they are (units are not
// reset; the algorithms' own reset operations have no caller): after it every unit plays on
// exactly as a twin that was not reset, and reset() allocates nothing.
TEST(ModelSweep, ResetLeavesEveryUnitPlayingOnAsItWas) {
    constexpr int kBlocksAfter = 4;
    constexpr float kNoBound = std::numeric_limits<float>::infinity();
    AcdDspUnitDatabase database;
    for (const std::string& id : database.getModelIds()) {
        unitrig::UnitRig reset(database, id, kBlockSize, kSampleRate);
        unitrig::UnitRig twin(database, id, kBlockSize, kSampleRate);
        SweepDriver resetDriver(reset, kNoBound);
        SweepDriver twinDriver(twin, kNoBound);
        resetDriver.runUnchecked(kBlocksPerSetting);
        twinDriver.runUnchecked(kBlocksPerSetting);
        const AllocationCounter allocations;
        reset->reset();
        EXPECT_EQ(allocations.count(), 0u) << id << " allocates in reset()";
        // Every stored value stands: the two write the same preset.
        DspArchive afterReset, untouched;
        reset->getArchive(afterReset);
        twin->getArchive(untouched);
        EXPECT_EQ(afterReset.toString(), untouched.toString()) << id << " stores other values after reset()";
        bool same = true;
        for (int block = 0; block < kBlocksAfter && same; ++block) {
            resetDriver.runUnchecked(1);
            twinDriver.runUnchecked(1);
            for (int channel = 0; channel < reset->getNumOutputs(); ++channel) {
                same = same && std::memcmp(reset->getOutputBuffer(channel), twin->getOutputBuffer(channel),
                                           kBlockSize * sizeof(float)) == 0;
            }
        }
        EXPECT_TRUE(same) << id << " plays otherwise after reset()";
    }
}

template <typename T> bool holds(IParameter& parameter, const vlx::WireValueVariant& value) {
    return std::get<T>(value) == dynamic_cast<Parameter<T>&>(parameter).get();
}

bool holdsValue(IParameter& parameter, const vlx::WireValueVariant& value) {
    return std::visit([&](const auto& v) { return holds<std::decay_t<decltype(v)>>(parameter, value); }, value);
}

// The controls a table marks as its base's are written in the table for the descriptor and
// implemented by the base: every registered unit starts at its tail's defaults and takes every item
// of its lists.
TEST(ModelFamilies, TheTailsOfTheTablesMatchTheBasesThatOwnThem) {
    AcdDspUnitDatabase database;
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        SCOPED_TRACE(model->modelId);
        const std::unique_ptr<IDspUnit> unit(database.create(model->modelId, kBlockSize, kSampleRate));
        for (const acd::ControlDefinition& control : model->controls) {
            if (!control.ownedByBase) {
                continue;
            }
            IParameter* parameter = unit->getParameter(control.controlId);
            ASSERT_TRUE(
                std::visit([&](const auto& v) { return parameter->getType() == typeid(v); }, control.defaultValue))
                << control.controlId << " has another value type than its default";
            EXPECT_TRUE(holdsValue(*parameter, control.defaultValue))
                << control.controlId << " does not start at " << unitrig::text(control.defaultValue);
            for (const std::string& item : control.listItems) {
                unitrig::setTo(*parameter, item);
                EXPECT_TRUE(holdsValue(*parameter, item)) << control.controlId << " refuses " << item;
            }
        }
    }
}

} // namespace

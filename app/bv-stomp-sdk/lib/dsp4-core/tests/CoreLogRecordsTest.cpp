/*
 * Runs operations of the core classes and compares the log records they write by level, source and
 * text. One table covers parameters, units, tempo objects and the processor budget, and its cases
 * build their own objects inside a lambda, so none inherits another's state. A second test
 * captures a signal's records over a series of connects and disconnects, where order and running
 * count matter. The expected texts are literals, so a log message changed in the core has to be
 * changed here too.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationData.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-core/Parameter/Signal.h"
#include "dsp4-core/TapTempo/NoteDivisionAndBPM.h"

namespace {

// The property's slot is built on this object's address, so the cases declare the Level before the
// parameter that uses it, and it is destroyed after that parameter.
struct Level {
    int value = 0;
    int get() { return value; }
    void set(const int& v) { value = v; }
    Property<int> property() { return Property<int>(new PropertySlot<int, Level>(this, &Level::get, &Level::set, &Level::set)); }
};

struct Switch {
    bool value = false;
    bool get() { return value; }
    void set(const bool& v) { value = v; }
    Property<bool> property() {
        return Property<bool>(new PropertySlot<bool, Switch>(this, &Switch::get, &Switch::set, &Switch::set));
    }
};

// The value type is what counts: the parameter it is removed from holds int, so a float observer
// cannot match.
struct FloatObserver : Observer<float> {
    void update(float) override {}
};

const std::string kParameterSource = "app/bv-stomp-sdk/lib/dsp4-core/Parameter/Parameter";

// The records of the parameters, the units' parameter table and the processor budget's table.
TEST(CoreLogRecords, OperationsLogTheirRecords) {
    // The numbers in the texts come from the arguments of each case. The tempo object is built
    // with limits 0.03 and 1.5, for example, so setting 5.0 must log an input of 5.000000 between
    // 0.030000 and 1.500000.
    vlx::testing::expectRecords({
        {"removing an observer of another type",
         [] {
             Level level;
             Parameter<int> parameter("sag", level.property());
             FloatObserver observer;
             parameter.removeObserver(&observer);
         },
         "Error", kParameterSource, "Bad observer type", 225},
        {"unlinking a parameter of another type",
         [] {
             Level level;
             Switch flag;
             Parameter<int> parameter("sag", level.property());
             Parameter<bool> other("deep", flag.property());
             // The types differ, bool against int, and the record is expected from the unlink that
             // follows.
             parameter.linkParameter(&other);
             parameter.unlinkParameter(&other);
         },
         "Error", kParameterSource, "type mismatch", 248},
        {"a parameter's init",
         [] {
             Level level;
             Parameter<int>("sag", level.property()).init(1);
         },
         "Debug", "Parameter", "In Parameter::init"},
        {"a parameter's set",
         [] {
             Level level;
             Parameter<int>("sag", level.property()).set(1);
         },
         "Debug", "Parameter", "In Parameter::set"},
        {"a model parameter under a reserved name",
         [] {
             Switch flag;
             // The parameter itself may carry this name; the refusal comes from the unit when the
             // parameter is added.
             Parameter<bool> bypass("bypass", flag.property());
             unittest::MarkerUnit unit("marker", 8, 44100.0f);
             unit.addParameter(&bypass);
         },
         "Error", "app/bv-stomp-sdk/lib/dsp4-core/DspUnit/DspUnit", "cannot add parameter \"bypass\", parameter is reserved"},
        {"a unit's default impedance (the base's answer; the test unit answers its own)",
         [] { unittest::GainUnit("gain", 8, 44100.0f).DspUnitBypassStereo::getDspUnitImpedance(); },
         "Debug", "DspUnitBypassStereo", "getDspUnitImpedance: (1000000) Default value"},
        {"a unit's default capacitance",
         [] { unittest::GainUnit("gain", 8, 44100.0f).getDspUnitCapacitance(); },
         "Debug", "DspUnitBypassStereo", "getDspUnitCapacitance: (0.010000) Default value"},
        {"a unit's bypass set", [] { unittest::GainUnit("gain", 8, 44100.0f).setBypass(true); }, "Debug",
         "DspUnitBypassStereo", "Bypass set, 1"},
        {"a unit's bypass loaded", [] { unittest::GainUnit("gain", 8, 44100.0f).initBypass(false); }, "Debug",
         "DspUnitBypassStereo", "Bypass init, 0"},
        {"a tempo object's time read back",
         [] { NoteDivisionAndBPM(120.0f, 1.0f, 0.03f, 1.5f, "off").getTimeSec(); },
         "Debug", "NoteDivisionAndBPM", "NoteDivision getTimeSec, timeSec: 1.000000"},
        {"a tempo object's time bounded",
         [] { NoteDivisionAndBPM(120.0f, 1.0f, 0.03f, 1.5f, "off").setTimeSec(5.0f); },
         "Debug", "NoteDivisionAndBPM",
         "NoteDivision setTimeBoundsCheck, input: 5.000000 ,upperBoundsec: 1.500000, lowerBoundSec: 0.030000"},
        {"a profile without a budget",
         [] { ProcessorUtilizationData(DspArchive(std::string(R"({"modules": []})"))); },
         "Warn", "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/ProcessorUtilizationData", "utilizationBudget not found"},
        {"a model the profile does not list",
         [] {
             // The document does have a budget, unlike the case before, and an empty module list,
             // so the lookup of the id is what fails.
             ProcessorUtilizationData(DspArchive(std::string(R"({"utilizationBudget": 90, "modules": []})")))
                 .getUtilization("ACD_Unlisted");
         },
         "Debug", "ProcessorUtilizationData", "velmarId not known, ACD_Unlisted"},
    });
}

// A value source logs how many connectors it holds after each connect and each disconnect.
TEST(CoreLogRecords, SignalsCountTheirClients) {
    struct Sink {
        void take(int) {}
    };
    Sink first, second;
    Signal<int> signal;
    // The text contains the signal's own address, which differs between runs, so it is built at
    // run time instead of being a literal.
    const auto text = [&](int clients) {
        char line[64];
        std::snprintf(line, sizeof line, "slot %p has %d clients", static_cast<void*>(&signal), clients);
        return std::string(line);
    };
    vlx::testing::LogCapture capture;
    signal.connect(&first, &Sink::take);
    signal.connect(&second, &Sink::take);
    signal.disconnect(&first, &Sink::take);
    // This sink is already gone. The call still logs, with the count unchanged at 1, which is why
    // text(1) ends the expected list twice.
    signal.disconnect(&first, &Sink::take);
    std::vector<std::string> logged;
    for (const auto& record : capture.records()) {
        // Records from other sources are skipped, so only the signal's own order is compared.
        if (record.source == "Signal") {
            EXPECT_EQ(record.level, "Debug");
            logged.push_back(record.text);
        }
    }
    EXPECT_EQ(logged, (std::vector<std::string>{text(1), text(2), text(1), text(1)}));
}

} // namespace

#pragma once

// Model units and a database for the unit-system tests.

#include <string>
#include <vector>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"
#include "dsp4-core/DspUnitSystem/RUVO_Unknown.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace unittest {

// The markers of the MarkerUnits in the order they were processed.
inline std::vector<float>& processTrace() {
    static std::vector<float> trace;
    return trace;
}

// 2-in 2-out unit that adds its "marker" to every sample of both channels, so a signal that
// passes through a chain carries the sum of the chain's markers. Logs its processing order.
class MarkerUnit : public DspUnit {
public:
    MarkerUnit(std::string name, int blockSize, float)
        : DspUnit(std::move(name), 2, 2, blockSize), blockSize(blockSize),
          marker("marker", Property<float>(new PropertySlot<float, MarkerUnit>(
                               this, &MarkerUnit::getMarker, &MarkerUnit::setMarker, &MarkerUnit::setMarker))) {
        addParameter(&marker);
    }

    void process() override {
        processTrace().push_back(value);
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < blockSize; ++i) {
                getOutputBuffer(c)[i] = getInputBuffer(c)[i] + value;
            }
        }
    }
    void setGlobalFxBypass(bool bypassed) override { globalBypass = bypassed; }
    void setArchive(DspArchive& archive) override { readParameterFromArchive(archive, marker); }
    void getArchive(DspArchive& archive) override { writeParameterToArchive(archive, marker); }

    float getMarker() { return value; }
    void setMarker(const float& v) { value = v; }

    bool globalBypass = false;

private:
    int blockSize;
    float value = 0.0f;
    Parameter<float> marker;
};

// A bypassable effect with one parameter of each value type; "gain" is clamped to 0..10.
class GainUnit : public DspUnitBypassStereo {
public:
    GainUnit(std::string name, int blockSize, float sampleRate)
        : DspUnitBypassStereo(std::move(name), blockSize, sampleRate),
          gain("gain", bindTo(&GainUnit::getGain, &GainUnit::setGain)),
          steps("steps", Property<int>(new PropertySlot<int, GainUnit>(this, &GainUnit::getSteps, &GainUnit::setSteps,
                                                                       &GainUnit::setSteps))),
          mode("mode", Property<std::string>(new PropertySlot<std::string, GainUnit>(
                           this, &GainUnit::getMode, &GainUnit::setMode, &GainUnit::setMode))) {
        addParameter(&gain);
        addParameter(&steps);
        addParameter(&mode);
    }

    void reset() override {}
    void processStereo(float* inL, float* inR, float* outL, float* outR) override {
        for (int i = 0; i < blockSize; ++i) {
            outL[i] = inL[i] * gainValue;
            outR[i] = inR[i] * gainValue;
        }
    }
    void setArchiveHook(DspArchive& archive) override {
        readParameterFromArchive(archive, gain);
        readParameterFromArchive(archive, steps);
        readParameterFromArchive(archive, mode);
    }
    void getArchiveHook(DspArchive& archive) override {
        writeParameterToArchive(archive, gain);
        writeParameterToArchive(archive, steps);
        writeParameterToArchive(archive, mode);
    }
    float getDspUnitImpedance() override { return impedance; }

    float getGain() { return gainValue; }
    void setGain(const float& v) { gainValue = v < 0.0f ? 0.0f : (v > 10.0f ? 10.0f : v); }
    int getSteps() { return stepsValue; }
    void setSteps(const int& v) { stepsValue = v; }
    std::string getMode() { return modeValue; }
    void setMode(const std::string& v) { modeValue = v; }

    float impedance = 250000.0f;

private:
    Property<float> bindTo(float (GainUnit::*getter)(), void (GainUnit::*setter)(const float&)) {
        return Property<float>(new PropertySlot<float, GainUnit>(this, getter, setter, setter));
    }

    float gainValue = 1.0f;
    int stepsValue = 0;
    std::string modeValue = "clean";
    Parameter<float> gain;
    Parameter<int> steps;
    Parameter<std::string> mode;
};

// A 1-in 2-out unit, for splicing across channel counts.
class MonoToStereoUnit : public DspUnit {
public:
    MonoToStereoUnit(std::string name, int blockSize, float) : DspUnit(std::move(name), 1, 2, blockSize) {}
};

// Units the test database's factories have built; a test reads the difference around a call.
inline int& unitsBuilt() {
    static int count = 0;
    return count;
}

template <typename Unit> IDspUnit* make(std::string name, int blockSize, float sampleRate) {
    ++unitsBuilt();
    return new Unit(std::move(name), blockSize, sampleRate);
}

inline IDspUnit* makeFailing(std::string, int, float) {
    throw std::runtime_error("factory failed");
}

// "ACD_Marker", "ACD_Gain", "ACD_Heavy" (a GainUnit with a larger cost in the test profile),
// "ACD_Mono", "ACD_Broken" (a failing factory) and the fallback "RUVO_Unknown".
class TestDatabase : public DspUnitDatabase {
public:
    TestDatabase() : DspUnitDatabase(RUVO_Unknown::databaseEntry()) {
        static DspUnitDatabaseEntry entries[] = {
            {"ACD_Marker", &make<MarkerUnit>, nullptr}, {"ACD_Gain", &make<GainUnit>, "gain preset"},
            {"ACD_Heavy", &make<GainUnit>, nullptr},    {"ACD_Mono", &make<MonoToStereoUnit>, nullptr},
            {"ACD_Broken", &makeFailing, nullptr},
        };
        for (auto& entry : entries) {
            addName(entry);
        }
    }
};

// Budget 76.5; ACD_Gain 10, ACD_Heavy 36, ACD_Marker 1, RUVO_Unknown 0.
inline const char* testProfileText() {
    return R"({"productId":"test","utilizationBudget":76.5,"modules":[)"
           R"({"velmarId":"ACD_Gain","utilizationPercentage":10},)"
           R"({"velmarId":"ACD_Heavy","utilizationPercentage":36},)"
           R"({"velmarId":"ACD_Marker","utilizationPercentage":1},)"
           R"({"velmarId":"RUVO_Unknown","utilizationPercentage":0}]})";
}

// A node record for the given model with the given parameter object text.
inline std::string nodeRecord(const std::string& nodeId, const std::string& modelId,
                              const std::string& parameters = "{}") {
    return R"({"nodeId":")" + nodeId + R"(","nodeType":"dspUnit","VelmarId":")" + modelId +
           R"(","dspUnitParameters":)" + parameters + "}";
}

} // namespace unittest

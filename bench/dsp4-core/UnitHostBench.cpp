// The unit host as the SDK worker uses it: loading a whole device preset into the device host
// (one that has loaded before, and a new one), and one parameter change by lookup (group, node,
// parameter, typed set). Beside each figure stands the audio block period the device works in
// (512 samples at 44,100 Hz): a load or a knob turn on the worker should take a small fraction
// of it.
//
// The heaviest legal preset: as many units as the "bvStomp" budget (76.5 %) admits, all of the
// cheapest listed models (1 %), spread over the eleven groups of "gtrMicMix3", the template with
// the most split and mix nodes. The model units themselves are stand-ins with twelve controls,
// the size of a typical model.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"
#include "dsp4-core/DspUnitSystem/RUVO_Unknown.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/ParameterArchive.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr double kBlockPeriodUs = 1e6 * kBlockSize / kSampleRate;
constexpr int kControls = 12;

// A model unit of typical size: twelve float controls, archived by name.
class StandInModel : public DspUnitBypassStereo {
public:
    StandInModel(std::string name, int blockSize, float sampleRate)
        : DspUnitBypassStereo(std::move(name), blockSize, sampleRate) {
        for (int i = 0; i < kControls; ++i) {
            controls[static_cast<std::size_t>(i)] = std::make_unique<Parameter<float>>(
                "control" + std::to_string(i),
                Property<float>(new PropertySlot<float, Value>(&values[static_cast<std::size_t>(i)], &Value::get,
                                                               &Value::set, &Value::set)));
            addParameter(controls[static_cast<std::size_t>(i)].get());
        }
    }
    void reset() override {}
    void processStereo(float*, float*, float*, float*) override {}
    void setArchiveHook(DspArchive& archive) override {
        for (auto& control : controls) {
            readParameterFromArchive(archive, *control);
        }
    }
    void getArchiveHook(DspArchive& archive) override {
        for (auto& control : controls) {
            writeParameterToArchive(archive, *control);
        }
    }

private:
    struct Value {
        float value = 0.5f;
        float get() { return value; }
        void set(const float& v) { value = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    };
    std::array<Value, kControls> values;
    std::array<std::unique_ptr<Parameter<float>>, kControls> controls;
};

IDspUnit* makeStandIn(std::string name, int blockSize, float sampleRate) {
    return new StandInModel(std::move(name), blockSize, sampleRate);
}

// The three cheapest models of the "bvStomp" profile, at 1 % each.
const char* const kCheapestModels[] = {"ACD_Boost", "ACD_BoilerPlateMono", "ACD_ChromeGate"};

class BenchDatabase : public DspUnitDatabase {
public:
    BenchDatabase() : DspUnitDatabase(RUVO_Unknown::databaseEntry()) {
        static DspUnitDatabaseEntry entries[] = {
            {kCheapestModels[0], &makeStandIn, nullptr},
            {kCheapestModels[1], &makeStandIn, nullptr},
            {kCheapestModels[2], &makeStandIn, nullptr},
        };
        for (auto& entry : entries) {
            addName(entry);
        }
    }
};

const char* const kGroups[] = {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "M1", "M2", "M3", "M4"};

nlohmann::json heaviestPreset(int units) {
    nlohmann::json graph = {
        {"presetLevel", 1.0},
        {"template", "gtrMicMix3"},
        {"spillover", true},
        {"splitMix", {{"splitPoints", nlohmann::json::array()}, {"mixPoints", nlohmann::json::array()}}},
        {"guitarNodes", nlohmann::json::object()},
        {"micNodes", nlohmann::json::object()}};
    for (const char* split : {"split1", "split2", "split3"}) {
        graph["splitMix"]["splitPoints"].push_back({{"nodeId", split}, {"parameters", {{"levelA", 0.8}}}});
    }
    for (const char* mix : {"mix1", "mix2", "mix3"}) {
        graph["splitMix"]["mixPoints"].push_back({{"nodeId", mix}, {"parameters", {{"panA", 0.4}}}});
    }
    nlohmann::json parameters = {{"bypass", false}, {"bypassType", "Post"}};
    for (int i = 0; i < kControls; ++i) {
        parameters["control" + std::to_string(i)] = 0.25;
    }
    for (int n = 0; n < units; ++n) {
        const std::string group = kGroups[n % 11];
        const std::string model = kCheapestModels[n % 3];
        graph[group[0] == 'G' ? "guitarNodes" : "micNodes"][group].push_back(
            {{"nodeId", model + "_" + std::to_string(n)},
             {"nodeType", "dspUnit"},
             {"VelmarId", model},
             {"dspUnitParameters", parameters}});
    }
    return graph;
}

// Units of 1 % that fit a budget of 76.5 % under the host's rounding test.
constexpr int kHeaviestUnitCount = 76;

void BM_LoadHeaviestPreset(benchmark::State& state) {
    BenchDatabase database;
    DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database,
                        DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP));
    const nlohmann::json preset = heaviestPreset(kHeaviestUnitCount);
    for (auto _ : state) {
        host.loadPreset(preset, 120.0f);
    }
    state.counters["units"] = kHeaviestUnitCount;
    state.counters["cpu_used_percent"] = host.getCpuUsage();
    state.counters["block_period_us"] = kBlockPeriodUs;
}
BENCHMARK(BM_LoadHeaviestPreset)->Unit(benchmark::kMicrosecond);

// A new host and its first preset: the eleven groups and their eleven spares are built, each
// counting against the profile's cost table.
void BM_BuildHostAndLoadFirstPreset(benchmark::State& state) {
    BenchDatabase database;
    const DspArchive profile(vlx::UTILIZATION_PROFILE_BVSTOMP);
    const nlohmann::json preset = heaviestPreset(kHeaviestUnitCount);
    for (auto _ : state) {
        DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database, profile);
        host.loadPreset(preset, 120.0f);
        benchmark::DoNotOptimize(host.getCpuUsage());
    }
    state.counters["block_period_us"] = kBlockPeriodUs;
}
BENCHMARK(BM_BuildHostAndLoadFirstPreset)->Unit(benchmark::kMicrosecond);

// The road of a knob turn from the SDK: group by id, node by id, parameter by name, a type
// test, then set (the unit's setter and the notification).
void BM_SetParameter(benchmark::State& state) {
    BenchDatabase database;
    DspUnitHostBVS host("DspUnitHost", kBlockSize, kSampleRate, &database,
                        DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP));
    host.loadPreset(heaviestPreset(kHeaviestUnitCount), 120.0f);
    const std::string groupId = "G3";
    const std::string nodeId = "ACD_ChromeGate_2"; // unit 2 of the preset, in G3
    const std::string parameterName = "control7";
    float value = 0.0f;
    for (auto _ : state) {
        auto* group = static_cast<DspUnitHost*>(host.getNode(groupId));
        IParameter* parameter = group->getNode(nodeId)->getParameter(parameterName);
        if (parameter->getType() == typeid(float)) {
            static_cast<Parameter<float>*>(parameter)->set(value);
        }
        value = value < 1.0f ? value + 0.01f : 0.0f;
        benchmark::ClobberMemory();
    }
    state.counters["block_period_us"] = kBlockPeriodUs;
}
BENCHMARK(BM_SetParameter);

} // namespace

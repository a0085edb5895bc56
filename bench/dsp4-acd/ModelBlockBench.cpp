// One block through each model unit the database creates, a row per model id: the unit is built
// at 512 samples and 44,100 Hz, loaded with the archive a fresh unit of its model writes (so every
// control is applied as a preset load does), fed noise, warmed up, then timed block by block.
// "deadline_share" is the share of the 11.61 ms block deadline one block takes; the figure that
// matters is a unit's share once its algorithm is written (a stand-in passes the audio through, so
// its row measures the unit's own cost). "device_share" is that share over the share of the device
// the "bvStomp" profile charges the model (1: this machine spends on the unit what the device
// budgets for it); a model the profile does not list has none.
//
//   dsp4-acd-model-block-bench --benchmark_filter='BM_ModelBlock/ACD_NoiseGate$'

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioBlockBench.h"
#include "LiveBytes.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

namespace {

using audio_block_bench::kBlockSize;
using audio_block_bench::kSampleRate;

constexpr int kWarmUpBlocks = 16;

AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
}

// The profile's charge of each model it lists, in percent of the device.
const std::map<std::string, double>& deviceShares() {
    static const std::map<std::string, double> shares = [] {
        std::map<std::string, double> result;
        const auto profile = nlohmann::json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
        for (const auto& entry : profile.at("modules")) {
            result[entry.at("velmarId").get<std::string>()] = entry.at("utilizationPercentage").get<double>();
        }
        return result;
    }();
    return shares;
}

void BM_ModelBlock(benchmark::State& state, const std::string& id) {
    const std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
    if (unit == nullptr || unit->getName() != id) {
        state.SkipWithError("the database does not create this model");
        return;
    }
    DspArchive archive;
    unit->getArchive(archive);
    unit->setArchive(archive);
    const std::vector<float> noiseLeft = audio_block_bench::makeNoiseBlock(1);
    const std::vector<float> noiseRight = audio_block_bench::makeNoiseBlock(2);
    std::vector<float> left(kBlockSize);
    std::vector<float> right(kBlockSize);
    unit->connectInput(0, left.data(), 1);
    unit->connectInput(1, right.data(), 2);
    // The units mute their inputs in place: every block starts from the noise again.
    const auto processBlock = [&] {
        left = noiseLeft;
        right = noiseRight;
        unit->process();
    };
    for (int block = 0; block < kWarmUpBlocks; ++block) {
        processBlock();
    }
    audio_block_bench::runAgainstDeadline(state, processBlock);
    const auto share = deviceShares().find(id);
    if (share != deviceShares().end() && share->second > 0.0) {
        state.counters["device_share"] = state.counters["deadline_share"] / (share->second / 100.0);
    }
}

// Building one unit of each model (its lines, buffers and tables are allocated at construction, on
// the device link's worker thread): "deadline_share" is the share of one block deadline a build and
// its teardown take, "build_ms" the same in milliseconds, and "bytes" what one unit holds once built
// (tables a process builds once for every unit are counted on the first build only, which is not
// timed).
void BM_ModelConstruction(benchmark::State& state, const std::string& id) {
    long long firstBytes = 0;
    long long unitBytes = 0;
    {
        const live_bytes::Counting counting;
        const long long before = live_bytes::held();
        std::unique_ptr<IDspUnit> first(database().create(id, kBlockSize, kSampleRate));
        firstBytes = live_bytes::held() - before;
        if (first == nullptr || first->getName() != id) {
            state.SkipWithError("the database does not create this model");
            return;
        }
        const long long shared = live_bytes::held();
        std::unique_ptr<IDspUnit> second(database().create(id, kBlockSize, kSampleRate));
        unitBytes = live_bytes::held() - shared;
    }
    audio_block_bench::runAgainstDeadline(state, [&] {
        const std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        benchmark::DoNotOptimize(unit.get());
    });
    state.counters["build_ms"] = state.counters["block_us"] / 1000.0;
    state.counters["bytes"] = static_cast<double>(unitBytes);
    state.counters["first_bytes"] = static_cast<double>(firstBytes);
}

const bool kRegistered = [] {
    for (const std::string& id : database().getModelIds()) {
        benchmark::RegisterBenchmark(("BM_ModelConstruction/" + id).c_str(), BM_ModelConstruction, id)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& id : database().getModelIds()) {
        benchmark::RegisterBenchmark(("BM_ModelBlock/" + id).c_str(), BM_ModelBlock, id)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

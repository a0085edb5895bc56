// One block through each model unit the database creates, a row per model id: the unit is built
// at 512 samples and 44,100 Hz, loaded with the archive a fresh unit of its model writes (so every
// control is applied as a preset load does), fed noise, warmed up, then timed block by block.
// "deadline_share" is the share of the 11.61 ms block deadline one block takes; the figure that
// matters is a unit's share once its algorithm is written (a stand-in passes the audio through, so
// its row measures the unit's own cost).
//
//   dsp4-acd-model-block-bench --benchmark_filter='BM_ModelBlock/ACD_NoiseGate$'

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioBlockBench.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

using audio_block_bench::kBlockSize;
using audio_block_bench::kSampleRate;

constexpr int kWarmUpBlocks = 16;

AcdDspUnitDatabase& database() {
    static AcdDspUnitDatabase instance;
    return instance;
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
}

// Building a unit of the longest delays and of the granular engine (their lines and grain buffers
// are allocated once, at construction, on the device link's worker thread): "deadline_share" is
// the share of one block deadline it takes.
void BM_ModelConstruction(benchmark::State& state, const std::string& id) {
    audio_block_bench::runAgainstDeadline(state, [&] {
        const std::unique_ptr<IDspUnit> unit(database().create(id, kBlockSize, kSampleRate));
        benchmark::DoNotOptimize(unit.get());
    });
}

const bool kRegistered = [] {
    for (const char* id : {"ACD_ModDelay", "ACD_BoilerPlateStereo", "ACD_MultiplyDelay", "ACD_HaloDelayStereo",
                           "ACD_EchoplexEP3Stereo", "ACD_GranularArp", "ACD_Ravell", "ACD_GuitarSynth",
                           "ACD_GuitarSynthLite", "ACD_WaveMorphSynth", "ACD_RackDelayStereo"}) {
        benchmark::RegisterBenchmark((std::string("BM_ModelConstruction/") + id).c_str(), BM_ModelConstruction, id)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& id : database().getModelIds()) {
        benchmark::RegisterBenchmark(("BM_ModelBlock/" + id).c_str(), BM_ModelBlock, id)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

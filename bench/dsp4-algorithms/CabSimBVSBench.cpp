// The cabinet simulator beside the unit host's block deadline (512 samples at 44.1 kHz,
// 11.61 ms): a block as the cabinet units run it (no convolution processor, so the filtered mono
// sum), a block of one and of two ready slots on their impedance path (processors that hold no
// response pass their input), building the simulator and building its cabinet store alone (138
// cab-sim objects); and the dearest voiced cabinets of the KV and RW cabinet list.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cabsim/CabSimBVS/CabSimBVS.h"
#include "common/ObjPoolManager.h"
#include "common/VoicedCabSims.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

void fillPool(int count) {
    for (int i = 0; i < count; ++i) {
        ObjPoolManager::instance().release(
            std::make_shared<IRProcessor>(kBlockSize, kSampleRate, 4096, 0, 128, 512, i, ""));
    }
}

void emptyPool() {
    while (ObjPoolManager::instance().size() > 0) {
        ObjPoolManager::instance().acquire();
    }
}

void BM_CabSimBVSBlock(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    fillPool(slots);
    {
        CabSimBVS simulator(kBlockSize, kSampleRate);
        simulator.setCabSimID("Mar1960aV30");
        simulator.setCabSim2Enabled(slots == 2);
        const std::vector<float> left = makeNoiseBlock(1);
        const std::vector<float> right = makeNoiseBlock(2);
        std::vector<float> outL(kBlockSize);
        std::vector<float> outR(kBlockSize);
        runAgainstDeadline(state, [&] { simulator.process(left.data(), right.data(), outL.data(), outR.data()); });
    }
    emptyPool();
}
// 0: as in this program (no processor); 1 and 2: ready slots.
BENCHMARK(BM_CabSimBVSBlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_CabSimBVSConstruction(benchmark::State& state) {
    runAgainstDeadline(state, [] { benchmark::DoNotOptimize(CabSimBVS(kBlockSize, kSampleRate)); });
}
BENCHMARK(BM_CabSimBVSConstruction)->Unit(benchmark::kMicrosecond);

void BM_CabSimStoreConstruction(benchmark::State& state) {
    runAgainstDeadline(state, [] { benchmark::DoNotOptimize(CabSimStore(kBlockSize, kSampleRate)); });
}
BENCHMARK(BM_CabSimStoreConstruction)->Unit(benchmark::kMicrosecond);

template <typename Cabinet> void BM_VoicedCabSimBlock(benchmark::State& state) {
    Cabinet cabinet(0.0f, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(kBlockSize);
    runAgainstDeadline(state, [&] { cabinet.process(input.data(), output.data(), kBlockSize); });
}
// 22 stages each: 18 biquads and 4 state-variable sections; 22 biquads.
BENCHMARK_TEMPLATE(BM_VoicedCabSimBlock, CabSimPellum)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_VoicedCabSimBlock, CabSimJubilee)->Unit(benchmark::kMicrosecond);

} // namespace

// One 512-sample block through the noise gates and the speaker-impedance model set, beside the
// unit host's block deadline (512 samples at 44.1 kHz, 11.61 ms): "block_us" is the time per
// block, "deadline_us" the deadline and "deadline_share" the fraction of it one block uses.

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "dynamicRange/NoiseGate/NoiseGate.h"
#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"
#include "utility/SICBVS/SICBVS.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

// As the gate units run a gate: the mono block into both work buffers, then the gate from them.
template <typename Gate> void runGateBlocks(benchmark::State& state, Gate& gate) {
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(kBlockSize);
    runAgainstDeadline(state, [&] {
        std::copy(input.begin(), input.end(), gate.getInputBuffer());
        std::copy(input.begin(), input.end(), gate.getKeyBuffer());
        gate.process(gate.getKeyBuffer(), gate.getInputBuffer(), output.data(), kBlockSize);
    });
}

// The gate on (-60 dB), so the band mix is computed.
void BM_NoiseGateCoreBlock(benchmark::State& state) {
    NoiseGateCore gate(kBlockSize, kSampleRate);
    gate.setThresholdDB(-60.0f);
    gate.setDepth(1.0f);
    runGateBlocks(state, gate);
}
BENCHMARK(BM_NoiseGateCoreBlock);

// Preset "high" (-72 dB, closing fully).
void BM_NoiseGatePalomarBlock(benchmark::State& state) {
    NoiseGatePalomar gate(kBlockSize, kSampleRate);
    gate.setPreset(3);
    runGateBlocks(state, gate);
}
BENCHMARK(BM_NoiseGatePalomarBlock);

// The user model: the dearest selection, as it redesigns its four bells every block.
void BM_SICBVSBlock(benchmark::State& state) {
    SICBVS set(kBlockSize, kSampleRate);
    set.setSICID("User");
    const std::vector<float> left = makeNoiseBlock(1);
    const std::vector<float> right = makeNoiseBlock(2);
    std::vector<float> outL(kBlockSize), outR(kBlockSize);
    runAgainstDeadline(state, [&] { set.process(left.data(), right.data(), outL.data(), outR.data()); });
}
BENCHMARK(BM_SICBVSBlock);

} // namespace

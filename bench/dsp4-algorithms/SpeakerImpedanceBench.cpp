// One 512-sample block through the dearest speaker-impedance models (the longest stage chains
// of each kind), beside the unit host's block deadline (512 samples at 44.1 kHz, 11.61 ms):
// "block_us" is the time per block, "deadline_us" the deadline and "deadline_share" the
// fraction of it one block uses. A cabinet simulator runs at most two models per block.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/ImpedanceModelFactory.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

void BM_ImpedanceModelBlock(benchmark::State& state, const char* className) {
    std::unique_ptr<SICBVSBase> model = impedance::makeImpedanceModel(className, kBlockSize, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(kBlockSize);
    runAgainstDeadline(state, [&] { model->process(input.data(), output.data()); });
}

// Eleven double-precision biquads, each rounding to single precision.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, Vel57Wrennet, "Vel57WrennetImpedance");
// Ten state-variable sections.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, Mbg412HBBSClosed, "Mbg412HBBSClosedImpedance");
// Nine state-variable sections and one-poles.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, VoxAC30CelestionGreenback, "VoxAC30CelestionGreenbackImpedance");
// Nine double-precision sections per sample, double between them.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, TwoRock2x12Vertical, "TwoRock2x12VerticalImpedance");
// Three fixed double-precision sections per sample.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, Ampeg810E, "Ampeg810EImpedance");
// Six state-variable sections, two single-precision biquads and an output gain.
BENCHMARK_CAPTURE(BM_ImpedanceModelBlock, British212Greenback, "British212GreenbackImpedance");

} // namespace

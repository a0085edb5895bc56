// One 512-sample block through the convolution reverb engine, beside the unit host's block
// deadline (512 samples at 44.1 kHz, 11.61 ms): "block_us" is the time per block on the calling
// thread, "deadline_us" the deadline and "deadline_share" the fraction of it one block uses. The
// tail runs on the engine's own worker and is not in the figure. The response is 2 s of decaying
// noise, so the head is the full 2048 taps and the middle section the full 16 partitions.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "ReverbEngineFiles.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

void BM_BVReverbConvolverBlock(benchmark::State& state) {
    const std::vector<float> response = makeDecayingNoiseResponse();
    const auto built = engineWithResponse("Cathedral", response, kBlockSize, BVReverbConvolver::Worker::OwnThread);
    BVReverbConvolver& engine = *built;
    engine.setImpulseResponse("Cathedral");
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(kBlockSize);
    runAgainstDeadline(state, [&] { engine.process(input.data(), output.data(), kBlockSize); });
}
BENCHMARK(BM_BVReverbConvolverBlock);

} // namespace

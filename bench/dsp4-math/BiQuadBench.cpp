// Cost of one 512-sample block through the filter sections, beside the audio block deadline
// of the unit host (512 samples at 44.1 kHz, 11.61 ms): "block_us" is the time per block,
// "deadline_us" the deadline and "deadline_share" the fraction of it one block uses.

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/SVLpf.h"

#include "AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

std::vector<float> makeBlock() { return makeNoiseBlock(1); }

void BM_BqPeakBlock(benchmark::State& state) {
    BqPeak peak(6.0f, 1000.0f, 1.0f, kSampleRate);
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] { peak.process(block.data(), block.data() + kBlockSize, block.data()); });
}
BENCHMARK(BM_BqPeakBlock);

void BM_BqPeakDoubleBlock(benchmark::State& state) {
    BqPeakDouble peak(6.0, 40.0, 8.0, kSampleRate);
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] { peak.process(block.data(), block.data() + kBlockSize, block.data()); });
}
BENCHMARK(BM_BqPeakDoubleBlock);

// Redesigns every sample (two exponentials), as its parameters glide.
void BM_BqTonestackBlock(benchmark::State& state) {
    BqTonestack stack(3.0f, -2.0f, 1.0f, 150.0f, 2500.0f, kSampleRate);
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] { stack.processBlock(block.data(), kBlockSize); });
}
BENCHMARK(BM_BqTonestackBlock);

void BM_SVLpfBlock(benchmark::State& state) {
    SVLpf lpf(0.0f, 1000.0f, 0.707f, kSampleRate);
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] { lpf.processInPlace(block.data(), kBlockSize); });
}
BENCHMARK(BM_SVLpfBlock);

} // namespace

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

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr double kDeadlineSec = kBlockSize / 44100.0;

std::vector<float> makeBlock() {
    std::vector<float> block(kBlockSize);
    unsigned s = 1;
    for (float& v : block) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    }
    return block;
}

// Runs processBlock once per iteration and reports the mean block time against the deadline.
template <typename ProcessBlock>
void runAgainstDeadline(benchmark::State& state, ProcessBlock processBlock) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        processBlock();
        benchmark::ClobberMemory();
    }
    const double elapsedSec = std::chrono::duration<double>(Clock::now() - start).count();
    const double blockSec = state.iterations() > 0 ? elapsedSec / static_cast<double>(state.iterations()) : 0.0;
    state.counters["block_us"] = blockSec * 1e6;
    state.counters["deadline_us"] = kDeadlineSec * 1e6;
    state.counters["deadline_share"] = blockSec / kDeadlineSec;
    state.SetItemsProcessed(state.iterations() * kBlockSize);
}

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

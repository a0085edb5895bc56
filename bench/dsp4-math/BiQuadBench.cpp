// Cost of one 512-sample block through the filter sections, beside the audio block deadline
// of the unit host (512 samples at 44.1 kHz, 11.61 ms): "block_us" is the time per block,
// "deadline_us" the deadline and "deadline_share" the fraction of it one block uses.

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SVChainLanes.h"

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

// Four state-variable filters in series (a drive's output chain): one after another, and side by
// side in skewed vector lanes (the same output bits).
struct SVChainOfFour {
    SVHighShelf shelf{4.0f, 3500.0f, 0.7f, kSampleRate};
    SVLpf lowPass{0.0f, 12000.0f, 0.4f, kSampleRate};
    SVLowShelf lowShelf{2.0f, 294.0f, 0.7f, kSampleRate};
    SVHpf highPass{0.0f, 10.0f, 0.7f, kSampleRate};
};

void BM_SVFourInTurnBlock(benchmark::State& state) {
    SVChainOfFour chain;
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] {
        chain.shelf.processInPlace(block.data(), kBlockSize);
        chain.lowPass.processInPlace(block.data(), kBlockSize);
        chain.lowShelf.processInPlace(block.data(), kBlockSize);
        chain.highPass.processInPlace(block.data(), kBlockSize);
    });
}
BENCHMARK(BM_SVFourInTurnBlock);

void BM_SVFourSeriesBlock(benchmark::State& state) {
    SVChainOfFour chain;
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] {
        processSVChain<4>({&chain.shelf, &chain.lowPass, &chain.lowShelf, &chain.highPass}, block.data(),
                           kBlockSize);
    });
}
BENCHMARK(BM_SVFourSeriesBlock);

void BM_SVTwoInTurnBlock(benchmark::State& state) {
    SVChainOfFour chain;
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] {
        chain.lowShelf.processInPlace(block.data(), kBlockSize);
        chain.highPass.processInPlace(block.data(), kBlockSize);
    });
}
BENCHMARK(BM_SVTwoInTurnBlock);

void BM_SVTwoSeriesBlock(benchmark::State& state) {
    SVChainOfFour chain;
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] { processSVChain<2>({&chain.lowShelf, &chain.highPass}, block.data(), kBlockSize); });
}
BENCHMARK(BM_SVTwoSeriesBlock);

// Four biquads in series (a drive's voicing): one after another, and side by side in skewed vector
// lanes (the same output bits).
struct BqChainOfFour {
    BqLowShelf lowShelf{3.0f, 120.0f, 0.7f, kSampleRate};
    BqPeak peak{-4.0f, 900.0f, 1.2f, kSampleRate};
    BqHighShelf highShelf{2.0f, 4000.0f, 0.7f, kSampleRate};
    BqHighShelf topShelf{-3.0f, 9000.0f, 0.7f, kSampleRate};
};

void BM_BqFourInTurnBlock(benchmark::State& state) {
    BqChainOfFour chain;
    std::vector<float> block = makeBlock();
    float* b = block.data();
    runAgainstDeadline(state, [&] {
        chain.lowShelf.process(b, b + kBlockSize, b);
        chain.peak.process(b, b + kBlockSize, b);
        chain.highShelf.process(b, b + kBlockSize, b);
        chain.topShelf.process(b, b + kBlockSize, b);
    });
}
BENCHMARK(BM_BqFourInTurnBlock);

void BM_BqFourSeriesBlock(benchmark::State& state) {
    BqChainOfFour chain;
    std::vector<float> block = makeBlock();
    runAgainstDeadline(state, [&] {
        processBiQuadSeries<4>({&chain.lowShelf, &chain.peak, &chain.highShelf, &chain.topShelf}, block.data(),
                               kBlockSize);
    });
}
BENCHMARK(BM_BqFourSeriesBlock);

} // namespace

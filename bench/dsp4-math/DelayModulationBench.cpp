// Cost of one 512-sample block through the smoothers, shapers, delay lines and oscillators,
// beside the audio block deadline of the unit host (512 samples at 44.1 kHz, 11.61 ms):
// "block_us" is the time per block, "deadline_us" the deadline and "deadline_share" the fraction
// of it one block uses.

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsp4-math/AllpassChain.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTransform.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/XFadeDelay.h"

#include "AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

// Each benchmark builds its processor and a 512-sample buffer first, then gives runAgainstDeadline
// a lambda that handles the whole buffer once per iteration, so setup stays out of "block_us". The
// processor object lives across iterations, so whatever state it holds carries over. The in-place
// benchmarks take the last block's output as the next input, so the seed 7 noise is only their
// first block; the spline rereads constant noise, and the smoother and LfoTransform take no input.
// Passing the buffer's address to DoNotOptimize, with the runner's ClobberMemory, keeps the
// compiler from dropping the writes.
std::vector<float> makeBlock() { return makeNoiseBlock(7); }

void BM_SmoothedValueBlock(benchmark::State& state) {
    SmoothedValue smoother(kSampleRate);
    std::vector<float> out(kBlockSize);
    float target = 0.0f;
    runAgainstDeadline(state, [&] {
        // Alternates 1, 0, 1, 0 from block to block (1 - 0 = 1, then 1 - 1 = 0), so the smoother
        // gets a changed target every 512 samples instead of resting on one.
        target = 1.0f - target;
        smoother.setTarget(target);
        for (float& v : out) {
            v = smoother.process();
        }
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_SmoothedValueBlock);

void BM_CubicSpline256Block(benchmark::State& state) {
    // Static storage keeps the 257 * 4 floats off the stack and alive longer than the spline built
    // from them.
    static float rows[257][4];
    for (int r = 0; r < 257; ++r) {
        rows[r][0] = 0.1f;
        rows[r][1] = -0.2f;
        rows[r][2] = 1.0f;
        rows[r][3] = 0.0f;
    }
    CubicSpline<256, float> spline(rows, 1.0f, -0.31f, 0.31f);
    const std::vector<float> in = makeBlock();
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        spline.processBlock(in.data(), out.data(), kBlockSize);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_CubicSpline256Block);

void BM_OneDliBlock(benchmark::State& state) {
    // Static, so the rows outlive the processor that is constructed from them.
    static const OneDli::Row rows[5] = {{1, 0.5f, 0.2f, 100, 800},
                                        {1, 0.7f, 0.4f, 150, 1200},
                                        {1, 1, 1, 200, 1600},
                                        {0.8f, 1, 1.2f, 250, 2000},
                                        {0.6f, 1, 1.5f, 300, 2400}};
    OneDli block(rows, kBlockSize, kSampleRate);
    std::vector<float> buffer = makeBlock();
    runAgainstDeadline(state, [&] {
        for (float& v : buffer) {
            v = block.process(v);
        }
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_OneDliBlock);

// A chorus-style read: a 20 ms line swept by a sine, linear or all-pass interpolated.
void BM_FractionalDelayModulatedBlock(benchmark::State& state) {
    // The line is about 0.02 * 44100 = 882 samples long; the benchmark argument picks the
    // interpolation.
    FractionalDelay line(static_cast<std::size_t>(0.02f * kSampleRate), static_cast<int>(state.range(0)));
    LfoSine lfo(0.8f, 0.0f, kSampleRate, 100.0f, 400.0f);
    std::vector<float> buffer = makeBlock();
    runAgainstDeadline(state, [&] {
        for (float& v : buffer) {
            // The oscillator advances once per sample, so its cost is part of the block time.
            v = line.process(v, lfo.process());
        }
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_FractionalDelayModulatedBlock)->Arg(FractionalDelay::kLinear)->Arg(FractionalDelay::kAllpass);

void BM_XFadeDelayBlock(benchmark::State& state) {
    XFadeDelay delay(kBlockSize, kSampleRate, static_cast<int>(2.0f * kSampleRate), 0.05f, 0.1f, 0.005f, 0.1f, 5.0f);
    // 0.5 * 44100 = 22050, a quarter of the 88200 passed to the constructor. The setters run
    // before the timed loop, so only process() is measured.
    delay.setDelay(0.5f * kSampleRate, true);
    delay.setModDepth(0.5f);
    delay.setModRateHz(1.0f);
    std::vector<float> buffer = makeBlock();
    runAgainstDeadline(state, [&] {
        for (float& v : buffer) {
            v = delay.process(v);
        }
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_XFadeDelayBlock);

void BM_ModulatedDelayBlock(benchmark::State& state) {
    ModulatedDelay section(kSampleRate, kBlockSize, 0.6f, 900.0f, 1200.0f, true, true);
    section.setDepthMs(3.0f, true);
    std::vector<float> buffer = makeBlock();
    runAgainstDeadline(state, [&] {
        // No length is passed here, so the buffer has to match the kBlockSize given to the
        // constructor. Input and output are the same memory.
        section.processBlock(buffer.data(), buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_ModulatedDelayBlock);

// A phaser core of eight stages, first-order (0) or biquad (1).
void BM_AllpassChainBlock(benchmark::State& state) {
    // The extra 0.7f selects the seven-argument constructor, the biquad form. Both branches yield
    // a temporary of the same type, so one variable serves both runs.
    AllpassChain chain = state.range(0) == 0 ? AllpassChain(8, 700.0f, 0.5f, 0.4f, kBlockSize, kSampleRate)
                                             : AllpassChain(8, 700.0f, 0.7f, 0.5f, 0.4f, kBlockSize, kSampleRate);
    std::vector<float> buffer = makeBlock();
    runAgainstDeadline(state, [&] {
        chain.processBlock(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    });
}
BENCHMARK(BM_AllpassChainBlock)->Arg(0)->Arg(1);

void BM_LfoTransformBlock(benchmark::State& state) {
    LfoTransform lfo(2.0f, 0.0f, kSampleRate, 0.8f, 1.0f, 0.0f);
    std::vector<float> out(kBlockSize);
    runAgainstDeadline(state, [&] {
        lfo.processBlock(out.data(), kBlockSize);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_LfoTransformBlock);

} // namespace

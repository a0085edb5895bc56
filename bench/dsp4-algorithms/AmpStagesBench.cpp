// One 512-sample block through the shared amp stages, beside the unit host's block deadline
// (512 samples at 44.1 kHz, 11.61 ms): "block_us" is the time per block, "deadline_us" the
// deadline and "deadline_share" the fraction of it one block uses. The oversampled stages run
// the block's four times as many samples, as an amp runs them.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "amp/common/AmpPowerSupplies.h"
#include "amp/common/PowerSupply.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/TonestackCore.h"
#include "common/AmpReverbTank.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/KestrilTonestacks.h"
#include "common/TubeStage.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dynamicRange/Compressor/Compressor.h"
#include "ReverbEngineFiles.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

constexpr int kOversampling = 4;

// An inverting cubic on every segment; the cost of a curve does not depend on its values.
const PiecewiseCubic::Row kRows[8] = {{0.5f, 0, -1.5f, 0}, {0.5f, 0, -1.5f, 0}, {0.5f, 0, -1.5f, 0},
                                      {0.5f, 0, -1.5f, 0}, {0.5f, 0, -1.5f, 0}, {0.5f, 0, -1.5f, 0},
                                      {0.5f, 0, -1.5f, 0}, {0.5f, 0, -1.5f, 0}};
const float kBreakpoints[8] = {-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.45f, 0.6f, 0.0f};

std::vector<float> oversampledNoise() {
    const std::vector<float> base = makeNoiseBlock(1);
    std::vector<float> v;
    for (float x : base) {
        v.insert(v.end(), kOversampling, x);
    }
    return v;
}

template <typename Stage> void BM_TubeStageBlock(benchmark::State& state) {
    const PowerAmpStage record(couplingPoleFor(70.0f, kSampleRate * kOversampling), 40.0f, -10.39f, 0.7f, 3.1652f,
                               0.48438f, 2.0f, false, kSampleRate, static_cast<float>(kBlockSize), kOversampling,
                               -14.0f, -6.5f);
    Stage stage(record, PiecewiseCubic(kRows, kBreakpoints, 1.0f, 1.0f), 0.0f, kBlockSize * kOversampling);
    const std::vector<float> input = oversampledNoise();
    std::vector<float> output(input.size());
    runAgainstDeadline(state, [&] { stage.process(input.data(), input.data() + input.size(), output.data()); });
}
BENCHMARK_TEMPLATE(BM_TubeStageBlock, TubeStage);
BENCHMARK_TEMPLATE(BM_TubeStageBlock, SymmetricTubeStage);
BENCHMARK_TEMPLATE(BM_TubeStageBlock, TubeStageBiasShift);

void BM_CurveStageSpline256Block(benchmark::State& state) {
    static CubicSpline<256, float>::Row rows[257] = {};
    for (auto& row : rows) {
        row[2] = 1.0f;
    }
    CurveStage<CubicSpline<256, float>> stage(CurveStageSettings(1.0f, 0.001f, 0.01f, 0.0f, kSampleRate * 4, 1, 1),
                                              CubicSpline<256, float>(rows, 1.0f, -4.326f, 5.262f), kOversampling,
                                              kBlockSize);
    const std::vector<float> input = oversampledNoise();
    std::vector<float> output(input.size());
    runAgainstDeadline(state, [&] { stage.processBiased(input.data(), input.data() + input.size(), output.data()); });
}
BENCHMARK(BM_CurveStageSpline256Block);

void BM_DrovinV2PowerAmpBlock(benchmark::State& state) {
    DrovinV2PowerAmp amp(kBlockSize, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> block(input.size());
    runAgainstDeadline(state, [&] {
        block = input;
        amp.process(block.data());
    });
}
BENCHMARK(BM_DrovinV2PowerAmpBlock);

// Coefficients from the four knob positions on every sample.
void BM_TonestackCoreBlock(benchmark::State& state) {
    TonestackCore core(kBlockSize, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> block(input.size());
    runAgainstDeadline(state, [&] {
        block = input;
        core.process(block.data());
    });
}
BENCHMARK(BM_TonestackCoreBlock);

void BM_PowerSuppliesBlock(benchmark::State& state) {
    PowerSupply sag({0.005f, 0.03f, 1.0f, 0.003922f}, kSampleRate, 1.0f);
    PowerSupply2 sag2(0.001f, 0.1f, 0.3f, 3.0f, kSampleRate, 1.0f);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> gains(input.size()), output(input.size());
    runAgainstDeadline(state, [&] {
        sag.processBlock(input.data(), input.data() + input.size(), gains.data());
        sag.applyBlock(gains.data(), input.data(), input.data() + input.size(), output.data());
        sag2.processBlock(output.data(), output.data() + output.size(), output.data());
    });
}
BENCHMARK(BM_PowerSuppliesBlock);

void BM_CompressorBlock(benchmark::State& state) {
    Compressor compressor(kBlockSize, kSampleRate);
    compressor.setRatio(14.0f);
    compressor.setThresholdDB(-30.0f, 1);
    compressor.setMakeupGain(1.0f, 1);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(input.size());
    runAgainstDeadline(state, [&] {
        for (std::size_t i = 0; i < input.size(); ++i) {
            output[i] = compressor.process(input[i]);
        }
    });
}
BENCHMARK(BM_CompressorBlock);

// The spring reverb with no engine (every amp in this program) and with one holding 2 s of
// decaying noise as its spring; the engine's tail worker is not in the figure.
void BM_AmpReverbTankBlock(benchmark::State& state) {
    std::shared_ptr<BVReverbConvolver> engine;
    if (state.range(0) != 0) {
        const std::vector<float> response = makeDecayingNoiseResponse();
        engine = engineWithResponse(AmpReverbTank::impulseResponseName(), response, kBlockSize,
                                    BVReverbConvolver::Worker::OwnThread);
    }
    AmpReverbTank tank(kBlockSize, kSampleRate, engine);
    tank.setLevel(0.7f, true);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(input.size());
    runAgainstDeadline(state, [&] { tank.process(input.data(), output.data()); });
}
BENCHMARK(BM_AmpReverbTankBlock)->Arg(0)->Arg(1);

// A bass amp's block sag supply and its double-precision tone stack.
void BM_BassAmpSupplyAndTonestackBlock(benchmark::State& state) {
    Ampeg66B15PowerSupply sag(kBlockSize, kSampleRate);
    StudioTubePreampTonestack tonestack(kBlockSize, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> block(input.size());
    runAgainstDeadline(state, [&] {
        block = input;
        sag.process(block.data());
        tonestack.process(block.data());
    });
}
BENCHMARK(BM_BassAmpSupplyAndTonestackBlock);

} // namespace

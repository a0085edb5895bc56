// Where a block of the two-rotor rotary cabinet goes, beside the unit host's block deadline
// (512 samples at 44.1 kHz, 11.61 ms): the 3x-oversampled overdrive and one rotor alone (the
// cabinet runs two rotors), and the whole 122 and 147 types at fast speed.

#include <vector>

#include <benchmark/benchmark.h>

#include "modulation/Torvane/TorvaneLeslie.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

void BM_TorvaneDrive122Block(benchmark::State& state) {
    TorvaneDrive122 drive(kBlockSize, kSampleRate);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> output(kBlockSize);
    runAgainstDeadline(state, [&] { drive.process(input.data(), input.data() + kBlockSize, output.data()); });
}
BENCHMARK(BM_TorvaneDrive122Block)->Unit(benchmark::kMicrosecond);

void BM_TorvaneRotorBlock(benchmark::State& state) {
    RotorModel rotor(kSampleRate, kBlockSize);
    const std::vector<float> input = makeNoiseBlock(1);
    const std::vector<float> speed(kBlockSize, 6.67f);
    std::vector<float> left(kBlockSize), right(kBlockSize);
    runAgainstDeadline(
        state, [&] { rotor.processRotary(input.data(), input.data(), left.data(), right.data(), speed.data()); });
}
BENCHMARK(BM_TorvaneRotorBlock)->Unit(benchmark::kMicrosecond);

template <typename Leslie> void BM_TorvaneLeslieBlock(benchmark::State& state) {
    Leslie leslie(kBlockSize, kSampleRate, 1.0f);
    leslie.setSlowFast(true, true);
    leslie.setDrive(0.5f, true);
    leslie.setTone(0.5f, false);
    leslie.setLevel(0.0f, true);
    const std::vector<float> input = makeNoiseBlock(1);
    std::vector<float> left(kBlockSize), right(kBlockSize);
    runAgainstDeadline(state, [&] { leslie.process(input.data(), input.data(), left.data(), right.data()); });
}
BENCHMARK_TEMPLATE(BM_TorvaneLeslieBlock, TorvaneLeslie122)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TorvaneLeslieBlock, TorvaneLeslie147)->Unit(benchmark::kMicrosecond);

} // namespace

// What UniVibe's per-sample table work costs: a 512-sample block of stage-frequency lookups with the
// phase advancing as the LFO runs, beside the unit host's block deadline (512 samples at 44.1 kHz,
// 11.61 ms): "block_us" is the time per block, "deadline_us" the deadline and "deadline_share" the
// fraction of it the lookups use. The row and column positions sit inside cells, where all four
// cells and both points of each curve are read.

#include <benchmark/benchmark.h>

#include "tables/UniVibeCurves.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using namespace audio_block_bench;

void BM_UniVibeStageFrequenciesBlock(benchmark::State& state) {
    const float row = static_cast<float>(state.range(0)) / 10.0f;
    const float column = static_cast<float>(state.range(1)) / 10.0f;
    const float phaseStep = 64.0f * 3.125f / kSampleRate;
    float phase = 0.0f;
    float sum = 0.0f;
    runAgainstDeadline(state, [&] {
        for (int n = 0; n < kBlockSize; ++n) {
            float hz[4];
            tables::uniVibeStageFrequencies(row, column, phase, hz);
            sum += hz[0] + hz[1] + hz[2] + hz[3];
            phase += phaseStep;
            if (phase >= 64.0f) {
                phase -= 64.0f;
            }
        }
    });
    benchmark::DoNotOptimize(sum);
}
// An ordinary blend (rows 2 and 3), the blend that skips row 4, and the corner cell.
BENCHMARK(BM_UniVibeStageFrequenciesBlock)->Args({25, 15})->Args({40, 40})->Args({50, 80});

} // namespace

// What building the pitch and doubler engines costs: each is built on the device link's worker
// thread when a unit is created, so its construction (the allocation and zeroing of its delay
// lines, filter banks and analysis buffers) delays the reply to that request. One row per engine
// at 512 samples and 44,100 Hz; the time is per construction and destruction.

#include <benchmark/benchmark.h>

#include <memory>

#include "delay/Doubler/Doubler.h"
#include "delay/SpectralDelay/SpectralDelay.h"
#include "pitch/ChromaticPitch/ChromaticPitchShifter.h"
#include "pitch/DeepFreeze/DeepFreeze.h"
#include "pitch/Freqout/Freqout.h"
#include "pitch/Freeze/Freeze.h"
#include "pitch/MicroPitch/MicroPitch.h"
#include "pitch/POG/POG.h"
#include "pitch/PolyChord/PolyChord.h"
#include "pitch/PolyPitchShifter/PolyPitchShifter.h"

#include "../dsp4-math/AudioBlockBench.h"

namespace {

using audio_block_bench::kBlockSize;
using audio_block_bench::kSampleRate;

template <typename Engine, typename... Args> void registerConstruction(const char* name, Args... args) {
    benchmark::RegisterBenchmark(name, [=](benchmark::State& state) {
        for (auto _ : state) {
            auto engine = std::make_unique<Engine>(kBlockSize, kSampleRate, args...);
            benchmark::DoNotOptimize(engine.get());
        }
    })->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
    registerConstruction<Freeze>("BM_Construct/Freeze", 8);
    registerConstruction<DeepFreeze>("BM_Construct/DeepFreeze", 8.0f);
    registerConstruction<Freqout>("BM_Construct/Freqout");
    registerConstruction<POG>("BM_Construct/POG");
    registerConstruction<PolyChord>("BM_Construct/PolyChord");
    registerConstruction<PolyPitchShifter>("BM_Construct/PolyPitchShifter", 8000.0f);
    registerConstruction<Doubler>("BM_Construct/Doubler", 0.01f);
    registerConstruction<ChromaticPitchShifter>("BM_Construct/ChromaticPitchShifter", 0.5f);
    registerConstruction<MicroPitch>("BM_Construct/MicroPitch");
    registerConstruction<SpectralDelay>("BM_Construct/SpectralDelay");
    return true;
}();

} // namespace

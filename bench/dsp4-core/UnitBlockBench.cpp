// One audio block through the stereo unit bases around an effect that does nothing but copy:
// what every model unit pays before its algorithm runs (input and output mutes, the bypass
// cross-fade, the clip flag). Steady state: effect in, nothing muted, no fade under way; and the
// same unit while a bypass fade runs. Beside each figure stands the block deadline (512 samples
// at 44,100 Hz).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"
#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr double kDeadlineUs = 1e6 * kBlockSize / kSampleRate;

template <typename Base> class PassThrough : public Base {
public:
    PassThrough() : Base("pass", kBlockSize, kSampleRate) {}
    void reset() override {}
    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override {
        std::copy(inLeft, inLeft + kBlockSize, outLeft);
        std::copy(inRight, inRight + kBlockSize, outRight);
    }
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}
};

// Connects a test signal (|x| <= 0.5) and runs the unit until its mutes have settled.
struct Signal {
    explicit Signal(IDspUnit& unit) : left(kBlockSize), right(kBlockSize) {
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = 0.5f * static_cast<float>(static_cast<int>(i * 37 % 101) - 50) / 50.0f;
            right[i] = -left[i];
        }
        unit.connectInput(0, left.data(), 1);
        unit.connectInput(1, right.data(), 2);
        for (int b = 0; b < 20; ++b) {
            unit.process();
        }
    }
    std::vector<float> left;
    std::vector<float> right;
};

void reportDeadline(benchmark::State& state) {
    state.counters["deadline_us"] = kDeadlineUs;
}

void BM_PassThroughStereoUnit(benchmark::State& state) {
    PassThrough<DspUnitStereo> unit;
    Signal signal(unit);
    for (auto _ : state) {
        unit.process();
        benchmark::DoNotOptimize(unit.getOutputBuffer(0));
    }
    reportDeadline(state);
}
BENCHMARK(BM_PassThroughStereoUnit)->Unit(benchmark::kMicrosecond);

void BM_PassThroughBypassUnit(benchmark::State& state) {
    PassThrough<DspUnitBypassStereo> unit;
    Signal signal(unit);
    for (auto _ : state) {
        unit.process();
        benchmark::DoNotOptimize(unit.getOutputBuffer(0));
    }
    reportDeadline(state);
}
BENCHMARK(BM_PassThroughBypassUnit)->Unit(benchmark::kMicrosecond);

// A fade lasts 882 samples: switching every second block keeps one under way in every block.
void BM_PassThroughBypassUnitFading(benchmark::State& state) {
    PassThrough<DspUnitBypassStereo> unit;
    Signal signal(unit);
    bool bypassed = false;
    int block = 0;
    for (auto _ : state) {
        if (block++ % 2 == 0) {
            bypassed = !bypassed;
            unit.setBypass(bypassed);
        }
        unit.process();
        benchmark::DoNotOptimize(unit.getOutputBuffer(0));
    }
    reportDeadline(state);
}
BENCHMARK(BM_PassThroughBypassUnitFading)->Unit(benchmark::kMicrosecond);

} // namespace

// One 512-sample block at 44.1 kHz through each block of the oversampling, dynamics, clipper,
// complex band-pass and impulse-response code, against the block's real-time deadline of
// 512 / 44100 s = 11.61 ms. "deadline_pct" is the wall time of one block as a percentage of that
// deadline (below 100 keeps up; all units of a preset share it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/BlockClipper.h"
#include "dsp4-math/BqBandPassComplex.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/IRProcessor.h"
#include "dsp4-math/PeakLimiterFeedForward.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/UpDownSampler.h"

namespace {

constexpr int kBlock = 512;
constexpr float kRate = 44100.0f;
constexpr double kDeadlineSec = kBlock / 44100.0;

std::vector<float> noiseBlock(std::size_t n = kBlock, float amplitude = 1.0f) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> v(n);
    for (auto& x : v) {
        x = d(rng);
    }
    return v;
}

// Declared before a benchmark's loop; sets "deadline_pct" when the loop is over.
class DeadlineShare {
public:
    explicit DeadlineShare(benchmark::State& state) : state_(state), start_(std::chrono::steady_clock::now()) {}
    ~DeadlineShare() {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        const auto blocks = static_cast<double>(state_.iterations());
        if (blocks > 0) {
            state_.counters["deadline_pct"] = 100.0 * elapsed.count() / blocks / kDeadlineSec;
        }
    }
    DeadlineShare(const DeadlineShare&) = delete;
    DeadlineShare& operator=(const DeadlineShare&) = delete;

private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point start_;
};

void BM_UpDownSampler(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    UpDownSampler sampler(kBlock, factor, order);
    auto in = noiseBlock();
    std::vector<float> work(static_cast<std::size_t>(sampler.getUpsampledSize()));
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        sampler.getUpsampler().upsample(in.data(), work.data(), kBlock, factor);
        sampler.getUpFilter()->process(work.data(), work.data() + work.size(), work.data());
        sampler.getDownFilter()->process(work.data(), work.data() + work.size(), work.data());
        sampler.getDownsampler().downsample(work.data(), out.data(), kBlock, factor);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_UpDownSampler)
    ->ArgNames({"factor", "order"})
    ->Args({2, 8})
    ->Args({2, 12})
    ->Args({3, 6})
    ->Args({3, 10})
    ->Args({4, 6})
    ->Args({4, 10})
    ->Args({4, 12})
    ->Args({5, 6})
    ->Args({5, 10})
    ->Args({8, 10});

// The same pair through filterAround (up filter of each chunk beside the down filter of the
// chunk before), around a stage that leaves the samples as they are.
void BM_UpDownSamplerFilterAround(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    UpDownSampler sampler(kBlock, factor, order);
    auto in = noiseBlock();
    std::vector<float> work(static_cast<std::size_t>(sampler.getUpsampledSize()));
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        sampler.getUpsampler().upsample(in.data(), work.data(), kBlock, factor);
        sampler.filterAround(work.data(), sampler.getUpsampledSize(), [](float*, int) {});
        sampler.getDownsampler().downsample(work.data(), out.data(), kBlock, factor);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_UpDownSamplerFilterAround)
    ->ArgNames({"factor", "order"})
    ->Args({2, 8})
    ->Args({2, 12})
    ->Args({3, 6})
    ->Args({3, 10})
    ->Args({4, 10})
    ->Args({8, 10});

void BM_AttackReleaseFilter(benchmark::State& state) {
    AttackReleaseFilter follower(0.001f, 0.1f, kRate);
    auto in = noiseBlock();
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        follower.processBlock(in.data(), in.data() + kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AttackReleaseFilter);

void BM_AttackReleaseGainWithCeiling(benchmark::State& state) {
    AttackReleaseGain plain(0.001f, 0.1f, 2.0f, kRate);
    AttackReleaseGainWithCeiling ceiling(0.001f, 0.1f, kRate);
    auto in = noiseBlock();
    const DeadlineShare share(state);
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : in) {
            sum += plain.process(x) + ceiling.process(x);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AttackReleaseGainWithCeiling);

void BM_HysteresisGateAndSlewLimiter(benchmark::State& state) {
    HysteresisGate gate(-60.0f, -40.0f);
    SlewLimiter slew(0.5f, kRate, 0.0f);
    auto in = noiseBlock();
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        int open = 0;
        for (float x : in) {
            open += gate.process(std::fabs(x));
        }
        slew.processBlock(in.data(), out.data(), kBlock);
        benchmark::DoNotOptimize(open);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_HysteresisGateAndSlewLimiter);

void BM_PeakLimiterFeedForward(benchmark::State& state) {
    PeakLimiterFeedForward limiter(kBlock, kRate, 0.0005f, 0.05f, -6.0f, 0.001f);
    auto in = noiseBlock(kBlock, 2.0f);
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        limiter.processBlock(in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PeakLimiterFeedForward);

// The clipper runs at the owner's oversampled rate: state.range(0) samples per base block, one
// processBlock call per block as an owner runs it (BM_DiodeClipperPerSample: one process call
// per sample).
void BM_DiodeClipper(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    DiodeClipper clipper(2200.0f, 10e-9f, 2.52e-9f, 1.752f, kRate * factor, 0.02585f);
    auto in = noiseBlock(static_cast<std::size_t>(kBlock * factor), 5.0f);
    std::vector<float> out(in.size());
    const DeadlineShare share(state);
    for (auto _ : state) {
        clipper.processBlock(in.data(), out.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DiodeClipper)->ArgName("factor")->Arg(1)->Arg(4)->Arg(8);

void BM_DiodeClipperPerSample(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    DiodeClipper clipper(2200.0f, 10e-9f, 2.52e-9f, 1.752f, kRate * factor, 0.02585f);
    auto in = noiseBlock(static_cast<std::size_t>(kBlock * factor), 5.0f);
    std::vector<float> out(in.size());
    const DeadlineShare share(state);
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = clipper.process(in[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DiodeClipperPerSample)->ArgName("factor")->Arg(8);

// The Rat's diode pair at five times the rate, a block of 2560 samples, on the two kinds of drive
// that bound its cost: a loud 220 Hz tone (the drive's sign changes only at its zero crossings,
// and the clipper stays deep in one range between them) and noise whose sign is a coin toss each
// sample (no branch on the sign can be predicted). "ns_per_sample" is the clipper's chain.
void BM_DiodeClipperRatDrive(benchmark::State& state) {
    constexpr int kFactor = 5;
    constexpr int kSamples = kBlock * kFactor;
    DiodeClipper clipper(1005.0f, 8e-12f, 2.52e-9f, 1.752f, kRate * kFactor, 0.0253f);
    std::vector<float> in(static_cast<std::size_t>(kSamples));
    if (state.range(0) == 0) {
        for (int i = 0; i < kSamples; ++i) {
            in[static_cast<std::size_t>(i)] =
                static_cast<float>(4.0 * std::sin(2.0 * 3.141592653589793 * 220.0 * i / (kRate * kFactor)));
        }
    } else {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> level(0.5f, 4.0f);
        std::bernoulli_distribution negative(0.5);
        for (auto& x : in) {
            x = negative(rng) ? -level(rng) : level(rng);
        }
    }
    std::vector<float> out(in.size());
    const DeadlineShare share(state);
    for (auto _ : state) {
        clipper.processBlock(in.data(), out.data(), kSamples);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSamples,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DiodeClipperRatDrive)->ArgName("noise")->Arg(0)->Arg(1);

void BM_PolyShaper(benchmark::State& state) {
    const float table[] = {-0.7319f, 2.5867f, 0.0f, -0.8542f, 2.6923f, 0.01228f};
    const PolyShaper shaper(2, table);
    auto in = noiseBlock(kBlock, 2.0f);
    std::vector<float> out(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        shaper.processBlock(in.data(), out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PolyShaper);

void BM_BlockClipperStereo(benchmark::State& state) {
    BlockClipper clipper(kBlock, 1.0f);
    const auto source = noiseBlock(kBlock, 2.0f);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        left = source;
        right = source;
        clipper.processStereo(left.data(), right.data());
        benchmark::DoNotOptimize(clipper.takeFlag());
    }
}
BENCHMARK(BM_BlockClipperStereo);

void BM_BqBandPassComplex(benchmark::State& state) {
    BqBandPassComplex filter(0.0f, 440.0f, 20.0f, kRate);
    auto in = noiseBlock();
    std::vector<float> re(kBlock);
    std::vector<float> im(kBlock);
    const DeadlineShare share(state);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            filter.process(in[static_cast<std::size_t>(i)], re[static_cast<std::size_t>(i)],
                           im[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
    }
}
BENCHMARK(BM_BqBandPassComplex);

// A cabinet-sized response: L taps, second-stage partitions of P, head and hand-over of H.
// "deadline_pct" includes the worker's pass, as it competes for the same processor;
// "audio_pct" is process() alone, the part that must finish inside the audio callback.
void BM_IRProcessor(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const int partition = static_cast<int>(state.range(1));
    const int head = static_cast<int>(state.range(2));
    const auto path = (std::filesystem::temp_directory_path() / "varnock-bench-ir.wav").string();
    {
        auto h = noiseBlock(static_cast<std::size_t>(length), 0.5f);
        for (int i = 0; i < length; ++i) {
            h[static_cast<std::size_t>(i)] *= std::exp(-5.0f * i / length);
        }
        const auto bytes = static_cast<std::uint32_t>(h.size() * 4);
        // Mono 32-bit float WAV: RIFF, WAVE, fmt (IEEE float, 1 channel, 44.1 kHz), data.
        const std::uint32_t header[] = {0x46464952u, 36 + bytes, 0x45564157u, 0x20746d66u, 16,   0x00010003u,
                                        44100,       44100 * 4,  0x00200004u, 0x61746164u, bytes};
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        file.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(bytes));
    }
    IRProcessor ir(kBlock, kRate, length, 0, partition, head, 0, path);
    if (!ir.loadFile(path)) {
        state.SkipWithError("cannot load the generated response");
        return;
    }
    auto in = noiseBlock();
    std::vector<float> out(kBlock);
    int fill = 0;
    std::chrono::steady_clock::duration audioTime{};
    const DeadlineShare share(state);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ir.process(in.data(), out.data(), kBlock);
        audioTime += std::chrono::steady_clock::now() - start;
        fill += kBlock;
        // Heads are at least one block long, so a call hands over at most once.
        if (fill >= head) {
            fill -= head;
            ir.runWorker();
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The audio thread's own share, without the worker's pass.
    if (state.iterations() > 0) {
        state.counters["audio_pct"] = 100.0 * std::chrono::duration<double>(audioTime).count() /
                                      static_cast<double>(state.iterations()) / kDeadlineSec;
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_IRProcessor)
    ->ArgNames({"length", "partition", "head"})
    ->Args({2048, 64, 512})
    ->Args({8192, 128, 512})
    ->Args({44100, 128, 2048});

} // namespace

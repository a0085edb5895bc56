#pragma once

// Shared by the DSP benchmarks: one 512-sample block at 44.1 kHz, and a runner that reports
// the mean block time beside the unit host's block deadline: "block_us" is the time per
// block, "deadline_us" the deadline (11.61 ms) and "deadline_share" the fraction one block uses.

#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>

namespace audio_block_bench {

constexpr int kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
constexpr double kDeadlineSec = kBlockSize / 44100.0;

// Uniform noise in [-0.5, 0.5) from a fixed seed, the same on every run.
inline std::vector<float> makeNoiseBlock(unsigned seed) {
    std::vector<float> block(kBlockSize);
    unsigned s = seed;
    for (float& v : block) {
        s = s * 1664525u + 1013904223u;
        v = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    }
    return block;
}

// A reverb-like impulse response: 2 s of that noise, decaying by a factor e^-6 over its length.
inline std::vector<float> makeDecayingNoiseResponse() {
    std::vector<float> response;
    for (unsigned seed = 4; response.size() < 88200; ++seed) {
        const std::vector<float> block = makeNoiseBlock(seed);
        response.insert(response.end(), block.begin(), block.end());
    }
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] *= std::exp(-6.0f * static_cast<float>(i) / static_cast<float>(response.size()));
    }
    return response;
}

template <typename ProcessBlock> void runAgainstDeadline(benchmark::State& state, ProcessBlock processBlock) {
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

} // namespace audio_block_bench

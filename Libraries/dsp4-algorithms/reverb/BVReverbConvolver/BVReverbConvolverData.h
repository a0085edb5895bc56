#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-math/FFTConv2.h"

// The direct-form head of a response: y[n] = Σ coefficients[k]·x[n - k] over k < tapCount, summed
// in the order k = 0, 1, ... The history is a ring of tapCount samples written backwards, one
// input at a time: history[writePos + k] (wrapping at its end) holds the input k samples ago.
class Fir {
public:
    // Samples whose sums are formed side by side.
    static constexpr std::size_t kChunk = 128;

    // Takes the first min(count, 2048) taps; the history starts zeroed.
    Fir(const float* response, std::size_t count);
    Fir(const Fir&) = delete;
    Fir& operator=(const Fir&) = delete;

    std::int32_t getTapCount() const { return tapCount; }
    void clearHistory();
    // Any count; out may be in. No taps: zeros out.
    void process(const float* in, float* out, std::size_t count);

private:
    std::int32_t tapCount;
    std::vector<float> coefficients;
    std::vector<float> history;
    float* writePos;
};

// One impulse response as the engine plays it: taps [0, 2048) as the direct head, played at once;
// taps [2048, 4096) as a convolution of 128-sample partitions, played one 2048-sample frame late;
// the rest as a convolution of 2048-sample partitions, played two frames late. An engine's
// records are shared between its table and its current selection and live as long as it.
struct BVReverbConvolverData {
    static constexpr std::size_t kHeadTaps = 2048;
    // 12.5 s at 44.1 kHz; longer responses are cut.
    static constexpr std::size_t kMaxSamples = 551250;

    // The record of samples[0, count) (count at most kMaxSamples) for partitions of midPartition
    // and frame samples. Built on a control thread (the FFTs plan under a process-wide lock).
    static std::shared_ptr<BVReverbConvolverData> make(const float* samples, std::size_t count,
                                                       std::int64_t midPartition, std::int64_t frame);

    std::shared_ptr<Fir> fir;
    std::shared_ptr<FFTConv2> middle;
    std::shared_ptr<FFTConv2> tail;
};

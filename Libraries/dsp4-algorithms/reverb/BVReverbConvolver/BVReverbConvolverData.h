#pragma once

#include <cstddef>
#include <vector>

#include "dsp4-math/FFTConv2.h"

// The direct-form head of a response: y[n] = Σ coefficients[k]·x[n - k] over k < tapCount, each
// sum taken in the order k = 0, 1, ... (the order of a sample-by-sample FIR). The input is kept
// as a linear history, the last tapCount - 1 samples followed by the current chunk, so that the
// outputs of a chunk are computed side by side, tap by tap, in vector registers.
class Fir {
public:
    static constexpr int kMaxChunk = 128;

    // Takes at most the first 2048 of count taps.
    Fir(const float* response, int count);

    int tapCount() const { return taps; }
    void clearHistory();
    // count <= kMaxChunk samples; out may not alias in. No taps: zeros out.
    void process(const float* in, float* out, int count);

private:
    int taps;
    std::vector<float> coefficients;
    std::vector<float> history;
};

// One impulse response cut for the engine: taps [0, 2048) as a direct FIR played at once, taps
// [2048, 4096) as a convolution of 128-sample partitions played one 2048-sample frame late, and
// the rest as a convolution of 2048-sample partitions played two frames late. Built on a control
// thread (the FFTs plan under a process-wide lock); the engine holds it through shared pointers.
struct BVReverbConvolverData {
    static constexpr int kHeadTaps = 2048;
    static constexpr int kMidPartition = 128;
    static constexpr int kFrame = 2048;
    // 12.5 s at 44.1 kHz; longer responses are cut.
    static constexpr std::size_t kMaxSamples = 551250;

    BVReverbConvolverData(const float* samples, std::size_t count);

    // The FIR history and both convolvers' input histories.
    void clearState();

    Fir fir;
    FFTConv2 middle;
    FFTConv2 tail;
};

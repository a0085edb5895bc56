#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/RandomGlide.h"
#include "dsp4-math/SmoothedValue.h"

// One voice of a DelayBank: a delay line with its own smoothed length and random modulation.
// The algorithm that owns the bank runs the voices per sample with these fields.
struct DelayBankVoice {
    DelayBankVoice(float sampleRate, float baseDelaySec, float maxDepthSec, std::uint32_t seed1, std::uint32_t seed2,
                   std::uint32_t seed3);

    float sampleRate;
    float baseDelaySec;
    float baseDelaySamples;
    float maxDepthSec;
    float maxDepthSamples;
    float paramA = 0.0f;
    float paramB = 0.0f;
    float paramC = 0.0f;
    FractionalDelay line;        // maxDepthSamples long
    SmoothedValue delaySmoother; // 50 ms, in samples
    RandomGlide glide;
    float delaySamples;
    float depthSamples = 0.0f;
};

// A bank of randomly modulated delay voices (chorus and doubler voices). Voice i has base delay
// baseDelaysSec[i] (a base delay <= 0 becomes 1 ms), a line of depthFactor times that delay and
// the seed words at positions i, i + 1 and i + 2 of the seed list.
class DelayBank {
public:
    DelayBank(int blockSize, float sampleRate, const std::vector<float>& baseDelaysSec, float depthFactor,
              const std::vector<std::uint32_t>& seeds);

    // Each voice's delay (and its smoother's target) becomes x times its base delay.
    void setScaled(float x);
    // Each voice's depth becomes x times its maximum depth.
    void setAll(float x);
    // Each voice's random glide gets centre rate x (Hz).
    void setAllDouble(float x);
    void updateAll(float a, float b, float c);
    // One sample through the voices in series, each an all-pass around its modulated line: with d
    // the voice's stored line output, v = paramB·x - paramA·d goes into the line, read at the
    // smoothed length plus the glide times the depth (a length of 0 or less reads one sample)
    // to give the next d, and the voice passes (paramA·v + d)·paramC on. states holds one d a
    // voice.
    float processAllpassSeries(float x, float* states);
    // count samples through the series in place, as count calls of processAllpassSeries would run
    // them: each voice takes a stretch of samples at a time, its steps per sample unchanged.
    void processAllpassSeriesBlock(float* samples, int count, float* states);

    int getVoiceCount() const { return static_cast<int>(voices_.size()); }
    DelayBankVoice& getVoice(int i) { return voices_[static_cast<std::size_t>(i)]; }
    const DelayBankVoice& getVoice(int i) const { return voices_[static_cast<std::size_t>(i)]; }
    SmoothedValue& getSmoother() { return smoother_; }
    float getLastScale() const { return lastScale_; }

private:
    std::vector<float> baseDelaysSec_;
    std::vector<std::uint32_t> seeds_;
    SmoothedValue smoother_; // 10 ms
    std::vector<DelayBankVoice> voices_;
    float lastScale_ = 1.0f;
};

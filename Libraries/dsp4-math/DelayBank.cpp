#include "dsp4-math/DelayBank.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGlideCentreHz = 1.55f;
constexpr float kGlideWidthHz = 2.9f;
constexpr float kShortestBaseDelaySec = 0.001f;
constexpr float kVoiceSmoothingSec = 0.05f;
constexpr float kBankSmoothingSec = 0.01f;

// The default state words of the random sources, used where a seed list is too short.
constexpr std::uint32_t kDefaultSeeds[3] = {123456789u, 362436069u, 521288629u};

// Raised to the next whole sample: the line has room for the whole factor x delay, where a cut
// length would clamp the longest delay the factor allows by its fraction of a sample.
std::size_t lineLength(float samples) {
    return samples > 0.0f ? static_cast<std::size_t>(std::ceil(samples)) : 0;
}

} // namespace

DelayBankVoice::DelayBankVoice(float sampleRate, float baseDelaySec, float maxDepthSec, std::uint32_t seed1,
                               std::uint32_t seed2, std::uint32_t seed3)
    : sampleRate(sampleRate), baseDelaySec(baseDelaySec), baseDelaySamples(baseDelaySec * sampleRate),
      maxDepthSec(maxDepthSec), maxDepthSamples(maxDepthSec * sampleRate),
      line(lineLength(maxDepthSamples), FractionalDelay::kLinear),
      delaySmoother(baseDelaySamples, TimeConstantSec{kVoiceSmoothingSec}, sampleRate),
      glide(sampleRate, kGlideCentreHz, kGlideWidthHz, seed1, seed2, seed3), delaySamples(baseDelaySamples) {}

DelayBank::DelayBank(int /*blockSize*/, float sampleRate, const std::vector<float>& baseDelaysSec, float depthFactor,
                     const std::vector<std::uint32_t>& seeds)
    : baseDelaysSec_(baseDelaysSec), seeds_(seeds), smoother_(TimeConstantSec{kBankSmoothingSec}, sampleRate) {
    voices_.reserve(baseDelaysSec_.size());
    for (std::size_t i = 0; i < baseDelaysSec_.size(); ++i) {
        if (!(baseDelaysSec_[i] > 0.0f)) {
            baseDelaysSec_[i] = kShortestBaseDelaySec;
        }
        const float delaySec = baseDelaysSec_[i];
        std::uint32_t words[3];
        for (std::size_t k = 0; k < 3; ++k) {
            words[k] = i + k < seeds_.size() ? seeds_[i + k] : kDefaultSeeds[k];
        }
        voices_.emplace_back(sampleRate, delaySec, depthFactor * delaySec, words[0], words[1], words[2]);
    }
}

void DelayBank::setScaled(float x) {
    lastScale_ = x;
    for (DelayBankVoice& voice : voices_) {
        voice.delaySamples = voice.baseDelaySamples * x;
        voice.delaySmoother.setTarget(voice.delaySamples);
    }
}

void DelayBank::setAll(float x) {
    for (DelayBankVoice& voice : voices_) {
        voice.depthSamples = voice.maxDepthSamples * x;
    }
}

void DelayBank::setAllDouble(float x) {
    for (DelayBankVoice& voice : voices_) {
        voice.glide.setCenter(x);
    }
}

void DelayBank::updateAll(float a, float b, float c) {
    for (DelayBankVoice& voice : voices_) {
        voice.paramA = a;
        voice.paramB = b;
        voice.paramC = c;
    }
}

float DelayBank::processAllpassSeries(float x, float* states) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        DelayBankVoice& voice = voices_[i];
        float delay = voice.delaySmoother.process() + voice.glide.next() * voice.depthSamples;
        // A length of 0 or less reads one sample back (a line cannot read its own input); the same
        // test takes a length that is no number there too, which would read no sample at all.
        if (!(delay > 0.0f)) {
            delay = 1.0f;
        }
        const float previous = states[i];
        const float v = voice.paramB * x - voice.paramA * previous;
        states[i] = voice.line.process(v, delay);
        x = (voice.paramA * v + previous) * voice.paramC;
    }
    return x;
}

void DelayBank::processAllpassSeriesBlock(float* samples, int count, float* states) {
    // A voice hears only the voice before it, so it takes a stretch of samples before the next one
    // does; its lengths depend on its smoother and glide alone and are made before its line runs.
    constexpr int kStretch = 64;
    float delays[kStretch];
    for (int first = 0; first < count; first += kStretch) {
        const int m = std::min(kStretch, count - first);
        float* x = samples + first;
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            DelayBankVoice& voice = voices_[i];
            voice.glide.fill(delays, m);
            const float depth = voice.depthSamples;
            if (voice.delaySmoother.isSettled()) {
                // Every step of a settled smoother gives the same value and leaves it there.
                const float held = voice.delaySmoother.process();
                for (int j = 0; j < m; ++j) {
                    float delay = held + delays[j] * depth;
                    if (!(delay > 0.0f)) {
                        delay = 1.0f;
                    }
                    delays[j] = delay;
                }
            } else {
                for (int j = 0; j < m; ++j) {
                    float delay = voice.delaySmoother.process() + delays[j] * depth;
                    if (!(delay > 0.0f)) {
                        delay = 1.0f;
                    }
                    delays[j] = delay;
                }
            }
            states[i] = voice.line.processAllpassRun(x, delays, m, voice.paramA, voice.paramB, voice.paramC,
                                                       states[i]);
        }
    }
}

#include "delay/RackDelay/RackDelayColour.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-math/OnePoleMath.h"

namespace {

// Just under 2^12: the converter's steps per unit of amplitude.
constexpr float kQuantiserExponent = 11.999971f;

// The 3.2 ms default time constant of the block-rate smoothers.
constexpr float kGlideSec = 0.0032f;

SmoothedValue blockSmoother(float initial, int blockSize, float sampleRate) {
    return delaylevel::blockSmoother(initial, kGlideSec, blockSize, sampleRate);
}

// A block size below 0 counts as 0 samples, here and in the block size member the loops count:
// turned into a vector size as it stands it would wrap to an enormous allocation, and a copy over a
// negative count runs past the buffers.
std::size_t bufferSize(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 0));
}

} // namespace

RackDelayColour::RackDelayColour(int blockSize, float sampleRate)
    : blockSize_(static_cast<float>(std::max(blockSize, 0))), sampleRate_(sampleRate), copy_(bufferSize(blockSize)),
      filtered_(bufferSize(blockSize)), quantiserScale_(fastPow2(kQuantiserExponent)),
      inputFilter_(std::max(blockSize, 0), sampleRate_), lowPassA_(0.0f, 19500.0f, 0.2f, sampleRate),
      lowPassAFreq_(blockSmoother(0.0f, blockSize, sampleRate)), lowPassAQ_(blockSmoother(0.1f, blockSize, sampleRate)),
      bell_(-0.35f, 4513.0f, 0.9637f, sampleRate), bellGain_(blockSmoother(0.0f, blockSize, sampleRate)),
      hiCut_(0.0f, 21500.0f, 0.7f, sampleRate), hiCutFreq_(blockSmoother(0.0f, blockSize, sampleRate)),
      hiCutQ_(blockSmoother(0.7f, blockSize, sampleRate)) {}

void RackDelayColour::setMultiplyMode(int mode) {
    inputFilter_.setMode(mode);
    const bool x1 = mode == 1;
    lowPassAFreq_.setTarget(x1 ? 21500.0f : 17500.0f);
    lowPassAQ_.setTarget(x1 ? 0.1f : 0.3f);
    bellGain_.setTarget(x1 ? -0.35f : 0.0f);
}

void RackDelayColour::setHiCut(int on) {
    if (on == 0) {
        hiCutFreq_.setTarget(21500.0f);
        hiCutQ_.setTarget(0.7f);
    } else if (on == 1) {
        hiCutFreq_.setTarget(14000.0f);
        hiCutQ_.setTarget(0.2f);
    }
}

void RackDelayColour::process(const float* in, float* out) {
    const int n = static_cast<int>(blockSize_);
    std::copy(in, in + n, copy_.begin());
    inputFilter_.process(copy_.data(), filtered_.data());
    for (int i = 0; i < n; ++i) {
        out[i] = std::floor(quantiserScale_ * filtered_[i]) / quantiserScale_;
    }
}

void RackDelayColour::filterFeedback(float* buffer) {
    const float freqA = lowPassAFreq_.process();
    const float qA = lowPassAQ_.process();
    const float gain = bellGain_.process();
    const float freqHiCut = hiCutFreq_.process();
    const float qHiCut = hiCutQ_.process();
    lowPassA_.setFreqAndQ(freqA, qA);
    bell_.setGainDB(gain);
    hiCut_.setFreqAndQ(freqHiCut, qHiCut);
    const int n = static_cast<int>(blockSize_);
    lowPassA_.processInPlace(buffer, n);
    bell_.processInPlace(buffer, n);
    hiCut_.processInPlace(buffer, n);
}

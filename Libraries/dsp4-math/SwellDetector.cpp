#include "dsp4-math/SwellDetector.h"

#include <cmath>

#include "dsp4-math/NextPowerOfTwo.h"

SwellDetector::SwellDetector(float sampleRate, int blockSize, float windowSec, float thresholdDb)
    : sampleRate_(sampleRate), blockSize_(blockSize), fast_(0.012f, 0.03f, 1.0f, sampleRate),
      slow_(0.15f, 0.19f, 1.0f, sampleRate), thresholdDb_(thresholdDb),
      ring_(static_cast<std::size_t>(nextPowerOfTwo(windowSec * sampleRate)), 0.0f),
      mask_(static_cast<unsigned>(ring_.size() - 1)), ramp_(1.0f, 0.001f, sampleRate, 0.0f, 1.0f, 1.0f) {}

float SwellDetector::process(float x, float& gain) {
    const float y = ring_[index_];
    ring_[index_] = x;
    index_ = (index_ + 1) & mask_;

    const float fastDb = 20.0f * std::log10(fast_.process(x));
    const float slowDb = 20.0f * std::log10(slow_.process(x));
    onset_ = false;
    if (thresholdDb_ > slowDb) {
        above_ = false;
        armed_ = true;
    } else if (fastDb > slowDb + onsetRatioDb_) {
        if (!above_ && armed_) {
            onset_ = true;
            armed_ = false;
        }
        above_ = true;
    } else {
        above_ = false;
        if (!armed_ && fastDb < slowDb + onsetRatioDb_ - rearmHysteresisDb_) {
            armed_ = true;
        }
    }

    rising_ = rising_ ? !onset_ : rampOutput_ == 0.0f;
    rampOutput_ = ramp_.step(rising_);
    gain = rampOutput_;
    return y;
}

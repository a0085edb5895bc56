#include "dsp4-math/SwellDetector.h"

#include <cmath>

#include "dsp4-math/NextPowerOfTwo.h"

SwellDetector::SwellDetector(float sampleRate, int blockSize, float windowSec, float thresholdDb)
    : sampleRate_(sampleRate), blockSize_(blockSize), fast_(0.012f, 0.03f, 1.0f, sampleRate),
      slow_(0.15f, 0.19f, 1.0f, sampleRate), thresholdDb_(thresholdDb),
      ring_(static_cast<std::size_t>(nextPowerOfTwo(windowSec * sampleRate)), 0.0f),
      mask_(static_cast<unsigned>(ring_.size() - 1)), ramp_(1.0f, 0.001f, sampleRate, 0.0f, 1.0f, 1.0f) {
    setThresholdBounds();
}

namespace {

// The margin of a clear comparison, in dB. A level 20 log10(e) is within a few units in the last
// place of the exact one (under 0.001 dB over the whole float range, the additions of the onset
// and rearm steps included), and the envelope ratios below are within 1e-6 dB of theirs.
constexpr double kClearMarginDb = 0.01;

float levelRatio(double dB) {
    return static_cast<float>(std::pow(10.0, dB / 20.0));
}

} // namespace

void SwellDetector::setThresholdBounds() {
    const double t = thresholdDb_;
    const bool bounded = t >= -400.0 && t <= 400.0;
    thresholdBelow_ = bounded ? levelRatio(t - kClearMarginDb) : 0.0f;
    thresholdAbove_ = bounded ? levelRatio(t + kClearMarginDb) : 0.0f;
}

inline float SwellDetector::advance(bool underThreshold, bool onsetPassed, bool rearmPassed) {
    onset_ = false;
    if (underThreshold) {
        above_ = false;
        armed_ = true;
    } else if (onsetPassed) {
        if (!above_ && armed_) {
            onset_ = true;
            armed_ = false;
        }
        above_ = true;
    } else {
        above_ = false;
        if (!armed_ && rearmPassed) {
            armed_ = true;
        }
    }

    rising_ = rising_ ? !onset_ : rampOutput_ == 0.0f;
    rampOutput_ = ramp_.step(rising_);
    return rampOutput_;
}

void SwellDetector::processBlock(const float* x, float* delayed, float* gain, int count) {
    // fast < slow x onsetBelow: the onset level is clearly not passed; > onsetAbove: clearly
    // passed. fast < slow x rearmBelow: the rearm level is clearly passed; > rearmAbove: clearly
    // not. With slow clearly above the threshold (at least 1e-20) no product underflows; one
    // that overflows is still on the right side of any finite fast envelope.
    const float onsetBelow = levelRatio(onsetRatioDb_ - kClearMarginDb);
    const float onsetAbove = levelRatio(onsetRatioDb_ + kClearMarginDb);
    const float rearmBelow = levelRatio(onsetRatioDb_ - rearmHysteresisDb_ - kClearMarginDb);
    const float rearmAbove = levelRatio(onsetRatioDb_ - rearmHysteresisDb_ + kClearMarginDb);
    for (int i = 0; i < count; ++i) {
        delayed[i] = ring_[index_];
        ring_[index_] = x[i];
        index_ = (index_ + 1) & mask_;

        const float fast = fast_.process(x[i]);
        const float slow = slow_.process(x[i]);
        // 0 not clear, 1 the level comparison holds, -1 it does not.
        int underThreshold = 0;
        if (slow < thresholdBelow_) {
            underThreshold = 1;
        } else if (slow > thresholdAbove_ && thresholdAbove_ > 0.0f) {
            underThreshold = -1;
        }
        int onsetPassed = 0;
        int rearmPassed = 0;
        if (underThreshold == -1) {
            if (fast < slow * onsetBelow) {
                onsetPassed = -1;
            } else if (fast > slow * onsetAbove) {
                onsetPassed = 1;
            }
            if (fast < slow * rearmBelow) {
                rearmPassed = 1;
            } else if (fast > slow * rearmAbove) {
                rearmPassed = -1;
            }
        }
        const bool exact = underThreshold == 0 ||
                           (underThreshold == -1 && (onsetPassed == 0 || (onsetPassed == -1 && !armed_ && rearmPassed == 0)));
        if (exact) {
            const float fastDb = 20.0f * std::log10(fast);
            const float slowDb = 20.0f * std::log10(slow);
            underThreshold = thresholdDb_ > slowDb ? 1 : -1;
            onsetPassed = fastDb > slowDb + onsetRatioDb_ ? 1 : -1;
            rearmPassed = fastDb < slowDb + onsetRatioDb_ - rearmHysteresisDb_ ? 1 : -1;
        }
        gain[i] = advance(underThreshold == 1, onsetPassed == 1, rearmPassed == 1);
    }
}

float SwellDetector::process(float x, float& gain) {
    const float y = ring_[index_];
    ring_[index_] = x;
    index_ = (index_ + 1) & mask_;

    const float fastDb = 20.0f * std::log10(fast_.process(x));
    const float slowDb = 20.0f * std::log10(slow_.process(x));
    gain = advance(thresholdDb_ > slowDb, fastDb > slowDb + onsetRatioDb_,
                   fastDb < slowDb + onsetRatioDb_ - rearmHysteresisDb_);
    return y;
}


#pragma once

#include <cmath>

// Power-supply sag, second generation: a one-pole peak follower (attack coefficient while the
// detected level rises, release otherwise) drives a compressor-like gain that falls from 1 once
// the envelope passes the threshold, towards 1 / (ratio + 1).
//
//   v = |x * inputGain|;  envelope += (v - envelope) * (v > envelope ? attack : release)
//   out = x * (threshold / max(threshold, envelope) + 1 / ratio) / (1 + 1 / ratio)
//
// The input gain feeds the detector only. With threshold 0 and envelope 0 (before the first
// non-zero sample, or right after reset) the quotient is taken as 1, the gain of a signal at
// or below the threshold. Per-amp supplies derive from this class and pass their constants.
//
// Audio thread of the owning amp; setters apply from the next sample and never move the envelope.
class PowerSupply2 {
public:
    PowerSupply2(float attackSec, float releaseSec, float threshold, float ratio, float sampleRate, float inputGain);
    virtual ~PowerSupply2() = default;

    virtual void reset() { envelope_ = 0.0f; }

    float process(float x) {
        const float v = std::fabs(x * inputGain_);
        const float coef = v > envelope_ ? attackCoef_ : releaseCoef_;
        envelope_ += (v - envelope_) * coef;
        const float ratio = envelope_ > threshold_ ? threshold_ / envelope_ : 1.0f;
        return x * (ratio + inverseRatio_) * normaliser_;
    }

    // out may be first itself.
    void processBlock(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = process(*first);
        }
    }

    // Times of 0 or below become 10 us.
    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    // Negative thresholds become 0.
    void setThreshold(float threshold);
    // Ratios below 1 act as 1.
    void setRatio(float ratio);

    float envelope() const { return envelope_; }
    float threshold() const { return threshold_; }
    float inputGain() const { return inputGain_; }

private:
    float attackSec_;
    float releaseSec_;
    float threshold_;
    float inverseRatio_;
    float normaliser_;
    float sampleRate_;
    float attackCoef_;
    float releaseCoef_;
    float inputGain_;
    float envelope_ = 0.0f;
};

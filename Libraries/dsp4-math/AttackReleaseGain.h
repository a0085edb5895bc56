#pragma once

#include <cmath>

#include "dsp4-math/AttackReleaseFilter.h"

// Envelope follower on the rectified, scaled input |x|·gain, with the update rule of
// AttackReleaseFilter. Plain value class; nothing here allocates, locks or logs.
class AttackReleaseGain {
public:
    AttackReleaseGain(float attackSec, float releaseSec, float sampleRate)
        : AttackReleaseGain(attackSec, releaseSec, 1.0f, sampleRate) {}
    AttackReleaseGain(float attackSec, float releaseSec, float gain, float sampleRate)
        : gain_(gain), sampleRate_(sampleRate), attackCoef_(attackReleaseCoefficient(attackSec, sampleRate)),
          releaseCoef_(attackReleaseCoefficient(releaseSec, sampleRate)) {}

    void setAttack(float timeSec, float sampleRate) { attackCoef_ = attackReleaseCoefficient(timeSec, sampleRate); }
    void setRelease(float timeSec, float sampleRate) { releaseCoef_ = attackReleaseCoefficient(timeSec, sampleRate); }
    void setGain(float gain) { gain_ = gain; }
    void setState(float x) { state_ = x; }
    void reset() { state_ = 0.0f; }

    float getAttackTime() const { return attackReleaseTime(attackCoef_, sampleRate_); }
    float getReleaseTime() const { return attackReleaseTime(releaseCoef_, sampleRate_); }
    float getState() const { return state_; }
    float getGain() const { return gain_; }

    // The follower over [first, last): env[i] is the state after input sample i. The state carries
    // over between calls; env may be the input range itself.
    void process(const float* first, const float* last, float* env) {
        for (; first != last; ++first, ++env) {
            *env = process(*first);
        }
    }

    // One step on the input sample x; returns the new state.
    float process(float x) {
        const float value = std::fabs(x) * gain_;
        const float delta = value - state_;
        float y = state_ + delta * attackCoef_;
        if (!(value > y)) {
            y = state_ + delta * releaseCoef_;
        }
        state_ = y;
        return y;
    }

protected:
    float gain_;
    float sampleRate_;
    float state_ = 0.0f;
    float attackCoef_;
    float releaseCoef_;
};

// The same follower held under a fixed ceiling. Its state starts at 1, so the first step
// already brings it down to the ceiling.
class AttackReleaseGainWithCeiling : public AttackReleaseGain {
public:
    static constexpr float kCeiling = 0.0000727f;

    AttackReleaseGainWithCeiling(float attackSec, float releaseSec, float sampleRate)
        : AttackReleaseGain(attackSec, releaseSec, sampleRate) {
        state_ = 1.0f;
    }
    AttackReleaseGainWithCeiling(float attackSec, float releaseSec, float gain, float sampleRate)
        : AttackReleaseGain(attackSec, releaseSec, gain, sampleRate) {
        state_ = 1.0f;
    }

    float process(float x) {
        const float y = AttackReleaseGain::process(x);
        state_ = y < ceiling_ ? y : ceiling_;
        return state_;
    }

private:
    float ceiling_ = kCeiling;
};

#pragma once

// Attack/release envelope follower on a given value, with the one-pole coefficient shared by
// every follower of the library.
//
// Update rule, per value v with state y:
//   y' = y + (v - y)·attackCoef;  if v is not above y', y' = y + (v - y)·releaseCoef instead.
// So the attack coefficient applies while the input rises past the attack step, the release
// coefficient otherwise (also when v equals y). Owners either call process() or write the same
// rule inline with the coefficients they keep.
//
// The constructor logs; setters, process and processBlock allocate nothing, lock nothing and
// log nothing, so owners may retune the times from their block routine.

// c(t) = 1 - exp(-1/(t·fs)) for a time t in seconds, formed in double and rounded once to float. A
// time or rate that is not positive (or NaN) gives 1, the limit for t -> 0: the follower jumps to
// its input instead of diverging.
float attackReleaseCoefficient(float timeSec, float sampleRate);

// Inverse of attackReleaseCoefficient: t = 1/(-ln(1 - c)·fs).
float attackReleaseTime(float coefficient, float sampleRate);

class AttackReleaseFilter {
public:
    AttackReleaseFilter(float attackSec, float releaseSec, float sampleRate);

    // Recompute one coefficient with the rate passed in.
    void setAttack(float timeSec, float sampleRate) { attackCoef_ = attackReleaseCoefficient(timeSec, sampleRate); }
    void setRelease(float timeSec, float sampleRate) { releaseCoef_ = attackReleaseCoefficient(timeSec, sampleRate); }

    void setState(float x) { state_ = x; }
    void reset() { state_ = 0.0f; }
    float getState() const { return state_; }
    float getAttackCoefficient() const { return attackCoef_; }
    float getReleaseCoefficient() const { return releaseCoef_; }

    // One step of the update rule; returns the new state.
    float process(float value) {
        const float delta = value - state_;
        float y = state_ + delta * attackCoef_;
        if (!(value > y)) {
            y = state_ + delta * releaseCoef_;
        }
        state_ = y;
        return y;
    }

    // The update rule over [first, last) into out (out may equal first); the state carries
    // over between calls.
    void processBlock(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = process(*first);
        }
    }

private:
    float sampleRate_;
    float state_ = 0.0f;
    float attackCoef_;
    float releaseCoef_;
};

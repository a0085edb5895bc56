#pragma once

#include <array>
#include <cmath>

// Power-supply sag, first generation: an attack/release envelope of the signal against a
// threshold gives a gain between 1 and knee / (knee + 1).
//
//   envelope -= envelope * releaseCoef;  if (level > envelope) envelope += (level - envelope) * attackCoef
//   gain = (min(threshold / envelope, 1) + knee) / (knee + 1)
//
// with threshold = T0 + (T1 - T0) * amount (T0 -60 dB, T1 -3 dB) and knee = 0.9990011 - 0.88789 *
// shape. A shape above 1.125 makes the knee negative and the gain rises above 1 over the
// threshold; some amps use that. An amp's supply is this class with its own three setting rows
// (SagSetting) and output gain; setSag picks a row, clamped into 0..2.
//
// Audio thread of the owning amp; setters may be called between samples and apply at the next.
struct SagSetting {
    float attackSec;
    float releaseSec;
    float amount;
    float shape;
};

using SagSettings = std::array<SagSetting, 3>;

class PowerSupply {
public:
    PowerSupply(float attackSec, float releaseSec, float amount, float shape, float sampleRate, float outputGain);
    PowerSupply(const SagSetting& row, float sampleRate, float outputGain);
    virtual ~PowerSupply() = default;
    virtual void reset() { envelope_ = 0.0f; }

    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    void setAmount(float amount);
    void setShape(float shape);
    void setParams(const SagSetting& row);
    // Picks one of three rows, the index clamped into 0..2.
    void setSag(const SagSettings& rows, int setting);
    void setInputGainDb(float db);
    // Stores and returns the curve parameter of an amount and shape, leaving both as they are.
    float updateCurveParameter(float amount, float shape);

    // One detector step; returns the sag gain. The step belongs to the supply class, and every amp
    // calls this one per sample, its mono block process included, so it keeps the class's name.
    float process(float x) {
        const float level = std::fabs(x * inputGain_);
        envelope_ -= envelope_ * releaseCoef_;
        if (level > envelope_) {
            envelope_ += (level - envelope_) * attackCoef_;
        }
        // An envelope of 0 (or below the threshold) gives ratio 1, never 0 / 0.
        const float ratio = envelope_ > threshold_ ? threshold_ / envelope_ : 1.0f;
        return (ratio + knee_) * normaliser_;
    }
    // The gain applied, x times gain times the output gain: like process, named as the supply class
    // names it, for every amp's block forms too.
    float apply(float x, float gain) const { return x * gain * outputGain_; }
    void processBlock(const float* first, const float* last, float* gains);
    void applyBlock(const float* gains, const float* first, const float* last, float* out) const;

    float threshold() const { return threshold_; }
    float knee() const { return knee_; }
    float envelope() const { return envelope_; }
    float attackCoefficient() const { return attackCoef_; }
    float releaseCoefficient() const { return releaseCoef_; }
    float outputGain() const { return outputGain_; }
    float curveParameter() const { return curveParameter_; }

private:
    float inputGain_ = 1.0f;
    float envelope_ = 0.0f;
    float sampleRate_;
    float attackCoef_ = 1.0f;
    float releaseCoef_ = 1.0f;
    float amount_ = 0.0f;
    float shape_ = 0.0f;
    float threshold_ = 0.0f;
    float knee_ = 0.0f;
    float normaliser_ = 1.0f;
    float outputGain_;
    float curveParameter_ = 0.0f;
};

#pragma once

#include "dsp4-math/HysteresisGate.h"
#include "dsp4-math/SmoothedValue.h"

// Gate with a separate detector input: an attack/release envelope of |detector| (times given as
// 10-90 % rise times) opens a hysteresis gate at threshold + hysteresis dB and closes it at
// threshold - hysteresis dB; the gate drives a smoothed mute on the signal. Starts closed
// (muted), with open and close levels of -40 and -60 dB until the threshold is set.
class EnvelopeGate {
public:
    EnvelopeGate(float sampleRate, float muteSec, float attackSec, float releaseSec);

    float process(float detector, float signal);
    // out may equal signal.
    void processBlock(const float* detector, const float* signal, float* out, int count);

    void setAttack(float sec);
    void setRelease(float sec);
    void setThreshold(float dB);
    void setHysteresis(float dB);

    // The smoothed mute: target 0 when muted, 1 otherwise; returns the target.
    float setMuted(bool muted);
    float setMutedImmediate(bool muted);
    bool isMuted() const { return muted_; }
    float apply(float x) { return mute_.process() * x; }
    void applyBlock(const float* in, float* out, int count);

    float getEnvelope() const { return envelope_; }

private:
    void applyLevels();

    float sampleRate_;
    bool muted_ = true;
    SmoothedValue mute_;
    HysteresisGate gate_;
    float thresholdDb_ = 0.0f;
    float hysteresisDb_ = 0.0f;
    float envelope_ = 0.0f;
    float attackCoef_;
    float releaseCoef_;
};

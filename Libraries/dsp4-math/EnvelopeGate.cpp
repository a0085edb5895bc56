/*
 * Mutes a signal when the level of a separate detector input falls, and opens it again when the
 * level rises. An envelope follows the detector's magnitude, a gate with two levels turns it into
 * open or muted, and a smoothed gain moves towards that state. The time and level setters act from
 * the next sample on and leave the envelope where it is.
 */
#include "dsp4-math/EnvelopeGate.h"

#include <cmath>

#include "dsp4-math/AttackReleaseFilter.h"

namespace {

// A 10-90 % rise takes 2.2 time constants.
constexpr float kRiseTimeConstants = 2.2f;

// A rise of 22 ms becomes a time constant of 10 ms.
float riseCoefficient(float riseSec, float sampleRate) {
    return attackReleaseCoefficient(riseSec / kRiseTimeConstants, sampleRate);
}

} // namespace

EnvelopeGate::EnvelopeGate(float sampleRate, float muteSec, float attackSec, float releaseSec)
    : sampleRate_(sampleRate), mute_(0.0f, TimeConstantSec{muteSec}, sampleRate), gate_(-60.0f, -40.0f),
      attackCoef_(riseCoefficient(attackSec, sampleRate)), releaseCoef_(riseCoefficient(releaseSec, sampleRate)) {}

float EnvelopeGate::process(float detector, float signal) {
    const float level = std::fabs(detector);
    // With the envelope at 0.2, a level of 0.6 and an attack coefficient of 0.25, the envelope
    // moves to 0.3.
    envelope_ += (level - envelope_) * (level > envelope_ ? attackCoef_ : releaseCoef_);
    // Decided afresh on every call, so a state set from outside through setMuted lasts only until
    // the next process.
    setMuted(gate_.process(envelope_) == 0);
    return apply(signal);
}

void EnvelopeGate::processBlock(const float* detector, const float* signal, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(detector[i], signal[i]);
    }
}

void EnvelopeGate::setAttack(float sec) {
    attackCoef_ = riseCoefficient(sec, sampleRate_);
}

void EnvelopeGate::setRelease(float sec) {
    releaseCoef_ = riseCoefficient(sec, sampleRate_);
}

void EnvelopeGate::setThreshold(float dB) {
    thresholdDb_ = dB;
    applyLevels();
}

void EnvelopeGate::setHysteresis(float dB) {
    hysteresisDb_ = dB;
    applyLevels();
}

// The hysteresis is half the gap: threshold -50 and hysteresis 10 open at -40 dB and close at -60
// dB.
void EnvelopeGate::applyLevels() {
    gate_.setOpenDb(thresholdDb_ + hysteresisDb_);
    gate_.setCloseDb(thresholdDb_ - hysteresisDb_);
}

// Returns the gain being headed for, not the one reached so far.
float EnvelopeGate::setMuted(bool muted) {
    muted_ = muted;
    const float target = muted ? 0.0f : 1.0f;
    mute_.setTarget(target);
    return target;
}

float EnvelopeGate::setMutedImmediate(bool muted) {
    muted_ = muted;
    const float target = muted ? 0.0f : 1.0f;
    mute_.setImmediate(target);
    return target;
}

// Makes no gate decision of its own, so the muting last set stays in charge.
void EnvelopeGate::applyBlock(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = apply(in[i]);
    }
}

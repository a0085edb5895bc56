/*
 * Runs four oscillators in step and blends two of them into each value. The setters pass a control
 * on to the oscillators it concerns, and step() then takes one sample from each of the four. The
 * main sine's phase is set anew in every step from the modulator's output, so the modulator has to
 * run before it.
 */
#include "dsp4-math/LfoQuad.h"

namespace {
constexpr float kInitialRateHz = 100.0f;
} // namespace

LfoQuad::LfoQuad(float sampleRate)
    : LfoSine(kInitialRateHz, 0.0f, sampleRate, 1.0f, 0.0f), modulator_(kInitialRateHz, 0.0f, sampleRate, 0.0f, 0.0f),
      triangle_(kInitialRateHz, -90.0f, sampleRate, 1.0f, 0.0f),
      second_(kInitialRateHz, -90.0f, sampleRate, 1.0f, 0.0f) {}

void LfoQuad::processBlock(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = LfoQuad::process();
    }
}

float LfoQuad::process(float rate, float amplitude, float offset, float balance, float spread, int mode, float shape) {
    setFreq(rate);
    setAmplitude(amplitude);
    setOffset(offset);
    setBalance(balance);
    setPhaseSpread(spread);
    setMode(mode);
    setShape(shape);
    return step();
}

float LfoQuad::step() {
    // Both run whatever the mode, so a mode change finds them in phase.
    const float f = second_.process();
    const float g = triangle_.process();
    // Balance 1 swings the phase between about -150 and -30 degrees; 0.5 holds it at -90, in line
    // with the other two. The base class call is needed, as the override would move the modulator
    // too.
    LfoSine::setPhase(modulator_.process() * 60.0f - 90.0f);
    const float h = LfoSine::process();
    return shape_ * (mode_ != 0 ? g : f) + (1.0f - shape_) * h;
}

void LfoQuad::processRun(float* out, int count, const float* rates) {
    // Once every control has been applied, applying the same values again changes nothing (the
    // rates and levels are stored as given, the phases already sit in their ranges), so from
    // the second sample on only a moving rate is set.
    for (int i = 0; i < count; ++i) {
        if (rates != nullptr) {
            setFreq(rates[i]);
        }
        out[i] = i == 0 ? LfoQuad::process() : step();
    }
}

void LfoQuad::processBlock(float* out, int count, const float* rate, const float* amplitude, const float* offset,
                           const float* balance, const float* spread, int mode, const float* shape) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(rate[i], amplitude[i], offset[i], balance[i], spread[i], mode, shape[i]);
    }
}

void LfoQuad::setFreq(float hz) {
    rate_ = hz;
    LfoSine::setFreq(hz);
    modulator_.setFreq(hz);
    triangle_.setFreq(hz);
    second_.setFreq(hz);
}

void LfoQuad::setPhase(float degrees) {
    LfoSine::setPhase(degrees);
    modulator_.setPhase(degrees);
}

// The modulator is left out: its amplitude is the modulation depth set by setBalance().
void LfoQuad::setAmplitude(float amplitude) {
    LfoSine::setAmplitude(amplitude);
    triangle_.setAmplitude(amplitude);
    second_.setAmplitude(amplitude);
}

void LfoQuad::setOffset(float offset) {
    LfoSine::setOffset(offset);
    triangle_.setOffset(offset);
    second_.setOffset(offset);
}

void LfoQuad::reset() {
    LfoSine::reset();
    modulator_.reset();
    triangle_.reset();
    second_.reset();
}

void LfoQuad::setBalance(float balance) {
    balance_ = balance;
    // 0.5 gives no modulation, 0 and 1 full depth with opposite signs.
    modulator_.setAmplitude(2.0f * balance - 1.0f);
}

void LfoQuad::setPhaseSpread(float spread) {
    spread_ = spread;
    // Spread 0, 0.5 and 1 give -45, 0 and 45 degrees.
    modulator_.setPhase(90.0f * spread - 45.0f);
}

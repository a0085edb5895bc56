/*
 * Keeps six modulation sources side by side and runs the one that source_ points to. Setters pass
 * a change to the idle sources too, so a newly selected one already has the current rate,
 * amplitude and offset. Idle sources do not advance: selecting one again resumes it where it
 * stopped.
 */
#include "dsp4-math/ModLfoSet.h"

namespace {

constexpr float kGlideCentreHz = 1.0f;
constexpr float kGlideWidthHz = 5.0f;
constexpr float kGlideRatePerHz = 4.0f;

} // namespace

ModLfoSet::ModLfoSet(float freqHz, float phase, float sampleRate, float amplitude, float offset)
    : sampleRate_(sampleRate), sine_(freqHz, phase, sampleRate, amplitude, offset),
      triangle_(freqHz, phase, sampleRate, amplitude, offset),
      pulse_(freqHz, phase, sampleRate, amplitude, offset, 0.5f),
      sawtooth_(freqHz, phase, sampleRate, amplitude, offset, 1.0f),
      glide_(sampleRate, kGlideCentreHz, kGlideWidthHz, 123456789u, 362436069u, 521288629u), holdFreq_(freqHz),
      holdPhase_(phase), holdIncrement_(freqHz / sampleRate), holdAmplitude_(amplitude), holdOffset_(offset),
      glideAmplitude_(amplitude), glideOffset_(offset) {}

// source_ is a pointer to member, resolved against the object it is called on, so a copied set
// reads its own oscillators.
void ModLfoSet::setWaveform(int type) {
    type_ = type;
    switch (type) {
    case 1:
        source_ = &ModLfoSet::triangle;
        break;
    case 2:
        source_ = &ModLfoSet::pulse;
        break;
    case 3:
        source_ = &ModLfoSet::sawtooth;
        break;
    case 4:
        source_ = &ModLfoSet::glide;
        break;
    case 5:
        source_ = &ModLfoSet::sampleAndHold;
        break;
    default:
        source_ = &ModLfoSet::sine;
        break;
    }
}

// At 2 Hz and 1000 calls a second the phase grows by 0.002, so a new value is drawn every 500
// calls and held in between.
float ModLfoSet::sampleAndHold() {
    holdPhase_ += holdIncrement_;
    if (holdPhase_ >= 1.0f) {
        holdPhase_ -= 1.0f;
        // 32-bit xorshift; the top 31 bits scaled to [-1, 1).
        holdState_ ^= holdState_ << 13;
        // The state must never be 0, which xorshift maps to itself; starting from 1 it cannot get
        // there.
        holdState_ ^= holdState_ >> 17;
        holdState_ ^= holdState_ << 5;
        heldValue_ = static_cast<float>(holdState_ & 0x7FFFFFFFu) * 0x1.0p-30f - 1.0f;
    }
    return holdAmplitude_ * heldValue_ + holdOffset_;
}

void ModLfoSet::setFreq(float hz) {
    sine_.setFreq(hz);
    triangle_.setFreq(hz);
    pulse_.setFreq(hz);
    sawtooth_.setFreq(hz);
    glide_.setCenter(kGlideRatePerHz * hz);
    holdFreq_ = hz;
    holdIncrement_ = hz / sampleRate_;
}

void ModLfoSet::setAmplitude(float amplitude) {
    sine_.setAmplitude(amplitude);
    triangle_.setAmplitude(amplitude);
    pulse_.setAmplitude(amplitude);
    sawtooth_.setAmplitude(amplitude);
    glideAmplitude_ = amplitude;
    holdAmplitude_ = amplitude;
}

void ModLfoSet::setOffset(float offset) {
    sine_.setOffset(offset);
    triangle_.setOffset(offset);
    pulse_.setOffset(offset);
    sawtooth_.setOffset(offset);
    glideOffset_ = offset;
    holdOffset_ = offset;
}

// Glide and sample-and-hold are left running, here and in reset().
void ModLfoSet::setPhase(float degrees) {
    sine_.setPhase(degrees);
    triangle_.setPhase(degrees);
    pulse_.setPhase(degrees);
    sawtooth_.setPhase(degrees);
}

void ModLfoSet::reset() {
    sine_.reset();
    triangle_.reset();
    pulse_.reset();
    sawtooth_.reset();
}

#pragma once

#include <cstdint>

#include "dsp4-math/LfoPWM.h"
#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/RandomGlide.h"

// Modulation source set of the synthesiser voices: one source chosen by type and read once per
// control tick. Types: 1 triangle, 2 pulse (width 0.5), 3 rising sawtooth, 4 random glide
// (centre 4·rate), 5 sample and hold (a new random value each cycle); any other value, and the
// state before the first setWaveform, the sine. Every source returns amplitude·w + offset.
//
// Plain value class (copies are independent); processSelected() allocates, locks and logs
// nothing.
class ModLfoSet {
public:
    ModLfoSet(float freqHz, float phase, float sampleRate, float amplitude, float offset);

    float processSelected() { return (this->*source_)(); }

    void setWaveform(int type);
    // Every oscillator, the glide's centre (4·Hz) and the sample-and-hold rate.
    void setFreq(float hz);
    void setAmplitude(float amplitude);
    void setOffset(float offset);
    // The four periodic oscillators.
    void setPhase(float degrees);
    void reset();

    int getWaveform() const { return type_; }
    float getFreq() const { return holdFreq_; }

private:
    using Source = float (ModLfoSet::*)();

    float sine() { return sine_.process(); }
    float triangle() { return triangle_.process(); }
    float pulse() { return pulse_.process(); }
    float sawtooth() { return sawtooth_.process(); }
    float glide() { return glideAmplitude_ * glide_.next() + glideOffset_; }
    float sampleAndHold();

    float sampleRate_;
    LfoSine sine_;
    LfoTriangle triangle_;
    LfoPWM pulse_;
    LfoSawtooth sawtooth_;
    RandomGlide glide_;
    float holdFreq_;
    float holdPhase_;
    float holdIncrement_;
    float heldValue_ = 0.0f;
    float holdAmplitude_;
    float holdOffset_;
    std::uint32_t holdState_ = 1;
    float glideAmplitude_;
    float glideOffset_;
    int type_ = 0;
    Source source_ = &ModLfoSet::sine;
};

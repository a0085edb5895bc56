#pragma once

#include <vector>

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"

// Harmonic tremolo: the mono sum, without its content below about 11 Hz, is split into a low
// and a high band whose gains swing in opposite phase. Voicing 0 splits at 170 Hz (the high band
// keeps an 80 Hz low-pass share) and drives the high band from the LFO delayed by 5..10 ms (the
// rate position sets the delay), make-up 2.018; voicing 1 splits at 189 / 916 Hz, drives both
// bands from the same LFO value, make-up 2.7662. The band depths shrink as the rate rises.
//
// Controls: rate in Hz (the control's range is 1.75..8.5; any finite rate is taken, the LFO
// delay's tap held within its line), intensity (LFO amplitude x 0.5; a NaN as 0, an infinity ignored),
// LFO shape 0..1 (a value outside is logged and taken as 0; 0.3 x shape + 0.5 sets the LFO's
// skew and its blend), mode 0/1 (above 0.5 selects voicing 1). The controls glide once per block.
//
// Built for one block size and sample rate; one owner thread; process allocates and locks
// nothing, and logs nothing over the rate control's range: only a rate past 62.5 Hz in voicing 0,
// whose LFO delay would pass the line's 50 ms, has each block's tap logged by the line.
class TremoloHarmonic {
public:
    static constexpr float kMinRateHz = 1.75f;
    static constexpr float kMaxRateHz = 8.5f;

    TremoloHarmonic(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void processMono(float* inOut);
    void reset();

    void setRate(float hz, bool immediate);
    void setRateNormalized(float position, bool immediate);
    void setIntensity(float knob, bool immediate);
    void setLfoShape(float knob, bool immediate);
    // The flag has no effect: a voicing change clears the filters of the voicing it leaves (and the DC
    // tracker), so a voicing always comes back from rest.
    void setMode(float value, bool immediate);

    float getRate() const { return currentRate; }
    int getMode() const { return mode; }
    float getShapeValue() const { return shapeValue; }
    float getLowGain() const { return lowGain; }
    float getHighGain() const { return highGain; }
    // The LFO depth the intensity knob asks for: half the knob.
    float getIntensity() const { return intensity.getTarget(); }
    // The line that delays the LFO for the high band (one tap, at most 50 ms).
    const ConstFractDelay& getLfoDelay() const { return lfoDelay; }
    // The glides of the rate (0), shape (1), intensity (2) and rate position (3): each one's weight of its target, a step.
    float getGlideWeight(int which) const {
        const SmoothedValue* glides[4] = {&rate, &shape, &intensity, &ratePosition};
        return glides[which < 0 ? 0 : (which > 3 ? 3 : which)]->getInputWeight();
    }

private:
    float sampleRate;
    int blockSize;
    LfoQuad lfo;
    OnePoleLpf lowPass170;
    OnePoleLpf lowPass80;
    OnePoleLag lag760;
    OnePoleLpf lowPass189;
    OnePoleLag lag916;
    OnePoleLag dcTracker;
    ConstFractDelay lfoDelay;
    int mode = 0;
    float rateHz = 1.75f;
    float currentRate = 1.75f;
    SmoothedValue rate;
    SmoothedValue shape;
    SmoothedValue intensity;
    SmoothedValue ratePosition;
    float shapeValue = 0.0f;
    float highGain = 0.0f;
    float lowGain = 0.0f;
    std::vector<float> buffer;
};

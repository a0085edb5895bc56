#pragma once

#include <array>

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Two-tap stereo vibrato: one delay line fed by the mono sum (x 1.2) with two read taps, one per
// output side, swept by two sines up to a quarter cycle apart around 3.2 ms; each tap is darkened
// by a one-pole low-pass whose cutoff (700..7700 Hz) sweeps with it, and the two filtered taps go
// back into the line inverted. Each output mixes its dry input with its filtered tap.
//
// Controls: rate 0.67..5.67 Hz on the unit, gliding per sample with a 0.32 s time constant unless
// set immediately; depth (sweep 0..1.5 ms), feedback (0..-0.7), left/right phase (0..90 degrees)
// and wet ("t30") 0..1 on the unit, gliding once per block. A NaN control is taken as 0; the
// controls are scaled as given past those ranges (an infinity is ignored), except that the
// feedback is held at -1 and just under +1, where the loop would reach unity (a mend of a loop
// that would otherwise grow without bound). A sweep deeper than the line runs as given; the line holds each tap past
// its 51 ms at its end (and records each such tap). Built for one block size and sample rate; one
// owner thread; process allocates and locks nothing, and logs nothing while the taps stay within
// the line.
class Ossiter {
public:
    static constexpr float kMinRateHz = 0.67f;
    static constexpr float kMaxRateHz = 5.67f;

    Ossiter(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    void reset();

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setFdbkLvl(float knob, bool immediate);
    void setLRPhase(float knob, bool immediate);
    void setWetLvl(float knob, bool immediate);

    float getLfoOutL() const { return lfoOutL; }
    float getLfoOutR() const { return lfoOutR; }
    float getRate() const { return rateHz; }
    // The glided rate the sines last took, in Hz, and the rate smoother's weight per sample.
    float getGlidedRate() const { return rate.getCurrent(); }
    float getRateGlideWeight() const { return rate.getInputWeight(); }
    // The tap filters' input weights, as the block's cutoffs set them.
    float getToneWeightL() const { return toneL.getInputWeight(); }
    float getToneWeightR() const { return toneR.getInputWeight(); }
    // The four once-a-block glides in member order: depth (ms), feedback, LR phase (degrees), wet.
    std::array<const SmoothedValue*, 4> getBlockGlides() const { return {&depth, &feedback, &lrPhase, &wet}; }

private:
    LfoSine lfoDelayL;
    LfoSine lfoDelayR;
    LfoSine lfoToneL;
    LfoSine lfoToneR;
    ConstFractDelay delay;
    float sampleRate;
    float rateHz = 0.25f;
    float lfoOutL = 0.0f;
    float lfoOutR = 0.0f;
    float inputGain = 1.2f;
    float feedbackL = 0.0f;
    float feedbackR = 0.0f;
    float lfoOffsetMs = 3.2f;
    OnePoleLpf toneL;
    OnePoleLpf toneR;
    SmoothedValue rate;
    SmoothedValue depth;
    SmoothedValue feedback;
    SmoothedValue lrPhase;
    SmoothedValue wet;
    StandardTaper wetTaper;
    int blockSize;
};

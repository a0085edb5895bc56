#pragma once

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/Lfo.h"
#include "dsp4-math/SmoothedValue.h"

// The swept two-tap line of the stereo choruses and flangers: the two inputs are summed to
// mono into one fractional delay line, the left and right taps follow their own oscillators
// (in ms) through 100 Hz smoothers, the line feeds back its feedback times the sum of the taps,
// and each tap is added to its own input scaled by the wet gain (the dry path stays at unity).
// A tap delay is held inside the line: below 0 ms it reads the input.
//
// Built once; one owner thread; process allocates, locks and logs nothing.
class SweptTapPair {
public:
    SweptTapPair(float maxDelayMs, float initialDelayMs, float feedback, float sampleRate);

    // count samples; the outputs may be the inputs.
    void process(Lfo& left, Lfo& right, const float* inL, const float* inR, float* outL, float* outR, int count,
                 float wet, float inputGain);
    // |g| <= 1 (a larger value is logged and taken as 0 by the line).
    void setFeedback(float g) { line.setFeedback(g); }
    // Silences the line.
    void clear() { line.clear(); }
    // Ends the tap glides at their targets.
    void snapDelays();

    float getMaxDelayMs() const { return maxDelayMs; }
    float getDelayL() const { return currentDelayL; }
    float getDelayR() const { return currentDelayR; }

private:
    ConstFractDelay line;
    SmoothedValue leftDelaySmoother;
    SmoothedValue rightDelaySmoother;
    float maxDelayMs;
    float longestTapMs; // maxDelayMs, or the float below it that the line still takes
    float sampleRate;
    float currentDelayL = 0.0f;
    float currentDelayR = 0.0f;
};

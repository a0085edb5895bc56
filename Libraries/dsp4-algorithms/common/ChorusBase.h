#pragma once

#include "common/SweptStereoEffect.h"

// Stereo chorus: the two inputs are summed to mono into one two-tap fractional delay line of
// 100 ms, and each tap is swept by its own oscillator around a centre delay; the left tap is
// added to the left input, the right tap to the right input, both scaled by the wet gain (the
// dry signal stays at unity). The derived classes own the two oscillators and choose their
// waveform.
//
// Controls (knobs 0..1 on the units): depth x 10 ms of sweep, centre delay 8.5 + 41.5 x knob ms,
// right oscillator phase x 360 degrees, wet level through the "t30" taper; the rate is in Hz. A
// NaN control is taken as 0; the knobs are scaled as given beyond 0..1 (a depth or centre past a
// quarter of the largest float, in ms, keeps the last target), the rate as SweptStereoEffect
// takes it. The controls glide once per block (the rate with a 20 Hz cutoff, the others 5 Hz)
// unless set immediately; the two tap delays follow their oscillators through 100 Hz smoothers
// once per sample. The sweep amplitude is the depth, but never more than the centre delay less
// three blocks, so the shortest delay keeps that margin (a centre below the margin turns the
// sweep round with the width of the shortfall; a tap that would go below 0 ms reads the input,
// one beyond the line reads its end).
//
// What the chorus shares with the flanger (the two oscillator pointers, the line with its two
// swept taps, the rate, depth, phase and wet controls, the block size) is held by
// SweptStereoEffect, whose destructor is virtual so that either effect is destroyed whole through
// the base; the chorus adds its centre delay, rate and block margin.
//
// Built for one block size and sample rate; one owner thread; process allocates, locks and
// logs nothing.
class ChorusBase : public SweptStereoEffect {
public:
    static constexpr float kMaxDelayMs = 100.0f;

    ChorusBase(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Silences the line, restarts the oscillators and ends every glide at its target.
    virtual void reset();

    void setDepth(float knob, bool immediate);
    void setDelay(float knob, bool immediate);

    float getSampleRate() const { return sampleRate; }

private:
    SmoothedValue delaySmoother;
    float sampleRate;
    float blockMarginMs;
};

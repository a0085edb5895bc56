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
// one beyond the line reads its end, and the line reports it).
//
// What the chorus shares with the flanger (the rate, phase and wet setters and the swept line's
// block) is written once in SweptStereoEffect over the chorus's own fields. reset is the one
// virtual operation; the destructor is not virtual but protected, so that no chorus can be deleted
// through this base (which would skip the derived destructor) and owners hold the derived class.
//
// Built for one block size and sample rate; one owner thread; process allocates and locks
// nothing, and logs only the line's record of a tap past its end.
class ChorusBase : public SweptStereoEffect<ChorusBase> {
public:
    static constexpr float kMaxDelayMs = 100.0f;

    ChorusBase(int blockSize, float sampleRate);
    ChorusBase(const ChorusBase&) = delete;
    ChorusBase& operator=(const ChorusBase&) = delete;

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Silences the line, restarts the oscillators and ends every glide at its target.
    virtual void reset();

    void setDepth(float knob, bool immediate);
    void setDelay(float knob, bool immediate);

    float getSampleRate() const { return sampleRate; }
    // The rate the last block swept at, in Hz: getRate's value as the rate's glide has reached it.
    float getGlidedRate() const { return rateSmoother.getCurrent(); }
    // The depth, phase and wet smoothers, stepped once a block.
    const SmoothedValue& getDepthSmoother() const { return depthSmoother; }
    const SmoothedValue& getPhaseSmoother() const { return phaseSmoother; }
    const SmoothedValue& getWetSmoother() const { return wetSmoother; }
    // The two sweep oscillators, left then right, as built and as the last block set them.
    const Lfo& getOscillator(int side) const { return side == 0 ? *leftLfo : *rightLfo; }

protected:
    ~ChorusBase() = default;

    void setOscillators(Lfo* left, Lfo* right) {
        leftLfo = left;
        rightLfo = right;
    }

private:
    friend class SweptStereoEffect<ChorusBase>;

    Lfo* leftLfo = nullptr;
    Lfo* rightLfo = nullptr;
    ConstFractDelay line;
    float sampleRate;
    float rate = 0.25f;
    float currentDelayL = 0.0f;
    float currentDelayR = 0.0f;
    float inputGain = 1.0f;
    SmoothedValue rateSmoother;
    SmoothedValue depthSmoother;
    SmoothedValue delaySmoother;
    SmoothedValue phaseSmoother;
    SmoothedValue wetSmoother;
    SmoothedValue leftDelaySmoother;
    SmoothedValue rightDelaySmoother;
    StandardTaper wetTaper;
    int blockSize;
    float blockMarginMs;
};

#pragma once

#include "common/SweptStereoEffect.h"

// Stereo flanger: the inputs are summed to mono into a two-tap fractional delay line of 20 ms,
// each tap is swept by its own oscillator around a fixed centre of 4.4 ms, half the feedback
// gain times the sum of both taps goes back into the line, and the left tap is added to the left
// input, the right tap to the right input, scaled by the wet gain. The derived classes own the
// two oscillators and choose their waveform.
//
// Controls (knobs 0..1): depth x 4.2 ms of sweep (0.2..8.6 ms at full depth), feedback
// 0.02 + 0.83 x knob, right oscillator phase x 360 degrees, wet level through the "t30r"
// taper; the rate in Hz (the units give 0.08..10). A NaN control is taken as 0; the controls
// then go on as they come (a tap past the line reads at its end, which the line reports). A
// feedback gain of 1 to 2 in size, with which the loop would grow without bound, is held at the
// largest float under 1 in size; past 2 half the gain is beyond the line's range, and the line
// takes it as no feedback and reports it. The controls glide once per block (the rate with a
// 20 Hz cutoff, the others 5 Hz) unless set immediately; the tap delays follow the oscillators
// through 100 Hz smoothers.
//
// Built for one block size and sample rate; one owner thread; process allocates and locks
// nothing, and logs only the line's records: a tap past its end, and a feedback past its range.
//
// The rate, phase and wet setters and the swept line's block are written once in
// SweptStereoEffect over the flanger's own fields. reset is the one virtual operation; the
// destructor is not virtual, so a flanger is deleted as the derived flanger it is (the units
// hold theirs by value), never through a FlangerBase pointer.
class FlangerBase : public SweptStereoEffect<FlangerBase> {
public:
    static constexpr float kMaxDelayMs = 20.0f;
    static constexpr float kCentreDelayMs = 4.4f;

    FlangerBase(int blockSize, float sampleRate);
    ~FlangerBase() = default;
    FlangerBase(const FlangerBase&) = delete;
    FlangerBase& operator=(const FlangerBase&) = delete;

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Silences the line and ends every glide at its target; the oscillators run on.
    virtual void reset();

    void setDepth(float knob, bool immediate);
    void setFdbkLvl(float knob, bool immediate);
    // The feedback gain the last setFdbkLvl asked for (0.7255 until one runs).
    float getFeedbackTarget() const { return feedbackSmoother.getTarget(); }
    // The control smoothers (stepped once a block) in the order rate, depth, feedback, phase, wet,
    // and the two tap smoothers (stepped every sample), left then right.
    const SmoothedValue& getControlSmoother(int which) const {
        const SmoothedValue* smoothers[] = {&rateSmoother, &depthSmoother, &feedbackSmoother, &phaseSmoother,
                                            &wetSmoother};
        return *smoothers[which];
    }
    const SmoothedValue& getTapSmoother(int side) const { return side == 0 ? leftDelaySmoother : rightDelaySmoother; }
    // The two sweep oscillators, left then right, as built and as the last block set them.
    const Lfo& getOscillator(int side) const { return side == 0 ? *leftLfo : *rightLfo; }

protected:
    void setOscillators(Lfo* left, Lfo* right) {
        leftLfo = left;
        rightLfo = right;
    }

private:
    friend class SweptStereoEffect<FlangerBase>;

    // The block's feedback gain as the line is given it (see the definition).
    static float heldFeedback(float gain);

    Lfo* leftLfo = nullptr;
    Lfo* rightLfo = nullptr;
    int blockSize;
    ConstFractDelay line;
    float sampleRate;
    float rate = 0.25f;
    float currentDelayL = 0.0f;
    float currentDelayR = 0.0f;
    float inputGain = 1.0f;
    SmoothedValue rateSmoother;
    SmoothedValue depthSmoother;
    SmoothedValue feedbackSmoother;
    SmoothedValue phaseSmoother;
    SmoothedValue wetSmoother;
    SmoothedValue leftDelaySmoother;
    SmoothedValue rightDelaySmoother;
    StandardTaper wetTaper;
};

#pragma once

#include <algorithm>
#include <vector>

#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/LfoQuad.h"
#include "dsp4-math/SmoothedValue.h"

// Phaser of four first-order all-passes sharing one coefficient, which an LfoQuad sweeps about
// -0.6 by 0.1 + 0.25 x depth (-0.95..-0.25 at full depth): y = AP4(AP3(AP2(AP1(0.8 x +
// feedback x y[-1])))), mixed with the dry input by the wet level (wet 1 is the flat all-pass
// chain alone; the notches appear below it). The duty cycle skews the sine, the shape (0 or 1)
// selects the triangle.
//
// Controls: rate (the control's range is 0.08..10 Hz), depth, feedback (0.25 + 0.6 x knob), duty
// cycle and wet (0..1), taken as they come (a non-finite value keeps the last, as it would stay in
// its smoother for good; the sweep's rate, swing and feedback gain held at the most their controls
// give, short of where the swept chain runs away; the wet knob at +-1e18, short of overflowing the
// mix; the duty at 0.5 +- 519.7 at 44.1 kHz, in proportion to the sample rate, short of where its
// phase bend sweeps the chain into running away) and gliding once per block (5 Hz) unless set immediately.
// Mono; built for one block size and sample rate; one owner thread; process allocates, locks
// and logs nothing.
class PhaserVelmar {
public:
    static constexpr float kMinRateHz = 0.08f;
    static constexpr float kMaxRateHz = 10.0f;
    // What a rate at or below 0 Hz runs the oscillators at.
    static constexpr float kSlowestRateHz = 1e-6f;

    PhaserVelmar(int blockSize, float sampleRate);

    // One block of the construction block size into out (in place allowed).
    void process(const float* input, float* out);
    void reset();

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setFeedbackLvl(float knob, bool immediate);
    void setDutyCycle(float knob, bool immediate);
    void setModShape(int shape, bool immediate);
    void setWetLvl(float knob, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // The block size it was built for: the samples of the input buffer the owner fills.
    int getBlockSize() const { return blockSize; }
    float getLfoValue() const { return modulationValue; }
    float getRate() const { return rate; }
    // The block-rate smoothers: 0 rate, 1 sweep amplitude, 2 feedback, 3 duty cycle, 4 wave shape,
    // 5 wet level.
    const SmoothedValue& getBlockSmoother(int which) const {
        const SmoothedValue* const smoothers[] = {&rateSmoother, &amplitudeSmoother, &feedbackSmoother,
                                                  &dutySmoother, &shapeSmoother,     &wetSmoother};
        return *smoothers[std::clamp(which, 0, 5)]; // an index outside 0..5 reads the nearest one
    }

private:
    int blockSize;
    std::vector<float> input;
    LfoQuad lfo;
    float rate = 0.2f;
    float modulationValue = -0.6f;
    float inputGain = 0.8f;
    float feedbackState = 0.0f;
    float feedbackGain = 0.55f;
    FirstOrderAllpass sections[4];
    SmoothedValue rateSmoother;
    SmoothedValue amplitudeSmoother;
    SmoothedValue feedbackSmoother;
    SmoothedValue dutySmoother;
    SmoothedValue shapeSmoother;
    SmoothedValue wetSmoother;
    // The duty's farthest distance from the middle, set by the sample rate (see setDutyCycle).
    float dutyHold;
};

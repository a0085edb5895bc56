#pragma once

#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"

// Staircase LFO: a triangle quantised to n levels, with each step's edge softened by a smoother
// (2.5 ms by default). Odd n gives levels symmetric about 0 (5 steps: -1, -0.5, 0, 0.5, 1); even n
// rounds up (4 steps: -0.5, 0, 0.5, 1, with -1 only at the triangle's exact bottom). The triangle
// runs at amplitude 1; amplitude and offset apply to the levels.
class SteppedLFO : public LfoTriangle {
public:
    SteppedLFO(float freqHz, float phaseDeg, float sampleRate, float amplitude, float offset, int steps = 5);

    void processBlock(float* out, int count) override;
    float process() override;
    void setAmplitude(float amplitude) override { stepAmplitude_ = amplitude; }
    void setOffset(float offset) override { stepOffset_ = offset; }

    void setSteps(int steps);
    int getSteps() const { return steps_; }
    void setSmoothingTime(float sec) { smoother_.setTimeConstant(sec); }

private:
    int steps_ = 0;
    float halfSteps_ = 0.0f; // h: levels per half swing
    float stepAmplitude_;
    float stepOffset_;
    SmoothedValue smoother_;
};

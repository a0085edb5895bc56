#pragma once

#include <cstdint>

#include "dsp4-math/Lfo.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// Morphing LFO: shape 0 is a triangle, 0.5 a sine (sin(t·π/2) of the triangle t), 1 nearly a
// square (the sine driven up to 50 times into a hard clip, the drive following a "t10" taper).
// Frequency and shape changes glide over about 3.2 ms.
class LfoTransform : public Lfo {
public:
    // A shape outside [0, 1] becomes 0.
    LfoTransform(float freqHz, float phaseDeg, float sampleRate, float shape, float amplitude, float offset);

    void processBlock(float* out, int count) override;
    float process() override;
    void setFreq(float hz) override;
    void setPhase(float degrees) override;
    void reset() override { triangle_.reset(); }

    void setShape(float shape);

private:
    static float validShape(float shape) { return shape >= 0.0f && shape <= 1.0f ? shape : 0.0f; }

    LfoTriangle triangle_;
    SmoothedValue freqSmoother_;
    SmoothedValue shapeSmoother_;
    StandardTaper driveTaper_;
    float shape_;
    // The frequency last given to the triangle (its bits), once one was.
    std::uint32_t triangleHzBits_ = 0;
    bool triangleTuned_ = false;
};

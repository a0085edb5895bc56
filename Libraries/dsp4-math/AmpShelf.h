#pragma once

#include <array>

#include "dsp4-math/BiQuad.h"

// First-order shelf with given gains at DC and at half the sample rate, stored in the biquad
// layout with a2 = b2 = 0. freqHz is where the magnitude is the geometric mean of the two.
class AmpShelf : public BiQuad {
public:
    AmpShelf(float gainDcDb, float gainNyquistDb, float freqHz, float sampleRate);
    ~AmpShelf() override = default;

private:
    std::array<float, kNumCoefficients> design_{};
};

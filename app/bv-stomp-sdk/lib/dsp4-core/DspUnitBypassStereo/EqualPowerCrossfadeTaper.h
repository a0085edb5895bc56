#pragma once

#include "dsp4-math/MixTaper.h"

// Cross-fade law of the bypass switch: a polynomial approximation of an equal-power fade.
// With t = x(1 - x) and k = t(1 + 1.4186 t): gain A = (1 - x + k)^2, gain B = (x + k)^2.
// Both gains are 0.70335 at x = 0.5, so the powers add up to nearly 1 through the fade.
class EqualPowerCrossfadeTaper : public MixTaper {
public:
    void calc(float x, float& gainA, float& gainB) override {
        const float t = x * (1.0f - x);
        const float k = t * (1.0f + 1.4186f * t);
        const float a = 1.0f - x + k;
        const float b = x + k;
        gainA = a * a;
        gainB = b * b;
    }
};

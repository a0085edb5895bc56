#pragma once

#include <cmath>

#include "dsp4-math/MixTaper.h"

// The equal-power (square-root) mix law: with p = 2 * mix - 1, gainA = sqrt((1 - p) / 2) and
// gainB = sqrt((1 + p) / 2), so gainA^2 + gainB^2 = 1 and mix 0.5 gives 0.7071 to each. For mix
// in 0..1 this is gainA = sqrt(1 - mix), gainB = sqrt(mix); the caller keeps mix in that range.
class EqualPowerMixTaper : public MixTaper {
public:
    void calc(float mix, float& gainA, float& gainB) override {
        const float p = 2.0f * mix - 1.0f;
        gainA = std::sqrt((1.0f - p) * 0.5f);
        gainB = std::sqrt((1.0f + p) * 0.5f);
    }
};

#pragma once

// The time constant of a one-pole glide read from its samples, shared by the tests of the step
// voices (the step filter's and the step tremolo's).

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/SmoothedValue.h"

namespace glidetest {

// The time constant, in seconds, of a glide read from 400 samples of it at the rate: the 50-sample
// rises at 300 and at 100 shrink by the pole of 200 samples.
inline double timeConstantOf(const std::vector<double>& glide, float rate) {
    const double pole = (glide[350] - glide[300]) / (glide[150] - glide[100]);
    return -200.0 / (static_cast<double>(rate) * std::log(pole));
}

// The time constant a smoother given t seconds at run time glides with (its fast pole, within 3 % of
// t), read from a smoother the same way.
inline double glideTimeConstant(float seconds, float rate) {
    SmoothedValue smoother(1.0f, TimeConstantSec{0.01f}, rate);
    smoother.setTimeConstant(seconds);
    smoother.setTarget(0.5f);
    std::vector<double> glide;
    for (int i = 0; i < 400; ++i) {
        glide.push_back(smoother.process());
    }
    const double tau = timeConstantOf(glide, rate);
    EXPECT_NEAR(tau, seconds, 0.03 * seconds);
    return tau;
}

} // namespace glidetest

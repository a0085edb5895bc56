#pragma once

#include "dsp4-math/SVCore.h"

// A state-variable filter one sample at a time on local copies of its coefficients and states, for
// owners that run a few stages per pass sample by sample instead of one pass per filter (the
// independent feedback paths then overlap). Each step is SVCore::process's arithmetic in the same
// order, so a pass gives bit for bit the output of the block form. store() hands the states back
// to the filter after the pass; the filter must not run in between.
class SVStep {
public:
    explicit SVStep(const SVCore& filter) : f_(filter.getLaneForm()) {}

    float operator()(float x) {
        const float u = x - f_.ic2eq;
        const float band = f_.a1 * f_.ic1eq + f_.a2 * u;
        const float low = f_.ic2eq + f_.a2 * f_.ic1eq + f_.a3 * u;
        f_.ic1eq = 2.0f * band - f_.ic1eq;
        f_.ic2eq = 2.0f * low - f_.ic2eq;
        return f_.m0 * x + f_.m1 * band + f_.m2 * low;
    }

    void store(SVCore& filter) const { filter.setStates(f_.ic1eq, f_.ic2eq); }

private:
    SVCore::LaneForm f_;
};

#pragma once

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVCore.h"

// Single-sample forms of the block filters, for the oversampled chains that run a few stages per pass
// sample by sample. One pass per filter waits on each filter's feedback in turn; a pass through three
// or so lets their independent feedback paths overlap, while a pass through a whole chain is so long
// per sample that the processor no longer overlaps successive samples. Each step does its block form's
// arithmetic in the same order, so a pass's output is bit for bit the output of the passes it replaces.

// A state-variable filter on local copies of its active coefficients and states (SVCore::process,
// one sample at a time). store() hands the states back to the filter after the block.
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

// One sample of OnePoleLag::processHighPass: the input less its lag.
inline float highPassStep(OnePoleLag& lag, float x) {
    return x - lag.process(x);
}

// x = step(x) over [first, last), in place.
template <typename Step> void eachSample(float* first, float* last, Step step) {
    for (; first != last; ++first) {
        *first = step(*first);
    }
}

#pragma once

#include "dsp4-math/SVCore.h"
#include "dsp4-math/TargetClones.h"

// One step of a state-variable filter, SVCore::process's arithmetic in its order: T a float for one
// filter, or a vector of filters one a lane (each lane the float's arithmetic, so a lane form and
// its plain form cannot drift apart). form holds a1, a2, a3, m0, m1 and m2 (floats, or T's);
// ic1 and ic2 move on to the step's states, and the output is written to y (which may be x).
template <typename T, typename Form>
DSP4_ALWAYS_INLINE inline void svStep(const T& x, const Form& form, T& ic1, T& ic2, T& y) {
    const T u = x - ic2;
    const T band = form.a1 * ic1 + form.a2 * u;
    const T low = ic2 + form.a2 * ic1 + form.a3 * u;
    ic1 = 2.0f * band - ic1;
    ic2 = 2.0f * low - ic2;
    y = form.m0 * x + form.m1 * band + form.m2 * low;
}

// The same step with its output returned, for floats and vectors of the baseline's width (a wider
// vector returned by value would change the ABI between the built forms of a caller: such a
// caller takes the form above).
template <typename T, typename Form> DSP4_ALWAYS_INLINE inline T svStep(const T& x, const Form& form, T& ic1, T& ic2) {
    T y;
    svStep(x, form, ic1, ic2, y);
    return y;
}

// A state-variable filter one sample at a time on local copies of its coefficients and states, for
// owners that run a few stages per pass sample by sample instead of one pass per filter (the
// independent feedback paths then overlap). Each step is SVCore::process's arithmetic in the same
// order, so a pass gives bit for bit the output of the block form. store() hands the states back
// to the filter after the pass; the filter must not run in between.
class SVStep {
public:
    explicit SVStep(const SVCore& filter) : f_(filter.getLaneForm()) {}

    float operator()(float x) { return svStep(x, f_, f_.ic1eq, f_.ic2eq); }

    void store(SVCore& filter) const { filter.setStates(f_.ic1eq, f_.ic2eq); }

private:
    SVCore::LaneForm f_;
};

// SVStep's step in two parts, for owners that run the feedback part one sample a step beside other
// serial work and the output mix as a pass of its own (the serial loop then carries only the
// recursion): recursion takes x and gives that step's band and low outputs, output mixes x, band and
// low as SVStep's step returns them. The same arithmetic in the same order, so recursion and then
// output over a run give SVStep's (and so the block form's) bits. store() as SVStep's.
class SVSplitStep {
public:
    explicit SVSplitStep(const SVCore& filter) : f_(filter.getLaneForm()) {}

    void recursion(float x, float& band, float& low) {
        const float u = x - f_.ic2eq;
        const float b = f_.a1 * f_.ic1eq + f_.a2 * u;
        const float l = f_.ic2eq + f_.a2 * f_.ic1eq + f_.a3 * u;
        f_.ic1eq = 2.0f * b - f_.ic1eq;
        f_.ic2eq = 2.0f * l - f_.ic2eq;
        band = b;
        low = l;
    }

    float output(float x, float band, float low) const { return f_.m0 * x + f_.m1 * band + f_.m2 * low; }

    void store(SVCore& filter) const { filter.setStates(f_.ic1eq, f_.ic2eq); }

private:
    SVCore::LaneForm f_;
};

#pragma once

#include "dsp4-math/WideSpline.h"

// The curves of a push-pull output stage: each half a phase curve and an output curve in series,
// each curve's value less its value at rest, and the output the difference of the halves:
//
//   half(x) = output(phase(x) + phaseRest) + outputRest
//   y       = halfA(x) - halfB(x)
//
// each curve read at a float (NaN read as 0) and rounded to float, as WideSpline's call operator.
// runPlain is that sample by sample, the reference; run takes two samples a vector through each
// curve where the processor has two-lane double vectors (every x86-64 one), with the same
// operations in the same order, so both give the same bits. Neither allocates, locks or logs.
namespace pushpullcurves {

template <int P, int O> struct Half {
    WideSpline<P>& phase;
    float phaseRest; // the negated value of the phase curve at rest
    WideSpline<O>& output;
    float outputRest;
};

template <int P, int O>
Half<P, O> half(WideSpline<P>& phase, float phaseRest, WideSpline<O>& output, float outputRest) {
    return {phase, phaseRest, output, outputRest};
}

// A half's curves as the lanes take them.
struct HalfConstants {
    wide_spline::CurveConstants phase;
    float phaseRest;
    wide_spline::CurveConstants output;
    float outputRest;
};

// The whole pairs of samples of span, in place: the count done.
int runLanes(const HalfConstants& a, const HalfConstants& b, float* span, int samples);

template <int PA, int OA, int PB, int OB>
void runPlain(const Half<PA, OA>& a, const Half<PB, OB>& b, float* span, int samples) {
    for (int i = 0; i < samples; ++i) {
        const float drive = span[i];
        const float halfA = a.output(a.phase(drive) + a.phaseRest) + a.outputRest;
        const float halfB = b.output(b.phase(drive) + b.phaseRest) + b.outputRest;
        span[i] = halfA - halfB;
    }
}

template <int PA, int OA, int PB, int OB>
void run(const Half<PA, OA>& a, const Half<PB, OB>& b, float* span, int samples) {
    const int done = runLanes({a.phase.constants(), a.phaseRest, a.output.constants(), a.outputRest},
                              {b.phase.constants(), b.phaseRest, b.output.constants(), b.outputRest}, span, samples);
    runPlain(a, b, span + done, samples - done);
}

} // namespace pushpullcurves

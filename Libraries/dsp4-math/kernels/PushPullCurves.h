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

// A half's two curves: WideSplines, or CubicSpline<N, double>s over rows widened once (read through
// double_curve, the same bits).
template <class Phase, class Output> struct Half {
    Phase& phase;
    float phaseRest; // the negated value of the phase curve at rest
    Output& output;
    float outputRest;
};

template <class Phase, class Output>
Half<Phase, Output> half(Phase& phase, float phaseRest, Output& output, float outputRest) {
    return {phase, phaseRest, output, outputRest};
}

// A curve read at a float (NaN read as 0) and rounded to float, and its constants for the lanes.
template <int N> float read(WideSpline<N>& curve, float x) { return curve(x); }
template <int N> float read(const CubicSpline<N, double>& curve, float x) { return double_curve::at(curve, x); }
template <int N> wide_spline::CurveConstants lanes(const WideSpline<N>& curve) { return curve.constants(); }
template <int N> wide_spline::CurveConstants lanes(const CubicSpline<N, double>& curve) { return constantsOf(curve); }

// A half's curves as the lanes take them.
struct HalfConstants {
    wide_spline::CurveConstants phase;
    float phaseRest;
    wide_spline::CurveConstants output;
    float outputRest;
};

// The whole pairs of samples of span, in place: the count done.
int runLanes(const HalfConstants& a, const HalfConstants& b, float* span, int samples);

template <class PA, class OA, class PB, class OB>
void runPlain(const Half<PA, OA>& a, const Half<PB, OB>& b, float* span, int samples) {
    for (int i = 0; i < samples; ++i) {
        const float drive = span[i];
        const float halfA = read(a.output, read(a.phase, drive) + a.phaseRest) + a.outputRest;
        const float halfB = read(b.output, read(b.phase, drive) + b.phaseRest) + b.outputRest;
        span[i] = halfA - halfB;
    }
}

template <class PA, class OA, class PB, class OB>
void run(const Half<PA, OA>& a, const Half<PB, OB>& b, float* span, int samples) {
    const int done = runLanes({lanes(a.phase), a.phaseRest, lanes(a.output), a.outputRest},
                              {lanes(b.phase), b.phaseRest, lanes(b.output), b.outputRest}, span, samples);
    runPlain(a, b, span + done, samples - done);
}

} // namespace pushpullcurves

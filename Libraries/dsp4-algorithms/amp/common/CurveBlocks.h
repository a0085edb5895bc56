#pragma once

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "tables/fitted/FittedCurve.h"

// The small block operations the amps' oversampled stages repeat: a fitted spline as its evaluator, a
// curve over a block (a NaN sample reads the curve at 0) and a fixed gain over a block.
template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

template <int N> void shapeBlock(CubicSpline<N, float>& curve, float* first, float* last) {
    for (; first != last; ++first) {
        *first = curve.calc(flushNaN(*first));
    }
}

inline void scaleBlock(float* first, float* last, float gain) {
    for (; first != last; ++first) {
        *first *= gain;
    }
}

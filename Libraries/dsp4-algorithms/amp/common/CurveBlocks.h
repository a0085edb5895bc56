#pragma once

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/WideSpline.h"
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

// The two halves of a push-pull pair over n samples: the level (a NaN read as 0, as the splitters'
// own calls read it) through each splitter four samples a vector, each tube stage's bias step on its
// own settings sample by sample (relaxing towards threshold less recovery level), then each tube's
// curve four values a vector; every stage sees its samples in turn.
template <int N>
void pushPullHalves(const float* level, const CubicSpline<N, double>& splitterA, const CubicSpline<N, double>& splitterB,
                    CurveStage<PiecewiseCubic>& tubeA, CurveStage<PiecewiseCubic>& tubeB, float* halfA, float* halfB,
                    int n) {
    for (int i = 0; i < n; ++i) {
        const float x = flushNaN(level[i]);
        halfA[i] = x;
        halfB[i] = x;
    }
    double_curve::spanWide(splitterA, halfA, n);
    double_curve::spanWide(splitterB, halfB, n);
    for (int i = 0; i < n; ++i) {
        halfA[i] = biasShiftStep(tubeA.settings(), flushNaN(halfA[i]));
        halfB[i] = biasShiftStep(tubeB.settings(), flushNaN(halfB[i]));
    }
    tubeA.curve().calcBlockWithEnds(halfA, halfA, n);
    tubeB.curve().calcBlockWithEnds(halfB, halfB, n);
}

#pragma once

#include "dsp4-math/WideSpline.h"

// A diode-feedback clipper's feedback, a sample at a time: the dry sample less a three-piece curve
// of the filtered one, in double, rounded to float:
//
//   piece(u) = lower(u)   where u <= lowerThreshold
//              upper(u)   where u >= upperThreshold
//              middle(u)  otherwise (NaN included)
//   v[i]     = float(dry[i] - piece(v[i]))
//
// runPlain is that sample by sample, the reference; run takes four samples a vector where the
// processor has AVX2, each lane on its own sample's piece, with the same operations in the same
// order, so both give the same bits. Neither allocates, locks or logs.
namespace threepiecefeedback {

// The whole multiples of four of the span, in place: the count done (0 without AVX2).
int runLanes(const wide_spline::CurveConstants& lower, const wide_spline::CurveConstants& middle,
             const wide_spline::CurveConstants& upper, float lowerThreshold, float upperThreshold, const float* dry,
             float* v, int size);

template <int L, int M, int U>
void runPlain(WideSpline<L>& lower, WideSpline<M>& middle, WideSpline<U>& upper, float lowerThreshold,
              float upperThreshold, const float* dry, float* v, int size) {
    for (int i = 0; i < size; ++i) {
        const float u = v[i];
        const double feedback = u <= lowerThreshold   ? lower.calc(u)
                                : u >= upperThreshold ? upper.calc(u)
                                                      : middle.calc(u);
        v[i] = static_cast<float>(static_cast<double>(dry[i]) - feedback);
    }
}

template <int L, int M, int U>
void run(WideSpline<L>& lower, WideSpline<M>& middle, WideSpline<U>& upper, float lowerThreshold, float upperThreshold,
         const float* dry, float* v, int size) {
    const int done = runLanes(lower.constants(), middle.constants(), upper.constants(), lowerThreshold, upperThreshold,
                              dry, v, size);
    runPlain(lower, middle, upper, lowerThreshold, upperThreshold, dry + done, v + done, size - done);
}

} // namespace threepiecefeedback

#pragma once

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/kernels/CurveRows.h"

#if defined(WIDE_SPLINE_AVX2)
// A spline's rows and constants as the kernels that run curves beside other stages take them.
template <int N> curverows::Curve curveOf(const WideSpline<N>& spline) {
    const wide_spline::CurveConstants k = spline.constants();
    return {k.rows, k.hi, k.lo, k.factor, k.scale, k.lastInterior, k.aboveRow, k.belowRow};
}
#endif

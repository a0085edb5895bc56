#pragma once

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

// A fitted spline evaluated in double: its float rows widened once to double, in static storage that
// outlives every spline built over them, and a CubicSpline<N, double> over those rows with the table's
// range and scale. The widening is exact, so the curve is the fitted cubics, computed in double.
namespace widened_spline {

template <int N, const tables::FittedSpline<N>& Curve> const typename CubicSpline<N, double>::Row* rows() {
    struct Rows {
        double rows[N + 1][4];
    };
    static const Rows widened = [] {
        Rows r{};
        for (int i = 0; i <= N; ++i) {
            for (int k = 0; k < 4; ++k) {
                r.rows[i][k] = static_cast<double>(Curve.rows[i][k]);
            }
        }
        return r;
    }();
    return widened.rows;
}

// The table's curve over a range given in double, for a curve whose range carries more digits than
// its table's float lo and hi hold: widened from the floats, every segment boundary of the double
// spline would sit up to half a float step from where it belongs.
template <int N, const tables::FittedSpline<N>& Curve> CubicSpline<N, double> splineOf(double lo, double hi) {
    return CubicSpline<N, double>(rows<N, Curve>(), static_cast<double>(Curve.scale), lo, hi);
}

// The same over the table's own float range, which is the curve's where that range is known only to
// a float's precision (its figures a float prints as they stand).
template <int N, const tables::FittedSpline<N>& Curve> CubicSpline<N, double> splineOf() {
    return splineOf<N, Curve>(static_cast<double>(Curve.lo), static_cast<double>(Curve.hi));
}

} // namespace widened_spline

#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

// A fitted spline table evaluated in double precision: the float rows of the table, widened once at
// construction into rows this object owns, behind a CubicSpline<N, double>, so a curve whose terms
// cancel near its steep middle keeps its precision. The drives and the amp stages share it.
// Not copyable (the evaluator points into the rows). Stateless after construction.
template <int N> class WideSpline {
public:
    explicit WideSpline(const tables::FittedSpline<N>& curve)
        : rows(widen(curve)), spline(rows.data(), static_cast<double>(curve.scale), curve.lo, curve.hi) {}
    WideSpline(const WideSpline&) = delete;
    WideSpline& operator=(const WideSpline&) = delete;

    // The curve at x; a NaN input gives NaN (for stages that keep NaN out before the curve).
    double calc(double x) { return spline.calc(x); }
    // The curve at x, rounded to float; a NaN input reads the curve at 0.
    float operator()(float x) { return static_cast<float>(spline.calc(x == x ? static_cast<double>(x) : 0.0)); }
    // The same in double throughout, for stages that chain curves without rounding between them.
    double inDouble(double x) { return spline.calc(x == x ? x : 0.0); }

private:
    using Rows = std::array<double[4], N + 1>;

    static Rows widen(const tables::FittedSpline<N>& curve) {
        Rows wide{};
        for (std::size_t r = 0; r < wide.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                wide[r][c] = curve.rows[r][c];
            }
        }
        return wide;
    }

    Rows rows;
    CubicSpline<N, double> spline;
};

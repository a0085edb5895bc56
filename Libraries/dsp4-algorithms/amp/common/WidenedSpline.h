#pragma once

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

// A fitted spline evaluated in double: the table's float rows widened once, at construction, into
// rows the stage owns, so a curve whose terms cancel near its steep middle keeps its precision.
// Not copyable (the spline points into the rows). Stateless after construction.
template <int N> class WidenedSpline {
public:
    explicit WidenedSpline(const tables::FittedSpline<N>& curve)
        : spline_(rows_, static_cast<double>(curve.scale), static_cast<double>(curve.lo),
                  static_cast<double>(curve.hi)) {
        for (int r = 0; r <= N; ++r) {
            for (int c = 0; c < 4; ++c) {
                rows_[r][c] = static_cast<double>(curve.rows[r][c]);
            }
        }
    }
    WidenedSpline(const WidenedSpline&) = delete;
    WidenedSpline& operator=(const WidenedSpline&) = delete;

    // The curve at x, rounded to float; a NaN input reads the curve at 0.
    float operator()(float x) { return static_cast<float>(spline_.calc(x == x ? static_cast<double>(x) : 0.0)); }
    // The same in double throughout, for stages that chain curves without rounding between them.
    double inDouble(double x) { return spline_.calc(x == x ? x : 0.0); }

private:
    double rows_[N + 1][4];
    CubicSpline<N, double> spline_;
};

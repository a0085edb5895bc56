#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/CubicSpline.h"
#include "tables/fitted/FittedCurve.h"

// A fitted spline table evaluated in double precision: the float rows of the table, widened once at
// construction, behind a CubicSpline<N, double>. Not copyable (the evaluator points into the rows).
template <int N> class WideSpline {
public:
    explicit WideSpline(const tables::FittedSpline<N>& curve)
        : rows(widen(curve)), spline(rows.data(), static_cast<double>(curve.scale), curve.lo, curve.hi) {}
    WideSpline(const WideSpline&) = delete;
    WideSpline& operator=(const WideSpline&) = delete;

    double calc(double x) { return spline.calc(x); }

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

#pragma once

// The forms of the fitted transfer curves that tables/tools/fitcurves.py writes at build time from the data
// files of this folder (included as "tables/fitted/<Name>Curves.h"). Each holds its rows with the range and
// output scale they were fitted for, so a stage builds its evaluator from one object:
//     CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi)
//     PiecewiseCubic(PiecewiseCubic::kWithEndRows, curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi)
// (without the tag for an 8-row curve), a curve with double rows a PiecewiseCubicShaper<double>, and a
// spline with double rows a WideSpline<N>.
namespace tables {

// N - 1 rows over [lo, hi] in equal segments, then the row below lo and the row above hi.
template <int N> struct FittedSpline {
    static_assert(N >= 2, "a spline needs at least one interior segment");
    float rows[N + 1][4];
    float scale;
    float lo;
    float hi;
};

// The same with double rows, for a spline its stage evaluates in double whose stated rows carry more
// digits than a float holds (WideSpline<N> takes it as it is).
template <int N> struct FittedSplineDouble {
    static_assert(N >= 2, "a spline needs at least one interior segment");
    double rows[N + 1][4];
    float scale;
    float lo;
    float hi;
};

// 8 rows over the range cut at 7 breakpoints, and with Rows = 10 the rows below and above the range. The
// eighth breakpoint is never compared.
template <int Rows> struct FittedPiecewiseCubic {
    static_assert(Rows == 8 || Rows == 10, "a piecewise cubic has 8 rows, or 10 with its end rows");
    float rows[Rows][4];
    float breakpoints[8];
    float scale;
    float lo;
    float hi;
};

// The same with double rows, for a curve whose segments are too narrow for float coefficients written in
// x (the cubic's terms there are thousands of times its value).
template <int Rows> struct FittedPiecewiseCubicDouble {
    static_assert(Rows == 8, "a piecewise cubic with double rows has 8 rows");
    double rows[Rows][4];
    float breakpoints[8];
    float scale;
    float lo;
    float hi;
};

} // namespace tables

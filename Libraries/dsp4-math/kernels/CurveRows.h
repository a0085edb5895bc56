#pragma once

// A fitted cubic curve as CubicSpline<N, double> holds it, for the kernels that run curves beside
// other stages: N + 1 rows of {cubic, quadratic, linear, constant} in x (the interior ones, then the
// end rows below lo and above hi), the row of x found from factor (x - lo), the polynomial times
// scale. The rows belong to the curve's owner and must outlive the view.
namespace curverows {

struct Curve {
    const double (*rows)[4];
    double hi;
    double lo;
    double factor; // interior segments over (hi - lo)
    double scale;
    int lastInterior;
    int aboveRow;
    int belowRow;
};

// The curve at x, CubicSpline<N, double>::calc's row and arithmetic (a NaN takes row 0).
inline double at(const Curve& curve, double x) {
    int row = 0;
    if (x > curve.hi) {
        row = curve.aboveRow;
    } else if (x < curve.lo) {
        row = curve.belowRow;
    } else {
        const double position = curve.factor * (x - curve.lo);
        if (position >= static_cast<double>(curve.lastInterior + 1)) {
            row = curve.lastInterior;
        } else if (position >= 0.0) {
            row = static_cast<int>(position);
        }
    }
    const double* r = curve.rows[row];
    return (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * curve.scale;
}

} // namespace curverows

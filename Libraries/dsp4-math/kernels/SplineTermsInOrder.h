#pragma once

// A fitted cubic spline over a span in place, each segment's cubic summed in the order it is written,
//     (c0 f^3 + c1 f^2 + c2 f + c3) x scale, left to right, f^3 as (f f) f,
// where CubicSpline's own evaluator sums c3 before c2 f. Each sample's row is the one CubicSpline::rowFor
// picks: the row above the range when f > hi, the row below it when f < lo, else
// trunc(segments / (hi - lo) x (f - lo)) held to the last interior row, a NaN row 0. map and runPlain are
// the readable reference; run gives their bits, four samples a vector where the machine has SSE2.
namespace splinetermsinorder {

struct Spline {
    const float (*rows)[4]; // the interior rows, then the row below lo, then the row above hi
    int interiorSegments;
    float lo;
    float hi;
    float scale;
};

inline int rowFor(const Spline& s, float f) {
    if (f > s.hi) {
        return s.interiorSegments + 1;
    }
    if (f < s.lo) {
        return s.interiorSegments;
    }
    const float position = (static_cast<float>(s.interiorSegments) / (s.hi - s.lo)) * (f - s.lo);
    if (position >= static_cast<float>(s.interiorSegments)) {
        return s.interiorSegments - 1;
    }
    // NaN compares false everywhere above; it takes row 0 rather than an undefined index.
    return position >= 0.0f ? static_cast<int>(position) : 0;
}

inline float map(const Spline& s, float f) {
    const float* c = s.rows[rowFor(s, f)];
    return (c[0] * (f * f * f) + c[1] * (f * f) + c[2] * f + c[3]) * s.scale;
}

// count samples of x in place, sample by sample.
void runPlain(const Spline& s, float* x, int count);
// The same bits, four samples a vector.
void run(const Spline& s, float* x, int count);

} // namespace splinetermsinorder

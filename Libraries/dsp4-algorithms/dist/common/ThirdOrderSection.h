#pragma once

#include <array>

// The arithmetic of a third-order circuit stage whose owner holds its own K, K^2, K^3, digital
// coefficients and history. The analog transfer function
//     H(s) = (p0 + p1 s + p2 s^2 + p3 s^3) / (d0 + d1 s + d2 s^2 + d3 s^3)
// is made digital by the bilinear transform without prewarping, s = K (1 - z^-1) / (1 + z^-1) with
// K = 2 fs, each coefficient formed term by term as written below (z^0 first, a0 kept), and run in
// direct form I in double: y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 - a2 y2 - a3 y3) / a0, the
// numerator's terms summed first, then the feedback's subtracted, the sum divided by a0 (not scaled
// by its inverse), each output stored as float. Where each rounding falls is part of the stage's
// sound, so these forms are kept as they stand.
namespace third_order_section {

using Polynomial = std::array<double, 4>; // ascending powers of s, or of z^-1 once digital

// b0 = p0 + p1 K + p2 K^2 + p3 K^3, b1 = 3 p0 + p1 K - p2 K^2 - 3 p3 K^3,
// b2 = 3 p0 - p1 K - p2 K^2 + 3 p3 K^3, b3 = p0 - p1 K + p2 K^2 - p3 K^3.
inline Polynomial digital(const Polynomial& p, double k, double k2, double k3) {
    return {p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
            3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
}

// The three past inputs and the three past outputs.
struct History {
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;

    void clear() { *this = History{}; }
};

// count samples of block in place through the section b / a, the history carried on.
inline void run(const Polynomial& b, const Polynomial& a, History& history, float* block, int count) {
    // The history in locals, so it stays in registers over the block.
    double x1 = history.x1, x2 = history.x2, x3 = history.x3;
    double y1 = history.y1, y2 = history.y2, y3 = history.y3;
    for (int i = 0; i < count; ++i) {
        const double x = block[i];
        const double y = (b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * x3 - a[1] * y1 - a[2] * y2 - a[3] * y3) / a[0];
        x3 = x2;
        x2 = x1;
        x1 = x;
        y3 = y2;
        y2 = y1;
        y1 = y;
        block[i] = static_cast<float>(y);
    }
    history = {x1, x2, x3, y1, y2, y3};
}

} // namespace third_order_section

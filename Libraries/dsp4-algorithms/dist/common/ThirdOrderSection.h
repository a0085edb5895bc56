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

// The same transform written as the sum over k of (pk K^k) c_jk, k from 0 up, c_jk the coefficient
// of z^-j in (1 - z^-1)^k (1 + z^-1)^(3 - k): it differs from digital only in the cubic term, whose
// product with its integer comes last, (p3 K^3) 3.
inline Polynomial digitalAsSum(const Polynomial& p, double k, double k2, double k3) {
    const double t1 = p[1] * k;
    const double t2 = p[2] * k2;
    const double t3 = p[3] * k3;
    return {p[0] + t1 + t2 + t3, p[0] * 3.0 + t1 - t2 - t3 * 3.0, p[0] * 3.0 - t1 - t2 + t3 * 3.0,
            p[0] - t1 + t2 - t3};
}

// The three past inputs and the three past outputs.
struct History {
    double x1 = 0.0, x2 = 0.0, x3 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0;

    void clear() { *this = History{}; }
};

// The step a sample a call on local copies of the coefficients and the history (so they stay in
// registers while the owner runs other stages in the same loop), the output handed back in double;
// history() is the history to store back once the run is over.
class Steps {
public:
    Steps(const Polynomial& b, const Polynomial& a, const History& history) : b(b), a(a), h(history) {}

    double operator()(double x) {
        const double y =
            (b[0] * x + b[1] * h.x1 + b[2] * h.x2 + b[3] * h.x3 - a[1] * h.y1 - a[2] * h.y2 - a[3] * h.y3) / a[0];
        h = {x, h.x1, h.x2, y, h.y1, h.y2};
        return y;
    }

    const History& history() const { return h; }

private:
    Polynomial b;
    Polynomial a;
    History h;
};

// count samples of block in place through the section b / a, the history carried on.
inline void run(const Polynomial& b, const Polynomial& a, History& history, float* block, int count) {
    Steps steps(b, a, history);
    for (int i = 0; i < count; ++i) {
        block[i] = static_cast<float>(steps(block[i]));
    }
    history = steps.history();
}

// For a stage that holds b0..b3, a0..a3, x0 and x1..x3, y1..y3 as its own double fields: their
// forms as this file's arithmetic takes them, and back. The stage derives from OwnFields<Stage> and
// names it a friend; the fields stay the stage's, in its own order.
template <typename Stage> class OwnFields {
protected:
    Polynomial numerator() const { return {self().b0, self().b1, self().b2, self().b3}; }
    Polynomial denominator() const { return {self().a0, self().a1, self().a2, self().a3}; }
    History history() const { return {self().x1, self().x2, self().x3, self().y1, self().y2, self().y3}; }
    void setCoefficients(const Polynomial& b, const Polynomial& a) {
        Stage& s = self();
        s.b0 = b[0];
        s.b1 = b[1];
        s.b2 = b[2];
        s.b3 = b[3];
        s.a0 = a[0];
        s.a1 = a[1];
        s.a2 = a[2];
        s.a3 = a[3];
    }
    // x0 takes the latest input, the one the step has just shifted into x1.
    void storeHistory(const History& h) {
        Stage& s = self();
        s.x0 = h.x1;
        s.x1 = h.x1;
        s.x2 = h.x2;
        s.x3 = h.x3;
        s.y1 = h.y1;
        s.y2 = h.y2;
        s.y3 = h.y3;
    }
    void clearHistory() { storeHistory({}); }

private:
    Stage& self() { return static_cast<Stage&>(*this); }
    const Stage& self() const { return static_cast<const Stage&>(*this); }
};

} // namespace third_order_section

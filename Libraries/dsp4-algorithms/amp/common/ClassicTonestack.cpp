/*
 * Computes a third-order tone stack's coefficients in two stateless steps: component values and
 * knob fractions give the polynomials in s, which the second step turns into polynomials in z^-1.
 * The digital result is not normalised, so a filter that assumes a0 = 1 must first divide all
 * eight values by a[0].
 */
#include "amp/common/ClassicTonestack.h"

// l, m and t are the bass, middle and treble fractions. t appears in no denominator term, so
// treble moves the zeros and leaves the poles alone.
void classicTonestackAnalogue(const ClassicTonestackParts& p, double l, double m, double t, std::array<double, 3>& n,
                              std::array<double, 4>& d) {
    const double c1 = p.c1, c2 = p.c2, c3 = p.c3, r1 = p.r1, r2 = p.r2, r3 = p.r3, r4 = p.r4;
    // The squared terms pair with linear ones as m - m2, which vanishes at both ends of the middle
    // pot and peaks at 0.25 for m = 0.5.
    const double m2 = m * m;
    n[0] = t * c1 * r1 + m * c3 * r3 + l * (c1 * r2 + c2 * r2) + (c1 * r3 + c2 * r3);
    n[1] = t * (c1 * c2 * r1 * r4 + c1 * c3 * r1 * r4) - m2 * (c1 * c3 * r3 * r3 + c2 * c3 * r3 * r3) +
           m * (c1 * c3 * r1 * r3 + c1 * c3 * r3 * r3 + c2 * c3 * r3 * r3) +
           l * (c1 * c2 * r1 * r2 + c1 * c2 * r2 * r4 + c1 * c3 * r2 * r4) +
           l * m * (c1 * c3 * r2 * r3 + c2 * c3 * r2 * r3) +
           (c1 * c2 * r1 * r3 + c1 * c2 * r3 * r4 + c1 * c3 * r3 * r4);
    const double c123 = c1 * c2 * c3;
    n[2] = l * m * (c123 * r1 * r2 * r3 + c123 * r2 * r3 * r4) - m2 * (c123 * r1 * r3 * r3 + c123 * r3 * r3 * r4) +
           m * (c123 * r1 * r3 * r3 + c123 * r3 * r3 * r4) + t * c123 * r1 * r3 * r4 - t * m * c123 * r1 * r3 * r4 +
           t * l * c123 * r1 * r2 * r4;
    d[0] = 1.0;
    d[1] = (c1 * r1 + c1 * r3 + c2 * r3 + c2 * r4 + c3 * r4) + m * c3 * r3 + l * (c1 * r2 + c2 * r2);
    d[2] = m * (c1 * c3 * r1 * r3 - c2 * c3 * r3 * r4 + c1 * c3 * r3 * r3 + c2 * c3 * r3 * r3) +
           l * m * (c1 * c3 * r2 * r3 + c2 * c3 * r2 * r3) - m2 * (c1 * c3 * r3 * r3 + c2 * c3 * r3 * r3) +
           l * (c1 * c2 * r2 * r4 + c1 * c2 * r1 * r2 + c1 * c3 * r2 * r4 + c2 * c3 * r2 * r4) +
           (c1 * c2 * r1 * r4 + c1 * c3 * r1 * r4 + c1 * c2 * r3 * r4 + c1 * c2 * r1 * r3 + c1 * c3 * r3 * r4 +
            c2 * c3 * r3 * r4);
    d[3] = l * m * (c123 * r1 * r2 * r3 + c123 * r2 * r3 * r4) - m2 * (c123 * r1 * r3 * r3 + c123 * r3 * r3 * r4) +
           m * (c123 * r3 * r3 * r4 + c123 * r1 * r3 * r3 - c123 * r1 * r3 * r4) + l * c123 * r1 * r2 * r4 +
           c123 * r1 * r3 * r4;
}

// b is written before d is read, so the two must be different arrays.
void classicTonestackDigital(const std::array<double, 3>& n, const std::array<double, 4>& d, double k,
                             std::array<double, 4>& b, std::array<double, 4>& a) {
    const double k2 = k * k, k3 = k2 * k;
    // Both polynomials are multiplied through by (1 + z^-1)^3. The four b values sum to zero,
    // which keeps the zero at DC.
    b = {n[0] * k + n[1] * k2 + n[2] * k3, n[0] * k - n[1] * k2 - 3.0 * n[2] * k3,
         -n[0] * k - n[1] * k2 + 3.0 * n[2] * k3, -n[0] * k + n[1] * k2 - n[2] * k3};
    a = {d[0] + d[1] * k + d[2] * k2 + d[3] * k3, 3.0 * d[0] + d[1] * k - d[2] * k2 - 3.0 * d[3] * k3,
         3.0 * d[0] - d[1] * k - d[2] * k2 + 3.0 * d[3] * k3, d[0] - d[1] * k + d[2] * k2 - d[3] * k3};
}

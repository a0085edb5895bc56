#pragma once

#include <array>

// The classic passive bass/middle/treble tone stack: a treble pot (R1) over the middle pot (R3)
// through the treble cap (C1), the bass pot (R2) in series, bass and middle caps C2 and C3 and a
// slope resistor R4. Its transfer function
//     H(s) = (N1 s + N2 s^2 + N3 s^3) / (D0 + D1 s + D2 s^2 + D3 s^3)
// has no constant term above (no response at DC); each coefficient is the polynomial in the knob
// fractions (0..1 of each pot) that the nodal solution of the network gives, D0 = 1.
struct ClassicTonestackParts {
    double c1, c2, c3; // farads
    double r1, r2, r3; // treble, bass and middle pots, ohms
    double r4;         // slope resistor, ohms
};

void classicTonestackAnalogue(const ClassicTonestackParts& parts, double bass, double mid, double treble,
                              std::array<double, 3>& n, std::array<double, 4>& d);

// The third-order bilinear transform (s = k (1 - z^-1) / (1 + z^-1)) of N1..N3, D0..D3: b0..b3, a0..a3.
void classicTonestackDigital(const std::array<double, 3>& n, const std::array<double, 4>& d, double k,
                             std::array<double, 4>& b, std::array<double, 4>& a);

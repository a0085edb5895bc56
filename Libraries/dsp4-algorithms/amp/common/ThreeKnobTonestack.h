#pragma once

#include <array>

// The classic treble/bass/middle tone network (a 220k treble pot with 470 pF, a 1M bass pot, a 25k mid pot,
// a 33k slope resistor and two 22 nF capacitors) in the closed form of its nodal solution, third order,
// with a load position v that scales every numerator term (a master or volume pot behind it; 1 for none).
// Positions are the pots' rotations; c = 2 fs, the bilinear constant without prewarping. Numerator b0..b3
// and denominator a0..a3, not normalised: y = (b . x - a1 y1 - a2 y2 - a3 y3) / a0.
struct ThreeKnobCoefficients {
    std::array<double, 4> b;
    std::array<double, 4> a;
};
ThreeKnobCoefficients threeKnobToneCoefficients(double bass, double mid, double treble, double load, double c);

#include "amp/common/ThreeKnobTonestack.h"

namespace {

// The parts: treble pot, bass pot, mid pot, slope resistor; the three capacitors.
constexpr double kR1 = 220e3, kR2 = 1e6, kR3 = 25e3, kR4 = 33e3;
constexpr double kC1 = 470e-12, kC2 = 22e-9, kC3 = 22e-9;

} // namespace

// The classic network of ClassicTonestack.h with these parts held as constants, written out here
// rather than through classicTonestackAnalogue: its terms in N3 and D3 group the capacitor product
// differently, and the heads built on this form keep their rounding. The master potentiometer's
// position is the factor of every numerator term.
CircuitSection<3>::Analog threeKnobToneNetwork(double l, double m, double t, double v) {
    const double n1 = t * kC1 * kR1 + m * kC3 * kR3 + l * (kC1 * kR2 + kC2 * kR2) + (kC1 * kR3 + kC2 * kR3);
    const double n2 = t * (kC1 * kC2 * kR1 * kR4 + kC1 * kC3 * kR1 * kR4) -
                      m * m * (kC1 * kC3 * kR3 * kR3 + kC2 * kC3 * kR3 * kR3) +
                      m * (kC1 * kC3 * kR1 * kR3 + kC1 * kC3 * kR3 * kR3 + kC2 * kC3 * kR3 * kR3) +
                      l * (kC1 * kC2 * kR1 * kR2 + kC1 * kC2 * kR2 * kR4 + kC1 * kC3 * kR2 * kR4) +
                      l * m * (kC1 * kC3 * kR2 * kR3 + kC2 * kC3 * kR2 * kR3) +
                      (kC1 * kC2 * kR1 * kR3 + kC1 * kC2 * kR3 * kR4 + kC1 * kC3 * kR3 * kR4);
    const double c123 = kC1 * kC2 * kC3;
    const double n3 = l * m * c123 * (kR1 * kR2 * kR3 + kR2 * kR3 * kR4) -
                      m * m * c123 * (kR1 * kR3 * kR3 + kR3 * kR3 * kR4) +
                      m * c123 * (kR1 * kR3 * kR3 + kR3 * kR3 * kR4) + t * c123 * kR1 * kR3 * kR4 -
                      t * m * c123 * kR1 * kR3 * kR4 + t * l * c123 * kR1 * kR2 * kR4;
    const double d0 = 1.0;
    const double d1 =
        (kC1 * kR1 + kC1 * kR3 + kC2 * kR3 + kC2 * kR4 + kC3 * kR4) + m * kC3 * kR3 + l * (kC1 * kR2 + kC2 * kR2);
    const double d2 =
        m * (kC1 * kC3 * kR1 * kR3 - kC2 * kC3 * kR3 * kR4 + kC1 * kC3 * kR3 * kR3 + kC2 * kC3 * kR3 * kR3) +
        l * m * (kC1 * kC3 * kR2 * kR3 + kC2 * kC3 * kR2 * kR3) -
        m * m * (kC1 * kC3 * kR3 * kR3 + kC2 * kC3 * kR3 * kR3) +
        l * (kC1 * kC2 * kR2 * kR4 + kC1 * kC2 * kR1 * kR2 + kC1 * kC3 * kR2 * kR4 + kC2 * kC3 * kR2 * kR4) +
        (kC1 * kC2 * kR1 * kR4 + kC1 * kC3 * kR1 * kR4 + kC1 * kC2 * kR3 * kR4 + kC1 * kC2 * kR1 * kR3 +
         kC1 * kC3 * kR3 * kR4 + kC2 * kC3 * kR3 * kR4);
    const double d3 = l * m * c123 * (kR1 * kR2 * kR3 + kR2 * kR3 * kR4) -
                      m * m * c123 * (kR1 * kR3 * kR3 + kR3 * kR3 * kR4) +
                      m * c123 * (kR3 * kR3 * kR4 + kR1 * kR3 * kR3 - kR1 * kR3 * kR4) + l * c123 * kR1 * kR2 * kR4 +
                      c123 * kR1 * kR3 * kR4;
    return {{0.0, n1 * v, n2 * v, n3 * v}, {d0, d1, d2, d3}};
}

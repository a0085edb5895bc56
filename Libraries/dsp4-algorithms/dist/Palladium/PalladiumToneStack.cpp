/*
 * Runs a block through three filters of order two to four whose coefficients are worked out again
 * whenever a pot moves. A knob setting goes through its pot's law into a glide and changes no
 * coefficient itself. The next process call steps the glides sample by sample, and redesign turns
 * the two positions into H(s) and then into the b and a of the filter step. The polynomials sit at
 * the top, the pot pair template holds the shared filter and its history, and the tone stack
 * chains the networks and trims over its own work buffer.
 */
#include "dist/Palladium/PalladiumToneStack.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/CircuitSection.h"

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/PalladiumTables.h"

namespace {

// The two trims, +0.5 dB and -0.5 dB, applied in double.

void trim(float* buffer, int count, double gain) {
    for (int i = 0; i < count; ++i) {
        buffer[i] = static_cast<float>(static_cast<double>(buffer[i]) * gain);
    }
}

// c1 A²B² + c2 A²B + c3 A² + c4 AB² + c5 AB + c6 A + c7 B² + c8 B + c9.
using BassTrebleTerm = std::array<double, 9>;

// D0..D4, then N1..N3; N0 = -D0 and N4 = -D4.
constexpr std::array<BassTrebleTerm, 8> kBassTrebleTerms{{
    {2.1e31, -2.1e31, -4.3869e31, -2.1e31, 2.1e31, 4.3869e31, -9.6516e31, 9.6516e31, 2.01621924e32},
    {2.1293328e28, -2.9924664e28, -4.358056752e28, -4.01983248e29, 4.10614584e29, 8.388418104e29, -8.6437770048e28,
     1.26107390304e29, 1.7642661091776e29},
    {6.703159877568e25, -7.518510401472e25, -1.39114874014906e26, -9.342406954944e25, 1.0157757478848e26,
     1.77911806052333e26, -2.69525493676777e26, 3.02302584737718e26, 5.59327739439779e26},
    {4.64066868885258e21, -3.15847421017842e22, -6.8217829726133e21, -6.48075175119913e21, 3.34248251641307e22,
     9.52670507426272e21, -1.86554881291874e22, 1.26970663249172e23, 2.74235675499054e22},
    {3.16862303336075e17, -3.16862303336075e17, -4.65787585904031e17, -3.16862303336075e17, 3.16862303336075e17,
     4.65787585904031e17, -1.27378645941102e18, 1.27378645941102e18, 1.8724660953342e18},
    {-2.1293328e28, 1.2661992e28, 5.221190352e28, -3.59396592e29, 3.68027928e29, 7.4304933936e29, 4.67127690048e29,
     -4.27458069792e29, -1.01135747405376e30},
    {-6.703159877568e25, 5.887809353664e25, 1.47268379253946e26, 4.063912800192e25, -3.248562276288e25,
     -1.08471447216518e26, 2.95917964450537e26, -2.63140873389596e26, -6.30901762538147e26},
    {-4.64066868885258e21, -2.2303404724079e22, 3.37658563855449e22, 2.80058562650604e21, 2.41434877864256e22,
     -3.10609342838955e22, 2.04955711915339e22, 8.78196039284511e22, -1.3844366477154e23},
}};

// With a and b both 0 only c[8] is left. With both 1 the result is the plain sum of the row, which
// for D0 is again 2.01621924e32 because its other eight terms cancel.
double termAt(const BassTrebleTerm& c, double a, double b) {
    const double a2 = a * a;
    const double b2 = b * b;
    return c[0] * a2 * b2 + c[1] * a2 * b + c[2] * a2 + c[3] * a * b2 + c[4] * a * b + c[5] * a + c[6] * b2 + c[7] * b +
           c[8];
}

// First the bass position, then the treble position.
void bassTrebleDesign(double bass, double treble, PalladiumBassTreble::Polynomial& n,
                      PalladiumBassTreble::Polynomial& d) {
    // The table is written in the complement of each position: bass 0.25 gives a = 0.75, and bass
    // 1 gives a = 0, which drops every term in A.
    const double a = 1.0 - bass;
    const double b = 1.0 - treble;
    for (std::size_t k = 0; k < 5; ++k) {
        d[k] = termAt(kBassTrebleTerms[k], a, b);
    }
    // N0 and N4 are copied from d, so d must be filled first.
    n[0] = -d[0];
    for (std::size_t k = 1; k < 4; ++k) {
        // The numerator rows follow the five denominator rows, so k + 4 reads rows 5 to 7 for N1
        // to N3.
        n[k] = termAt(kBassTrebleTerms[k + 4], a, b);
    }
    n[4] = -d[4];
}

// First the mid-gain position G, then the mid-frequency position F.
void midDesign(double g, double f, PalladiumMid::Polynomial& n, PalladiumMid::Polynomial& d) {
    const double dd = 1.0 - f;
    // Each square is formed before its coefficient takes it, as in the bass and treble terms.
    const double dd2 = dd * dd;
    const double g2 = g * g;
    // D1 and N1 mirror each other: N1 at g equals D1 at 1 - g. At g = 0.5 they are equal and the
    // network is flat; below that it cuts, above it boosts. A change to one polynomial needs the
    // matching change in the other.
    const double d1 = 1.69e17 * dd - 1.36e17 * dd * g - 6.8e15 * g2 - 3.4136e16 * g + 5.0869e16;
    const double n1 = 3.3e16 * dd + 1.36e17 * dd * g - 6.8e15 * g2 + 4.7736e16 * g + 9.933e15;
    // The mid-gain position enters D2 only through g - g², so it drops out at g = 0 and g = 1 and
    // shifts the centre most at 0.5.
    const double d2 = 2.244e13 * dd2 - 2.244e12 * dd * g2 + 2.244e12 * dd * g + 1.350888e13 * dd - 6.75444e11 * g2 +
                      6.75444e11 * g + 2.03308644e12;
    // Sharing the outer coefficients with d gives a gain of 1 at DC and at high frequencies. At
    // the centre those two terms cancel and N1 / D1 remains: with g = 1 and f = 1 that is
    // 5.0869e16 / 9.933e15, about 5.12 or +14.2 dB.
    n = {1e20, n1, d2};
    d = {1e20, d1, d2};
}

// First the presence position P, then the level position L.
void presenceLevelDesign(double p, double l, PalladiumPresenceLevel::Polynomial& n,
                         PalladiumPresenceLevel::Polynomial& d) {
    const double p2 = p * p;
    d = {1.1e8, 2673550.0 - 6750.0 * p - 1500.0 * p2, 279.60702 - 163.31535 * p - 36.3315 * p2,
         0.002347884 + 8.3853e-4 * p - 7.623e-4 * p2};
    // The level multiplies the whole numerator and is absent from d, so it scales the output
    // without moving the poles, and level 0 lets no input through. The s^3 terms are those of d
    // over 1.1, so the high-frequency limit is -l / 1.1 at any presence, -0.83 dB at level 1.
    n = {0.0, -l * 2420000.0, -l * (50.82 + 221.1 * p - 33.0 * p2), -l * (0.00213444 + 7.623e-4 * p - 6.93e-4 * p2)};
}

} // namespace

// No coefficients are worked out here: b and a start at zero and designedFor at -1, so the first
// sample with other positions designs them. At 48 kHz k is 96000.
template <int Order, class Network>
PalladiumPotPair<Order, Network>::PalladiumPotPair(int length, float rate, const std::array<float, 9>& firstPoints,
                                                   const std::array<float, 9>& secondPoints)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), first(rate), second(rate) {
    firstLaw.init(tables::endpoints(firstPoints));
    secondLaw.init(tables::endpoints(secondPoints));
}

template <int Order, class Network> void PalladiumPotPair<Order, Network>::clearHistory() {
    x.fill(0.0);
    y.fill(0.0);
}

// Only the glide's target changes here; process picks up the new position at its next sample. A
// gliding setting keeps the history whatever clearOnJump says, so the filter carries on without a
// break.
template <int Order, class Network>
void PalladiumPotPair<Order, Network>::setFirst(float knob, bool immediate, bool clearOnJump) {
    first.setTarget(firstLaw.calc(drive_controls::cleanKnob(knob)), immediate);
    if (immediate && clearOnJump) {
        clearHistory();
    }
}

template <int Order, class Network>
void PalladiumPotPair<Order, Network>::setSecond(float knob, bool immediate, bool clearOnJump) {
    second.setTarget(secondLaw.calc(drive_controls::cleanKnob(knob)), immediate);
    if (immediate && clearOnJump) {
        clearHistory();
    }
}

// Numerator and denominator must be divided by the same a0, which also cancels the polynomials'
// huge common scale. After that the z^0 denominator coefficient is 1 and is not stored, so a[0]
// holds a1.
template <int Order, class Network>
void PalladiumPotPair<Order, Network>::redesign(double firstPosition, double secondPosition) {
    Polynomial numerator{};
    Polynomial denominator{};
    Network::design(firstPosition, secondPosition, numerator, denominator);
    const Polynomial zb = CircuitSection<Order>::bilinear(numerator, k);
    const Polynomial za = CircuitSection<Order>::bilinear(denominator, k);
    const double a0 = za[0];
    for (std::size_t j = 0; j <= Order; ++j) {
        b[j] = zb[j] / a0;
    }
    for (std::size_t j = 0; j < Order; ++j) {
        a[j] = za[j + 1] / a0;
    }
}

template <int Order, class Network> void PalladiumPotPair<Order, Network>::process(float* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        const float p = first.process();
        const float q = second.process();
        // Both pots have stepped by now, so neither glide lags when only the other moves. The
        // exact float comparison is intended: any change of position, however small, brings a
        // redesign.
        if (p != designedFor[0] || q != designedFor[1]) {
            redesign(p, q);
            designedFor = {p, q};
        }
        const double in = buffer[i];
        double feedForward = b[0] * in;
        // x[0] is the input one sample back, so it pairs with b[1]. The history holds plain inputs
        // and outputs, which stay valid when the coefficients change between samples.
        for (std::size_t j = 0; j < Order; ++j) {
            feedForward += b[j + 1] * x[j];
        }
        double feedback = a[0] * y[0];
        for (std::size_t j = 1; j < Order; ++j) {
            feedback += a[j] * y[j];
        }
        const double out = feedForward - feedback;
        // Shifting runs from the oldest slot down; the other direction would copy the newest value
        // into every slot.
        for (std::size_t j = Order - 1; j > 0; --j) {
            x[j] = x[j - 1];
            y[j] = y[j - 1];
        }
        x[0] = in;
        // The history keeps the double result, so rounding to float does not feed back into the
        // filter.
        y[0] = out;
        buffer[i] = static_cast<float>(out);
    }
}

// The template's member bodies are defined in this source, so users of the header rely on these
// instantiations to link. Another network needs its own line here.
template class PalladiumPotPair<4, PalladiumBassTreble>;
template class PalladiumPotPair<2, PalladiumMid>;
template class PalladiumPotPair<3, PalladiumPresenceLevel>;

// The law order must match the setters and design: bass is the first pot, treble the second.
PalladiumBassTreble::PalladiumBassTreble(int blockSize, float sampleRate)
    : PalladiumPotPair(blockSize, sampleRate, tables::kPalladiumBassLaw, tables::kPalladiumTrebleLaw) {}

void PalladiumBassTreble::design(double first, double second, Polynomial& numerator, Polynomial& denominator) {
    bassTrebleDesign(first, second, numerator, denominator);
}

PalladiumMid::PalladiumMid(int blockSize, float sampleRate)
    : PalladiumPotPair(blockSize, sampleRate, tables::kPalladiumMidGainLaw, tables::kPalladiumMidFreqLaw) {}

void PalladiumMid::design(double first, double second, Polynomial& numerator, Polynomial& denominator) {
    midDesign(first, second, numerator, denominator);
}

PalladiumPresenceLevel::PalladiumPresenceLevel(int blockSize, float sampleRate)
    : PalladiumPotPair(blockSize, sampleRate, tables::kPalladiumPresenceLaw, tables::kPalladiumLevelLaw) {}

void PalladiumPresenceLevel::design(double first, double second, Polynomial& numerator, Polynomial& denominator) {
    presenceLevelDesign(first, second, numerator, denominator);
}

PalladiumToneStack::PalladiumToneStack(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), bassTreble(blockSize, sampleRate), mid(blockSize, sampleRate),
      presenceLevel(blockSize, sampleRate), workBuffer(drive_controls::lengthOf(blockSize), 0.0f) {}

void PalladiumToneStack::setBass(float knob, bool immediate) {
    bassTreble.setBass(knob, immediate);
}

void PalladiumToneStack::setTreble(float knob, bool immediate) {
    bassTreble.setTreble(knob, immediate);
}

void PalladiumToneStack::setMidGain(float knob, bool immediate) {
    mid.setMidGain(knob, immediate);
}

void PalladiumToneStack::setMidFreq(float knob, bool immediate) {
    mid.setMidFreq(knob, immediate);
}

void PalladiumToneStack::setPresence(float knob, bool immediate) {
    presenceLevel.setPresence(knob, immediate);
}

void PalladiumToneStack::setLevel(float knob, bool immediate) {
    presenceLevel.setLevel(knob, immediate);
}

// Mid keeps the polarity and the two later networks each invert, so the whole chain does not. The
// trims cancel apart from rounding. Each call steps every pot by one block, so it must run once
// per block for the glides to keep their time.
void PalladiumToneStack::process(const float* in, float* out) {
    // A block size below 1 has no samples to run.
    const int n = std::max(blockSize, 0);
    float* w = workBuffer.data();
    // Working on a copy leaves the input untouched until the last line writes the result.
    std::copy(in, in + n, w);
    mid.process(w, n);
    bassTreble.process(w, n);
    trim(w, n, kPlusHalfDb);
    presenceLevel.process(w, n);
    trim(w, n, kMinusHalfDb);
    std::copy(w, w + n, out);
}

/*
 * Holds the circuit's filters as polynomials in s, which the bilinear transform turns into digital
 * coefficients. The four fixed filters are designed once at construction, the level filter again
 * each time its level steps. Every numerator starts and ends with 0, so each filter has zero gain
 * at DC and at half its rate.
 */
#include "modulation/ChorusCE2/ChorusCECore.h"

// The analog polynomials, from s^0 up.
ChorusCEPreEmphasis::ChorusCEPreEmphasis(int length, float rate)
    : ChorusCEFilter<4>(length, rate, {0.0, 0.0, 492.847781, 0.1910277999156, 0.0},
                        {-1494827.0, -58218.0653611, -507.020567522111, -0.0361055865429814, -1.58502216060221e-7}) {}

// In mid band the s^1 terms lead: -3333 / -3885.25 is about 0.86, or -1.3 dB.
ChorusCEPreDelayFilter::ChorusCEPreDelayFilter(int length, float rate)
    : ChorusCEFilter<4>(length, rate, {0.0, -3333.0, -0.0029766, -1.27182e-9, 0.0},
                        {-1144627.0, -3885.2517407, -0.177070641689, -3.9477860909454e-6, -4.250421295362e-11}) {}

ChorusCEPostDelayFilter::ChorusCEPostDelayFilter(int length, float rate)
    : ChorusCEFilter<5>(length, rate, {0.0, 0.0, -9.553204584e11, -853167.37968, -0.364535153136, 0.0},
                        {-8.1001691064e16, -871842014451677.0, -1145129063902.02, -51833683.7347983, -1143.69232593179,
                         -0.0121854413357283}) {}

// This filter inverts, as the pre-emphasis does, so the dry path comes out upright after both.
ChorusCEDeEmphasis::ChorusCEDeEmphasis(int length, float rate)
    : ChorusCEFilter<3>(length, rate, {0.0, -4700.0, -0.3196, 0.0},
                        {47000.0, 4740.5281, 1.8524909282, 1.509179964e-6}) {}

namespace {

constexpr ChorusCE2BLevelFilter::Polynomial kLevelNumerator{0.0, 0.0, -3.473892576e11, -310242.68352, -0.132558237504,
                                                            0.0};
// a_i(v) = p_i v - q_i, from s^0 up.
constexpr double kLevelP[6] = {1.9341378e16,     4.105595764536e14, 2143082307943.64,
                               97951958.0833205, 2186.20452502164,  0.0235645683434996};
constexpr double kLevelQ[6] = {1.00343069064e17, 1201596938641280.0, 2581196111838.78,
                               117285544.883416, 2607.32606827147,   0.0279956379201281};

ChorusCE2BLevelFilter::Polynomial levelDenominator(float level) {
    ChorusCE2BLevelFilter::Polynomial d{};
    for (int i = 0; i < 6; ++i) {
        // At level 1 the s^0 term is 1.9341e16 - 1.00343e17 = -8.1002e16, the same as the fixed
        // post-delay filter's. Each q exceeds its p, so for levels 0..1 every term stays negative
        // and A0 cannot reach zero.
        d[static_cast<std::size_t>(i)] = kLevelP[i] * static_cast<double>(level) - kLevelQ[i];
    }
    return d;
}

} // namespace

ChorusCE2BLevelFilter::ChorusCE2BLevelFilter(int length, float fo)
    : length(length), rate(fo), k(2.0 * static_cast<double>(fo)), k2(k * k), k3(k2 * k), k4(k3 * k), k5(k4 * k),
      level(0.5f, TimeConstantSec{0.01f}, fo) {}

void ChorusCE2BLevelFilter::updateCoefficients(float v) {
    b = chorusCEBilinear<5>(kLevelNumerator, {1.0, k, k2, k3, k4, k5});
    a = chorusCEBilinear<5>(levelDenominator(v), {1.0, k, k2, k3, k4, k5});
    // Saved first because the loop's first pass sets a[0] to 1. The numerator is rebuilt on each
    // call as well, since the A0 it is divided by changes with the level.
    const double a0 = a[0];
    for (std::size_t j = 0; j < b.size(); ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
}

void ChorusCE2BLevelFilter::process(float* block) {
    stepLevel();
    // Steps copies the coefficients, so it is built after stepLevel has updated them.
    Steps steps(*this);
    for (int i = 0; i < length; ++i) {
        block[i] = steps(block[i]);
    }
    steps.store(*this);
}

void ChorusCE2BLevelFilter::stepLevel() {
    updateCoefficients(level.process());
}

void ChorusCE2BLevelFilter::setLevel(float value, bool immediate) {
    level.setTarget(value, immediate);
}

/*
 * Turns a fourth-order analogue band-pass into a digital filter once, at construction, then runs
 * it sample by sample in double precision. Processing reads the fixed coefficients and the last
 * four inputs and outputs; a reset clears only that history.
 */
#include "delay/MemoryMan/MemoryManBandPass.h"

namespace {
// H(s) = 0.136·s / (a4·s⁴ + a3·s³ + a2·s² + a1·s + 1), then the output scale.
constexpr double kNumerator = 0.136;
constexpr double kDenominator[5] = {1.0, 0.1010762, 7.6665291648e-6, 3.348828624384e-10, 6.28176384e-15};
constexpr double kOutputScale = 0.6998419960022735;

// (1 - z⁻¹)^k (1 + z⁻¹)^(4 - k), coefficients of z⁰..z⁻⁴.
void bilinearTerm(int k, double out[5]) {
    double p[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        const double sign = i < k ? -1.0 : 1.0;
        // Runs downwards so that p[j - 1] is still the previous factor's value. For k = 1 the
        // result is 1, 2, 0, -2, -1.
        for (int j = 4; j > 0; --j) {
            p[j] += sign * p[j - 1];
        }
    }
    for (int j = 0; j < 5; ++j) {
        out[j] = p[j];
    }
}
} // namespace

MemoryManBandPass::MemoryManBandPass(int /*blockSize*/, float sampleRate) {
    // Bilinear transform without prewarping: s = c(1 - z⁻¹)/(1 + z⁻¹), multiplied through by (1 +
    // z⁻¹)⁴.
    const double c = 2.0 * static_cast<double>(sampleRate);
    double den[5] = {};
    double ck = 1.0;
    for (int k = 0; k <= 4; ++k) {
        double term[5];
        bilinearTerm(k, term);
        for (int j = 0; j < 5; ++j) {
            den[j] += kDenominator[k] * ck * term[j];
        }
        if (k == 1) {
            for (int j = 0; j < 5; ++j) {
                b[j] = kNumerator * c * term[j];
            }
        }
        ck *= c;
    }
    for (int j = 0; j < 5; ++j) {
        b[j] /= den[0];
        a[j] = den[j] / den[0];
    }
}

float MemoryManBandPass::process(float x) {
    const double in = x;
    double y = b[0] * in;
    for (int i = 0; i < 4; ++i) {
        y += b[i + 1] * x1[i] - a[i + 1] * y1[i];
    }
    for (int i = 3; i > 0; --i) {
        x1[i] = x1[i - 1];
        y1[i] = y1[i - 1];
    }
    x1[0] = in;
    y1[0] = y;
    // The scale stays outside the recursion: y1 holds unscaled outputs.
    return static_cast<float>(y * kOutputScale);
}

void MemoryManBandPass::reset() {
    for (int i = 0; i < 4; ++i) {
        x1[i] = 0.0;
        y1[i] = 0.0;
    }
}

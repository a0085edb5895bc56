#include "dsp4-math/AmpShelf.h"

#include <cmath>

#include "dsp4-math/BiQuadDesign.h"

AmpShelf::AmpShelf(float gainDcDb, float gainNyquistDb, float freqHz, float sampleRate) {
    const float gLo = std::pow(10.0f, gainDcDb / 20.0f);
    const float gHi = std::pow(10.0f, gainNyquistDb / 20.0f);

    // Pole l of a first-order prototype with gain gLo at DC, gHi at Nyquist and their
    // geometric mean at a quarter of the sample rate. Mathematically h = (gHi - gLo)² and
    // |L| = |(gHi + gLo)/(gHi - gLo)| > 1 for any two positive gains. For gains a few ulps
    // apart rounding can leave |L| <= 1, which would put the pole on the unit circle (0/0 at
    // DC) or make m NaN; there the true pole is within rounding of 0, so the prototype is
    // taken as the plain FIR it then is.
    const float root = std::sqrt(gHi * gLo);
    const float h = gHi * gHi + gLo * gLo - 2.0f * (root * root);
    float l = 0.0f;
    if (h != 0.0f) {
        const float bigL = (gHi * gHi - gLo * gLo) / h;
        const float radicand = bigL * bigL - 1.0f;
        if (radicand > 0.0f) {
            const float m = std::sqrt(radicand);
            l = bigL <= 0.0f ? bigL + m : bigL - m;
        }
    }
    const float p0 = ((gLo - gHi) * l + (gHi + gLo)) / 2.0f;
    const float p1 = (gLo - gHi + (gHi + gLo) * l) / 2.0f;

    // Move the quarter-rate point to freqHz with the first-order all-pass substitution
    // z^-1 -> (z^-1 + μ)/(1 + μ·z^-1).
    const float phi = bqdesign::kPiF * freqHz / sampleRate;
    const float mu = std::sin(phi - 0.7853982f) / std::sin(phi + 0.7853982f);
    const float r = 1.0f + mu * l;
    const float a1 = (mu + l) / r;
    const float b1 = (mu * p0 + p1) / r;
    const float b0 = (mu * p1 + p0) / r;
    design_ = {a1, 0.0f, 0.0f, b1, b0};
    setCoefficients(design_.data());
}

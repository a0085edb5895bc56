#include "dsp4-math/ReverbShelf.h"

#include <cmath>

ReverbShelf::ReverbShelf(float gainDcDb, float gainNyquistDb, float freqHz, float sampleRate)
    : sampleRate(sampleRate), gainDcDb(gainDcDb), gainNyquistDb(gainNyquistDb), freqHz(freqHz) {
    updateCoefficients();
}

void ReverbShelf::updateCoefficients() {
    const float e = std::pow(10.0f, gainDcDb * 0.05f);
    const float f = std::pow(10.0f, gainNyquistDb * 0.05f);
    const float g = std::sqrt(e * f);
    const float denominator = f * f + e * e - 2.0f * g * g;
    if (!(denominator > 0.0f) || !std::isfinite(denominator)) {
        // Equal gains leave the pole formula without a value: a flat gain is the shelf they ask for.
        b0 = f;
        b1 = 0.0f;
        a1 = 0.0f;
        flat = false;
        return;
    }
    flat = false;
    float h = (f * f - e * e) / denominator;
    h = h - std::copysign(1.0f, h) * std::sqrt(h * h - 1.0f);
    constexpr float kPi = 3.14159265f;
    const float w = freqHz / sampleRate * kPi * 0.5f;
    const float k = std::sin(w - kPi * 0.25f) / std::sin(w + kPi * 0.25f);
    if (k == -1.0f) {
        // A transition at 0 Hz: the warp gives k = -1, so a1 = -1 and b1 = -b0 = -f, a section that
        // passes every frequency at the Nyquist gain. Its coefficients are set to those values (the
        // general formulas round b0 a float away from f, which with a pole at 1 sums the input's DC
        // for ever), and process runs it as the flat gain it is: the recurrence with its pole on
        // the unit circle would keep every rounding error of the signal as an offset after the
        // input falls silent, where silence in must give silence out.
        b0 = f;
        b1 = -f;
        a1 = -1.0f;
        flat = true;
        return;
    }
    const float t = ((e - f) * h + (f + e)) * 0.5f;
    const float s = ((f + e) * h + (e - f)) * 0.5f;
    const float u = k * h + 1.0f;
    b0 = (k * s + t) / u;
    b1 = (k * t + s) / u;
    a1 = (k + h) / u;
}

void ReverbShelf::process(const float* first, const float* last, float* out, float outputGain) {
    for (; first != last; ++first, ++out) {
        *out = processSample(*first) * outputGain;
    }
}

#include "dsp4-math/SoftClipper.h"

namespace {

// The rational tanh reaches 1 at u = 4.975 and stays above it, so limiting u to ±5 first
// changes no result; it keeps u^7 from overflowing into inf/inf for a large excess (a high
// drive over a threshold near 1).
constexpr float kExcessLimit = 5.0f;

float rationalTanh(float u) {
    u = u < -kExcessLimit ? -kExcessLimit : (u > kExcessLimit ? kExcessLimit : u);
    const float u2 = u * u;
    const float u4 = u2 * u2;
    const float u6 = u4 * u2;
    const float r =
        u * (u6 + 378.0f * u4 + 17325.0f * u2 + 135135.0f) / (28.0f * u6 + 3150.0f * u4 + 62370.0f * u2 + 135135.0f);
    return r < -1.0f ? -1.0f : (r > 1.0f ? 1.0f : r);
}

} // namespace

void SoftKneeClipper::setThreshold(float t) {
    threshold_ = t < 0.0f ? 0.0f : (t > 0.999f ? 0.999f : t);
}

float SoftKneeClipper::process(float x) {
    const float t = threshold_;
    const float v = x * drive_;
    linear_ = v < -t ? -t : (v > t ? t : v);
    const float headroom = 1.0f - t;
    // At the default threshold of 1 there is no headroom: the clipper is then a hard clip, and
    // a sample inside ±1 has no excess to divide (0/0 would give NaN).
    const float excess = v - linear_;
    const float u = excess != 0.0f ? excess / headroom : 0.0f;
    return rationalTanh(u) * headroom + linear_;
}

void SoftKneeClipper::processBlock(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(in[i]);
    }
}

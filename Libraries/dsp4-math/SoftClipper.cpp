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

void SoftClipper::setClampedCoefficient(float k) {
    knee_ = k < 0.0f ? 0.0f : (k > 0.999f ? 0.999f : k);
}

float SoftClipper::process(float x) {
    const float k = knee_;
    const float u = x * drive_;
    linear_ = u < -k ? -k : (u > k ? k : u);
    const float headroom = 1.0f - k;
    // At the knee of 1 it is built with there is no headroom: the clipper is then a hard clip, and
    // a sample inside ±1 has no excess to divide (0/0 would give NaN).
    const float excess = u - linear_;
    const float z = excess != 0.0f ? excess / headroom : 0.0f;
    return linear_ + headroom * rationalTanh(z);
}

void SoftClipper::processBlock(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = process(in[i]);
    }
}

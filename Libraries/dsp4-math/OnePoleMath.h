#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Coefficient maths shared by every one-pole section, smoother and oscillator of the library.
//
// Convention: a cutoff f at sample rate fs gives the pole e = exp(-2π·f/fs); the input weight is
// 1 - e and the feedback weight e. A time constant t in seconds is the cutoff 1/(2π·t). 2π is the
// single-precision constant below everywhere, so every block computes bit-identical poles.

// 2^p for p <= 0 without a library call: a rational fit of the fractional part written straight
// into the exponent and mantissa bits of a float. Relative error stays below 1e-4 over the
// exponents the smoothers use; exponents below -126 give 2^-126, and so does a NaN (a NaN cutoff
// must not reach the conversion to int). There is no upper clamp: the smoothers pass
// -2π·f/fs·log2(e), at most 0, and the other callers (bit-depth and quantiser scales, the
// tremolo's response curve) positive exponents far below 128, from which the result would leave
// the float range.
inline float fastPow2(float p) {
    const float clipped = p >= -126.0f ? p : -126.0f;
    const float offset = clipped < 0.0f ? 1.0f : 0.0f;
    const int whole = static_cast<int>(clipped);
    const float z = clipped - static_cast<float>(whole) + offset;
    const float v = (clipped + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f;
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// log2(v) for v > 0 without a library call: the exponent bits plus a rational fit of the mantissa
// taken as a float in [0.5, 1).
inline float fastLog2(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F000000u;
    float m;
    std::memcpy(&m, &mantissaBits, sizeof m);
    return static_cast<float>(bits) * 1.1920929e-7f - 124.22552f - 1.4980303f * m - 1.72588f / (0.35208872f + m);
}

namespace onepole {

inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kLog2E = 1.442695f;

// exp(-2π·f/fs), exact (expf); used by constructors and setFreq.
float pole(float cutoffHz, float sampleRate);

// The same through fastPow2; used where a cutoff follows a control at run time.
inline float poleFast(float cutoffHz, float sampleRate) {
    return fastPow2(-kTwoPi * cutoffHz / sampleRate * kLog2E);
}

// Whether a section at this cutoff stays bounded: a negative cutoff puts the pole above 1 and the
// state grows without bound (a NaN is not a cutoff either).
inline bool isStableCutoff(float cutoffHz) {
    return cutoffHz >= 0.0f;
}

inline float cutoffForTimeConstant(float timeConstantSec) {
    return 1.0f / (timeConstantSec * kTwoPi);
}

// The one-pole coefficient 1 - exp(-x), formed in double and rounded once. In float the difference
// from 1 keeps only a few bits of the exponential: a 10 Hz smoother stood 237 float steps off at
// 44100 Hz, a 100 ms follower 3804 at 96000 Hz. An x of +inf (a time of 0) gives exactly 1.
inline float oneMinusExp(double x) {
    return static_cast<float>(-std::expm1(-x));
}

} // namespace onepole

#include "dsp4-math/DiodeClipper.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t bitsOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace

DiodeClipper::DiodeClipper(float resistanceOhm, float capacitanceF, float saturationCurrentA, float ideality,
                           float sampleRate, float thermalVoltage)
    : sampleRate_(sampleRate), r_(resistanceOhm), c_(capacitanceF), is_(saturationCurrentA), n_(ideality),
      vt_(thermalVoltage), nVt_(ideality * thermalVoltage), stateWeight_(1.0f), minusFourFs_(-4.0f * sampleRate) {
    const double rc = static_cast<double>(r_) * c_;
    const double denominator = 2.0 * sampleRate_ * rc + 1.0;
    const double nVt = static_cast<double>(n_) * vt_;
    k1_ = static_cast<float>(1.0 / rc);
    k2_ = static_cast<float>(rc / denominator);
    k3_ = static_cast<float>(static_cast<double>(r_) * is_ / denominator);
    k4_ = static_cast<float>(1.0 / nVt);
    k5_ = static_cast<float>(std::log(static_cast<double>(r_) * is_ / (nVt * denominator)));
}

namespace {

// The bodies of fastLog, fastExp and wrightOmegaEstimate, inlined into the sample step: a
// sample is one chain of dependent operations, and calls on it cost their spills and reloads.
inline float logOf(float a) {
    const std::uint32_t bits = bitsOf(a);
    const float m = floatOf((bits & 0x007FFFFFu) | 0x3F800000u);
    const float e = static_cast<float>(static_cast<int>((bits >> 23) & 0xFFu) - 127);
    const float log2a = ((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + e - 2.2134752f;
    return 0.6931472f * log2a;
}

// fastExp. Its integer part of t = x·log2(e) is int(t), one lower below zero (so a negative
// whole t counts one lower than floor). With the rounding instruction (the AVX2 path) it is
// formed as floor(t), one lower for a negative whole t: exactly the float of that integer,
// without the two conversions on the chain.
template <bool kRoundInstruction> inline __attribute__((always_inline)) float expOf(float x) {
    const float t = x * 1.442695f;
    // Below -126 the result is 0; the clamp only keeps the conversion in range there. A NaN takes
    // the clamp too (its conversion to int is undefined) and comes out as NaN.
    const float clamped = t >= -127.0f ? t : -127.0f;
    float whole;
    int i;
    if (kRoundInstruction) {
        // floor, except that a negative whole t counts one lower (as trunc(t) - 1 does).
        const float down = __builtin_floorf(clamped);
        whole = clamped < 0.0f && down == clamped ? down - 1.0f : down;
        i = static_cast<int>(whole);
    } else {
        i = static_cast<int>(clamped) - (clamped < 0.0f ? 1 : 0);
        whole = static_cast<float>(i);
    }
    const float f = clamped - whole;
    const float powerOfTwo = floatOf(static_cast<std::uint32_t>(i + 127) << 23);
    const float y = (((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f) * powerOfTwo;
    return t < -126.0f ? 0.0f : (t == t ? y : t);
}

// Below this the omega estimate is 0.
constexpr float kOmegaZeroBelow = -3.3414595f;

inline float omegaOf(float a) {
    const float cubic = ((0.047759313f - 0.0013142931f * a) * a + 0.36319527f) * a + 0.63131833f;
    const float large = a - logOf(a);
    return a < kOmegaZeroBelow ? 0.0f : (a < 8.0f ? cubic : large);
}

} // namespace

float DiodeClipper::fastLog(float a) {
    return logOf(a);
}

float DiodeClipper::fastExp(float x) {
    return expOf<false>(x);
}

float DiodeClipper::wrightOmegaEstimate(float a) {
    return omegaOf(a);
}

namespace {

// The coefficients of one step of process.
struct StepCoefficients {
    float k1;
    float k2;
    float k3;
    float k4;
    float k5;
    float nVt;
    float minusFourFs;
    float stateWeight;
};

// One sample. A sample is one chain of dependent operations, so the products with the sign σ
// (+1, -1 or 0) are selected rather than multiplied where that is exact: σ·k3 and σ·k4 are k,
// -k or +0, and ω·σ is ω, -ω or ω·0.
template <bool kRoundInstruction>
inline __attribute__((always_inline)) float stepBody(float x, float& state, const StepCoefficients& c) {
    const float p = x * c.k1 - state;
    const bool positive = p > 0.0f;
    const bool negative = p < 0.0f;
    const float sigmaK3 = positive ? c.k3 : (negative ? -c.k3 : 0.0f);
    const float sigmaK4 = positive ? c.k4 : (negative ? -c.k4 : 0.0f);
    const float q = sigmaK3 + p * c.k2;
    const float a = sigmaK4 * q + c.k5;
    float omega;
    if (a < kOmegaZeroBelow) {
        // The estimate is +0 here, and the Newton step from it, 0 - (0 - e) / 1, is e exactly;
        // the division and the two subtractions are left off the chain.
        omega = expOf<kRoundInstruction>(a);
    } else {
        const float w = omegaOf(a);
        // One Newton step on w - exp(a - w) = 0, with the derivative taken as w + 1.
        const float e = expOf<kRoundInstruction>(a - w);
        omega = w - (w - e) / (w + 1.0f);
    }
    const float omegaSigma = positive ? omega : (negative ? -omega : omega * 0.0f);
    const float y = q - omegaSigma * c.nVt;
    state = y * c.minusFourFs - state * c.stateWeight;
    return y;
}

__attribute__((target("avx2"))) float stepWithRounding(float x, float& state, const StepCoefficients& c) {
    return stepBody<true>(x, state, c);
}

float stepPlain(float x, float& state, const StepCoefficients& c) {
    return stepBody<false>(x, state, c);
}

// A block keeps the state in a register from sample to sample (no store and reload on the chain).
// The AVX2 functions are chosen once at load time (kHasAvx2).
template <bool kRoundInstruction>
inline __attribute__((always_inline)) void blockBody(const float* in, float* out, int count, float& state,
                                                     const StepCoefficients& coefficients) {
    // Local copies: the stores to out could otherwise alias them and force a reload per sample.
    const StepCoefficients c = coefficients;
    float s = state;
    for (int i = 0; i < count; ++i) {
        out[i] = stepBody<kRoundInstruction>(in[i], s, c);
    }
    state = s;
}

__attribute__((target("avx2"))) void blockWithRounding(const float* in, float* out, int count, float& state,
                                                       const StepCoefficients& c) {
    blockBody<true>(in, out, count, state, c);
}

void blockPlain(const float* in, float* out, int count, float& state, const StepCoefficients& c) {
    blockBody<false>(in, out, count, state, c);
}

const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

} // namespace

float DiodeClipper::process(float x) {
    const StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_, stateWeight_};
    return kHasAvx2 ? stepWithRounding(x, state_, c) : stepPlain(x, state_, c);
}

void DiodeClipper::processBlock(const float* in, float* out, int count) {
    const StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_, stateWeight_};
    if (kHasAvx2) {
        blockWithRounding(in, out, count, state_, c);
    } else {
        blockPlain(in, out, count, state_, c);
    }
}

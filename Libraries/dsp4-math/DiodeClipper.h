#pragma once

#include "dsp4-math/TargetClones.h"

#include <cstdint>
#include <cstring>

// +1 above 0, -1 below 0, 0 otherwise (NaN included).
inline int sign(float x) {
    return x > 0.0f ? 1 : (x < 0.0f ? -1 : 0);
}

// RC low-pass loaded by an anti-parallel diode pair, discretised with the trapezoidal rule and
// solved per sample in closed form: the implicit diode equation
//   (2fs + 1/RC)·y = x/RC - s - σ·(Is/C)·(exp(σ·y/(n·Vt)) - 1),   σ = sign of the drive
// is rewritten as y = q - σ·n·Vt·ω(a) with the Wright omega function ω (ω + ln ω = a). ω is
// estimated by a cubic (or a - ln a for large a) and refined by one Newton step; the logarithm
// and the exponential inside are polynomial approximations on the float bit pattern, so a
// sample costs no iteration and no library call. Owners run it at their oversampled rate.
//
// No argument is checked: owners pass positive R, C, Is, n, Vt and fs. There is no reset;
// a new object starts from a zero state.
class DiodeClipper {
public:
    DiodeClipper(float resistanceOhm, float capacitanceF, float saturationCurrentA, float ideality, float sampleRate,
                 float thermalVoltage);

    float process(float x);
    // process over count samples (out may equal in); the same output, sample for sample.
    void processBlock(const float* in, float* out, int count);
    // out[i] = process(before(in[i])) over count samples (out may equal in): a stage in front of
    // the clipper run in the same pass, sample by sample, so the stage's own recursion overlaps the
    // clipper's chain. The same output as running before over the block and then processBlock.
    template <class Before> void processBlockAfter(const float* in, float* out, int count, Before& before);

    // The two approximations, exposed for their tests.
    static float wrightOmegaEstimate(float a);
    static float fastLog(float a);
    static float fastExp(float x);

private:
    float sampleRate_;
    float r_;
    float c_;
    float is_;
    float n_;
    float vt_;
    float nVt_;
    float stateWeight_;
    float k1_; // 1/(R·C)
    float k2_; // R·C/(2fs·R·C + 1)
    float k3_; // R·Is/(2fs·R·C + 1)
    float k4_; // 1/(n·Vt)
    float k5_; // ln(R·Is/(n·Vt·(2fs·R·C + 1)))
    float minusFourFs_;
    float state_ = 0.0f;
};

// The clipper's sample step, shared by its block forms (here for processBlockAfter's template).
namespace diode_clipper {

inline std::uint32_t bitsOf(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float floatOf(std::uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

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

template <bool kRoundInstruction, class Before>
inline __attribute__((always_inline)) void blockAfterBody(const float* in, float* out, int count, float& state,
                                                          const StepCoefficients& coefficients, Before& before) {
    const StepCoefficients c = coefficients;
    float s = state;
    for (int i = 0; i < count; ++i) {
        out[i] = stepBody<kRoundInstruction>(before(in[i]), s, c);
    }
    state = s;
}

template <class Before>
__attribute__((target("avx2"))) void blockAfterWithRounding(const float* in, float* out, int count, float& state,
                                                            const StepCoefficients& c, Before& before) {
    blockAfterBody<true>(in, out, count, state, c, before);
}

template <class Before>
void blockAfterPlain(const float* in, float* out, int count, float& state, const StepCoefficients& c, Before& before) {
    blockAfterBody<false>(in, out, count, state, c, before);
}

} // namespace diode_clipper

template <class Before> void DiodeClipper::processBlockAfter(const float* in, float* out, int count, Before& before) {
    const diode_clipper::StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_, stateWeight_};
    if (dsp4HasAvx2()) {
        diode_clipper::blockAfterWithRounding(in, out, count, state_, c, before);
    } else {
        diode_clipper::blockAfterPlain(in, out, count, state_, c, before);
    }
}

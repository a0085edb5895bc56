#pragma once

#include "dsp4-math/TargetClones.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    [[maybe_unused]] float sampleRate_; // kept with the design values; the coefficients read 2fs
    float r_;
    float c_;
    float is_;
    float n_;
    float vt_;
    float nVt_;
    float twoFs_;          // 2fs, the trapezoidal rule's integrator gain
    // Kept with the design values; the state update below reads -4fs and subtracts the old state
    // itself (its weight of 1 changes nothing).
    [[maybe_unused]] float minusTwoFs_;     // -2fs
    [[maybe_unused]] float oldStateWeight_; // 1.0: the weight of the old state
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

// The mantissa of a as a float in [1, 2): the bit operations done in the vector registers where
// they exist, so the value does not cross to the integer registers and back on the chain.
inline float mantissaOf(float a) {
#if defined(__SSE2__)
    const __m128 bits = _mm_set_ss(a);
    const __m128 mantissa = _mm_and_ps(bits, _mm_castsi128_ps(_mm_set1_epi32(0x007FFFFF)));
    return _mm_cvtss_f32(_mm_or_ps(mantissa, _mm_set1_ps(1.0f)));
#else
    return floatOf((bitsOf(a) & 0x007FFFFFu) | 0x3F800000u);
#endif
}

// The bodies of fastLog, fastExp and wrightOmegaEstimate, inlined into the sample step: a
// sample is one chain of dependent operations, and calls on it cost their spills and reloads.
inline float logOf(float a) {
    const std::uint32_t bits = bitsOf(a);
    const float m = mantissaOf(a);
    const float e = static_cast<float>(static_cast<int>((bits >> 23) & 0xFFu) - 127);
    const float log2a = ((0.16404256f * m - 1.0988653f) * m + 3.148298f) * m + e - 2.2134752f;
    return 0.6931472f * log2a;
}

// fastExp. Its integer part of t = x·log2(e) is int(t), one lower below zero (so a negative
// whole t counts one lower than floor). With the rounding instruction (the AVX2 path) it is
// formed as floor(t), one lower for a negative whole t: exactly the float of that integer,
// without the two conversions on the chain.
//
// Below t = -126 the result is 0 and a NaN comes out as itself; both leave by a branch before
// any conversion to int (undefined for them), so the usual sample carries no clamp and no final
// select on its chain. The adjust for a negative whole t is a branch too: it is almost never
// taken, and its compare stays off the chain.
template <bool kRoundInstruction> inline __attribute__((always_inline)) float expOf(float x) {
    const float t = x * 1.442695f;
    if (__builtin_expect(!(t >= -126.0f), 0)) {
        return t == t ? 0.0f : t;
    }
    float whole;
    int i;
    if (kRoundInstruction) {
        whole = __builtin_floorf(t);
        // floor(t) is t where it is not below t (t is no NaN here): one ordered compare and a jump,
        // where an equality would also test for the unordered case on every sample.
        if (__builtin_expect(t < 0.0f && !(whole < t), 0)) {
            whole = whole - 1.0f;
        }
        i = static_cast<int>(whole);
    } else {
        i = static_cast<int>(t) - (t < 0.0f ? 1 : 0);
        whole = static_cast<float>(i);
    }
    const float f = t - whole;
    const float powerOfTwo = floatOf(static_cast<std::uint32_t>(i + 127) << 23);
    return (((0.07944154f * f + 0.22741129f) * f + 0.6931472f) * f + 1.0f) * powerOfTwo;
}

// Below this the omega estimate is 0.
constexpr float kOmegaZeroBelow = -3.3414595f;

inline float omegaCubic(float a) {
    return ((0.047759313f - 0.0013142931f * a) * a + 0.36319527f) * a + 0.63131833f;
}

inline float omegaOf(float a) {
    return a < kOmegaZeroBelow ? 0.0f : (a < 8.0f ? omegaCubic(a) : a - logOf(a));
}

// One Newton step from the estimate w on w - exp(a - w) = 0, with the derivative taken as w + 1.
template <bool kRoundInstruction> inline __attribute__((always_inline)) float newtonFrom(float w, float a) {
    const float e = expOf<kRoundInstruction>(a - w);
    return w - (w - e) / (w + 1.0f);
}

// ω(a): the estimate refined by one Newton step. Each range of a takes its own branch (a changes
// range only a few times a cycle of the signal), so only that range's estimate is on the chain.
template <bool kRoundInstruction> inline __attribute__((always_inline)) float omegaRefined(float a) {
    if (a < kOmegaZeroBelow) {
        // The estimate is +0 here, and the Newton step from it, 0 - (0 - e) / 1, is e exactly;
        // the division and the two subtractions are left off the chain.
        return expOf<kRoundInstruction>(a);
    }
    if (a < 8.0f) {
        return newtonFrom<kRoundInstruction>(omegaCubic(a), a);
    }
    // A NaN comes here, as it takes the large estimate.
    return newtonFrom<kRoundInstruction>(a - logOf(a), a);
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
};

// One sample. A sample is one chain of dependent operations, so the products with the sign σ
// (+1, -1 or 0) are not multiplied where that is exact: σ·k3 and σ·k4 are k, -k or +0, and ω·σ
// is ω, -ω or ω·0. The sign takes a branch (it changes only where the drive crosses zero), so
// neither its compares nor a select sit on the chain.
template <bool kRoundInstruction>
inline __attribute__((always_inline)) float stepBody(float x, float& state, const StepCoefficients& c) {
    const float p = x * c.k1 - state;
    float y;
    if (p > 0.0f) {
        const float q = c.k3 + p * c.k2;
        const float a = c.k4 * q + c.k5;
        y = q - omegaRefined<kRoundInstruction>(a) * c.nVt;
    } else if (p < 0.0f) {
        const float q = -c.k3 + p * c.k2;
        const float a = -c.k4 * q + c.k5;
        y = q - (-omegaRefined<kRoundInstruction>(a)) * c.nVt;
    } else {
        // p is ±0 or NaN: σ is 0.
        const float q = 0.0f + p * c.k2;
        const float a = 0.0f * q + c.k5;
        y = q - omegaRefined<kRoundInstruction>(a) * 0.0f * c.nVt;
    }
    state = y * c.minusFourFs - state;
    return y;
}

template <bool kRoundInstruction, class Before>
inline __attribute__((always_inline)) void blockAfterBody(const float* in, float* out, int count, float& state,
                                                          const StepCoefficients& coefficients, Before& before) {
    const StepCoefficients c = coefficients;
    float s = state;
    // A copy-assignable stage (a plain struct, unlike a lambda) steps on a local copy handed back
    // at the end: through the reference, every store to out could change its state, which would
    // then be stored and read back each sample.
    if constexpr (std::is_copy_assignable_v<Before>) {
        Before stage = before;
        for (int i = 0; i < count; ++i) {
            out[i] = stepBody<kRoundInstruction>(stage(in[i]), s, c);
        }
        before = stage;
    } else {
        for (int i = 0; i < count; ++i) {
            out[i] = stepBody<kRoundInstruction>(before(in[i]), s, c);
        }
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
    const diode_clipper::StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_};
    if (dsp4HasAvx2()) {
        diode_clipper::blockAfterWithRounding(in, out, count, state_, c, before);
    } else {
        diode_clipper::blockAfterPlain(in, out, count, state_, c, before);
    }
}

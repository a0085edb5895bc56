/*
 * Turns the circuit values into step coefficients and runs the clipper per sample or per block.
 * Both entry points pack the coefficients, pick the AVX2 or the plain build of the header's step,
 * and carry the result on in state_. The coefficients are computed in the constructor alone, so
 * another part value or sample rate takes a new object.
 */
#include "dsp4-math/DiodeClipper.h"

#include <cmath>

DiodeClipper::DiodeClipper(float resistanceOhm, float capacitanceF, float saturationCurrentA, float ideality,
                           float sampleRate, float thermalVoltage)
    : sampleRate_(sampleRate), r_(resistanceOhm), c_(capacitanceF), is_(saturationCurrentA), n_(ideality),
      vt_(thermalVoltage), nVt_(ideality * thermalVoltage), twoFs_(2.0f * sampleRate),
      minusTwoFs_(-2.0f * sampleRate), oldStateWeight_(1.0f), minusFourFs_(-4.0f * sampleRate) {
    // The products and quotients are formed in double and rounded to float once, at the end.
    const double rc = static_cast<double>(r_) * c_;
    const double denominator = static_cast<double>(twoFs_) * rc + 1.0;
    const double nVt = static_cast<double>(n_) * vt_;
    k1_ = static_cast<float>(1.0 / rc);
    k2_ = static_cast<float>(rc / denominator);
    k3_ = static_cast<float>(static_cast<double>(r_) * is_ / denominator);
    k4_ = static_cast<float>(1.0 / nVt);
    // Folding this factor into a logarithm lets the step add it to q/(n·Vt) as the omega argument,
    // instead of multiplying an exponential. It needs a positive R, Is, n and Vt.
    k5_ = static_cast<float>(std::log(static_cast<double>(r_) * is_ / (nVt * denominator)));
}

// The sign bit is ignored, so -2 gives the same as 2, about 0.693; 0 gives about -88 and not minus
// infinity.
float DiodeClipper::fastLog(float a) {
    return diode_clipper::logOf(a);
}

// For x = -1, t is about -1.4427, the integer part -2 and the fraction 0.5573, giving 1.4707 / 4,
// about 0.3677.
float DiodeClipper::fastExp(float x) {
    return diode_clipper::expOf<false>(x);
}

// The estimate before the Newton step: at 0 it gives 0.6313, which that step brings to about
// 0.570, against a true value of 0.5671.
float DiodeClipper::wrightOmegaEstimate(float a) {
    return diode_clipper::omegaOf(a);
}

namespace {

using diode_clipper::stepBody;
using diode_clipper::StepCoefficients;

// The target attribute lets floor compile to a single instruction; call this only after
// dsp4HasAvx2() has returned true.
__attribute__((target("avx2"))) float stepWithRounding(float x, float& state, const StepCoefficients& c) {
    return stepBody<true>(x, state, c);
}

float stepPlain(float x, float& state, const StepCoefficients& c) {
    return stepBody<false>(x, state, c);
}

// A block keeps the state in a register from sample to sample (no store and reload on the chain).
// The AVX2 functions are chosen once at load time (dsp4HasAvx2()).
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

} // namespace

float DiodeClipper::process(float x) {
    // The values are matched to the struct by position, and all are floats, so a swapped pair
    // would still compile.
    const StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_};
    return dsp4HasAvx2() ? stepWithRounding(x, state_, c) : stepPlain(x, state_, c);
}

void DiodeClipper::processBlock(const float* in, float* out, int count) {
    const StepCoefficients c{k1_, k2_, k3_, k4_, k5_, nVt_, minusFourFs_};
    if (dsp4HasAvx2()) {
        blockWithRounding(in, out, count, state_, c);
    } else {
        blockPlain(in, out, count, state_, c);
    }
}

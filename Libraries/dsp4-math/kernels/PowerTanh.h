#pragma once

#include <cmath>
#include <cstring>

#include "dsp4-math/EightLanes.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/TargetClones.h"

// A saturation curve through the fast exponent and logarithm of OnePoleMath.h: with c = min(|u|, 64),
//
//   y = sign(u)·(2 / (1 + 2^(log2 e · -2.2 · 2^(e · log2 c))) - 1),  0 where c is not above 0,
//
// that is tanh(1.1·c^e) in fastLog2 and fastPow2. The limit at 64 changes no value: for every
// exponent from 0.5 to 2 the curve is exactly 1 in float from |u| = 58 at the latest, and stays 1
// for larger inputs. It is there for inputs far beyond it (an infinity, or |u| past about 1e20
// at exponent 2), whose fastPow2 argument would overflow the integer conversion of its bit pattern
// and give a value that is no part of the curve. plain is one value (the readable reference);
// eight takes eight values and their exponents in the lanes of one vector, each lane plain's steps
// in their order. Every intermediate is within the 32-bit integer range for exponents up to 2, so
// the vector conversions give the scalar ones' values and both forms the same bits. eight is
// inline, so it takes the encodings of each build of its caller.
namespace powertanh {

inline float plain(float u, float exponent) {
    const float magnitude = std::fabs(u);
    const float c = 64.0f < magnitude ? 64.0f : magnitude;
    if (!(c > 0.0f)) {
        return 0.0f;
    }
    const float shaped = fastPow2(exponent * fastLog2(c));
    const float tail = fastPow2(onepole::kLog2E * (-2.2f * shaped));
    const float y = 2.0f / (1.0f + tail) - 1.0f;
    return u > 0.0f ? y : -y;
}

DSP4_ALWAYS_INLINE inline void eight(const float* input, const float* exponent, float* output) {
    // Vectors pass by reference only (as in EightLanes.h).
    const auto bitsToFloat = [](lanes::Vec& v, const lanes::VecMask& bits) DSP4_ALWAYS_INLINE {
        std::memcpy(&v, &bits, sizeof v);
    };
    lanes::Vec u;
    lanes::Vec e;
    lanes::loadVec(u, input);
    lanes::loadVec(e, exponent);
    lanes::Vec magnitude;
    lanes::absVec(magnitude, u);
    const lanes::Vec limit = lanes::Vec{} + 64.0f;
    const lanes::Vec zero = lanes::Vec{};
    const lanes::Vec one = lanes::Vec{} + 1.0f;
    const lanes::Vec c = limit < magnitude ? limit : magnitude;
    const auto pow2 = [&](lanes::Vec& result, const lanes::Vec& p) DSP4_ALWAYS_INLINE {
        const lanes::Vec floorLimit = lanes::Vec{} - 126.0f;
        const lanes::Vec clipped = p >= floorLimit ? p : floorLimit;
        const lanes::Vec offset = clipped < zero ? one : zero;
        const lanes::VecMask whole = __builtin_convertvector(clipped, lanes::VecMask);
        const lanes::Vec z = clipped - __builtin_convertvector(whole, lanes::Vec) + offset;
        const lanes::Vec v = (clipped + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f;
        bitsToFloat(result, __builtin_convertvector(v, lanes::VecMask));
    };
    lanes::VecMask bits;
    std::memcpy(&bits, &c, sizeof bits);
    lanes::Vec m;
    bitsToFloat(m, (bits & 0x007FFFFF) | 0x3F000000);
    const lanes::Vec log2c = __builtin_convertvector(bits, lanes::Vec) * 1.1920929e-7f - 124.22552f - 1.4980303f * m -
                             1.72588f / (0.35208872f + m);
    lanes::Vec shaped;
    pow2(shaped, e * log2c);
    lanes::Vec tail;
    pow2(tail, onepole::kLog2E * (-2.2f * shaped));
    lanes::Vec y = 2.0f / (1.0f + tail) - 1.0f;
    y = u > zero ? y : -y;
    y = c > zero ? y : zero;
    lanes::storeVec(output, y);
}

} // namespace powertanh

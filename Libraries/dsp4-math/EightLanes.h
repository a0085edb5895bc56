#pragma once

#include <cstdint>
#include <cstring>

// Eight lanes in a vector register (GCC's vector extension; the default build splits each
// operation into two SSE halves), for loops that mix vector work with a scalar chain.
namespace lanes {

using Vec = float __attribute__((vector_size(32)));
using VecMask = std::int32_t __attribute__((vector_size(32)));

// Vectors pass by reference only: a vector argument or result of this size would take another
// calling convention in the AVX2 build than in the default one.
inline void loadVec(Vec& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
}

inline void storeVec(float* p, const Vec& v) {
    std::memcpy(p, &v, sizeof v);
}

inline void absVec(Vec& out, const Vec& v) {
    VecMask bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7FFFFFFF;
    std::memcpy(&out, &bits, sizeof out);
}

} // namespace lanes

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

// s plus the first `count` lanes of v, added one after another in lane order: the sum a voice
// loop forms adding each voice's output in turn.
inline __attribute__((always_inline)) float addLanes(float s, const Vec& v, int count) {
    if (count == 8) {
        return s + v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6] + v[7];
    }
    for (int k = 0; k < count; ++k) {
        s += v[k];
    }
    return s;
}

// One sample of BqBandPassComplex::process in every lane, before the gain correction: x in,
// the histories advanced, the second section's new output left in o1r and o1i.
inline __attribute__((always_inline)) void bandPassStep(const Vec& x, const Vec& b0, const Vec& b1, const Vec& b2,
                                                        const Vec& a1, const Vec& minusTwoIm, const Vec& squareRe,
                                                        const Vec& squareIm, Vec& x1, Vec& x2, Vec& s1r, Vec& s1i,
                                                        Vec& s2r, Vec& s2i, Vec& o1r, Vec& o1i, Vec& o2r, Vec& o2i) {
    const Vec n = b0 * x + b1 * x1 + b2 * x2;
    const Vec sr = n - (a1 * s1r - minusTwoIm * s1i) - (squareRe * s2r - squareIm * s2i);
    const Vec si = -minusTwoIm * s1r - a1 * s1i - (squareIm * s2r + squareRe * s2i);
    const Vec m = b0 * sr + b1 * s1r + b2 * s2r;
    const Vec orr = m - (a1 * o1r - minusTwoIm * o1i) - (squareRe * o2r - squareIm * o2i);
    const Vec oi = -minusTwoIm * o1r - a1 * o1i - (squareIm * o2r + squareRe * o2i);
    x2 = x1;
    x1 = x;
    s2r = s1r;
    s2i = s1i;
    s1r = sr;
    s1i = si;
    o2r = o1r;
    o2i = o1i;
    o1r = orr;
    o1i = oi;
}

} // namespace lanes

#pragma once

#include <cstring>
#include <functional>

// The block hooks' shared steps: the average of the two inputs, and one mono block copied to
// both outputs. Every unit whose hook sums to mono (the Lightspeed and the tape echoes among them)
// runs the one same stage: dst[i] = (left[i] + right[i]) * 0.5 in order over the count, nothing for
// a count of 0, and four-lane sums over whole blocks of 16 from 16 samples on when dst overlaps
// neither input, with the scalar loop's bits. The unit classes are written from the catalogue by
// modelgen.py; a unit whose hook mixes its own inputs ("mix" in its family file: the SD1,
// KlonCentaur and ZenDrive drives, the ten-band mono equaliser) gets a static mixToMono in its
// generated file, over sumToMono below, so each copy runs these same sums. The CorlanSablin amps'
// copy runs the amp units' averageToMono (dsp4-math/VectorOps.h) instead: the same sums, in the
// gain helpers' schedule (whole 16s, then fours, then one by one).
namespace acd {

namespace monomix {

// Four samples in one vector register; loads and stores through memcpy, so no alignment is
// assumed. Lane by lane the sums and products are the scalar ones, so a sample's bits do not
// depend on the path that computed it.
using Lanes = float __attribute__((vector_size(16)));

inline Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// Whether the n samples at dst lie apart from the n samples at x.
inline bool apart(const float* dst, const float* x, int n) {
    return !std::less<const float*>()(dst, x + n) || !std::less<const float*>()(x, dst + n);
}

// dst[i] = (a[i] + b[i]) * 0.5 over the whole blocks of 16 of n samples, each block as four
// four-lane sums; returns the samples done (the caller finishes the rest one by one). Only for a
// dst that overlaps neither input: a block read before it is written would otherwise miss samples
// the in-order sum has already replaced.
inline int averageBlocksOf16(float* dst, const float* a, const float* b, int n) {
    const Lanes half = {0.5f, 0.5f, 0.5f, 0.5f};
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        for (int quad = i; quad < i + 16; quad += 4) {
            store(dst + quad, (load(a + quad) + load(b + quad)) * half);
        }
    }
    return i;
}

} // namespace monomix

// dst[i] = (a[i] + b[i]) * 0.5 for i < n (nothing for 0 or less): the sum of the hooks that write
// the mono block into a buffer their algorithm then runs in place (the Lightspeed's). From 16
// samples on, and when dst overlaps neither input, whole blocks of 16 go four samples at a time
// (four four-lane sums a block) and the rest one by one; each sample's bits are the same either way.
inline void sumToMono(float* dst, const float* a, const float* b, int n) {
    if (n <= 0) {
        return;
    }
    int i = 0;
    if (n >= 16 && monomix::apart(dst, a, n) && monomix::apart(dst, b, n)) {
        i = monomix::averageBlocksOf16(dst, a, b, n);
    }
    for (; i < n; ++i) {
        dst[i] = (a[i] + b[i]) * 0.5f;
    }
}

// mono[i] = (inLeft[i] + inRight[i]) * 0.5 for i < frames (nothing for 0 or less), with the same
// schedule as sumToMono: four-lane sums from 16 samples on when mono overlaps neither input, one
// by one otherwise; the result is the plain loop's.
inline void mixToMono(float* mono, const float* inLeft, const float* inRight, int frames) {
    sumToMono(mono, inLeft, inRight, frames);
}

inline void copyToBoth(const float* mono, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = mono[i];
        outRight[i] = mono[i];
    }
}

} // namespace acd

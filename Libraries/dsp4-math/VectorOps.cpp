#include "dsp4-math/VectorOps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Four lanes: one SSE register on the default target (wider vectors without AVX are split
// poorly, comparisons lane by lane). Loads and stores go through memcpy, so no alignment is
// assumed; each turn reads its elements before it writes them, so in place is safe.
using Float4 = float __attribute__((vector_size(16)));
using Mask4 = std::int32_t __attribute__((vector_size(16)));

inline Float4 load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Float4 v) {
    std::memcpy(p, &v, sizeof v);
}

inline Float4 splat4(float x) {
    return Float4{x, x, x, x};
}

inline Mask4 bits4(const float* p) {
    Mask4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool disjoint(const float* in, const float* out, std::size_t count) {
    const auto a = reinterpret_cast<std::uintptr_t>(in);
    const auto b = reinterpret_cast<std::uintptr_t>(out);
    const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(float);
    return a + bytes <= b || b + bytes <= a;
}

} // namespace

// Both helpers: with 16 samples or more and buffers apart, 16 samples a turn (four 4-wide steps)
// up to the count rounded down to 16; then, and from the start otherwise, 4 a turn; then one by
// one. Each 4-wide step reads its four samples before it writes them, so in place (dst == src)
// gives the plain loop's result; so do buffers apart.
void vectorScale(float* dst, const float* src, float gain, unsigned count) {
    std::size_t i = 0;
    const std::size_t n = count;
    const Float4 g4 = splat4(gain);
    if (n >= 16 && disjoint(src, dst, n)) {
        for (; i + 16 <= n; i += 16) {
            const Float4 y0 = g4 * load4(src + i);
            const Float4 y1 = g4 * load4(src + i + 4);
            const Float4 y2 = g4 * load4(src + i + 8);
            const Float4 y3 = g4 * load4(src + i + 12);
            store4(dst + i, y0);
            store4(dst + i + 4, y1);
            store4(dst + i + 8, y2);
            store4(dst + i + 12, y3);
        }
    }
    for (; i + 4 <= n; i += 4) {
        store4(dst + i, g4 * load4(src + i));
    }
    for (; i < n; ++i) {
        dst[i] = gain * src[i];
    }
}

void vectorScaleAdd(float* dst, const float* src, float gain, unsigned count) {
    std::size_t i = 0;
    const std::size_t n = count;
    const Float4 g4 = splat4(gain);
    if (n >= 16 && disjoint(src, dst, n)) {
        for (; i + 16 <= n; i += 16) {
            for (std::size_t k = 0; k < 16; k += 4) {
                store4(dst + i + k, load4(dst + i + k) + g4 * load4(src + i + k));
            }
        }
    }
    for (; i + 4 <= n; i += 4) {
        const Float4 s4 = load4(src + i);
        store4(dst + i, load4(dst + i) + g4 * s4);
    }
    for (; i < n; ++i) {
        dst[i] += gain * src[i];
    }
}

// The schedule of vectorScale: 16 a turn when out lies apart from both inputs, then 4 a turn, then
// one by one. Each 4-wide step reads its samples of a and b before it writes out, so out equal to
// a or b gives the plain loop's result; an out one to three samples ahead of an input goes one by
// one from the start, as the plain loop does.
void averageToMono(float* out, const float* a, const float* b, int count) {
    std::size_t i = 0;
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    const Float4 half = splat4(0.5f);
    if (startsWithinFourAhead(a, out) || startsWithinFourAhead(b, out)) {
        for (; i < n; ++i) {
            out[i] = (a[i] + b[i]) * 0.5f;
        }
        return;
    }
    if (n >= 16 && disjoint(a, out, n) && disjoint(b, out, n)) {
        for (; i + 16 <= n; i += 16) {
            const Float4 y0 = (load4(a + i) + load4(b + i)) * half;
            const Float4 y1 = (load4(a + i + 4) + load4(b + i + 4)) * half;
            const Float4 y2 = (load4(a + i + 8) + load4(b + i + 8)) * half;
            const Float4 y3 = (load4(a + i + 12) + load4(b + i + 12)) * half;
            store4(out + i, y0);
            store4(out + i + 4, y1);
            store4(out + i + 8, y2);
            store4(out + i + 12, y3);
        }
    }
    for (; i + 4 <= n; i += 4) {
        store4(out + i, (load4(a + i) + load4(b + i)) * half);
    }
    for (; i < n; ++i) {
        out[i] = (a[i] + b[i]) * 0.5f;
    }
}

void vectorMix(const float* a, float ga, const float* b, float gb, float* out, int count) {
    int i = 0;
    const Float4 ga4 = splat4(ga);
    const Float4 gb4 = splat4(gb);
    for (; i + 8 <= count; i += 8) {
        const Float4 y0 = load4(a + i) * ga4 + load4(b + i) * gb4;
        const Float4 y1 = load4(a + i + 4) * ga4 + load4(b + i + 4) * gb4;
        store4(out + i, y0);
        store4(out + i + 4, y1);
    }
    for (; i < count; ++i) {
        out[i] = a[i] * ga + b[i] * gb;
    }
}

bool vectorExceedsUnity(const float* in, int count) {
    int i = 0;
    const Float4 one = splat4(1.0f);
    const Float4 minusOne = splat4(-1.0f);
    Mask4 beyond = {};
    for (; i + 8 <= count; i += 8) {
        const Float4 x0 = load4(in + i);
        const Float4 x1 = load4(in + i + 4);
        beyond |= (x0 > one) | (x0 < minusOne) | (x1 > one) | (x1 < minusOne); // false for NaN
    }
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        any = any || beyond[k] != 0;
    }
    for (; i < count; ++i) {
        any = any || in[i] > 1.0f || in[i] < -1.0f;
    }
    return any;
}

bool vectorOutsideUnity(const float* in, int count) {
    // The bits of |x| as a signed integer lie above those of 1 exactly when |x| > 1, x is infinite
    // or x is a NaN: one mask, one integer comparison.
    const Mask4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    const Mask4 one = {0x3f800000, 0x3f800000, 0x3f800000, 0x3f800000};
    int i = 0;
    Mask4 outside = {};
    for (; i + 8 <= count; i += 8) {
        outside |= ((bits4(in + i) & magnitude) > one) | ((bits4(in + i + 4) & magnitude) > one);
    }
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        any = any || outside[k] != 0;
    }
    for (; i < count; ++i) {
        any = any || !(in[i] <= 1.0f && in[i] >= -1.0f);
    }
    return any;
}

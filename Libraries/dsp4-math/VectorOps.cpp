#include "dsp4-math/VectorOps.h"

#include <cstdint>

namespace {

bool disjoint(const float* in, const float* out, int count) {
    const auto a = reinterpret_cast<std::uintptr_t>(in);
    const auto b = reinterpret_cast<std::uintptr_t>(out);
    const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(float);
    return a + bytes <= b || b + bytes <= a;
}

} // namespace

void vectorScale(const float* in, float* out, float g, int count) {
    int i = 0;
    if (disjoint(in, out, count)) {
        for (; i + 16 <= count; i += 16) {
            for (int k = 0; k < 16; ++k) {
                out[i + k] = g * in[i + k];
            }
        }
    }
    for (; i < count; ++i) {
        out[i] = g * in[i];
    }
}

void vectorScaleAdd(const float* in, float* out, float g, int count) {
    int i = 0;
    if (disjoint(in, out, count)) {
        for (; i + 16 <= count; i += 16) {
            for (int k = 0; k < 16; ++k) {
                out[i + k] += g * in[i + k];
            }
        }
    }
    for (; i < count; ++i) {
        out[i] += g * in[i];
    }
}

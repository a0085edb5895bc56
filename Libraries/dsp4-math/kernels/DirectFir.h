#pragma once

#include <cstring>

// A direct-form FIR over a run of samples: out[j] = sum over k in [0, taps) of h[k]·x[j - k], each
// sum from 0 in the order of k, where x holds the taps - 1 samples before x[0] (the owner's
// history). runPlain is that sum output by output (the readable reference); run forms sixteen
// outputs at a time, one running sum a vector lane, each lane the plain sum's additions in its
// order, so both give the same bits; the last outputs past a whole sixteen go as runPlain. out must
// not overlap x. Inline: the owner's block runs it where it is built.
namespace directfir {

inline void runPlain(const float* h, int taps, const float* x, float* out, int count) {
    for (int j = 0; j < count; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < taps; ++k) {
            sum += h[k] * x[j - k];
        }
        out[j] = sum;
    }
}

inline void run(const float* h, int taps, const float* x, float* out, int count) {
    // Four floats, loaded and stored through memcpy at any alignment.
    typedef float Quad __attribute__((vector_size(16)));
    const auto load = [](const float* p) {
        Quad q;
        std::memcpy(&q, p, sizeof q);
        return q;
    };
    const auto store = [](float* p, Quad q) { std::memcpy(p, &q, sizeof q); };
    int j = 0;
    for (; j + 16 <= count; j += 16) {
        Quad a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (int k = 0; k < taps; ++k) {
            const Quad c = Quad{} + h[k];
            const float* s = x + j - k;
            a0 += c * load(s);
            a1 += c * load(s + 4);
            a2 += c * load(s + 8);
            a3 += c * load(s + 12);
        }
        store(out + j, a0);
        store(out + j + 4, a1);
        store(out + j + 8, a2);
        store(out + j + 12, a3);
    }
    runPlain(h, taps, x + j, out + j, count - j);
}

} // namespace directfir

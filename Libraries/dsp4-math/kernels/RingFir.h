#pragma once

#include <cstring>

// A fixed FIR of Taps taps (a multiple of eight, at most 128) over a ring of its last Taps inputs
// written backwards: per input, h[writePosition] = input, then the output, in which tap i reads
// h[(writePosition + i) mod Taps], then writePosition moves back by one. The products go into
// eight partial sums, lane j taking the taps i = j (mod 8) in turn, and the output is
// ((s0 + s4) + (s1 + s5)) + ((s2 + s6) + (s3 + s7)). runPlain is that sum tap by tap (the
// readable reference); run forms the eight sums in the lanes of one vector, each lane the plain
// form's additions in its order, so both give the same bits. run reads the taps before the ring's
// wrap and those after it as two runs, one body for each group of eight the wrap falls in (so
// that every group's read is a fixed step), and the group that holds the wrap from a copy of the
// ring's last eight and first eight inputs side by side (the seam). Inline: the owner's block
// runs it and so takes the encodings of each build it chooses.
namespace ringfir {

template <int Taps> inline float outputPlain(const float* c, const float* h, int writePosition) {
    float sums[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < Taps; ++i) {
        sums[i % 8] += c[i] * h[(writePosition + i) % Taps];
    }
    return ((sums[0] + sums[4]) + (sums[1] + sums[5])) + ((sums[2] + sums[6]) + (sums[3] + sums[7]));
}

namespace detail {

typedef float Eight __attribute__((vector_size(32)));

// sums += c[0..7] x x[0..7].
__attribute__((always_inline)) inline void addGroup(Eight& sums, const float* c, const float* x) {
    Eight a;
    Eight b;
    std::memcpy(&a, c, sizeof a);
    std::memcpy(&b, x, sizeof b);
    sums += a * b;
}

// A case of the dispatch below, kept within the ring's groups (a case past them is never taken).
constexpr int group(int w, int taps) {
    return w < taps / 8 ? w : taps / 8;
}

// The seam: the ring's last eight and first eight inputs side by side.
__attribute__((always_inline)) inline void fillSeam(Eight (&seam)[2], const float* h, int taps) {
    std::memcpy(&seam[0], h + taps - 8, sizeof seam[0]);
    std::memcpy(&seam[1], h, sizeof seam[1]);
}

// The output for a writePosition whose wrap falls in group W (W = Taps / 8: no wrap), the group W
// read from the seam.
template <int Taps, int W>
__attribute__((always_inline)) inline float output(const float* c, const float* h, int writePosition,
                                                   const Eight (&seam)[2]) {
    constexpr int groups = Taps / 8;
    Eight sums = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int g = 0; g < W; ++g) {
        addGroup(sums, c + 8 * g, h + writePosition + 8 * g);
    }
    if constexpr (W < groups) {
        const int before = Taps - writePosition; // taps read before the wrap
        addGroup(sums, c + 8 * W, reinterpret_cast<const float*>(seam) + 8 - (before - 8 * W));
        // Group W + 1 onwards, from the ring's start: one base, each group a fixed step on.
        const float* after = h + (8 * (W + 1) - before);
        for (int g = W + 1; g < groups; ++g) {
            addGroup(sums, c + 8 * g, after + 8 * (g - W - 1));
        }
    }
    return ((sums[0] + sums[4]) + (sums[1] + sums[5])) + ((sums[2] + sums[6]) + (sums[3] + sums[7]));
}

// samples outputs whose wrap falls in group W, each first writing its input at w and then
// moving w back by one (in and out may be the same run). Only the stretches whose inputs land
// in the ring's last or first eight (W 0, 1 and the last two) change the seam as they go; the
// others take it once.
template <int Taps, int W>
__attribute__((always_inline)) inline void runGroup(const float* c, float* h, int& w, const float* in, float* out,
                                                    int samples) {
    constexpr int groups = Taps / 8;
    Eight seam[2];
    if constexpr (W >= 2 && W <= groups - 2) {
        fillSeam(seam, h, Taps);
        for (int n = 0; n < samples; ++n) {
            h[w] = in[n];
            out[n] = output<Taps, W>(c, h, w, seam);
            w = w == 0 ? Taps - 1 : w - 1;
        }
    } else {
        for (int n = 0; n < samples; ++n) {
            h[w] = in[n];
            if constexpr (W < groups) {
                fillSeam(seam, h, Taps);
            }
            out[n] = output<Taps, W>(c, h, w, seam);
            w = w == 0 ? Taps - 1 : w - 1;
        }
    }
}

} // namespace detail

// A run of count inputs through the FIR, one output each, with the ring h and its write position
// carried from call to call: per input, h[writePosition] = input, the output, then writePosition
// moves back by one (from 0 to Taps - 1). in and out may be the same run.
template <int Taps>
inline void runPlain(const float* c, float* h, int& writePosition, const float* in, float* out, int count) {
    for (int n = 0; n < count; ++n) {
        h[writePosition] = in[n];
        out[n] = outputPlain<Taps>(c, h, writePosition);
        writePosition = writePosition == 0 ? Taps - 1 : writePosition - 1;
    }
}

// The same with the lanes. The group that holds the wrap moves on by one every eighth input, so
// the inputs go in stretches that share it, each through its own body.
template <int Taps>
__attribute__((always_inline)) inline void run(const float* c, float* h, int& writePosition, const float* in,
                                               float* out, int count) {
    static_assert(Taps % 8 == 0 && Taps >= 8 && Taps <= 128, "whole groups of eight taps, at most sixteen");
    int w = writePosition;
    int n = 0;
    while (n < count) {
        const int before = Taps - w;
        const int wrap = before / 8;
        int samples = wrap == Taps / 8 ? 1 : 8 * wrap + 8 - before;
        if (samples > count - n) {
            samples = count - n;
        }
        switch (wrap) {
        case 0:
            detail::runGroup<Taps, detail::group(0, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 1:
            detail::runGroup<Taps, detail::group(1, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 2:
            detail::runGroup<Taps, detail::group(2, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 3:
            detail::runGroup<Taps, detail::group(3, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 4:
            detail::runGroup<Taps, detail::group(4, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 5:
            detail::runGroup<Taps, detail::group(5, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 6:
            detail::runGroup<Taps, detail::group(6, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 7:
            detail::runGroup<Taps, detail::group(7, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 8:
            detail::runGroup<Taps, detail::group(8, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 9:
            detail::runGroup<Taps, detail::group(9, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 10:
            detail::runGroup<Taps, detail::group(10, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 11:
            detail::runGroup<Taps, detail::group(11, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 12:
            detail::runGroup<Taps, detail::group(12, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 13:
            detail::runGroup<Taps, detail::group(13, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 14:
            detail::runGroup<Taps, detail::group(14, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        case 15:
            detail::runGroup<Taps, detail::group(15, Taps)>(c, h, w, in + n, out + n, samples);
            break;
        default:
            detail::runGroup<Taps, Taps / 8>(c, h, w, in + n, out + n, samples);
            break;
        }
        n += samples;
    }
    writePosition = w;
}

} // namespace ringfir

#pragma once

// The oversampler's engines: the wavefront kernels that run a section cascade's feedback chains
// skewed across vector lanes, the lane kernel of the pair and quad forms, and the forms of
// UpDownSampler that run two samplers side by side or serial work beside a filter. Only the
// sources that call those forms or a cascade's serial block form (inlined into them), or build a
// cascade of a section count the sampler has no variant of, include this header; the rest see
// UpDownSampler.h alone.

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include <type_traits>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/UpDownSampler.h"

namespace updownsampler {

// The work beside a wavefront when there is none.
struct NothingAlongside {
    void operator()(int) const {}
};

// The producing passes' work beside a wavefront's steps: sample n + 1's input made while the
// wavefront takes sample n (the caller makes sample 0's before it starts).
template <typename Produce> struct ProduceAhead {
    Produce produce;
    int count;
    DSP4_ALWAYS_INLINE void operator()(int n) {
        if (n + 1 < count) {
            produce(n + 1);
        }
    }
};

// The wavefront kernels' hold on their alongside: a copy of a copy-assignable one (assigned
// back by handBack), else the caller's object itself.
template <typename Alongside, bool = std::is_copy_assignable_v<Alongside>> struct AlongsideWork {
    explicit AlongsideWork(Alongside& a) : work(a) {}
    DSP4_ALWAYS_INLINE void operator()(int i) { work(i); }
    void handBack(Alongside& a) const { a = work; }
    Alongside work;
};
template <typename Alongside> struct AlongsideWork<Alongside, false> {
    explicit AlongsideWork(Alongside& a) : work(a) {}
    DSP4_ALWAYS_INLINE void operator()(int i) { work(i); }
    void handBack(Alongside&) const {}
    Alongside& work;
};

// The kernels of UpDownSampler::SectionCascade<NumSections, Order>, which it befriends. Tests call the
// wavefront's builds directly.
template <int NumSections, SectionSumOrder Order = SectionSumOrder::newestFirst> struct SectionCascadeKernels {
    using SectionCascade = UpDownSampler::SectionCascade<NumSections, Order>;
    static constexpr int kSkew = SectionCascade::kSkew;

    // Cascades (one, two or four) cascades over count samples each, cascade c from in[c] into
    // out[c], in a wavefront (skewed) schedule: section k of cascade c sits in vector lane
    // k * Cascades + c and works on sample n - kSkew * k at step n, so one step runs every
    // section of every cascade at once. A lane's input is the output of the lane Cascades below
    // it kSkew steps before: section k - 1's output for the same sample. Each section still
    // sees its own input sequence in order and does runSections' arithmetic in the same order,
    // so outputs and states equal the serial form's bit for bit. In the first and last
    // kSkew * (NumSections - 1) steps a lane with no sample keeps its state; the lanes beyond
    // the cascades' own are never read. Each output may equal its own input (a sample is
    // written only after it and every sample before it was read); the streams must not
    // otherwise overlap.
    //
    // alongside(i) runs once for each i in [0, count), in order, one a step (so independent
    // serial work overlaps the cascades' feedback chains); it must not touch the streams'
    // samples or the cascades. A copy-assignable alongside (a plain struct, unlike a lambda)
    // runs on a copy local to the kernel, assigned back at the end, so its state stays in
    // registers from step to step instead of being read back after every store of a sample.
    template <int Cascades, typename Alongside = NothingAlongside>
    static void processWavefront(SectionCascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                                 float* const (&out)[Cascades], int count, Alongside&& alongside = {}) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
        if (dsp4HasAvx2()) {
            processWavefrontAvx2(cascades, in, out, count, alongside);
            return;
        }
#endif
        processWavefrontBaseline(cascades, in, out, count, alongside);
    }

    // The wavefront in the target's baseline instructions and, where the build has it, in AVX2
    // encodings (the same operations lane by lane, in the same order, so the same bits; eight
    // lanes a vector where the cascades fill more than four); processWavefront takes the AVX2
    // one on a processor that has it. Tests call both.
    template <int Cascades, typename Alongside = NothingAlongside>
    static void processWavefrontBaseline(SectionCascade* const (&cascades)[Cascades],
                                         const float* const (&in)[Cascades], float* const (&out)[Cascades], int count,
                                         Alongside&& alongside = {}) {
        wavefrontKernel(cascades, in, out, count, alongside);
    }
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    template <int Cascades, typename Alongside = NothingAlongside>
    DSP4_AVX2 static void processWavefrontAvx2(SectionCascade* const (&cascades)[Cascades],
                                               const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                               int count, Alongside&& alongside = {}) {
        if constexpr (Cascades * NumSections > 4) {
            wideWavefrontKernel(cascades, in, out, count, alongside);
        } else {
            wavefrontKernel(cascades, in, out, count, alongside);
        }
    }
#endif

    // The wavefront kernels' table: rows 0 to 4 the lanes' coefficients (a1, a2, b0, b1, b2),
    // rows 5 and 6 their states, row 7 each lane's lag (kSkew steps a section). Lane l is section
    // l / Cascades of cascade l % Cascades; lanes past them are zero with a lag no step reaches.
    template <int Cascades, int Width>
    DSP4_ALWAYS_INLINE static void fillWavefrontTable(SectionCascade* const (&cascades)[Cascades],
                                                      float (&table)[8][Width]) {
        static_assert(Width >= Cascades * NumSections, "a table row holds every lane");
        for (int row = 0; row < 7; ++row) {
            for (int l = 0; l < Width; ++l) {
                table[row][l] = 0.0f;
            }
        }
        for (int l = 0; l < Width; ++l) {
            table[7][l] = 1.0e30f;
        }
        for (int l = 0; l < Cascades * NumSections; ++l) {
            const SectionCascade& cascade = *cascades[l % Cascades];
            const int k = l / Cascades;
            table[0][l] = cascade.sections_[k].a1;
            table[1][l] = cascade.sections_[k].a2;
            table[2][l] = cascade.sections_[k].b0;
            table[3][l] = cascade.sections_[k].b1;
            table[4][l] = cascade.sections_[k].b2;
            table[5][l] = cascade.state_[k][0];
            table[6][l] = cascade.state_[k][1];
            table[7][l] = static_cast<float>(kSkew * k);
        }
    }

    // The lanes' states from rows 5 and 6 of the table back into their cascades.
    template <int Cascades, int Width>
    DSP4_ALWAYS_INLINE static void storeWavefrontStates(SectionCascade* const (&cascades)[Cascades],
                                                        const float (&table)[8][Width]) {
        for (int l = 0; l < Cascades * NumSections; ++l) {
            SectionCascade& cascade = *cascades[l % Cascades];
            const int k = l / Cascades;
            cascade.state_[k][0] = table[5][l];
            cascade.state_[k][1] = table[6][l];
        }
    }

#if defined(__SSE2__)
    // The wavefront kernels' steps. Each is inlined into its kernel and takes the kernel's vectors
    // by reference, so that once the loops over them unroll they are the kernel's own locals again
    // and stay in registers from step to step; a step that gave them an address of their own, or
    // ran out of line, would put them on the stack.

    // Sample n of each cascade in lanes 0 .. Cascades - 1, or zeros once the inputs have ended. The
    // streams past the cascades' own repeat the first and are never read.
    template <int Cascades>
    DSP4_ALWAYS_INLINE static __m128 newSamples(const float* const (&in)[4], int n, bool fresh) {
        if constexpr (Cascades == 1) {
            return _mm_set_ss(fresh ? in[0][n] : 0.0f);
        } else if constexpr (Cascades == 2) {
            return fresh ? _mm_unpacklo_ps(_mm_load_ss(in[0] + n), _mm_load_ss(in[1] + n)) : _mm_setzero_ps();
        } else {
            return fresh ? _mm_setr_ps(in[0][n], in[1][n], in[2][n], in[3][n]) : _mm_setzero_ps();
        }
    }

    // Sample at of each cascade's output from y, the four lanes that hold the last cascade's sections.
    template <int Cascades> DSP4_ALWAYS_INLINE static void storeOutputs(__m128 y, float* const (&out)[4], int at) {
        constexpr int o = (Cascades * NumSections - Cascades) % 4;
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, y);
        out[0][at] = lanes[o];
        if constexpr (Cascades > 1) {
            out[1][at] = lanes[o + 1];
        }
        if constexpr (Cascades > 2) {
            out[2][at] = lanes[2];
            out[3][at] = lanes[3];
        }
    }

    // Steps 0 .. count + kOutputDelay - 1, masked while the lanes fill and drain.
    template <typename Step> DSP4_ALWAYS_INLINE static void runSteps(Step& step, int count) {
        const int steadyEnd = count > kOutputDelay ? count : kOutputDelay;
        int n = 0;
        for (; n < kOutputDelay; ++n) {
            step(n, std::true_type{});
        }
        for (; n < steadyEnd; ++n) {
            step(n, std::false_type{});
        }
        for (; n < count + kOutputDelay; ++n) {
            step(n, std::true_type{});
        }
    }

    // wavefrontKernel's lanes four a vector: the coefficients, states and lags from the table.
    template <int Cascades, int V>
    DSP4_ALWAYS_INLINE static void loadQuads(SectionCascade* const (&cascades)[Cascades], float (&table)[8][V * 4],
                                             __m128 (&a1)[V], __m128 (&a2)[V], __m128 (&b0)[V], __m128 (&b1)[V],
                                             __m128 (&b2)[V], __m128 (&s1)[V], __m128 (&s2)[V], __m128 (&lag)[V]) {
        fillWavefrontTable(cascades, table);
        for (int v = 0; v < V; ++v) {
            a1[v] = _mm_load_ps(table[0] + 4 * v);
            a2[v] = _mm_load_ps(table[1] + 4 * v);
            b0[v] = _mm_load_ps(table[2] + 4 * v);
            b1[v] = _mm_load_ps(table[3] + 4 * v);
            b2[v] = _mm_load_ps(table[4] + 4 * v);
            s1[v] = _mm_load_ps(table[5] + 4 * v);
            s2[v] = _mm_load_ps(table[6] + 4 * v);
            lag[v] = _mm_load_ps(table[7] + 4 * v);
        }
    }

    template <int Cascades, int V>
    DSP4_ALWAYS_INLINE static void storeQuadStates(SectionCascade* const (&cascades)[Cascades],
                                                   float (&table)[8][V * 4], const __m128 (&s1)[V],
                                                   const __m128 (&s2)[V]) {
        for (int v = 0; v < V; ++v) {
            _mm_store_ps(table[5] + 4 * v, s1[v]);
            _mm_store_ps(table[6] + 4 * v, s2[v]);
        }
        storeWavefrontStates(cascades, table);
    }

    // A step's inputs: the new samples in lanes 0 .. Cascades - 1, above them the outputs of kSkew
    // steps before (back) moved up by Cascades lanes.
    template <int Cascades, int V>
    DSP4_ALWAYS_INLINE static void quadInputs(const __m128 (&back)[V], __m128 samples, __m128 (&x)[V]) {
        if constexpr (Cascades == 1) {
            const __m128 low = _mm_shuffle_ps(samples, back[0], _MM_SHUFFLE(0, 0, 0, 0));
            x[0] = _mm_shuffle_ps(low, back[0], _MM_SHUFFLE(2, 1, 2, 0));
            for (int v = 1; v < V; ++v) {
                const __m128 carry = _mm_shuffle_ps(back[v - 1], back[v], _MM_SHUFFLE(0, 0, 3, 3));
                x[v] = _mm_shuffle_ps(carry, back[v], _MM_SHUFFLE(2, 1, 2, 0));
            }
        } else if constexpr (Cascades == 2) {
            x[0] = _mm_shuffle_ps(samples, back[0], _MM_SHUFFLE(1, 0, 1, 0));
            for (int v = 1; v < V; ++v) {
                x[v] = _mm_shuffle_ps(back[v - 1], back[v], _MM_SHUFFLE(1, 0, 3, 2));
            }
        } else {
            x[0] = samples;
            for (int v = 1; v < V; ++v) {
                x[v] = back[v - 1];
            }
        }
    }

    // history[d]: the outputs of d + 1 steps before, each a step older now.
    template <int V> DSP4_ALWAYS_INLINE static void ageHistory(__m128 (&history)[kSkew][V]) {
        for (int d = kSkew - 1; d > 0; --d) {
            for (int v = 0; v < V; ++v) {
                history[d][v] = history[d - 1][v];
            }
        }
    }

    // The lanes with a sample at step n: those whose lag lies in (n - count, n].
    template <int V>
    DSP4_ALWAYS_INLINE static void activeQuads(const __m128 (&lag)[V], int n, int count, __m128 (&active)[V]) {
        const __m128 now = _mm_set1_ps(static_cast<float>(n));
        const __m128 first = _mm_set1_ps(static_cast<float>(n - count));
        for (int v = 0; v < V; ++v) {
            active[v] = _mm_and_ps(_mm_cmple_ps(lag[v], now), _mm_cmpgt_ps(lag[v], first));
        }
    }

    // The sections' sums of their products b0·w, b1·w1 and b2·w2 in the cascade's order, four lanes.
    DSP4_ALWAYS_INLINE static __m128 quadSum(__m128 newest, __m128 middle, __m128 oldest) {
        if constexpr (Order == SectionSumOrder::oldestFirst) {
            return _mm_add_ps(_mm_add_ps(oldest, middle), newest);
        } else {
            return _mm_add_ps(_mm_add_ps(newest, middle), oldest);
        }
    }

    // A vector of lanes' sections on their input x: returns their outputs and moves their states
    // on (in a masked step only in the active lanes, and active is read only then), runSections'
    // arithmetic in its order.
    template <bool kMasked>
    DSP4_ALWAYS_INLINE static __m128 quadSection(__m128 x, __m128 a1, __m128 a2, __m128 b0, __m128 b1, __m128 b2,
                                                 const __m128& active, __m128& s1, __m128& s2) {
        const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(a1, s1)), _mm_mul_ps(a2, s2));
        const __m128 y = quadSum(_mm_mul_ps(b0, w), _mm_mul_ps(b1, s1), _mm_mul_ps(b2, s2));
        if constexpr (kMasked) {
            s2 = _mm_or_ps(_mm_and_ps(active, s1), _mm_andnot_ps(active, s2));
            s1 = _mm_or_ps(_mm_and_ps(active, w), _mm_andnot_ps(active, s1));
        } else {
            s2 = s1;
            s1 = w;
        }
        return y;
    }
#endif

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    // wideWavefrontKernel's lanes: eight a vector, the last four in a four-lane tail vector where
    // the lanes end four short of a multiple of eight.
    template <int Cascades> struct WideShape {
        static constexpr int kLanes = Cascades * NumSections;
        static constexpr int kPadded = (kLanes + 3) / 4 * 4;
        static constexpr int kWide = kPadded / 8;
        static constexpr bool kTail = kPadded % 8 != 0;
        // The tail's place in a table row; rows of whole eight-lane vectors keep each row aligned.
        static constexpr int kTailAt = 8 * kWide;
        static constexpr int kTableLanes = 8 * kWide + 8;
    };

    // The coefficients, lags and states from the table, eight lanes a vector.
    template <int Cascades, int W, int L>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static void
    loadWide(SectionCascade* const (&cascades)[Cascades], float (&table)[8][L], __m256 (&a1)[W], __m256 (&a2)[W],
             __m256 (&b0)[W], __m256 (&b1)[W], __m256 (&b2)[W], __m256 (&lag)[W], __m256 (&s)[2][W]) {
        fillWavefrontTable(cascades, table);
        for (int v = 0; v < W; ++v) {
            a1[v] = _mm256_load_ps(table[0] + 8 * v);
            a2[v] = _mm256_load_ps(table[1] + 8 * v);
            b0[v] = _mm256_load_ps(table[2] + 8 * v);
            b1[v] = _mm256_load_ps(table[3] + 8 * v);
            b2[v] = _mm256_load_ps(table[4] + 8 * v);
            s[0][v] = _mm256_load_ps(table[5] + 8 * v);
            s[1][v] = _mm256_load_ps(table[6] + 8 * v);
            lag[v] = _mm256_load_ps(table[7] + 8 * v);
        }
    }

    // The states back from the names that hold them after the last step: s[p] the first, with p
    // the parity of the step after it.
    template <int Cascades, int W, int L>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static void storeWideStates(SectionCascade* const (&cascades)[Cascades],
                                                             float (&table)[8][L], const __m256 (&s)[2][W],
                                                             const __m128 (&tailStates)[2], int p) {
        for (int v = 0; v < W; ++v) {
            _mm256_store_ps(table[5] + 8 * v, s[p][v]);
            _mm256_store_ps(table[6] + 8 * v, s[1 - p][v]);
        }
        _mm_store_ps(table[5] + 8 * W, tailStates[p]);
        _mm_store_ps(table[6] + 8 * W, tailStates[1 - p]);
        storeWavefrontStates(cascades, table);
    }

    // Lane i of a moved vector is lane i - Cascades (mod 8) of the one it was moved from.
    template <int Cascades> DSP4_AVX2 DSP4_ALWAYS_INLINE static __m256i laneRotation() {
        return _mm256_setr_epi32((8 - Cascades) % 8, (9 - Cascades) % 8, (10 - Cascades) % 8, (11 - Cascades) % 8,
                                 (12 - Cascades) % 8, (13 - Cascades) % 8, (14 - Cascades) % 8, (15 - Cascades) % 8);
    }

    // A step's inputs: the new samples in lanes 0 .. Cascades - 1, above them the outputs of two
    // steps before (back) moved up by Cascades lanes. Returns the last vector's outputs moved, whose
    // lowest lanes now hold the top Cascades lanes the tail takes.
    template <int Cascades, int W>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static __m256 wideInputs(const __m256 (&back)[W], __m128 samples, __m256i rotate,
                                                          __m256 (&x)[W]) {
        constexpr int kLow = (1 << Cascades) - 1;
        __m256 moved = _mm256_permutevar8x32_ps(back[0], rotate);
        x[0] = _mm256_blend_ps(moved, _mm256_castps128_ps256(samples), kLow);
        for (int v = 1; v < W; ++v) {
            const __m256 next = _mm256_permutevar8x32_ps(back[v], rotate);
            x[v] = _mm256_blend_ps(next, moved, kLow);
            moved = next;
        }
        return moved;
    }

    // The lanes with a sample at step n: those whose lag lies in (n - count, n].
    template <int W>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static void activeWide(const __m256 (&lag)[W], __m128 tailLag, int n, int count,
                                                        __m256 (&active)[W], __m128& tailActive) {
        const __m256 now = _mm256_set1_ps(static_cast<float>(n));
        const __m256 first = _mm256_set1_ps(static_cast<float>(n - count));
        for (int v = 0; v < W; ++v) {
            active[v] = _mm256_and_ps(_mm256_cmp_ps(lag[v], now, _CMP_LE_OS), _mm256_cmp_ps(lag[v], first, _CMP_GT_OS));
        }
        tailActive = _mm_and_ps(_mm_cmple_ps(tailLag, _mm256_castps256_ps128(now)),
                                _mm_cmpgt_ps(tailLag, _mm256_castps256_ps128(first)));
    }

    // quadSum in eight lanes.
    DSP4_AVX2 DSP4_ALWAYS_INLINE static __m256 wideSum(__m256 newest, __m256 middle, __m256 oldest) {
        if constexpr (Order == SectionSumOrder::oldestFirst) {
            return _mm256_add_ps(_mm256_add_ps(oldest, middle), newest);
        } else {
            return _mm256_add_ps(_mm256_add_ps(newest, middle), oldest);
        }
    }

    // Every lane's section on its input x at a step whose first states are in first and second
    // ones in second: its output into y and its new states into second (the first) and first
    // (the second), in a masked step only in the active lanes.
    template <bool kMasked, int W>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static void
    wideSections(const __m256 (&x)[W], const __m256 (&a1)[W], const __m256 (&a2)[W], const __m256 (&b0)[W],
                 const __m256 (&b1)[W], const __m256 (&b2)[W], const __m256 (&active)[W], __m256 (&first)[W],
                 __m256 (&second)[W], __m256 (&y)[W]) {
        for (int v = 0; v < W; ++v) {
            const __m256 s1 = first[v];
            const __m256 s2 = second[v];
            const __m256 w = _mm256_sub_ps(_mm256_sub_ps(x[v], _mm256_mul_ps(a1[v], s1)), _mm256_mul_ps(a2[v], s2));
            y[v] = wideSum(_mm256_mul_ps(b0[v], w), _mm256_mul_ps(b1[v], s1), _mm256_mul_ps(b2[v], s2));
            if constexpr (kMasked) {
                second[v] = _mm256_blendv_ps(s1, w, active[v]);
                first[v] = _mm256_blendv_ps(s2, s1, active[v]);
            } else {
                second[v] = w;
            }
        }
    }

    // The four-lane tail's step, wideSections' on coefficients c (a1, a2, b0, b1, b2). Its inputs:
    // the top Cascades lanes of the last eight-lane vector's outputs (moved, from wideInputs), then
    // its own outputs of two steps before (y, which takes its new ones) moved up by Cascades lanes.
    template <int Cascades, bool kMasked>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static void tailSection(__m256 moved, const __m128 (&c)[5], __m128 active,
                                                         __m128& first, __m128& second, __m128& y) {
        const __m128 carry = _mm256_castps256_ps128(moved);
        __m128 x;
        if constexpr (Cascades == 1) {
            const __m128 pair = _mm_shuffle_ps(carry, y, _MM_SHUFFLE(0, 0, 0, 0));
            x = _mm_shuffle_ps(pair, y, _MM_SHUFFLE(2, 1, 2, 0));
        } else if constexpr (Cascades == 2) {
            x = _mm_shuffle_ps(carry, y, _MM_SHUFFLE(1, 0, 1, 0));
        } else {
            x = carry;
        }
        const __m128 s1 = first;
        const __m128 s2 = second;
        const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(c[0], s1)), _mm_mul_ps(c[1], s2));
        y = quadSum(_mm_mul_ps(c[2], w), _mm_mul_ps(c[3], s1), _mm_mul_ps(c[4], s2));
        if constexpr (kMasked) {
            second = _mm_blendv_ps(s1, w, active);
            first = _mm_blendv_ps(s2, s1, active);
        } else {
            second = w;
        }
    }

    // The four lanes that hold the last cascade's sections: from the eight-lane outputs y or the
    // tail's, tailY.
    template <int Cascades, int W>
    DSP4_AVX2 DSP4_ALWAYS_INLINE static __m128 lastCascadeLanes(const __m256 (&y)[W], __m128 tailY) {
        constexpr int last = Cascades * NumSections - Cascades;
        if constexpr (last >= 8 * W) {
            return tailY;
        } else if constexpr (last % 8 >= 4) {
            return _mm256_extractf128_ps(y[last / 8], 1);
        } else {
            return _mm256_castps256_ps128(y[last / 8]);
        }
    }

    // Steps 0 .. count + kOutputDelay - 1 two a turn, so that each step's parity is a constant;
    // masked while the lanes fill and drain. Returns the step after the last.
    template <typename Step> DSP4_AVX2 DSP4_ALWAYS_INLINE static int runStepPairs(Step& step, int count) {
        using Even = std::integral_constant<int, 0>;
        using Odd = std::integral_constant<int, 1>;
        const int steadyEnd = count > kOutputDelay ? count : kOutputDelay;
        int n = 0;
        for (; n < kOutputDelay; n += 2) {
            step(n, Even{}, std::true_type{});
            step(n + 1, Odd{}, std::true_type{});
        }
        for (; n + 1 < steadyEnd; n += 2) {
            step(n, Even{}, std::false_type{});
            step(n + 1, Odd{}, std::false_type{});
        }
        if (n < steadyEnd) {
            step(n, Even{}, std::false_type{});
            ++n;
        }
        for (; n < count + kOutputDelay; ++n) {
            if (n % 2 == 0) {
                step(n, Even{}, std::true_type{});
            } else {
                step(n, Odd{}, std::true_type{});
            }
        }
        return n;
    }

    // wavefrontKernel's schedule in eight-lane vectors (WideShape), each lane doing
    // wavefrontKernel's operations in the same order. Two steps make one turn of the loop, so that
    // the states and the outputs of the step before trade places by name rather than by copies: at
    // a step of parity p, s[p] holds the lanes' first state and s[1 - p] their second, and h[p] the
    // outputs of two steps before.
    template <int Cascades, typename Alongside>
    DSP4_AVX2 static void wideWavefrontKernel(SectionCascade* const (&cascades)[Cascades],
                                              const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                              int count, Alongside& alongside) {
        static_assert(Cascades == 1 || Cascades == 2 || Cascades == 4, "one, two or four cascades");
        static_assert(NumSections >= 2, "a wavefront needs two sections or more");
        static_assert(kSkew == 2, "the outputs of two steps before alternate between two names");
        using Shape = WideShape<Cascades>;
        static_assert(Shape::kWide >= 1, "eight lanes or more");
        constexpr int kWide = Shape::kWide;
        if (count <= 0) {
            return;
        }
        AlongsideWork<Alongside> work(alongside);
        alignas(32) float table[8][Shape::kTableLanes];
        __m256 a1[kWide], a2[kWide], b0[kWide], b1[kWide], b2[kWide], lag[kWide];
        __m256 s[2][kWide];
        __m256 h[2][kWide] = {};
        loadWide(cascades, table, a1, a2, b0, b1, b2, lag, s);
        constexpr int t = Shape::kTailAt;
        [[maybe_unused]] const __m128 tail[5] = {_mm_load_ps(table[0] + t), _mm_load_ps(table[1] + t),
                                                 _mm_load_ps(table[2] + t), _mm_load_ps(table[3] + t),
                                                 _mm_load_ps(table[4] + t)};
        [[maybe_unused]] const __m128 tailLag = _mm_load_ps(table[7] + t);
        __m128 ts[2] = {_mm_load_ps(table[5] + t), _mm_load_ps(table[6] + t)};
        __m128 th[2] = {};
        const __m256i rotate = laneRotation<Cascades>();
        const float* const inputs[4] = {in[0], in[Cascades > 1 ? 1 : 0], in[Cascades > 2 ? 2 : 0],
                                        in[Cascades > 3 ? 3 : 0]};
        float* const outputs[4] = {out[0], out[Cascades > 1 ? 1 : 0], out[Cascades > 2 ? 2 : 0],
                                   out[Cascades > 3 ? 3 : 0]};

        auto step = [&](int n, auto parity, auto masked) DSP4_AVX2 DSP4_ALWAYS_INLINE {
            constexpr int p = decltype(parity)::value;
            constexpr bool kMasked = decltype(masked)::value;
            __m256 x[kWide];
            const __m256 moved =
                wideInputs<Cascades>(h[p], newSamples<Cascades>(inputs, n, !kMasked || n < count), rotate, x);
            __m256 active[kWide];
            __m128 tailActive = _mm_setzero_ps();
            if constexpr (kMasked) {
                activeWide(lag, tailLag, n, count, active, tailActive);
            }
            wideSections<kMasked>(x, a1, a2, b0, b1, b2, active, s[p], s[1 - p], h[p]);
            if constexpr (Shape::kTail) {
                tailSection<Cascades, kMasked>(moved, tail, tailActive, ts[p], ts[1 - p], th[p]);
            }
            if (!kMasked || n >= kOutputDelay) {
                storeOutputs<Cascades>(lastCascadeLanes<Cascades>(h[p], th[p]), outputs, n - kOutputDelay);
            }
            if (!kMasked || n < count) {
                work(n);
            }
        };
        const int end = runStepPairs(step, count);
        storeWideStates(cascades, table, s, ts, end % 2);
        work.handBack(alongside);
    }
#endif

    // The schedule: section k of cascade c sits in vector lane k * Cascades + c of lanes four a
    // vector, a step of every lane at once takes the new samples into lanes 0 .. Cascades - 1 and
    // the outputs of kSkew steps before moved up by Cascades lanes into the rest.
    template <int Cascades, typename Alongside>
    DSP4_ALWAYS_INLINE static void wavefrontKernel(SectionCascade* const (&cascades)[Cascades],
                                                   const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                                   int count, Alongside& alongside) {
        static_assert(Cascades == 1 || Cascades == 2 || Cascades == 4, "one, two or four cascades");
        static_assert(NumSections >= 2, "a wavefront needs two sections or more");
        if (count <= 0) {
            return;
        }
#if defined(__SSE2__)
        AlongsideWork<Alongside> work(alongside);
        constexpr int kVectors = (Cascades * NumSections + 3) / 4;
        alignas(16) float table[8][kVectors * 4];
        __m128 a1[kVectors], a2[kVectors], b0[kVectors], b1[kVectors], b2[kVectors];
        __m128 s1[kVectors], s2[kVectors], lag[kVectors];
        loadQuads(cascades, table, a1, a2, b0, b1, b2, s1, s2, lag);
        // history[d][v]: vector v of the outputs d + 1 steps before.
        __m128 history[kSkew][kVectors] = {};
        const float* const inputs[4] = {in[0], in[Cascades > 1 ? 1 : 0], in[Cascades > 2 ? 2 : 0],
                                        in[Cascades > 3 ? 3 : 0]};
        float* const outputs[4] = {out[0], out[Cascades > 1 ? 1 : 0], out[Cascades > 2 ? 2 : 0],
                                   out[Cascades > 3 ? 3 : 0]};

        auto step = [&](int n, auto masked) DSP4_ALWAYS_INLINE {
            constexpr bool kMasked = decltype(masked)::value;
            __m128 x[kVectors];
            quadInputs<Cascades>(history[kSkew - 1], newSamples<Cascades>(inputs, n, !kMasked || n < count), x);
            ageHistory(history);
            __m128 active[kVectors];
            if constexpr (kMasked) {
                activeQuads(lag, n, count, active);
            }
#pragma GCC unroll 4
            for (int v = 0; v < kVectors; ++v) {
                history[0][v] = quadSection<kMasked>(x[v], a1[v], a2[v], b0[v], b1[v], b2[v], active[v], s1[v], s2[v]);
            }
            if (!kMasked || n >= kOutputDelay) {
                storeOutputs<Cascades>(history[0][(Cascades * NumSections - Cascades) / 4], outputs, n - kOutputDelay);
            }
            if (!kMasked || n < count) {
                work(n);
            }
        };
        runSteps(step, count);
        storeQuadStates(cascades, table, s1, s2);
        work.handBack(alongside);
#else
        for (int c = 0; c < Cascades; ++c) {
            cascades[c]->runSerial(in[c], in[c] + count, out[c]);
        }
        for (int i = 0; i < count; ++i) {
            alongside(i);
        }
#endif
    }

    // The steps a sample's output trails its input in the wavefront.
    static constexpr int kOutputDelay = kSkew * (NumSections - 1);

    // A cascade's wavefront in place over work[0, count) with beside as its alongside; where
    // the processor has AVX-512, in its encodings of the AVX2 kernel with everything inlined, so
    // that the thirty-two vector registers keep the stages' states beside the wavefront's (the
    // same operations, so the same bits).
    template <typename Beside>
    static void wavefrontBeside(SectionCascade& cascade, float* work, int count, Beside& beside) {
        SectionCascade* const cascades[1] = {&cascade};
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
        if (dsp4HasAvx512()) {
            wavefrontBesideAvx512(cascades, work, count, beside);
            return;
        }
#endif
        processWavefront(cascades, {work}, {work}, count, beside);
    }
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    template <typename Beside>
    DSP4_AVX512 __attribute__((flatten)) static void wavefrontBesideAvx512(SectionCascade* const (&cascades)[1],
                                                                           float* work, int count, Beside& beside) {
        processWavefrontAvx2(cascades, {work}, {work}, count, beside);
    }
#endif

    // processConsuming's work beside the wavefront's steps.
    template <typename Consume> struct Behind {
        Consume consume;
        DSP4_ALWAYS_INLINE void operator()(int n) {
            if (n >= kOutputDelay) {
                consume(n - kOutputDelay);
            }
        }
    };

    // Cascade k of the Lanes (two or four) in vector lane k, the unused lanes zero.
    template <int Lanes>
    static void processLanes(SectionCascade* const (&cascades)[Lanes], const float* const (&in)[Lanes],
                             float* const (&out)[Lanes], int count) {
        static_assert(Lanes == 2 || Lanes == 4, "two or four lanes");
#if defined(__SSE2__)
        // The lane k value of each of the Lanes cascades' field, zero beyond them.
        auto lanes = [&](auto field) {
            alignas(16) float v[4] = {};
            for (int k = 0; k < Lanes; ++k) {
                v[k] = field(*cascades[k]);
            }
            return _mm_load_ps(v);
        };
        __m128 a1[NumSections], a2[NumSections], b0[NumSections], b1[NumSections], b2[NumSections];
        __m128 s1[NumSections], s2[NumSections];
        for (int i = 0; i < NumSections; ++i) {
            a1[i] = lanes([i](const SectionCascade& c) { return c.sections_[i].a1; });
            a2[i] = lanes([i](const SectionCascade& c) { return c.sections_[i].a2; });
            b0[i] = lanes([i](const SectionCascade& c) { return c.sections_[i].b0; });
            b1[i] = lanes([i](const SectionCascade& c) { return c.sections_[i].b1; });
            b2[i] = lanes([i](const SectionCascade& c) { return c.sections_[i].b2; });
            s1[i] = lanes([i](const SectionCascade& c) { return c.state_[i][0]; });
            s2[i] = lanes([i](const SectionCascade& c) { return c.state_[i][1]; });
        }
        const float* in0 = in[0];
        const float* in1 = in[1];
        const float* in2 = in[Lanes - 2];
        const float* in3 = in[Lanes - 1];
        float* out0 = out[0];
        float* out1 = out[1];
        float* out2 = out[Lanes - 2];
        float* out3 = out[Lanes - 1];
        for (int n = 0; n < count; ++n) {
            __m128 x =
                Lanes == 4 ? _mm_setr_ps(in0[n], in1[n], in2[n], in3[n]) : _mm_setr_ps(in0[n], in1[n], 0.0f, 0.0f);
#pragma GCC unroll 8
            for (int i = 0; i < NumSections; ++i) {
                const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(a1[i], s1[i])), _mm_mul_ps(a2[i], s2[i]));
                x = quadSum(_mm_mul_ps(b0[i], w), _mm_mul_ps(b1[i], s1[i]), _mm_mul_ps(b2[i], s2[i]));
                s2[i] = s1[i];
                s1[i] = w;
            }
            alignas(16) float y[4];
            _mm_store_ps(y, x);
            out0[n] = y[0];
            out1[n] = y[1];
            if constexpr (Lanes == 4) {
                out2[n] = y[2];
                out3[n] = y[3];
            }
        }
        for (int i = 0; i < NumSections; ++i) {
            alignas(16) float v1[4];
            alignas(16) float v2[4];
            _mm_store_ps(v1, s1[i]);
            _mm_store_ps(v2, s2[i]);
            for (int k = 0; k < Lanes; ++k) {
                cascades[k]->state_[i][0] = v1[k];
                cascades[k]->state_[i][1] = v2[k];
            }
        }
#else
        for (int k = 0; k < Lanes; ++k) {
            cascades[k]->runSerial(in[k], in[k] + count, out[k]);
        }
#endif
    }
};

// Two cascades' wavefront over aWork and bWork[0, count) with beside as its alongside; where the
// processor has AVX-512, in its encodings of the AVX2 kernel with everything inlined.
template <int N, typename Beside>
void pairBeside(UpDownSampler::SectionCascade<N>* const (&cascades)[2], float* aWork, float* bWork, int count,
                Beside& beside);
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
template <int N, typename Beside>
DSP4_AVX512 __attribute__((flatten)) void pairBesideAvx512(UpDownSampler::SectionCascade<N>* const (&cascades)[2],
                                                           float* aWork, float* bWork, int count, Beside& beside) {
    SectionCascadeKernels<N>::processWavefrontAvx2(cascades, {aWork, bWork}, {aWork, bWork}, count, beside);
}
#endif
template <int N, typename Beside>
void pairBeside(UpDownSampler::SectionCascade<N>* const (&cascades)[2], float* aWork, float* bWork, int count,
                Beside& beside) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    if (dsp4HasAvx512()) {
        pairBesideAvx512(cascades, aWork, bWork, count, beside);
        return;
    }
#endif
    SectionCascadeKernels<N>::processWavefront(cascades, {aWork, bWork}, {aWork, bWork}, count, beside);
}

} // namespace updownsampler

template <int NumSections, SectionSumOrder Order>
template <int Cascades, typename Alongside>
void UpDownSampler::SectionCascade<NumSections, Order>::processWavefront(SectionCascade* const (&cascades)[Cascades],
                                                                         const float* const (&in)[Cascades],
                                                                         float* const (&out)[Cascades], int count,
                                                                         Alongside&& alongside) {
    updownsampler::SectionCascadeKernels<NumSections, Order>::processWavefront(cascades, in, out, count, alongside);
}

template <int NumSections, SectionSumOrder Order>
template <int Cascades, typename Alongside>
void UpDownSampler::SectionCascade<NumSections, Order>::processWavefrontBaseline(
    SectionCascade* const (&cascades)[Cascades], const float* const (&in)[Cascades], float* const (&out)[Cascades],
    int count, Alongside&& alongside) {
    updownsampler::SectionCascadeKernels<NumSections, Order>::processWavefrontBaseline(cascades, in, out, count,
                                                                                       alongside);
}

// Where the build has no AVX2 variant, the baseline build.
template <int NumSections, SectionSumOrder Order>
template <int Cascades, typename Alongside>
void UpDownSampler::SectionCascade<NumSections, Order>::processWavefrontAvx2(
    SectionCascade* const (&cascades)[Cascades], const float* const (&in)[Cascades], float* const (&out)[Cascades],
    int count, Alongside&& alongside) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    updownsampler::SectionCascadeKernels<NumSections, Order>::processWavefrontAvx2(cascades, in, out, count, alongside);
#else
    updownsampler::SectionCascadeKernels<NumSections, Order>::processWavefrontBaseline(cascades, in, out, count,
                                                                                       alongside);
#endif
}

template <int NumSections, SectionSumOrder Order>
void UpDownSampler::SectionCascade<NumSections, Order>::process(const float* begin, const float* end, float* out) {
#if defined(__SSE2__)
    if (end - begin >= kWavefrontFrom) {
        SectionCascade* const cascades[1] = {this};
        const float* const in[1] = {begin};
        float* const outs[1] = {out};
        updownsampler::SectionCascadeKernels<NumSections, Order>::processWavefront(cascades, in, outs,
                                                                                   static_cast<int>(end - begin));
        return;
    }
#endif
    runSerial(begin, end, out);
}

// On local copies of the coefficients and states, so the states stay in registers from sample to
// sample (out may alias the members' storage as far as the compiler knows); the arithmetic is
// runSections' own, in the same order. Always inlined: with a caller's fixed few samples the
// copies in and out and the loop fold into its code.
template <int NumSections, SectionSumOrder Order>
DSP4_ALWAYS_INLINE inline void
UpDownSampler::SectionCascade<NumSections, Order>::runSerial(const float* begin, const float* end, float* out) {
    upsamplefilters::Section c[NumSections];
    float s1[NumSections];
    float s2[NumSections];
    for (int i = 0; i < NumSections; ++i) {
        c[i] = sections_[i];
        s1[i] = state_[i][0];
        s2[i] = state_[i][1];
    }
    for (; begin != end; ++begin, ++out) {
        float x = *begin;
#pragma GCC unroll 8
        for (int i = 0; i < NumSections; ++i) {
            const float w = x - c[i].a1 * s1[i] - c[i].a2 * s2[i];
            x = updownsampler::sectionSum<Order>(c[i].b0 * w, c[i].b1 * s1[i], c[i].b2 * s2[i]);
            s2[i] = s1[i];
            s1[i] = w;
        }
        *out = x;
    }
    for (int i = 0; i < NumSections; ++i) {
        state_[i][0] = s1[i];
        state_[i][1] = s2[i];
    }
}

template <int NumSections, SectionSumOrder Order> void UpDownSampler::SectionCascade<NumSections, Order>::reset() {
    for (auto& s : state_) {
        s[0] = 0.0f;
        s[1] = 0.0f;
    }
}

// produce(0) first, then produce(n + 1) beside step n of the wavefront (below kWavefrontFrom every
// produce first, then process), so a serial stage in front of the cascade overlaps its feedback
// chains. produce must be copy-assignable (it runs on a copy whose state stays in registers,
// assigned back at the end); of work it may write only sample i and read only samples from i on
// (the cascade reads a sample only after its produce), and it must not touch the cascade. Bit for
// bit produce over the whole block and then process.
template <int NumSections, SectionSumOrder Order>
template <typename Produce>
void UpDownSampler::SectionCascade<NumSections, Order>::processProducing(float* work, int count, Produce& produce) {
    static_assert(std::is_copy_assignable_v<Produce>, "the work beside runs on a copy");
    using Kernels = updownsampler::SectionCascadeKernels<NumSections, Order>;
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    if (count >= kWavefrontFrom) {
        produce(0);
        updownsampler::ProduceAhead<Produce> ahead{produce, count};
        Kernels::wavefrontBeside(*this, work, count, ahead);
        produce = ahead.produce;
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        produce(i);
    }
    SectionCascade::process(work, work + count, work);
}

// Beside step n of the wavefront the sample kSkew * (NumSections - 1) steps behind, the last ones
// after it (below kWavefrontFrom process first, then every consume), so a serial stage after the
// cascade overlaps its feedback chains. consume must be copy-assignable, as produce above; of work
// it may write only sample i and read only samples up to i (the cascade is done with them), and it
// must not touch the cascade. Bit for bit process and then consume over the whole block.
template <int NumSections, SectionSumOrder Order>
template <typename Consume>
void UpDownSampler::SectionCascade<NumSections, Order>::processConsuming(float* work, int count, Consume& consume) {
    static_assert(std::is_copy_assignable_v<Consume>, "the work beside runs on a copy");
    using Kernels = updownsampler::SectionCascadeKernels<NumSections, Order>;
    if (count <= 0) {
        return;
    }
    int consumed = 0;
#if defined(__SSE2__)
    if (count >= kWavefrontFrom) {
        typename Kernels::template Behind<Consume> behind{consume};
        Kernels::wavefrontBeside(*this, work, count, behind);
        consume = behind.consume;
        consumed = count > Kernels::kOutputDelay ? count - Kernels::kOutputDelay : 0;
    } else {
        SectionCascade::process(work, work + count, work);
    }
#else
    SectionCascade::process(work, work + count, work);
#endif
    for (int i = consumed; i < count; ++i) {
        consume(i);
    }
}

// The wavefront schedule from kPairWavefrontFrom samples on, below that one lane per cascade.
template <int NumSections, SectionSumOrder Order>
void UpDownSampler::SectionCascade<NumSections, Order>::processPair(SectionCascade& a, const float* aIn, float* aOut,
                                                                    SectionCascade& b, const float* bIn, float* bOut,
                                                                    int count) {
    using Kernels = updownsampler::SectionCascadeKernels<NumSections, Order>;
    SectionCascade* const cascades[2] = {&a, &b};
    const float* const in[2] = {aIn, bIn};
    float* const out[2] = {aOut, bOut};
#if defined(__SSE2__)
    if (count >= kPairWavefrontFrom) {
        Kernels::processWavefront(cascades, in, out, count);
        return;
    }
#endif
    Kernels::processLanes(cascades, in, out, count);
}

// Four cascades fill the vector lanes in the serial form too, but there each section waits for the
// one before it: the wavefront's steps do not wait, so they overlap.
template <int NumSections, SectionSumOrder Order>
void UpDownSampler::SectionCascade<NumSections, Order>::processQuad(SectionCascade* const (&cascades)[4],
                                                                    const float* const (&in)[4], float* const (&out)[4],
                                                                    int count) {
    using Kernels = updownsampler::SectionCascadeKernels<NumSections, Order>;
#if defined(__SSE2__)
    if (count >= kPairWavefrontFrom) {
        Kernels::processWavefront(cascades, in, out, count);
        return;
    }
#endif
    Kernels::processLanes(cascades, in, out, count);
}

template <int N, int Lanes>
void UpDownSampler::ChunkPass<N, Lanes>::step(const LaneSet& now, const LaneSet& behind, int start, int count,
                                              int previous, int previousCount) {
    scaleInput(now, start, count);
    if (previousCount == 0) {
        runAlone(now, start, count);
        return;
    }
    scaleInput(behind, previous, previousCount);
    float* a = now[0].work + start;
    float* b = behind[0].work + previous;
    if constexpr (Lanes == 1) {
        SectionCascade<N>::processPair(*now[0].cascade, a, a, *behind[0].cascade, b, b, count);
    } else {
        float* c = now[1].work + start;
        float* d = behind[1].work + previous;
        SectionCascade<N>* const cascades[4] = {now[0].cascade, behind[0].cascade, now[1].cascade, behind[1].cascade};
        const float* const in[4] = {a, b, c, d};
        float* const out[4] = {a, b, c, d};
        SectionCascade<N>::processQuad(cascades, in, out, count);
    }
    runAlone(behind, previous + count, previousCount - count);
}

template <int N, int Lanes>
void UpDownSampler::ChunkPass<N, Lanes>::finish(const LaneSet& behind, int previous, int previousCount) {
    scaleInput(behind, previous, previousCount);
    runAlone(behind, previous, previousCount);
}

template <int N, int Lanes>
void UpDownSampler::ChunkPass<N, Lanes>::scaleInput(const LaneSet& lanes, int start, int count) {
    for (const ChunkLane<N>& l : lanes) {
        if (l.gain != nullptr) {
            const float gain = l.gain->getInputGain();
            for (float* x = l.work + start; x != l.work + start + count; ++x) {
                *x *= gain;
            }
        }
    }
}

template <int N, int Lanes>
void UpDownSampler::ChunkPass<N, Lanes>::runAlone(const LaneSet& lanes, int start, int count) {
    static_assert(Lanes == 1 || Lanes == 2, "one or two lanes");
    float* a = lanes[0].work + start;
    if constexpr (Lanes == 1) {
        lanes[0].cascade->SectionCascade<N>::process(a, a + count, a);
    } else {
        float* b = lanes[1].work + start;
        SectionCascade<N>::processPair(*lanes[0].cascade, a, a, *lanes[1].cascade, b, b, count);
    }
}

// filterAround on two samplers at once, each over its own work[0, samples) with its own stage:
// when both selected the same pair, the up filters of a chunk of each and the down filters of the
// chunk of each before it run in the four lanes of one vector pass (SectionCascade::processQuad);
// otherwise the two run one after the other. Either way each sampler's result is its own
// filterAround's bit for bit (the two stages must not share state). The two work buffers must not
// overlap.
template <typename StageA, typename StageB>
void UpDownSampler::filterAroundTwo(UpDownSampler& a, float* aWork, StageA&& aStage, UpDownSampler& b, float* bWork,
                                    StageB&& bStage, int samples) {
    if (a.selected_ != b.selected_) {
        a.filterAround(aWork, samples, aStage);
        b.filterAround(bWork, samples, bStage);
        return;
    }
    withPair(a.selected_, [&](auto index) {
        auto& aPair = std::get<index>(a.variants_);
        auto& bPair = std::get<index>(b.variants_);
        filterAroundTwo(aPair.up, aPair.down, aWork, aStage, bPair.up, bPair.down, bWork, bStage, samples);
    });
}

// The same over two stages' own cascade pairs of one cascade type (stages that hold their
// anti-imaging and anti-aliasing cascades themselves).
template <typename Filter, typename StageA, typename StageB>
void UpDownSampler::filterAroundTwo(Filter& aUp, Filter& aDown, float* aWork, StageA&& aStage, Filter& bUp,
                                    Filter& bDown, float* bWork, StageB&& bStage, int samples) {
    runChunks<Filter::kSectionCount>({lane(aUp, aWork), lane(bUp, bWork)}, {lane(aDown, aWork), lane(bDown, bWork)},
                                     samples, [&](int start, int count) {
                                         aStage(aWork + start, count);
                                         bStage(bWork + start, count);
                                     });
}

// filterAroundMiddle's steps: a chunk's input gain and a cascade's sections over it in place; turn
// k >= 1 (the up filter of chunk now beside the middle of chunk one before it and, from turn 2,
// the down filter of chunk two before that); and the turns after the last chunk.
struct UpDownSampler::MiddleSteps {
    template <typename Filter> static void scaleChunkInput(Filter& filter, float* begin, int count) {
        constexpr int N = Filter::kSectionCount;
        const ChunkLane<N> lanes[1] = {lane(filter, begin)};
        ChunkPass<N, 1>::scaleInput(lanes, 0, count);
    }

    template <int N> static void sectionsInPlace(SectionCascade<N>& cascade, float* begin, int count) {
        cascade.SectionCascade<N>::process(begin, begin + count, begin);
    }

    // Chunks before the last are whole: the middle and down lanes run on past count.
    template <typename Filter>
    static void middleTurn(Filter& up, Filter& middle, Filter& down, float* now, int count, float* one, float* two) {
        using Cascade = SectionCascade<Filter::kSectionCount>;
        scaleChunkInput(middle, one, kPairChunk);
        if (two == nullptr) {
            Cascade::processPair(up, now, now, middle, one, one, count);
            sectionsInPlace<Filter::kSectionCount>(middle, one + count, kPairChunk - count);
            return;
        }
        scaleChunkInput(down, two, kPairChunk);
        Filter idle;
        float scratch[kPairChunk];
        Cascade* const cascades[4] = {&up, &middle, &down, &idle};
        const float* const in[4] = {now, one, two, now};
        float* const out[4] = {now, one, two, scratch};
        Cascade::processQuad(cascades, in, out, count);
        if (count < kPairChunk) {
            Cascade::processPair(middle, one + count, one + count, down, two + count, two + count, kPairChunk - count);
        }
    }

    // The middle filter over the last chunk beside the down filter over the one before it (one, null
    // with a single chunk), then the down filter over the last.
    template <typename Filter>
    static void drainMiddle(Filter& middle, Filter& down, float* last, int lastCount, float* one) {
        using Cascade = SectionCascade<Filter::kSectionCount>;
        scaleChunkInput(middle, last, lastCount);
        if (one == nullptr) {
            sectionsInPlace<Filter::kSectionCount>(middle, last, lastCount);
            return;
        }
        scaleChunkInput(down, one, kPairChunk);
        Cascade::processPair(middle, last, last, down, one, one, lastCount);
        sectionsInPlace<Filter::kSectionCount>(down, one + lastCount, kPairChunk - lastCount);
    }
};

// The up filter, before(chunk, count), a caller's middle cascade of the same type, after(chunk,
// count) and the down filter over work[0, samples), as
//
//   up.process(whole); before(whole); middle.process(whole); after(whole); down.process(whole);
//
// would run them, but in chunks of kPairChunk: the up filter of each chunk, the middle cascade of
// the chunk before it and the down filter of the chunk before that share the lanes of one vector
// pass (SectionCascade::processQuad, its fourth lane idle). Each cascade and each stage still sees
// its samples in order, so the result is the same bit for bit for stages that treat their samples
// one after another (before and after must not share state).
template <typename Filter, typename Before, typename After>
void UpDownSampler::filterAroundMiddle(Filter& up, Filter& middle, Filter& down, float* work, int samples,
                                       Before&& before, After&& after) {
    const int chunks = samples > 0 ? (samples + kPairChunk - 1) / kPairChunk : 0;
    const auto chunk = [work](int k) { return work + k * kPairChunk; };
    const auto countOf = [samples](int k) {
        return samples - k * kPairChunk < kPairChunk ? samples - k * kPairChunk : kPairChunk;
    };
    for (int k = 0; k < chunks; ++k) {
        float* now = chunk(k);
        const int count = countOf(k);
        MiddleSteps::scaleChunkInput(up, now, count);
        if (k == 0) {
            MiddleSteps::sectionsInPlace<Filter::kSectionCount>(up, now, count);
        } else {
            MiddleSteps::middleTurn(up, middle, down, now, count, chunk(k - 1), k >= 2 ? chunk(k - 2) : nullptr);
            after(chunk(k - 1), kPairChunk);
        }
        before(now, count);
    }
    if (chunks == 0) {
        return;
    }
    float* last = chunk(chunks - 1);
    const int lastCount = countOf(chunks - 1);
    MiddleSteps::drainMiddle(middle, down, last, lastCount, chunks >= 2 ? chunk(chunks - 2) : nullptr);
    after(last, lastCount);
    MiddleSteps::scaleChunkInput(down, last, lastCount);
    MiddleSteps::sectionsInPlace<Filter::kSectionCount>(down, last, lastCount);
}

// The same around this sampler's own pair when the caller's middle cascade is of its type;
// otherwise filterAround with before, the middle cascade and after as its stage.
template <typename Middle, typename Before, typename After>
void UpDownSampler::filterAroundMiddle(Middle& middle, float* work, int samples, Before&& before, After&& after) {
    bool done = false;
    withPair(selected_, [&](auto index) {
        auto& pair = std::get<index>(variants_);
        if constexpr (std::is_same_v<std::decay_t<decltype(pair.up)>, Middle>) {
            filterAroundMiddle(pair.up, middle, pair.down, work, samples, before, after);
            done = true;
        }
    });
    if (!done) {
        filterAround(work, samples, [&](float* c, int count) {
            before(c, count);
            middle.process(c, c + count, c);
            after(c, count);
        });
    }
}

// downFilterPair with produce(i) writing aWork[i] and bWork[i] just before the two down filters
// read them: produce(0) first, then produce(n + 1) beside step n of the two filters' wavefront, so
// a serial stage in front of them overlaps their feedback chains (where both samplers selected the
// same pair and it has no input gain; otherwise every produce, then downFilterPair). Where the
// processor has AVX-512 the wavefront runs in its encodings with produce inlined, its thirty-two
// registers holding produce's states beside the filters'. produce must be copy-assignable (it runs
// on a copy, assigned back at the end); of the work buffers it may write only sample i and read
// only samples from i on. Bit for bit every produce and then downFilterPair.
template <typename Produce>
void UpDownSampler::downFilterPairProducing(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples,
                                            Produce& produce) {
    static_assert(std::is_copy_assignable_v<Produce>, "the work beside runs on a copy");
    if (samples <= 0) {
        return;
    }
    bool done = false;
#if defined(__SSE2__)
    if (a.selected_ == b.selected_) {
        withPair(a.selected_, [&](auto index) {
            auto& aDown = std::get<index>(a.variants_).down;
            auto& bDown = std::get<index>(b.variants_).down;
            using Filter = std::decay_t<decltype(aDown)>;
            constexpr int kSections = Filter::kSectionCount;
            if constexpr (!std::is_base_of_v<GainSectionCascade<kSections>, Filter>) {
                produce(0);
                updownsampler::ProduceAhead<Produce> ahead{produce, samples};
                SectionCascade<kSections>* const cascades[2] = {&aDown, &bDown};
                updownsampler::pairBeside(cascades, aWork, bWork, samples, ahead);
                produce = ahead.produce;
                done = true;
            }
        });
    }
#endif
    if (!done) {
        for (int i = 0; i < samples; ++i) {
            produce(i);
        }
        downFilterPair(a, aWork, b, bWork, samples);
    }
}

// upFilterPair followed on each work buffer by a caller's cascade of its own (aNext over aWork,
// bNext over bWork, sections only, as SectionCascade::processPair runs them), in chunks of
// kPairChunk: when both samplers selected the same pair and it has the callers' section count, the
// two up filters of a chunk and the two next cascades of the chunk before it share the four lanes
// of one vector pass (SectionCascade::processQuad). Each cascade still sees its samples in order,
// so the results equal upFilterPair and processPair in turn bit for bit.
template <int N>
void UpDownSampler::upFilterPairThen(UpDownSampler& a, float* aWork, SectionCascade<N>& aNext, UpDownSampler& b,
                                     float* bWork, SectionCascade<N>& bNext, int samples) {
    bool done = false;
    if (a.selected_ == b.selected_) {
        withPair(a.selected_, [&](auto index) {
            auto& aUp = std::get<index>(a.variants_).up;
            auto& bUp = std::get<index>(b.variants_).up;
            if constexpr (std::decay_t<decltype(aUp)>::kSectionCount == N) {
                runChunks<N>({lane(aUp, aWork), lane(bUp, bWork)}, {lane(aNext, aWork), lane(bNext, bWork)}, samples,
                             [](int, int) {});
                done = true;
            }
        });
    }
    if (!done) {
        upFilterPair(a, aWork, b, bWork, samples);
        SectionCascade<N>::processPair(aNext, aWork, aWork, bNext, bWork, bWork, samples);
    }
}

// A caller's cascade (sections only) and then this sampler's down filter over work[0, samples) in
// place, as first.process and getDownFilter()->process in turn would run them, but in chunks of
// kPairChunk when the selected pair has the caller's section count: first over each chunk beside
// the down filter over the chunk before it, in one two-lane pass (SectionCascade::processPair).
// Each cascade sees its samples in order: bit for bit the same.
template <int N> void UpDownSampler::downFilterAfter(SectionCascade<N>& first, float* work, int samples) {
    bool done = false;
    withPair(selected_, [&](auto index) {
        auto& down = std::get<index>(variants_).down;
        if constexpr (std::decay_t<decltype(down)>::kSectionCount == N) {
            runChunks<N>({lane(first, work)}, {lane(down, work)}, samples, [](int, int) {});
            done = true;
        }
    });
    if (!done) {
        first.SectionCascade<N>::process(work, work + samples, work);
        downFilter_->process(work, work + samples, work);
    }
}

// The up filter over work[0, samples) in place with consume(i) taking each sample as soon as it is
// filtered (SectionCascade::processConsuming; for the cascades with an input gain the filter and
// then every consume): bit for bit getUpFilter()->process and consume over the block.
template <typename Consume> void UpDownSampler::upFilterConsuming(float* work, int samples, Consume& consume) {
    bool done = false;
    withPair(selected_, [&](auto index) {
        auto& up = std::get<index>(variants_).up;
        using Filter = std::decay_t<decltype(up)>;
        if constexpr (!std::is_base_of_v<GainSectionCascade<Filter::kSectionCount>, Filter>) {
            up.processConsuming(work, samples, consume);
            done = true;
        }
    });
    if (!done) {
        upFilter_->process(work, work + samples, work);
        for (int i = 0; i < samples; ++i) {
            consume(i);
        }
    }
}

// The down filter over work[0, samples) in place with produce(i) writing each sample just before
// the filter reads it (SectionCascade::processProducing; for the cascades with an input gain every
// produce and then the filter): bit for bit produce over the block and then
// getDownFilter()->process.
template <typename Produce> void UpDownSampler::downFilterProducing(float* work, int samples, Produce& produce) {
    bool done = false;
    withPair(selected_, [&](auto index) {
        auto& down = std::get<index>(variants_).down;
        using Filter = std::decay_t<decltype(down)>;
        if constexpr (!std::is_base_of_v<GainSectionCascade<Filter::kSectionCount>, Filter>) {
            down.processProducing(work, samples, produce);
            done = true;
        }
    });
    if (!done) {
        for (int i = 0; i < samples; ++i) {
            produce(i);
        }
        downFilter_->process(work, work + samples, work);
    }
}

#pragma once

// Oversampling around a nonlinear stage: sample repetition up, a fixed elliptic low-pass after
// it (anti-imaging), the stage at factor x the base rate, the same low-pass again
// (anti-aliasing), then decimation. The owner runs one block as:
//
//   getUpsampler().upsample(in, work, blockSize, factor);
//   getUpFilter()->process(work, work + upsampledSize, work);
//   ... nonlinear processing of work ...
//   getDownFilter()->process(work, work + upsampledSize, work);
//   getDownsampler().downsample(work, out, blockSize, factor);
//
// The filters are constant coefficient tables (UpSampleFilterTables.h); nothing is designed at
// run time. Every variant exists twice (up and down path) inside each sampler and the
// constructor picks one pair by factor and order. Everything is allocated at construction;
// process, reset and the resamplers allocate nothing, lock nothing, log nothing.

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include <type_traits>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/UpSampleFilterTables.h"
#include "dsp4-utility/VelmarLogger.h"

// Writes each of count input samples factor times in a row (count·factor outputs).
class Upsampler {
public:
    void upsample(const float* src, float* dst, int count, int factor) const {
        if (factor < 1) {
            return;
        }
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const float x0 = src[i];
            const float x1 = src[i + 1];
            const float x2 = src[i + 2];
            const float x3 = src[i + 3];
            for (int k = 0; k < factor; ++k) {
                dst[k] = x0;
                dst[factor + k] = x1;
                dst[2 * factor + k] = x2;
                dst[3 * factor + k] = x3;
            }
            dst += 4 * factor;
        }
        for (; i < count; ++i) {
            for (int k = 0; k < factor; ++k) {
                *dst++ = src[i];
            }
        }
    }
};

// Keeps every factor-th sample: dst[i] = src[i·factor] for i < count.
class Downsampler {
public:
    void downsample(const float* src, float* dst, int count, int factor) const {
        if (factor < 1) {
            return;
        }
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            dst[i] = src[i * factor];
            dst[i + 1] = src[(i + 1) * factor];
            dst[i + 2] = src[(i + 2) * factor];
            dst[i + 3] = src[(i + 3) * factor];
        }
        for (; i < count; ++i) {
            dst[i] = src[i * factor];
        }
    }
};

class UpDownSampler {
public:
    // The interface through which the owner runs the selected pair. Filters are members of the
    // sampler and never deleted through this base.
    class UpSampleFilter {
    public:
        // Filters [begin, end) into out; out may equal begin. State carries over between calls.
        virtual void process(const float* begin, const float* end, float* out) = 0;
        virtual void reset() = 0;

    protected:
        UpSampleFilter() = default;
        UpSampleFilter(const UpSampleFilter&) = default;
        UpSampleFilter& operator=(const UpSampleFilter&) = default;
        ~UpSampleFilter() = default;
    };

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

    // Direct-form-II sections in series; coefficients copied from a constant table.
    template <int NumSections>
    class SectionCascade : public UpSampleFilter {
    public:
        static constexpr int kSectionCount = NumSections;

        // From kWavefrontFrom samples on the block runs in the wavefront schedule
        // (processWavefront), below that in the serial form (runSerial); both give runSections'
        // results bit for bit.
        void process(const float* begin, const float* end, float* out) override {
#if defined(__SSE2__)
            if (end - begin >= kWavefrontFrom) {
                SectionCascade* const cascades[1] = {this};
                const float* const in[1] = {begin};
                float* const outs[1] = {out};
                processWavefront(cascades, in, outs, static_cast<int>(end - begin));
                return;
            }
#endif
            runSerial(begin, end, out);
        }

        // The serial block form: the sections one after another for each sample, on local copies
        // of the coefficients and states, so the states stay in registers from sample to sample
        // (out may alias the members' storage as far as the compiler knows); the arithmetic is
        // runSections' own, in the same order.
        void runSerial(const float* begin, const float* end, float* out) {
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
                    x = c[i].b0 * w + c[i].b1 * s1[i] + c[i].b2 * s2[i];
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

        void reset() override {
            for (auto& s : state_) {
                s[0] = 0.0f;
                s[1] = 0.0f;
            }
        }

        float process(float x) { return runSections(x); }

        // process in place over work[0, count) with produce(i) writing work[i] just before the
        // cascade reads it: produce(0) first, then produce(n + 1) beside step n of the wavefront
        // (below kWavefrontFrom every produce first, then process), so a serial stage in front of
        // the cascade overlaps its feedback chains. produce must be copy-assignable (it runs on a
        // copy whose state stays in registers, assigned back at the end); of work it may write only
        // sample i and read only samples from i on (the cascade reads a sample only after its
        // produce), and it must not touch the cascade. Bit for bit produce over the whole block
        // and then process.
        template <typename Produce> void processProducing(float* work, int count, Produce& produce) {
            static_assert(std::is_copy_assignable_v<Produce>, "the work beside runs on a copy");
            if (count <= 0) {
                return;
            }
#if defined(__SSE2__)
            if (count >= kWavefrontFrom) {
                produce(0);
                ProduceAhead<Produce> ahead{produce, count};
                wavefrontBeside(work, count, ahead);
                produce = ahead.produce;
                return;
            }
#endif
            for (int i = 0; i < count; ++i) {
                produce(i);
            }
            SectionCascade::process(work, work + count, work);
        }

        // process in place over work[0, count) with consume(i) taking work[i] as soon as the
        // cascade wrote it: beside step n of the wavefront the sample kSkew * (NumSections - 1)
        // steps behind, the last ones after it (below kWavefrontFrom process first, then every
        // consume), so a serial stage after the cascade overlaps its feedback chains. consume must
        // be copy-assignable, as produce above; of work it may write only sample i and read only
        // samples up to i (the cascade is done with them), and it must not touch the cascade. Bit
        // for bit process and then consume over the whole block.
        template <typename Consume> void processConsuming(float* work, int count, Consume& consume) {
            static_assert(std::is_copy_assignable_v<Consume>, "the work beside runs on a copy");
            if (count <= 0) {
                return;
            }
            int consumed = 0;
#if defined(__SSE2__)
            if (count >= kWavefrontFrom) {
                Behind<Consume> behind{consume};
                wavefrontBeside(work, count, behind);
                consume = behind.consume;
                consumed = count > kOutputDelay ? count - kOutputDelay : 0;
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

        // Runs cascade a over count samples from aIn into aOut and cascade b over count samples
        // from bIn into bOut, side by side in vector lanes where the target has them (the
        // wavefront schedule from kPairWavefrontFrom samples on, below that one lane per cascade).
        // Each lane does the per-sample form's arithmetic in the same order, so the results equal
        // two separate process() calls bit for bit. Each output may equal its own input; the two
        // streams must not otherwise overlap.
        static void processPair(SectionCascade& a, const float* aIn, float* aOut, SectionCascade& b,
                                const float* bIn, float* bOut, int count) {
            SectionCascade* const cascades[2] = {&a, &b};
            const float* const in[2] = {aIn, bIn};
            float* const out[2] = {aOut, bOut};
#if defined(__SSE2__)
            if (count >= kPairWavefrontFrom) {
                processWavefront(cascades, in, out, count);
                return;
            }
#endif
            processLanes(cascades, in, out, count);
        }

        // Four cascades side by side in the four vector lanes, as processPair runs two: cascade
        // k over count samples from in[k] into out[k], each lane the per-sample form's arithmetic
        // in the same order, so the results equal four separate process() calls bit for bit. Each
        // output may equal its own input; the four streams must not otherwise overlap.
        static void processQuad(SectionCascade* const (&cascades)[4], const float* const (&in)[4],
                                float* const (&out)[4], int count) {
#if defined(__SSE2__)
            if (count >= kPairWavefrontFrom) {
                processWavefront(cascades, in, out, count);
                return;
            }
#endif
            processLanes(cascades, in, out, count);
        }

        // Calls of at least this many samples run the wavefront schedule below, one cascade
        // (process), two (processPair) or four (processQuad); shorter ones the serial form, whose
        // set-up costs less. Four cascades fill the vector lanes in the serial form too, but there
        // each section waits for the one before it: the wavefront's steps do not wait, so they
        // overlap.
        static constexpr int kWavefrontFrom = 16;
        static constexpr int kPairWavefrontFrom = 4;
        // The number of steps a section's sample trails the section before it in the wavefront.
        static constexpr int kSkew = 2;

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
                                             const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                             int count, Alongside&& alongside = {}) {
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

    private:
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

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
        // wavefrontKernel's schedule in eight-lane vectors (lanes 0..7 in the first, 8..15 in the
        // next and so on; the last four lanes in a four-lane vector where the lanes end four short of
        // a multiple of eight), each lane doing wavefrontKernel's operations in the same order. Two
        // steps make one turn of the loop, so that the states and the outputs of the step before
        // trade places by name rather than by copies: at a step of parity p, s[p] holds the lanes'
        // first state and s[1 - p] their second, and h[p] the outputs of two steps before.
        template <int Cascades, typename Alongside>
        DSP4_AVX2 static void wideWavefrontKernel(SectionCascade* const (&cascades)[Cascades],
                                                  const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                                  int count, Alongside& alongside) {
            static_assert(Cascades == 1 || Cascades == 2 || Cascades == 4, "one, two or four cascades");
            static_assert(NumSections >= 2, "a wavefront needs two sections or more");
            static_assert(kSkew == 2, "the outputs of two steps before alternate between two names");
            if (count <= 0) {
                return;
            }
            AlongsideWork<Alongside> work(alongside);
            constexpr int kLanes = Cascades * NumSections;
            constexpr int kPadded = (kLanes + 3) / 4 * 4;
            constexpr int kWide = kPadded / 8;
            constexpr bool kTail = kPadded % 8 != 0;
            static_assert(kWide >= 1, "eight lanes or more");
            constexpr int kDelay = kSkew * (NumSections - 1);
            // Rows of whole eight-lane vectors, so each row stays aligned for them.
            constexpr int kTableLanes = 8 * kWide + 8;
            alignas(32) float table[8][kTableLanes];
            fillWavefrontTable(cascades, table);
            __m256 a1[kWide], a2[kWide], b0[kWide], b1[kWide], b2[kWide], lag[kWide];
            __m256 s[2][kWide];
            __m256 h[2][kWide];
            for (int v = 0; v < kWide; ++v) {
                a1[v] = _mm256_load_ps(table[0] + 8 * v);
                a2[v] = _mm256_load_ps(table[1] + 8 * v);
                b0[v] = _mm256_load_ps(table[2] + 8 * v);
                b1[v] = _mm256_load_ps(table[3] + 8 * v);
                b2[v] = _mm256_load_ps(table[4] + 8 * v);
                s[0][v] = _mm256_load_ps(table[5] + 8 * v);
                s[1][v] = _mm256_load_ps(table[6] + 8 * v);
                lag[v] = _mm256_load_ps(table[7] + 8 * v);
                h[0][v] = _mm256_setzero_ps();
                h[1][v] = _mm256_setzero_ps();
            }
            constexpr int t = 8 * kWide;
            [[maybe_unused]] const __m128 ta1 = _mm_load_ps(table[0] + t);
            [[maybe_unused]] const __m128 ta2 = _mm_load_ps(table[1] + t);
            [[maybe_unused]] const __m128 tb0 = _mm_load_ps(table[2] + t);
            [[maybe_unused]] const __m128 tb1 = _mm_load_ps(table[3] + t);
            [[maybe_unused]] const __m128 tb2 = _mm_load_ps(table[4] + t);
            [[maybe_unused]] const __m128 tlag = _mm_load_ps(table[7] + t);
            __m128 ts[2] = {_mm_load_ps(table[5] + t), _mm_load_ps(table[6] + t)};
            __m128 th[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
            // Lane i of a moved vector is lane i - Cascades (mod 8) of the one it was moved from.
            const __m256i rotate =
                _mm256_setr_epi32((8 - Cascades) % 8, (9 - Cascades) % 8, (10 - Cascades) % 8, (11 - Cascades) % 8,
                                  (12 - Cascades) % 8, (13 - Cascades) % 8, (14 - Cascades) % 8, (15 - Cascades) % 8);
            constexpr int kLow = (1 << Cascades) - 1;
            const float* in0 = in[0];
            const float* in1 = in[Cascades > 1 ? 1 : 0];
            const float* in2 = in[Cascades > 2 ? 2 : 0];
            const float* in3 = in[Cascades > 3 ? 3 : 0];
            float* out0 = out[0];
            float* out1 = out[Cascades > 1 ? 1 : 0];
            float* out2 = out[Cascades > 2 ? 2 : 0];
            float* out3 = out[Cascades > 3 ? 3 : 0];

            auto step = [&](int n, auto parity, auto masked) DSP4_AVX2 DSP4_ALWAYS_INLINE {
                constexpr int p = decltype(parity)::value;
                constexpr bool kMasked = decltype(masked)::value;
                const bool fresh = !kMasked || n < count;
                __m128 samples;
                if constexpr (Cascades == 1) {
                    samples = _mm_set_ss(fresh ? in0[n] : 0.0f);
                } else if constexpr (Cascades == 2) {
                    samples = fresh ? _mm_unpacklo_ps(_mm_load_ss(in0 + n), _mm_load_ss(in1 + n)) : _mm_setzero_ps();
                } else {
                    samples = fresh ? _mm_setr_ps(in0[n], in1[n], in2[n], in3[n]) : _mm_setzero_ps();
                }
                // The inputs: the new samples in lanes 0 .. Cascades - 1, above them the outputs of two
                // steps before moved up by Cascades lanes.
                __m256 x[kWide];
                __m256 moved = _mm256_permutevar8x32_ps(h[p][0], rotate);
                x[0] = _mm256_blend_ps(moved, _mm256_castps128_ps256(samples), kLow);
                for (int v = 1; v < kWide; ++v) {
                    const __m256 next = _mm256_permutevar8x32_ps(h[p][v], rotate);
                    x[v] = _mm256_blend_ps(next, moved, kLow);
                    moved = next;
                }
                __m256 active[kWide];
                __m128 tailActive = _mm_setzero_ps();
                if constexpr (kMasked) {
                    const __m256 now = _mm256_set1_ps(static_cast<float>(n));
                    const __m256 first = _mm256_set1_ps(static_cast<float>(n - count));
                    for (int v = 0; v < kWide; ++v) {
                        active[v] = _mm256_and_ps(_mm256_cmp_ps(lag[v], now, _CMP_LE_OS),
                                                  _mm256_cmp_ps(lag[v], first, _CMP_GT_OS));
                    }
                    tailActive = _mm_and_ps(_mm_cmple_ps(tlag, _mm256_castps256_ps128(now)),
                                            _mm_cmpgt_ps(tlag, _mm256_castps256_ps128(first)));
                }
                for (int v = 0; v < kWide; ++v) {
                    const __m256 s1 = s[p][v];
                    const __m256 s2 = s[1 - p][v];
                    const __m256 w =
                        _mm256_sub_ps(_mm256_sub_ps(x[v], _mm256_mul_ps(a1[v], s1)), _mm256_mul_ps(a2[v], s2));
                    h[p][v] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(b0[v], w), _mm256_mul_ps(b1[v], s1)),
                                            _mm256_mul_ps(b2[v], s2));
                    if constexpr (kMasked) {
                        s[1 - p][v] = _mm256_blendv_ps(s1, w, active[v]);
                        s[p][v] = _mm256_blendv_ps(s2, s1, active[v]);
                    } else {
                        s[1 - p][v] = w;
                    }
                }
                if constexpr (kTail) {
                    // The four-lane vector's inputs: the top Cascades lanes of the last eight-lane
                    // vector's outputs, then its own moved up by Cascades lanes.
                    const __m128 carry = _mm256_castps256_ps128(moved);
                    __m128 tx;
                    if constexpr (Cascades == 1) {
                        const __m128 pair = _mm_shuffle_ps(carry, th[p], _MM_SHUFFLE(0, 0, 0, 0));
                        tx = _mm_shuffle_ps(pair, th[p], _MM_SHUFFLE(2, 1, 2, 0));
                    } else if constexpr (Cascades == 2) {
                        tx = _mm_shuffle_ps(carry, th[p], _MM_SHUFFLE(1, 0, 1, 0));
                    } else {
                        tx = carry;
                    }
                    const __m128 s1 = ts[p];
                    const __m128 s2 = ts[1 - p];
                    const __m128 w = _mm_sub_ps(_mm_sub_ps(tx, _mm_mul_ps(ta1, s1)), _mm_mul_ps(ta2, s2));
                    th[p] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(tb0, w), _mm_mul_ps(tb1, s1)), _mm_mul_ps(tb2, s2));
                    if constexpr (kMasked) {
                        ts[1 - p] = _mm_blendv_ps(s1, w, tailActive);
                        ts[p] = _mm_blendv_ps(s2, s1, tailActive);
                    } else {
                        ts[1 - p] = w;
                    }
                }
                if (!kMasked || n >= kDelay) {
                    // The last cascade's lanes: kLanes - Cascades up, in one group of four.
                    constexpr int last = kLanes - Cascades;
                    __m128 y;
                    if constexpr (last >= t) {
                        y = th[p];
                    } else if constexpr (last % 8 >= 4) {
                        y = _mm256_extractf128_ps(h[p][last / 8], 1);
                    } else {
                        y = _mm256_castps256_ps128(h[p][last / 8]);
                    }
                    alignas(16) float lanes[4];
                    _mm_store_ps(lanes, y);
                    constexpr int o = last % 4;
                    const int at = n - kDelay;
                    out0[at] = lanes[o];
                    if constexpr (Cascades > 1) {
                        out1[at] = lanes[o + 1];
                    }
                    if constexpr (Cascades > 2) {
                        out2[at] = lanes[2];
                        out3[at] = lanes[3];
                    }
                }
                if (!kMasked || n < count) {
                    work(n);
                }
            };
            using Even = std::integral_constant<int, 0>;
            using Odd = std::integral_constant<int, 1>;
            const int steadyEnd = count > kDelay ? count : kDelay;
            int n = 0;
            for (; n < kDelay; n += 2) {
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
            for (; n < count + kDelay; ++n) {
                if (n % 2 == 0) {
                    step(n, Even{}, std::true_type{});
                } else {
                    step(n, Odd{}, std::true_type{});
                }
            }

            // The next step's parity names the first state.
            const int p = n % 2;
            for (int v = 0; v < kWide; ++v) {
                _mm256_store_ps(table[5] + 8 * v, s[p][v]);
                _mm256_store_ps(table[6] + 8 * v, s[1 - p][v]);
            }
            _mm_store_ps(table[5] + t, ts[p]);
            _mm_store_ps(table[6] + t, ts[1 - p]);
            storeWavefrontStates(cascades, table);
            work.handBack(alongside);
        }
#endif

        template <int Cascades, typename Alongside>
        DSP4_ALWAYS_INLINE static void wavefrontKernel(SectionCascade* const (&cascades)[Cascades],
                                                       const float* const (&in)[Cascades],
                                                       float* const (&out)[Cascades], int count,
                                                       Alongside& alongside) {
            static_assert(Cascades == 1 || Cascades == 2 || Cascades == 4, "one, two or four cascades");
            static_assert(NumSections >= 2, "a wavefront needs two sections or more");
            if (count <= 0) {
                return;
            }
#if defined(__SSE2__)
            AlongsideWork<Alongside> work(alongside);
            constexpr int kLanes = Cascades * NumSections;
            constexpr int kVectors = (kLanes + 3) / 4;
            constexpr int kDelay = kSkew * (NumSections - 1);
            alignas(16) float table[8][kVectors * 4];
            fillWavefrontTable(cascades, table);
            __m128 a1[kVectors], a2[kVectors], b0[kVectors], b1[kVectors], b2[kVectors];
            __m128 s1[kVectors], s2[kVectors], lag[kVectors];
            // history[d][v]: vector v of the outputs d + 1 steps before.
            __m128 history[kSkew][kVectors];
            for (int v = 0; v < kVectors; ++v) {
                a1[v] = _mm_load_ps(table[0] + 4 * v);
                a2[v] = _mm_load_ps(table[1] + 4 * v);
                b0[v] = _mm_load_ps(table[2] + 4 * v);
                b1[v] = _mm_load_ps(table[3] + 4 * v);
                b2[v] = _mm_load_ps(table[4] + 4 * v);
                s1[v] = _mm_load_ps(table[5] + 4 * v);
                s2[v] = _mm_load_ps(table[6] + 4 * v);
                lag[v] = _mm_load_ps(table[7] + 4 * v);
                for (int d = 0; d < kSkew; ++d) {
                    history[d][v] = _mm_setzero_ps();
                }
            }
            const float* in0 = in[0];
            const float* in1 = in[Cascades > 1 ? 1 : 0];
            const float* in2 = in[Cascades > 2 ? 2 : 0];
            const float* in3 = in[Cascades > 3 ? 3 : 0];
            float* out0 = out[0];
            float* out1 = out[Cascades > 1 ? 1 : 0];
            float* out2 = out[Cascades > 2 ? 2 : 0];
            float* out3 = out[Cascades > 3 ? 3 : 0];

            auto step = [&](int n, auto masked) DSP4_ALWAYS_INLINE {
                // The inputs of this step: the new samples in lanes 0 .. Cascades - 1, above them the
                // outputs of kSkew steps before moved up by Cascades lanes.
                const __m128* source = history[kSkew - 1];
                __m128 x[kVectors];
                const bool fresh = !decltype(masked)::value || n < count;
                if constexpr (Cascades == 1) {
                    const __m128 sample = _mm_set_ss(fresh ? in0[n] : 0.0f);
                    const __m128 low = _mm_shuffle_ps(sample, source[0], _MM_SHUFFLE(0, 0, 0, 0));
                    x[0] = _mm_shuffle_ps(low, source[0], _MM_SHUFFLE(2, 1, 2, 0));
                    for (int v = 1; v < kVectors; ++v) {
                        const __m128 carry = _mm_shuffle_ps(source[v - 1], source[v], _MM_SHUFFLE(0, 0, 3, 3));
                        x[v] = _mm_shuffle_ps(carry, source[v], _MM_SHUFFLE(2, 1, 2, 0));
                    }
                } else if constexpr (Cascades == 2) {
                    const __m128 samples = fresh ? _mm_unpacklo_ps(_mm_load_ss(in0 + n), _mm_load_ss(in1 + n))
                                                 : _mm_setzero_ps();
                    x[0] = _mm_shuffle_ps(samples, source[0], _MM_SHUFFLE(1, 0, 1, 0));
                    for (int v = 1; v < kVectors; ++v) {
                        x[v] = _mm_shuffle_ps(source[v - 1], source[v], _MM_SHUFFLE(1, 0, 3, 2));
                    }
                } else {
                    x[0] = fresh ? _mm_setr_ps(in0[n], in1[n], in2[n], in3[n]) : _mm_setzero_ps();
                    for (int v = 1; v < kVectors; ++v) {
                        x[v] = source[v - 1];
                    }
                }
                for (int d = kSkew - 1; d > 0; --d) {
                    for (int v = 0; v < kVectors; ++v) {
                        history[d][v] = history[d - 1][v];
                    }
                }
                __m128 active[kVectors];
                if constexpr (decltype(masked)::value) {
                    const __m128 now = _mm_set1_ps(static_cast<float>(n));
                    const __m128 first = _mm_set1_ps(static_cast<float>(n - count));
                    for (int v = 0; v < kVectors; ++v) {
                        active[v] = _mm_and_ps(_mm_cmple_ps(lag[v], now), _mm_cmpgt_ps(lag[v], first));
                    }
                }
#pragma GCC unroll 4
                for (int v = 0; v < kVectors; ++v) {
                    const __m128 w =
                        _mm_sub_ps(_mm_sub_ps(x[v], _mm_mul_ps(a1[v], s1[v])), _mm_mul_ps(a2[v], s2[v]));
                    history[0][v] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0[v], w), _mm_mul_ps(b1[v], s1[v])),
                                               _mm_mul_ps(b2[v], s2[v]));
                    if constexpr (decltype(masked)::value) {
                        s2[v] = _mm_or_ps(_mm_and_ps(active[v], s1[v]), _mm_andnot_ps(active[v], s2[v]));
                        s1[v] = _mm_or_ps(_mm_and_ps(active[v], w), _mm_andnot_ps(active[v], s1[v]));
                    } else {
                        s2[v] = s1[v];
                        s1[v] = w;
                    }
                }
                if (!decltype(masked)::value || n >= kDelay) {
                    alignas(16) float y[4];
                    _mm_store_ps(y, history[0][(kLanes - Cascades) / 4]);
                    constexpr int o = (kLanes - Cascades) % 4;
                    const int at = n - kDelay;
                    out0[at] = y[o];
                    if constexpr (Cascades > 1) {
                        out1[at] = y[o + 1];
                    }
                    if constexpr (Cascades > 2) {
                        out2[at] = y[2];
                        out3[at] = y[3];
                    }
                }
                if (!decltype(masked)::value || n < count) {
                    work(n);
                }
            };
            const int steadyEnd = count > kDelay ? count : kDelay;
            int n = 0;
            for (; n < kDelay; ++n) {
                step(n, std::true_type{});
            }
            for (; n < steadyEnd; ++n) {
                step(n, std::false_type{});
            }
            for (; n < count + kDelay; ++n) {
                step(n, std::true_type{});
            }

            for (int v = 0; v < kVectors; ++v) {
                _mm_store_ps(table[5] + 4 * v, s1[v]);
                _mm_store_ps(table[6] + 4 * v, s2[v]);
            }
            storeWavefrontStates(cascades, table);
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

    private:
        // The steps a sample's output trails its input in the wavefront.
        static constexpr int kOutputDelay = kSkew * (NumSections - 1);

        // This cascade's wavefront in place over work[0, count) with beside as its alongside; where
        // the processor has AVX-512, in its encodings of the AVX2 kernel with everything inlined, so
        // that the thirty-two vector registers keep the stages' states beside the wavefront's (the
        // same operations, so the same bits).
        template <typename Beside> void wavefrontBeside(float* work, int count, Beside& beside) {
            SectionCascade* const cascades[1] = {this};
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

    protected:
        explicit SectionCascade(const upsamplefilters::Section (&table)[NumSections]) {
            for (int i = 0; i < NumSections; ++i) {
                sections_[i] = table[i];
            }
        }

        float runSections(float x) {
            for (int i = 0; i < NumSections; ++i) {
                const upsamplefilters::Section& c = sections_[i];
                float& s1 = state_[i][0];
                float& s2 = state_[i][1];
                const float w = x - c.a1 * s1 - c.a2 * s2;
                x = c.b0 * w + c.b1 * s1 + c.b2 * s2;
                s2 = s1;
                s1 = w;
            }
            return x;
        }

    private:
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
                __m128 x = Lanes == 4 ? _mm_setr_ps(in0[n], in1[n], in2[n], in3[n])
                                      : _mm_setr_ps(in0[n], in1[n], 0.0f, 0.0f);
#pragma GCC unroll 8
                for (int i = 0; i < NumSections; ++i) {
                    const __m128 w = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(a1[i], s1[i])), _mm_mul_ps(a2[i], s2[i]));
                    x = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0[i], w), _mm_mul_ps(b1[i], s1[i])),
                                   _mm_mul_ps(b2[i], s2[i]));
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

        upsamplefilters::Section sections_[NumSections];
        float state_[NumSections][2] = {};
    };

    // The sixth-order variants scale their input before the sections.
    template <int NumSections>
    class GainSectionCascade : public SectionCascade<NumSections> {
    public:
        // The block kernel: the gain goes over the whole input block in place first (a writable
        // input is changed even when out is another buffer), then the sections run from it into out.
        void process(float* begin, float* end, float* out) {
            for (float* x = begin; x != end; ++x) {
                *x *= inputGain_;
            }
            SectionCascade<NumSections>::process(begin, end, out);
        }
        // A read-only input is scaled into out instead, with the same arithmetic.
        void process(const float* begin, const float* end, float* out) override {
            const auto count = end - begin;
            for (decltype(end - begin) i = 0; i < count; ++i) {
                out[i] = begin[i] * inputGain_;
            }
            SectionCascade<NumSections>::process(out, out + count, out);
        }

        float process(float x) { return this->runSections(x * inputGain_); }

        float getInputGain() const { return inputGain_; }

    protected:
        GainSectionCascade(float inputGain, const upsamplefilters::Section (&table)[NumSections])
            : SectionCascade<NumSections>(table), inputGain_(inputGain) {}

    private:
        float inputGain_;
    };

    // Named by factor, then order. Each plain variant has an SBS counterpart with the same
    // coefficients, which small blocks select.
    class UpSampleFilter28 final : public SectionCascade<4> {
    public:
        UpSampleFilter28() : SectionCascade(upsamplefilters::kSections28) {}
    };
    class UpSampleFilter28SBS final : public SectionCascade<4> {
    public:
        UpSampleFilter28SBS() : SectionCascade(upsamplefilters::kSections28) {}
    };
    class UpSampleFilter212 final : public SectionCascade<6> {
    public:
        UpSampleFilter212() : SectionCascade(upsamplefilters::kSections212) {}
    };
    class UpSampleFilter212SBS final : public SectionCascade<6> {
    public:
        UpSampleFilter212SBS() : SectionCascade(upsamplefilters::kSections212) {}
    };
    class UpSampleFilter36 final : public GainSectionCascade<3> {
    public:
        UpSampleFilter36() : GainSectionCascade(upsamplefilters::kInputGain36, upsamplefilters::kSections36) {}
    };
    class UpSampleFilter46 final : public GainSectionCascade<3> {
    public:
        UpSampleFilter46() : GainSectionCascade(upsamplefilters::kInputGain46, upsamplefilters::kSections46) {}
    };
    class UpSampleFilter56 final : public GainSectionCascade<3> {
    public:
        UpSampleFilter56() : GainSectionCascade(upsamplefilters::kInputGain56, upsamplefilters::kSections56) {}
    };
    class UpSampleFilter310 final : public SectionCascade<5> {
    public:
        UpSampleFilter310() : SectionCascade(upsamplefilters::kSections310) {}
    };
    class UpSampleFilter310SBS final : public SectionCascade<5> {
    public:
        UpSampleFilter310SBS() : SectionCascade(upsamplefilters::kSections310) {}
    };
    class UpSampleFilter410 final : public SectionCascade<5> {
    public:
        UpSampleFilter410() : SectionCascade(upsamplefilters::kSections410) {}
    };
    class UpSampleFilter410SBS final : public SectionCascade<5> {
    public:
        UpSampleFilter410SBS() : SectionCascade(upsamplefilters::kSections410) {}
    };
    class UpSampleFilter412 final : public SectionCascade<6> {
    public:
        UpSampleFilter412() : SectionCascade(upsamplefilters::kSections412) {}
    };
    class UpSampleFilter412SBS final : public SectionCascade<6> {
    public:
        UpSampleFilter412SBS() : SectionCascade(upsamplefilters::kSections412) {}
    };
    class UpSampleFilter510 final : public SectionCascade<5> {
    public:
        UpSampleFilter510() : SectionCascade(upsamplefilters::kSections510) {}
    };
    class UpSampleFilter510SBS final : public SectionCascade<5> {
    public:
        UpSampleFilter510SBS() : SectionCascade(upsamplefilters::kSections510) {}
    };
    class UpSampleFilter810 final : public SectionCascade<5> {
    public:
        UpSampleFilter810() : SectionCascade(upsamplefilters::kSections810) {}
    };
    class UpSampleFilter810SBS final : public SectionCascade<5> {
    public:
        UpSampleFilter810SBS() : SectionCascade(upsamplefilters::kSections810) {}
    };

    // Blocks of at most this many samples select the SBS variants.
    static constexpr int kSmallBlockSize = 8;

    // An unsupported (factor, order) pair logs an error and falls back to the 3x order-10
    // filters; the requested factor is kept for the resampling. A factor below 1 is stored as
    // 1 and a negative block size as 0, so that upsampledSize never turns negative.
    UpDownSampler(int blockSize, int factor, int order)
        : blockSize_(blockSize < 0 ? 0 : blockSize), factor_(factor < 1 ? 1 : factor),
          upsampledSize_(blockSize_ * factor_) {
        const bool small = blockSize_ <= kSmallBlockSize;
        const bool keyable = factor >= 0 && factor < 100 && order >= 0 && order < 100;
        switch (keyable ? factor * 100 + order : -1) {
        case 208:
            small ? select(f28SBS_, Selected::f28SBS) : select(f28_, Selected::f28);
            break;
        case 212:
            small ? select(f212SBS_, Selected::f212SBS) : select(f212_, Selected::f212);
            break;
        case 306:
            select(f36_, Selected::f36);
            break;
        case 310:
            small ? select(f310SBS_, Selected::f310SBS) : select(f310_, Selected::f310);
            break;
        case 406:
            select(f46_, Selected::f46);
            break;
        case 410:
            small ? select(f410SBS_, Selected::f410SBS) : select(f410_, Selected::f410);
            break;
        case 412:
            small ? select(f412SBS_, Selected::f412SBS) : select(f412_, Selected::f412);
            break;
        case 506:
            select(f56_, Selected::f56);
            break;
        case 510:
            small ? select(f510SBS_, Selected::f510SBS) : select(f510_, Selected::f510);
            break;
        case 810:
            small ? select(f810SBS_, Selected::f810SBS) : select(f810_, Selected::f810);
            break;
        default:
            VLX_LOG_ERROR("invalid combination: %d, %d", factor, order);
            select(f310_, Selected::f310);
            break;
        }
    }

    // The selected filters point into this object.
    UpDownSampler(const UpDownSampler&) = delete;
    UpDownSampler& operator=(const UpDownSampler&) = delete;

    // Oversampled samples per chunk of filterAround.
    static constexpr int kPairChunk = 256;

    // The up filter, stage(chunk, count) and the down filter over work[0, samples), as
    //
    //   getUpFilter()->process(work, work + samples, work); stage(work, samples);
    //   getDownFilter()->process(work, work + samples, work);
    //
    // would run them, but in chunks of kPairChunk samples: the up filter of each chunk runs beside
    // the down filter of the chunk before it (SectionCascade::processPair), so one vector pass
    // serves both cascades. Each cascade still sees its samples in order, so the result is the
    // same bit for bit for a stage that treats its samples one after another, whatever the chunk
    // bounds (work it does once per block belongs before the call).
    template <typename Stage> void filterAround(float* work, int samples, Stage&& stage) {
        withPair(selected_, [&](auto member) {
            auto& pair = this->*member;
            filterAround(pair.up, pair.down, work, samples, stage);
        });
    }

    // The same over a caller's own up and down filters of one cascade type (a stage that holds its
    // anti-imaging and anti-aliasing cascades itself).
    template <typename Filter, typename Stage>
    static void filterAround(Filter& up, Filter& down, float* work, int samples, Stage&& stage) {
        forChunks(
            samples,
            [&](int start, int count, int previous, int previousCount) {
                float* chunk = work + start;
                if (previousCount == 0) {
                    up.process(chunk, chunk + count, chunk);
                } else {
                    float* before = work + previous;
                    scaleInput(up, chunk, chunk + count);
                    scaleInput(down, before, before + previousCount);
                    Filter::processPair(up, chunk, chunk, down, before, before, count);
                    sectionsInPlace(down, before + count, before + previousCount);
                }
                stage(chunk, count);
            },
            [&](int previous, int previousCount) {
                float* before = work + previous;
                down.process(before, before + previousCount, before);
            });
    }

    // filterAround on two samplers at once, each over its own work[0, samples) with its own stage:
    // when both selected the same pair, the up filters of a chunk of each and the down filters of
    // the chunk of each before it run in the four lanes of one vector pass
    // (SectionCascade::processQuad); otherwise the two run one after the other. Either way each
    // sampler's result is its own filterAround's bit for bit (the two stages must not share
    // state). The two work buffers must not overlap.
    template <typename StageA, typename StageB>
    static void filterAroundTwo(UpDownSampler& a, float* aWork, StageA&& aStage, UpDownSampler& b, float* bWork,
                                StageB&& bStage, int samples) {
        if (a.selected_ != b.selected_) {
            a.filterAround(aWork, samples, aStage);
            b.filterAround(bWork, samples, bStage);
            return;
        }
        withPair(a.selected_, [&](auto member) {
            auto& aPair = a.*member;
            auto& bPair = b.*member;
            filterAroundTwo(aPair.up, aPair.down, aWork, aStage, bPair.up, bPair.down, bWork, bStage, samples);
        });
    }

    // The same over two stages' own cascade pairs of one cascade type (stages that hold their
    // anti-imaging and anti-aliasing cascades themselves): aUp, stage aStage and aDown over
    // aWork[0, samples) and bUp, bStage and bDown over bWork[0, samples), the up filters of a chunk
    // of each and the down filters of the chunk of each before it in the four lanes of one vector
    // pass. Each result is its own static filterAround's bit for bit (the two stages must not share
    // state). The two work buffers must not overlap.
    template <typename Filter, typename StageA, typename StageB>
    static void filterAroundTwo(Filter& aUp, Filter& aDown, float* aWork, StageA&& aStage, Filter& bUp,
                                Filter& bDown, float* bWork, StageB&& bStage, int samples) {
        using Cascade = SectionCascade<Filter::kSectionCount>;
        forChunks(
            samples,
            [&](int start, int count, int previous, int previousCount) {
                float* aChunk = aWork + start;
                float* bChunk = bWork + start;
                scaleInput(aUp, aChunk, aChunk + count);
                scaleInput(bUp, bChunk, bChunk + count);
                if (previousCount == 0) {
                    Filter::processPair(aUp, aChunk, aChunk, bUp, bChunk, bChunk, count);
                } else {
                    float* aBefore = aWork + previous;
                    float* bBefore = bWork + previous;
                    scaleInput(aDown, aBefore, aBefore + previousCount);
                    scaleInput(bDown, bBefore, bBefore + previousCount);
                    Cascade* const cascades[4] = {&aUp, &aDown, &bUp, &bDown};
                    const float* const in[4] = {aChunk, aBefore, bChunk, bBefore};
                    float* const out[4] = {aChunk, aBefore, bChunk, bBefore};
                    Cascade::processQuad(cascades, in, out, count);
                    sectionsInPlace(aDown, aBefore + count, aBefore + previousCount);
                    sectionsInPlace(bDown, bBefore + count, bBefore + previousCount);
                }
                aStage(aChunk, count);
                bStage(bChunk, count);
            },
            [&](int previous, int previousCount) {
                float* aBefore = aWork + previous;
                float* bBefore = bWork + previous;
                scaleInput(aDown, aBefore, aBefore + previousCount);
                scaleInput(bDown, bBefore, bBefore + previousCount);
                Filter::processPair(aDown, aBefore, aBefore, bDown, bBefore, bBefore, previousCount);
            });
    }

    // The up filter, before(chunk, count), a caller's middle cascade of the same type, after(chunk,
    // count) and the down filter over work[0, samples), as
    //
    //   up.process(whole); before(whole); middle.process(whole); after(whole); down.process(whole);
    //
    // would run them, but in chunks of kPairChunk: the up filter of each chunk, the middle cascade
    // of the chunk before it and the down filter of the chunk before that share the lanes of one
    // vector pass (SectionCascade::processQuad, its fourth lane idle). Each cascade and each stage
    // still sees its samples in order, so the result is the same bit for bit for stages that treat
    // their samples one after another (before and after must not share state).
    template <typename Filter, typename Before, typename After>
    static void filterAroundMiddle(Filter& up, Filter& middle, Filter& down, float* work, int samples,
                                   Before&& before, After&& after) {
        using Cascade = SectionCascade<Filter::kSectionCount>;
        const int chunks = samples > 0 ? (samples + kPairChunk - 1) / kPairChunk : 0;
        const auto chunk = [work](int k) { return work + k * kPairChunk; };
        const auto countOf = [samples](int k) {
            return samples - k * kPairChunk < kPairChunk ? samples - k * kPairChunk : kPairChunk;
        };
        for (int k = 0; k < chunks; ++k) {
            float* now = chunk(k);
            const int count = countOf(k);
            scaleInput(up, now, now + count);
            if (k == 0) {
                sectionsInPlace(up, now, now + count);
            } else {
                // Chunks before the last are whole: the middle and down lanes run on past count.
                float* one = chunk(k - 1);
                scaleInput(middle, one, one + kPairChunk);
                if (k == 1) {
                    Cascade::processPair(up, now, now, middle, one, one, count);
                    sectionsInPlace(middle, one + count, one + kPairChunk);
                } else {
                    float* two = chunk(k - 2);
                    scaleInput(down, two, two + kPairChunk);
                    Filter idle;
                    float scratch[kPairChunk];
                    Cascade* const cascades[4] = {&up, &middle, &down, &idle};
                    const float* const in[4] = {now, one, two, now};
                    float* const out[4] = {now, one, two, scratch};
                    Cascade::processQuad(cascades, in, out, count);
                    if (count < kPairChunk) {
                        Cascade::processPair(middle, one + count, one + count, down, two + count, two + count,
                                             kPairChunk - count);
                    }
                }
                after(one, kPairChunk);
            }
            before(now, count);
        }
        if (chunks == 0) {
            return;
        }
        float* last = chunk(chunks - 1);
        const int lastCount = countOf(chunks - 1);
        scaleInput(middle, last, last + lastCount);
        if (chunks == 1) {
            sectionsInPlace(middle, last, last + lastCount);
        } else {
            float* one = chunk(chunks - 2);
            scaleInput(down, one, one + kPairChunk);
            Cascade::processPair(middle, last, last, down, one, one, lastCount);
            sectionsInPlace(down, one + lastCount, one + kPairChunk);
        }
        after(last, lastCount);
        scaleInput(down, last, last + lastCount);
        sectionsInPlace(down, last, last + lastCount);
    }

    // The same around this sampler's own pair when the caller's middle cascade is of its type;
    // otherwise filterAround with before, the middle cascade and after as its stage.
    template <typename Middle, typename Before, typename After>
    void filterAroundMiddle(Middle& middle, float* work, int samples, Before&& before, After&& after) {
        bool done = false;
        withPair(selected_, [&](auto member) {
            auto& pair = this->*member;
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

    // The up filters of two samplers over their own work[0, samples) in place, side by side in
    // two vector lanes when both selected the same pair (SectionCascade::processPair), otherwise
    // one after the other; either way each gives what its getUpFilter()->process gives, bit for
    // bit. The two work buffers must not overlap.
    static void upFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples) {
        if (a.selected_ != b.selected_) {
            a.upFilter_->process(aWork, aWork + samples, aWork);
            b.upFilter_->process(bWork, bWork + samples, bWork);
            return;
        }
        withPair(a.selected_, [&](auto member) {
            auto& aUp = (a.*member).up;
            auto& bUp = (b.*member).up;
            scaleInput(aUp, aWork, aWork + samples);
            scaleInput(bUp, bWork, bWork + samples);
            std::decay_t<decltype(aUp)>::processPair(aUp, aWork, aWork, bUp, bWork, bWork, samples);
        });
    }

    // The down filters of two samplers in the same way: each gives what its getDownFilter()->process
    // gives, bit for bit. The two work buffers must not overlap.
    static void downFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples) {
        if (a.selected_ != b.selected_) {
            a.downFilter_->process(aWork, aWork + samples, aWork);
            b.downFilter_->process(bWork, bWork + samples, bWork);
            return;
        }
        withPair(a.selected_, [&](auto member) {
            auto& aDown = (a.*member).down;
            auto& bDown = (b.*member).down;
            scaleInput(aDown, aWork, aWork + samples);
            scaleInput(bDown, bWork, bWork + samples);
            std::decay_t<decltype(aDown)>::processPair(aDown, aWork, aWork, bDown, bWork, bWork, samples);
        });
    }

    // downFilterPair with produce(i) writing aWork[i] and bWork[i] just before the two down filters
    // read them: produce(0) first, then produce(n + 1) beside step n of the two filters' wavefront,
    // so a serial stage in front of them overlaps their feedback chains (where both samplers
    // selected the same pair and it has no input gain; otherwise every produce, then
    // downFilterPair). Where the processor has AVX-512 the wavefront runs in its encodings with
    // produce inlined, its thirty-two registers holding produce's states beside the filters'.
    // produce must be copy-assignable (it runs on a copy, assigned back at the end); of the work
    // buffers it may write only sample i and read only samples from i on. Bit for bit every
    // produce and then downFilterPair.
    template <typename Produce>
    static void downFilterPairProducing(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples,
                                        Produce& produce) {
        static_assert(std::is_copy_assignable_v<Produce>, "the work beside runs on a copy");
        if (samples <= 0) {
            return;
        }
        bool done = false;
#if defined(__SSE2__)
        if (a.selected_ == b.selected_) {
            withPair(a.selected_, [&](auto member) {
                auto& aDown = (a.*member).down;
                auto& bDown = (b.*member).down;
                constexpr int kSections = std::decay_t<decltype(aDown)>::kSectionCount;
                if constexpr (!std::is_base_of_v<GainSectionCascade<kSections>, std::decay_t<decltype(aDown)>>) {
                    produce(0);
                    ProduceAhead<Produce> ahead{produce, samples};
                    SectionCascade<kSections>* const cascades[2] = {&aDown, &bDown};
                    pairBeside(cascades, aWork, bWork, samples, ahead);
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
    // kPairChunk: when both samplers selected the same pair and it has the callers' section count,
    // the two up filters of a chunk and the two next cascades of the chunk before it share the four
    // lanes of one vector pass (SectionCascade::processQuad). Each cascade still sees its samples
    // in order, so the results equal upFilterPair and processPair in turn bit for bit.
    template <int N>
    static void upFilterPairThen(UpDownSampler& a, float* aWork, SectionCascade<N>& aNext, UpDownSampler& b,
                                 float* bWork, SectionCascade<N>& bNext, int samples) {
        bool done = false;
        if (a.selected_ == b.selected_) {
            withPair(a.selected_, [&](auto member) {
                auto& aUp = (a.*member).up;
                auto& bUp = (b.*member).up;
                using Filter = std::decay_t<decltype(aUp)>;
                if constexpr (Filter::kSectionCount == N) {
                    forChunks(
                        samples,
                        [&](int start, int count, int previous, int previousCount) {
                            float* aChunk = aWork + start;
                            float* bChunk = bWork + start;
                            scaleInput(aUp, aChunk, aChunk + count);
                            scaleInput(bUp, bChunk, bChunk + count);
                            if (previousCount == 0) {
                                Filter::processPair(aUp, aChunk, aChunk, bUp, bChunk, bChunk, count);
                            } else {
                                float* aBefore = aWork + previous;
                                float* bBefore = bWork + previous;
                                SectionCascade<N>* const cascades[4] = {&aUp, &bUp, &aNext, &bNext};
                                const float* const in[4] = {aChunk, bChunk, aBefore, bBefore};
                                float* const out[4] = {aChunk, bChunk, aBefore, bBefore};
                                SectionCascade<N>::processQuad(cascades, in, out, count);
                                SectionCascade<N>::processPair(aNext, aBefore + count, aBefore + count, bNext,
                                                               bBefore + count, bBefore + count,
                                                               previousCount - count);
                            }
                        },
                        [&](int previous, int previousCount) {
                            float* aBefore = aWork + previous;
                            float* bBefore = bWork + previous;
                            SectionCascade<N>::processPair(aNext, aBefore, aBefore, bNext, bBefore, bBefore,
                                                           previousCount);
                        });
                    done = true;
                }
            });
        }
        if (!done) {
            upFilterPair(a, aWork, b, bWork, samples);
            SectionCascade<N>::processPair(aNext, aWork, aWork, bNext, bWork, bWork, samples);
        }
    }

    // A caller's cascade (sections only) and then this sampler's down filter over work[0, samples)
    // in place, as first.process and getDownFilter()->process in turn would run them, but in
    // chunks of kPairChunk when the selected pair has the caller's section count: first over each
    // chunk beside the down filter over the chunk before it, in one two-lane pass
    // (SectionCascade::processPair). Each cascade sees its samples in order: bit for bit the same.
    template <int N> void downFilterAfter(SectionCascade<N>& first, float* work, int samples) {
        bool done = false;
        withPair(selected_, [&](auto member) {
            auto& down = (this->*member).down;
            using Filter = std::decay_t<decltype(down)>;
            if constexpr (Filter::kSectionCount == N) {
                forChunks(
                    samples,
                    [&](int start, int count, int previous, int previousCount) {
                        float* chunk = work + start;
                        if (previousCount == 0) {
                            first.SectionCascade<N>::process(chunk, chunk + count, chunk);
                        } else {
                            float* before = work + previous;
                            scaleInput(down, before, before + previousCount);
                            SectionCascade<N>::processPair(first, chunk, chunk, down, before, before, count);
                            sectionsInPlace(down, before + count, before + previousCount);
                        }
                    },
                    [&](int previous, int previousCount) {
                        float* before = work + previous;
                        down.process(before, before + previousCount, before);
                    });
                done = true;
            }
        });
        if (!done) {
            first.SectionCascade<N>::process(work, work + samples, work);
            downFilter_->process(work, work + samples, work);
        }
    }

    // The up filter over work[0, samples) in place with consume(i) taking each sample as soon as
    // it is filtered (SectionCascade::processConsuming; for the cascades with an input gain the
    // filter and then every consume): bit for bit getUpFilter()->process and consume over the block.
    template <typename Consume> void upFilterConsuming(float* work, int samples, Consume& consume) {
        bool done = false;
        withPair(selected_, [&](auto member) {
            auto& up = (this->*member).up;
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

    // The down filter over work[0, samples) in place with produce(i) writing each sample just
    // before the filter reads it (SectionCascade::processProducing; for the cascades with an input
    // gain every produce and then the filter): bit for bit produce over the block and then
    // getDownFilter()->process.
    template <typename Produce> void downFilterProducing(float* work, int samples, Produce& produce) {
        bool done = false;
        withPair(selected_, [&](auto member) {
            auto& down = (this->*member).down;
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

    int getBlockSize() const { return blockSize_; }
    int getFactor() const { return factor_; }
    int getUpsampledSize() const { return upsampledSize_; }

    const Upsampler& getUpsampler() const { return upsampler_; }
    const Downsampler& getDownsampler() const { return downsampler_; }
    UpSampleFilter* getUpFilter() { return upFilter_; }
    UpSampleFilter* getDownFilter() { return downFilter_; }

private:
    template <typename Filter>
    struct Pair {
        Filter up;
        Filter down;
    };

    enum class Selected {
        f28,
        f28SBS,
        f212,
        f212SBS,
        f36,
        f46,
        f56,
        f310,
        f310SBS,
        f410,
        f410SBS,
        f412,
        f412SBS,
        f510,
        f510SBS,
        f810,
        f810SBS
    };

    template <typename Filter> void select(Pair<Filter>& pair, Selected which) {
        upFilter_ = &pair.up;
        downFilter_ = &pair.down;
        selected_ = which;
    }

    // Two cascades' wavefront over aWork and bWork[0, count) with beside as its alongside; where
    // the processor has AVX-512, in its encodings of the AVX2 kernel with everything inlined.
    template <int N, typename Beside>
    static void pairBeside(SectionCascade<N>* const (&cascades)[2], float* aWork, float* bWork, int count,
                           Beside& beside) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
        if (dsp4HasAvx512()) {
            pairBesideAvx512(cascades, aWork, bWork, count, beside);
            return;
        }
#endif
        SectionCascade<N>::processWavefront(cascades, {aWork, bWork}, {aWork, bWork}, count, beside);
    }
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    template <int N, typename Beside>
    DSP4_AVX512 __attribute__((flatten)) static void pairBesideAvx512(SectionCascade<N>* const (&cascades)[2],
                                                                      float* aWork, float* bWork, int count,
                                                                      Beside& beside) {
        SectionCascade<N>::processWavefrontAvx2(cascades, {aWork, bWork}, {aWork, bWork}, count, beside);
    }
#endif

    // The input gain of the gain variants over [begin, end) in place (the others have none), and
    // the sections alone over [begin, end) in place.
    template <int N> static void scaleInput(SectionCascade<N>&, float*, float*) {}
    template <int N> static void scaleInput(GainSectionCascade<N>& filter, float* begin, float* end) {
        const float gain = filter.getInputGain();
        for (float* x = begin; x != end; ++x) {
            *x *= gain;
        }
    }

    // The chunk schedule every paired pass shares: work[0, samples) in chunks of kPairChunk, each
    // chunk's step(start, count, previous, previousCount) (previousCount 0 for the first chunk, else
    // the chunk before it), then finish(previous, previousCount) on the last chunk once more.
    template <typename Step, typename Finish> static void forChunks(int samples, Step&& step, Finish&& finish) {
        int previous = 0;
        int previousCount = 0;
        for (int start = 0; start < samples; start += kPairChunk) {
            const int count = samples - start < kPairChunk ? samples - start : kPairChunk;
            step(start, count, previous, previousCount);
            previous = start;
            previousCount = count;
        }
        if (previousCount > 0) {
            finish(previous, previousCount);
        }
    }

    template <int N> static void sectionsInPlace(SectionCascade<N>& filter, float* begin, float* end) {
        filter.SectionCascade<N>::process(begin, end, begin);
    }

    // Calls f with the member pointer of the pair `which` names.
    template <typename F> static void withPair(Selected which, F&& f) {
        switch (which) {
        case Selected::f28:
            f(&UpDownSampler::f28_);
            break;
        case Selected::f28SBS:
            f(&UpDownSampler::f28SBS_);
            break;
        case Selected::f212:
            f(&UpDownSampler::f212_);
            break;
        case Selected::f212SBS:
            f(&UpDownSampler::f212SBS_);
            break;
        case Selected::f36:
            f(&UpDownSampler::f36_);
            break;
        case Selected::f46:
            f(&UpDownSampler::f46_);
            break;
        case Selected::f56:
            f(&UpDownSampler::f56_);
            break;
        case Selected::f310:
            f(&UpDownSampler::f310_);
            break;
        case Selected::f310SBS:
            f(&UpDownSampler::f310SBS_);
            break;
        case Selected::f410:
            f(&UpDownSampler::f410_);
            break;
        case Selected::f410SBS:
            f(&UpDownSampler::f410SBS_);
            break;
        case Selected::f412:
            f(&UpDownSampler::f412_);
            break;
        case Selected::f412SBS:
            f(&UpDownSampler::f412SBS_);
            break;
        case Selected::f510:
            f(&UpDownSampler::f510_);
            break;
        case Selected::f510SBS:
            f(&UpDownSampler::f510SBS_);
            break;
        case Selected::f810:
            f(&UpDownSampler::f810_);
            break;
        case Selected::f810SBS:
            f(&UpDownSampler::f810SBS_);
            break;
        }
    }

    int blockSize_;
    int factor_;
    int upsampledSize_;
    Upsampler upsampler_;
    Downsampler downsampler_;

    Pair<UpSampleFilter28> f28_;
    Pair<UpSampleFilter28SBS> f28SBS_;
    Pair<UpSampleFilter212> f212_;
    Pair<UpSampleFilter212SBS> f212SBS_;
    Pair<UpSampleFilter36> f36_;
    Pair<UpSampleFilter46> f46_;
    Pair<UpSampleFilter56> f56_;
    Pair<UpSampleFilter310> f310_;
    Pair<UpSampleFilter310SBS> f310SBS_;
    Pair<UpSampleFilter410> f410_;
    Pair<UpSampleFilter410SBS> f410SBS_;
    Pair<UpSampleFilter412> f412_;
    Pair<UpSampleFilter412SBS> f412SBS_;
    Pair<UpSampleFilter510> f510_;
    Pair<UpSampleFilter510SBS> f510SBS_;
    Pair<UpSampleFilter810> f810_;
    Pair<UpSampleFilter810SBS> f810SBS_;

    UpSampleFilter* upFilter_ = nullptr;
    UpSampleFilter* downFilter_ = nullptr;
    Selected selected_ = Selected::f310;
};

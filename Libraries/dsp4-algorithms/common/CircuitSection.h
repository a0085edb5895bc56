#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/TargetClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(DSP4_AVX2_VARIANTS) && DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

// A linear circuit stage of order m (1 to 7), given as its analog transfer function
//     H(s) = (p0 + p1 s + ... + pm s^m) / (d0 + d1 s + ... + dm s^m),
// whose coefficients the owning stage works out from its component values and control positions,
// and run as the bilinear transform without prewarping, s = K (1 - z^-1) / (1 + z^-1) with K = 2 fs:
// the z^-j coefficient is the sum over k of p_k K^k times the z^-j coefficient of
// (1 - z^-1)^k (1 + z^-1)^(m - k), a0 kept unnormalised. The owner re-tunes it from its smoothed
// controls, once per block or, for the tone networks that follow their pots, every sample; the filter
// runs in double (direct form I, or transposed direct form II) and stores float or hands back double.
// clear() zeroes the history (a control applied at once). One owner thread; nothing allocates.
//
// A second design, setAnalogNormalised, sums p_k against a basis K^k (1 - z^-1)^k (1 + z^-1)^(m - k)
// worked out once at construction and divides every coefficient through by a0 (all zero when a0 is):
// the form of the networks re-designed every sample, run by processNormalised with no further scale.
// A third, setAnalogScaledRows, grows each K^k row by sums, for the stages run by processDividing
// (direct form I over a block, dividing by a0) or processTransposedDividing; setAnalogHighestFirst
// and setAnalogIntegerFirst are setAnalog with its sums or its products in another order. The designs
// and steps differ only in where each rounding falls; every owner keeps the pair its sound was made with.

// Where the roundings of a step's sum fall, b and a the section's coefficients, x1.. and y1.. its
// histories:
//   Paired           b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2) + ...
//   NumeratorFirst   b0 x + b1 x1 + ... + bm xm - a1 y1 - ... - am ym
//   FeedbackGrouped  (b0 x + b1 x1 + ... + bm xm) - (a1 y1 + ... + am ym)
// The fourth-order passive tone stacks were voiced with the last two: their poles lie so close
// together that the rounding of a step, fed back through them, grows far past a last bit, so their
// sums in another order would move their output audibly.
enum class SumOrder { Paired, NumeratorFirst, FeedbackGrouped };

// How setAnalog forms the term of p_k in a z^-j coefficient, c the expansion integer (the terms
// summed from s^0 up):
//   PowerOfK      (p_k K^k) c, K^k the running product of K
//   IntegerFirst  (c p_k) K^k
//   RepeatedK     ((p_k K) K ... K) c, p_k scaled by K k times over
enum class TermProduct { PowerOfK, IntegerFirst, RepeatedK };

// Whether setAnalog keeps a0 (the step divides by it) or divides every coefficient through by it
// once, leaving a0 exactly 1 (so a step's division by it rounds nothing): the form of the stages
// whose coefficients were worked out normalised.
enum class LeadingA0 { Kept, DividedThrough };

template <int Order> class CircuitSection {
    static_assert(Order >= 1 && Order <= 7, "a circuit section is of order 1 to 7");

public:
    using Polynomial = std::array<double, Order + 1>; // ascending powers of s

    // A network as its owner builds it: numerator and denominator by ascending powers of s.
    struct Analog {
        Polynomial n{};
        Polynomial d{};
    };

    explicit CircuitSection(double sampleRate) : k(2.0 * sampleRate) {
        static constexpr auto rows = expansion();
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            for (std::size_t j = 0; j <= Order; ++j) {
                basis[power][j] = kPower * rows[power][j];
            }
            kPower *= k;
        }
    }

    template <TermProduct product = TermProduct::PowerOfK, LeadingA0 leading = LeadingA0::Kept>
    void setAnalog(const Polynomial& numerator, const Polynomial& denominator) {
        b = transform<product>(numerator, k);
        a = transform<product>(denominator, k);
        if constexpr (leading == LeadingA0::DividedThrough) {
            const double a0 = a[0];
            for (std::size_t j = 0; j <= Order; ++j) {
                b[j] = b[j] / a0;
                a[j] = a[j] / a0;
            }
        }
        inverseA0 = 1.0 / a[0];
    }
    void setAnalog(const Analog& h) { setAnalog(h.n, h.d); }

    // The design against the stored basis, divided through by a0; cheap enough to run every sample.
    void setAnalogNormalised(const Polynomial& numerator, const Polynomial& denominator) {
        Polynomial sumB{};
        Polynomial sumA{};
        for (std::size_t power = 0; power <= Order; ++power) {
            for (std::size_t j = 0; j <= Order; ++j) {
                sumB[j] += numerator[power] * basis[power][j];
                sumA[j] += denominator[power] * basis[power][j];
            }
        }
        const double norm = sumA[0] != 0.0 ? 1.0 / sumA[0] : 0.0;
        for (std::size_t j = 0; j <= Order; ++j) {
            b[j] = sumB[j] * norm;
            a[j] = sumA[j] * norm;
        }
        inverseA0 = 1.0;
    }

    // The design with each row grown from K^k by adding shifted copies, (1 - z^-1) factors first
    // (the roundings of those sums, not of K^k times the integer row), then p_k times the row summed
    // into b and a; a0 kept unnormalised. For the stages run by processDividing or
    // processTransposedDividing.
    void setAnalogScaledRows(const Polynomial& numerator, const Polynomial& denominator) {
        b.fill(0.0);
        a.fill(0.0);
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            Polynomial row{};
            row[0] = kPower;
            std::size_t used = 1;
            for (std::size_t factor = 0; factor < Order; ++factor, ++used) {
                const double sign = factor < power ? -1.0 : 1.0;
                for (std::size_t j = used; j > 0; --j) {
                    row[j] += sign * row[j - 1];
                }
            }
            for (std::size_t j = 0; j <= Order; ++j) {
                b[j] += numerator[power] * row[j];
                a[j] += denominator[power] * row[j];
            }
            kPower *= k;
        }
        inverseA0 = 1.0 / a[0];
    }

    // setAnalog with each z^-j sum taken from the highest power of s down, (p_m K^m) times its
    // expansion integer first; a0 kept unnormalised.
    void setAnalogHighestFirst(const Polynomial& numerator, const Polynomial& denominator) {
        static constexpr auto rows = expansion();
        const Polynomial kPowers = powersOfK();
        b.fill(0.0);
        a.fill(0.0);
        for (std::size_t power = Order + 1; power-- > 0;) {
            const double scaledB = numerator[power] * kPowers[power];
            const double scaledA = denominator[power] * kPowers[power];
            for (std::size_t j = 0; j <= Order; ++j) {
                b[j] += scaledB * rows[power][j];
                a[j] += scaledA * rows[power][j];
            }
        }
        inverseA0 = 1.0 / a[0];
    }

    // setAnalog with each expansion integer applied to p_k before its power of K, (c p_k) K^k.
    void setAnalogIntegerFirst(const Polynomial& numerator, const Polynomial& denominator) {
        setAnalog<TermProduct::IntegerFirst>(numerator, denominator);
    }

    // block[i] = H(block[i]) for count samples, in place.
    void process(float* block, int count) { process(block, block, count); }

    // out[i] = H(in[i]) for count samples; out may be in.
    void process(const float* in, float* out, int count) {
        Steps steps(*this);
        for (int i = 0; i < count; ++i) {
            out[i] = steps(in[i]);
        }
        steps.store(*this);
    }

    // process one sample a call in double, on local copies of the coefficients and histories (so
    // they stay in registers while the owner runs other stages in the same loop) with process's
    // arithmetic in its order, the result handed back unrounded (for an owner that rounds it where
    // it stores it, or keeps it); store() hands the histories back to the section.
    class DoubleSteps {
    public:
        explicit DoubleSteps(const CircuitSection& section)
            : b(section.b), a(section.a), inverse(section.inverseA0), xh(section.xHistory), yh(section.yHistory) {}

        double operator()(double x) {
            double y = b[0] * x;
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xh[j] - a[j + 1] * yh[j];
            }
            y *= inverse;
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
            return y;
        }

        void store(CircuitSection& section) const {
            section.xHistory = xh;
            section.yHistory = yh;
        }

    private:
        Polynomial b;
        Polynomial a;
        double inverse;
        std::array<double, Order> xh;
        std::array<double, Order> yh;
    };

#if defined(DSP4_AVX2_VARIANTS) && DSP4_AVX2_VARIANTS
    // DoubleSteps four samples at a time, for an owner whose inputs are known a four ahead of its
    // steps (sections of order 3 or less): take(x) forms the numerator's products of four inputs,
    // which the feedback does not touch, in vector lanes (one vector product a numerator term, not
    // four), and operator()(k) then runs the feedback step of the four's sample k, the products
    // read from memory; k runs 0 to 3 in order. Each sample gets DoubleSteps's products and sums in
    // its order, so the outputs are its own bit for bit. For AVX2 (and AVX-512) builds; inlined
    // into the caller's.
    class FourSteps {
        static_assert(Order <= 3, "the four inputs before a four hold its products' inputs");

    public:
        DSP4_ALWAYS_INLINE DSP4_AVX2 explicit FourSteps(const CircuitSection& section)
            : a(section.a), inverse(section.inverseA0), yh(section.yHistory) {
            for (int j = 0; j <= Order; ++j) {
                b[j] = _mm256_set1_pd(section.b[static_cast<std::size_t>(j)]);
            }
            // Lane 3 - j the input j + 1 samples before the first four.
            alignas(32) double before[4] = {};
            for (int j = 0; j < Order; ++j) {
                before[3 - j] = section.xHistory[static_cast<std::size_t>(j)];
            }
            previous = _mm256_load_pd(before);
        }

        // The four inputs (floats, widened exactly) of the next four steps.
        DSP4_ALWAYS_INLINE DSP4_AVX2 void take(__m128 four) {
            const __m256d x = _mm256_cvtps_pd(four);
            // Lane k of back[j] the input j samples before sample k of the four.
            __m256d back[4];
            back[0] = x;
            back[2] = _mm256_permute2f128_pd(previous, x, 0x21);
            back[1] = _mm256_shuffle_pd(back[2], x, 0x5);
            back[3] = _mm256_shuffle_pd(previous, back[2], 0x5);
            for (int j = 0; j <= Order; ++j) {
                _mm256_store_pd(products[j], _mm256_mul_pd(b[j], back[j]));
            }
            previous = x;
        }

        // The step of sample k of the four taken last.
        DSP4_ALWAYS_INLINE double operator()(int k) {
            double y = products[0][k];
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += products[j + 1][k] - a[static_cast<std::size_t>(j + 1)] * yh[static_cast<std::size_t>(j)];
            }
            y *= inverse;
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                yh[static_cast<std::size_t>(j)] = yh[static_cast<std::size_t>(j - 1)];
            }
            yh[0] = y;
            return y;
        }

        DSP4_ALWAYS_INLINE DSP4_AVX2 void store(CircuitSection& section) const {
            alignas(32) double last[4];
            _mm256_store_pd(last, previous);
            for (int j = 0; j < Order; ++j) {
                section.xHistory[static_cast<std::size_t>(j)] = last[3 - j];
            }
            section.yHistory = yh;
        }

    private:
        __m256d b[Order + 1];
        __m256d previous; // the last four inputs taken
        Polynomial a;
        double inverse;
        std::array<double, Order> yh;
        alignas(32) double products[Order + 1][4];
    };
#endif

    // DoubleSteps taking a float sample (it widens to double exactly) and rounding the result to
    // float: the step process runs.
    class Steps : private DoubleSteps {
    public:
        explicit Steps(const CircuitSection& section) : DoubleSteps(section) {}

        float operator()(float input) { return static_cast<float>(DoubleSteps::operator()(input)); }

        using DoubleSteps::store;
    };

    // process of two sections of this order side by side in vector lanes: first over count samples
    // from in0 into out0, second from in1 into out1, each lane process's arithmetic in the same
    // order, so the results equal the two calls bit for bit. Each output may equal its own input;
    // the two streams must not otherwise overlap.
    static void processPair(CircuitSection& first, const float* in0, float* out0, CircuitSection& second,
                            const float* in1, float* out1, int count) {
#if defined(__SSE2__)
        PairLanes lanes(first, second);
        for (int i = 0; i < count; ++i) {
            const __m128 y = lanes.step(in0[i], in1[i]);
            out0[i] = _mm_cvtss_f32(y);
            out1[i] = _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1));
        }
        lanes.store(first, second);
#else
        first.process(in0, out0, count);
        second.process(in1, out1, count);
#endif
    }

    // process of two sections of this order in series, first over count samples from in into mid,
    // then second from mid into out, with second two samples behind first in the other vector lane
    // (it takes each float first stored, as its own pass would), so the two feedback chains overlap;
    // each lane does process's arithmetic in the same order, so the results equal the two calls bit
    // for bit. mid may be in and out may be mid; the sections must be distinct.
    static void processSeries(CircuitSection& first, const float* in, float* mid, CircuitSection& second,
                              float* out, int count) {
#if defined(__SSE2__)
        if (count < 2) {
            first.process(in, mid, count);
            second.process(mid, out, count);
            return;
        }
        first.process(in, mid, 2);
        PairLanes lanes(first, second);
        for (int i = 2; i < count; ++i) {
            const __m128 y = lanes.step(in[i], mid[i - 2]);
            mid[i] = _mm_cvtss_f32(y);
            out[i - 2] = _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1));
        }
        lanes.store(first, second);
        second.process(mid + count - 2, out + count - 2, 2);
#else
        first.process(in, mid, count);
        second.process(mid, out, count);
#endif
    }

    // One sample of the normalised design in direct form I, the sum taken as it stands.
    float processNormalised(float input) {
        const double x = input;
        double y = b[0] * x;
        for (int j = 0; j < Order; ++j) {
            y += b[j + 1] * xHistory[j] - a[j + 1] * yHistory[j];
        }
        for (int j = Order - 1; j > 0; --j) {
            xHistory[j] = xHistory[j - 1];
            yHistory[j] = yHistory[j - 1];
        }
        xHistory[0] = x;
        yHistory[0] = y;
        return static_cast<float>(y);
    }

    // One sample in direct form I, the sum in the given order divided by a0 (not scaled by its
    // inverse): the form of the networks re-tuned every sample, and of those whose output stays in
    // double.
    template <SumOrder order = SumOrder::Paired> double processSample(double x) {
        const double y = stepSum<order>(x) / a[0];
#pragma GCC unroll 8
        for (int j = Order - 1; j > 0; --j) {
            xHistory[j] = xHistory[j - 1];
            yHistory[j] = yHistory[j - 1];
        }
        xHistory[0] = x;
        yHistory[0] = y;
        return y;
    }

    double processSampleNumeratorFirst(double x) { return processSample<SumOrder::NumeratorFirst>(x); }

    // The same filter in transposed direct form II: y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1).
    void processTransposed(float* block, int count) {
        const double inverse = inverseA0;
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            const double y = (b[0] * x) * inverse + xHistory[0];
            for (int j = 0; j + 1 < Order; ++j) {
                xHistory[j] = (b[j + 1] * x - a[j + 1] * y) * inverse + xHistory[j + 1];
            }
            xHistory[Order - 1] = (b[Order] * x - a[Order] * y) * inverse;
            block[i] = static_cast<float>(y);
        }
    }

    // processSample a call on local copies of the coefficients and histories, so they stay in
    // registers while the owner runs other stages in the same loop; store() hands the histories back.
    class DividingSteps {
    public:
        explicit DividingSteps(const CircuitSection& section)
            : b(section.b), a(section.a), xh(section.xHistory), yh(section.yHistory) {}

        double operator()(double x) {
            double y = b[0] * x;
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xh[j] - a[j + 1] * yh[j];
            }
            y = y / a[0];
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
            return y;
        }

        void store(CircuitSection& section) const {
            section.xHistory = xh;
            section.yHistory = yh;
        }

    private:
        Polynomial b;
        Polynomial a;
        std::array<double, Order> xh;
        std::array<double, Order> yh;
    };

    // processSample over a float block, in place.
    void processDividing(float* block, int count) {
        DividingSteps steps(*this);
        for (int i = 0; i < count; ++i) {
            block[i] = static_cast<float>(steps(block[i]));
        }
        steps.store(*this);
    }

    // Transposed direct form II with the coefficients divided by a0 once per call:
    // y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1).
    void processTransposedDividing(float* block, int count) {
        const double a0 = a[0];
        Polynomial bn;
        Polynomial an;
        for (std::size_t j = 0; j <= Order; ++j) {
            bn[j] = b[j] / a0;
            an[j] = a[j] / a0;
        }
        for (int i = 0; i < count; ++i) {
            const double x = block[i];
            const double y = bn[0] * x + xHistory[0];
            for (std::size_t j = 0; j + 1 < Order; ++j) {
                xHistory[j] = bn[j + 1] * x - an[j + 1] * y + xHistory[j + 1];
            }
            xHistory[Order - 1] = bn[Order] * x - an[Order] * y;
            block[i] = static_cast<float>(y);
        }
    }

    void clear() {
        xHistory.fill(0.0);
        yHistory.fill(0.0);
    }

    // The digital coefficients (z^0 first), for the tests of a stage's tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

    // One side of the transform with K = kk, z^0 first, for an owner that runs the filter itself.
    static Polynomial bilinear(const Polynomial& p, double kk) { return transform<TermProduct::PowerOfK>(p, kk); }

    // One side of the transform with K = kk, z^0 first, each term formed as product says.
    template <TermProduct product> static Polynomial transform(const Polynomial& p, double kk) {
        static constexpr auto rows = expansion();
        Polynomial out{};
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            double scaled = p[power];
            if constexpr (product == TermProduct::PowerOfK) {
                scaled = p[power] * kPower;
            } else if constexpr (product == TermProduct::RepeatedK) {
                for (std::size_t times = 0; times < power; ++times) {
                    scaled = scaled * kk;
                }
            }
            for (std::size_t j = 0; j <= Order; ++j) {
                if constexpr (product == TermProduct::IntegerFirst) {
                    out[j] += rows[power][j] * p[power] * kPower;
                } else {
                    out[j] += scaled * rows[power][j];
                }
            }
            kPower *= kk;
        }
        return out;
    }

    // A fourth-order network whose numerator has no constant term, c = {n1, n2, n3, d0, d1, d2, d3, d4}
    // by ascending power of s, made digital with K = kk: {b0..b4, a0..a4} (a0 unnormalised), each sum
    // written out in a fixed order.
    static std::array<double, 10> bilinearNoConstantNumerator(const std::array<double, 8>& c, double kk) {
        static_assert(Order == 4, "the written-out form is of order 4");
        const double n1 = c[0] * kk, n2 = c[1] * kk * kk, n3 = c[2] * kk * kk * kk;
        const double d0 = c[3], d1 = c[4] * kk, d2 = c[5] * kk * kk, d3 = c[6] * kk * kk * kk,
                     d4 = c[7] * kk * kk * kk * kk;
        return {n1 + n2 + n3,
                2.0 * n1 - 2.0 * n3,
                -2.0 * n2,
                2.0 * n3 - 2.0 * n1,
                n2 - n1 - n3,
                d0 + d1 + d2 + d3 + d4,
                4.0 * d0 + 2.0 * d1 - 2.0 * d3 - 4.0 * d4,
                6.0 * d0 - 2.0 * d2 + 6.0 * d4,
                4.0 * d0 - 2.0 * d1 + 2.0 * d3 - 4.0 * d4,
                d0 - d1 + d2 - d3 + d4};
    }

    // x y by ascending powers of s, the terms past s^Order dropped: how an owner builds a network's
    // polynomials from its factors.
    template <std::size_t A, std::size_t B>
    static Polynomial times(const std::array<double, A>& x, const std::array<double, B>& y) {
        Polynomial out{};
        for (std::size_t i = 0; i < A; ++i) {
            for (std::size_t j = 0; j < B && i + j <= Order; ++j) {
                out[i + j] += x[i] * y[j];
            }
        }
        return out;
    }

private:
#if defined(__SSE2__)
    // Two sections' coefficients and histories side by side in double lanes, and process's step
    // lane by lane in its order; each step returns the two outputs narrowed to float (lanes 0, 1).
    struct PairLanes {
        __m128d bv[Order + 1];
        __m128d av[Order + 1];
        __m128d xh[Order];
        __m128d yh[Order];
        __m128d inverse;

        PairLanes(const CircuitSection& first, const CircuitSection& second) {
            for (std::size_t j = 0; j <= Order; ++j) {
                bv[j] = _mm_set_pd(second.b[j], first.b[j]);
                av[j] = _mm_set_pd(second.a[j], first.a[j]);
            }
            for (std::size_t j = 0; j < Order; ++j) {
                xh[j] = _mm_set_pd(second.xHistory[j], first.xHistory[j]);
                yh[j] = _mm_set_pd(second.yHistory[j], first.yHistory[j]);
            }
            inverse = _mm_set_pd(second.inverseA0, first.inverseA0);
        }

        __m128 step(float x0, float x1) {
            const __m128d x = _mm_set_pd(static_cast<double>(x1), static_cast<double>(x0));
            __m128d y = _mm_mul_pd(bv[0], x);
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y = _mm_add_pd(y, _mm_sub_pd(_mm_mul_pd(bv[j + 1], xh[j]), _mm_mul_pd(av[j + 1], yh[j])));
            }
            y = _mm_mul_pd(y, inverse);
#pragma GCC unroll 8
            for (int j = Order - 1; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
            return _mm_cvtpd_ps(y);
        }

        void store(CircuitSection& first, CircuitSection& second) const {
            for (std::size_t j = 0; j < Order; ++j) {
                alignas(16) double xs[2];
                alignas(16) double ys[2];
                _mm_store_pd(xs, xh[j]);
                _mm_store_pd(ys, yh[j]);
                first.xHistory[j] = xs[0];
                second.xHistory[j] = xs[1];
                first.yHistory[j] = ys[0];
                second.yHistory[j] = ys[1];
            }
        }
    };
#endif

public:
    // Two sections of this order a step a call on local copies, side by side (each over its own
    // stream) or in series (the second over a sample the first made before), in the two double
    // lanes of one vector where the target has them (halving the operations of two Steps), each
    // lane process's arithmetic in its order: bit for bit the two sections' Steps. firstOnly and
    // secondOnly step one section and leave the other's histories as they were (a series' first
    // and last samples).
    class PairSteps {
    public:
        struct Outputs {
            float first;
            float second;
        };

#if defined(__SSE2__)
        PairSteps(const CircuitSection& first, const CircuitSection& second) : lanes(first, second) {}

        Outputs operator()(float x0, float x1) {
            const __m128 y = lanes.step(x0, x1);
            return {_mm_cvtss_f32(y), _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1))};
        }
        float firstOnly(float x0) {
            const PairLanes kept = lanes;
            const __m128 y = lanes.step(x0, 0.0f);
            for (int j = 0; j < Order; ++j) {
                lanes.xh[j] = _mm_move_sd(kept.xh[j], lanes.xh[j]);
                lanes.yh[j] = _mm_move_sd(kept.yh[j], lanes.yh[j]);
            }
            return _mm_cvtss_f32(y);
        }
        float secondOnly(float x1) {
            const PairLanes kept = lanes;
            const __m128 y = lanes.step(0.0f, x1);
            for (int j = 0; j < Order; ++j) {
                lanes.xh[j] = _mm_move_sd(lanes.xh[j], kept.xh[j]);
                lanes.yh[j] = _mm_move_sd(lanes.yh[j], kept.yh[j]);
            }
            return _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1));
        }
        void store(CircuitSection& first, CircuitSection& second) const { lanes.store(first, second); }

    private:
        PairLanes lanes;
#else
        PairSteps(const CircuitSection& first, const CircuitSection& second) : a(first), b(second) {}

        Outputs operator()(float x0, float x1) { return {a(x0), b(x1)}; }
        float firstOnly(float x0) { return a(x0); }
        float secondOnly(float x1) { return b(x1); }
        void store(CircuitSection& first, CircuitSection& second) const {
            a.store(first);
            b.store(second);
        }

    private:
        Steps a;
        Steps b;
#endif
    };

private:
    // The sum of a direct-form-I step on x in the given order, before its division by a0.
    template <SumOrder order> double stepSum(double x) const {
        double y = b[0] * x;
        if constexpr (order == SumOrder::Paired) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xHistory[j] - a[j + 1] * yHistory[j];
            }
            return y;
        } else if constexpr (order == SumOrder::NumeratorFirst) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xHistory[j];
            }
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y -= a[j + 1] * yHistory[j];
            }
            return y;
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += b[j + 1] * xHistory[j];
            }
            double feedback = a[1] * yHistory[0];
#pragma GCC unroll 8
            for (int j = 1; j < Order; ++j) {
                feedback += a[j + 1] * yHistory[j];
            }
            return y - feedback;
        }
    }

    // (1 - z^-1)^k (1 + z^-1)^(m - k), z^0 first, for every k: the bilinear expansion.
    static constexpr std::array<std::array<double, Order + 1>, Order + 1> expansion() {
        std::array<std::array<double, Order + 1>, Order + 1> rows{};
        for (int power = 0; power <= Order; ++power) {
            std::array<double, Order + 1> row{};
            row[0] = 1.0;
            for (int factor = 0; factor < Order; ++factor) {
                const double sign = factor < power ? -1.0 : 1.0;
                for (int j = Order; j > 0; --j) {
                    row[static_cast<std::size_t>(j)] += sign * row[static_cast<std::size_t>(j - 1)];
                }
            }
            rows[static_cast<std::size_t>(power)] = row;
        }
        return rows;
    }

    // 1, K, K^2, ..., each the one before times K.
    Polynomial powersOfK() const {
        Polynomial powers{};
        double kPower = 1.0;
        for (std::size_t power = 0; power <= Order; ++power) {
            powers[power] = kPower;
            kPower *= k;
        }
        return powers;
    }

    double k;
    Polynomial b{};
    Polynomial a{1.0};
    double inverseA0 = 1.0;
    std::array<double, Order> xHistory{};
    std::array<double, Order> yHistory{};
    std::array<Polynomial, Order + 1> basis{}; // K^k (1 - z^-1)^k (1 + z^-1)^(m - k), z^0 first
};

// p (c0 + c1 s) for a polynomial p in ascending powers of s, its top power dropped: how the stages
// build a network's polynomials from its first-order factors.
template <std::size_t N> std::array<double, N> timesLinear(const std::array<double, N>& p, double c0, double c1) {
    std::array<double, N> out{};
    for (std::size_t k = 0; k < N; ++k) {
        out[k] = c0 * p[k] + (k > 0 ? c1 * p[k - 1] : 0.0);
    }
    return out;
}

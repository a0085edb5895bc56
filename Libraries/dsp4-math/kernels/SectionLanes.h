#pragma once

#include <array>
#include <cstddef>

#include "dsp4-math/TargetClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

// A linear section of order m (1 to 7) in direct form I, run in double:
//     y = (b0 x + sum over j of b[j + 1] xh[j] - a[j + 1] yh[j]) inverse
// with xh and yh the inputs and outputs before, latest first, and inverse 1 / a0 as its designer
// left it. step is that sample step (the readable reference; it also runs the variant that divides
// by a0 instead); the vector forms beside it give its bits: FourSteps takes one section four
// samples at a time, its numerator's products formed in four lanes, and PairSteps two sections a
// sample a call in the two lanes of a double vector (PlainPairSteps the two steps in turn, and
// PairSteps itself where the machine has no SSE2). Each works on local copies (so the histories
// stay in registers inside the owner's loop) and store() hands the histories back; the section
// must not run in between. Inline: the steps run inside their owner's loop, SSE2 is the baseline
// and FourSteps is for AVX2 builds of a block kernel. Nothing allocates.
namespace sectionlanes {

template <int Order> struct DirectForm {
    static_assert(Order >= 1 && Order <= 7, "a section is of order 1 to 7");

    std::array<double, Order + 1> b{};
    std::array<double, Order + 1> a{1.0};
    double inverse = 1.0;
    std::array<double, Order> xh{};
    std::array<double, Order> yh{};
};

// How a step's sum becomes its output: times the stored inverse of a0 (the step the lanes below
// give), or divided by a0 itself (a rounding of its own, for the stages whose sound was made so).
enum class Scaling { TimesInverse, DividedByA0 };

// Where the roundings of a step's sum fall: Paired b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2) + ...,
// NumeratorFirst b0 x + b1 x1 + ... + bm xm - a1 y1 - ... - am ym, FeedbackGrouped
// (b0 x + b1 x1 + ... + bm xm) - (a1 y1 + ... + am ym).
enum class Sum { Paired, NumeratorFirst, FeedbackGrouped };

template <Scaling kScaling = Scaling::TimesInverse, int Order, Sum kSum = Sum::Paired>
DSP4_ALWAYS_INLINE inline double step(DirectForm<Order>& s, double x) {
    double y = s.b[0] * x;
    if constexpr (kSum == Sum::Paired) {
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Order; ++j) {
            y += s.b[j + 1] * s.xh[j] - s.a[j + 1] * s.yh[j];
        }
    } else if constexpr (kSum == Sum::NumeratorFirst) {
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Order; ++j) {
            y += s.b[j + 1] * s.xh[j];
        }
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Order; ++j) {
            y -= s.a[j + 1] * s.yh[j];
        }
    } else {
#pragma GCC unroll 8
        for (std::size_t j = 0; j < Order; ++j) {
            y += s.b[j + 1] * s.xh[j];
        }
        double feedback = s.a[1] * s.yh[0];
#pragma GCC unroll 8
        for (std::size_t j = 1; j < Order; ++j) {
            feedback += s.a[j + 1] * s.yh[j];
        }
        y -= feedback;
    }
    if constexpr (kScaling == Scaling::TimesInverse) {
        y *= s.inverse;
    } else if constexpr (kScaling == Scaling::DividedByA0) {
        y = y / s.a[0];
    }
#pragma GCC unroll 8
    for (std::size_t j = Order - 1; j > 0; --j) {
        s.xh[j] = s.xh[j - 1];
        s.yh[j] = s.yh[j - 1];
    }
    s.xh[0] = x;
    s.yh[0] = y;
    return y;
}

#if DSP4_AVX2_VARIANTS
// step four samples at a time, for an owner whose inputs are known a four ahead of its steps
// (sections of order 3 or less): take(x) forms the numerator's products of four inputs, which the
// feedback does not touch, in vector lanes (one vector product a numerator term, not four), and
// operator()(k) then runs the feedback step of the four's sample k, the products read from memory;
// k runs 0 to 3 in order. Each sample gets step<kScaling, Order, kSum>'s products and sums in its
// order. For AVX2 (and AVX-512) builds; inlined into the caller's.
template <int Order, Scaling kScaling = Scaling::TimesInverse, Sum kSum = Sum::Paired> class FourSteps {
    static_assert(Order <= 3, "the four inputs before a four hold its products' inputs");

public:
    DSP4_ALWAYS_INLINE DSP4_AVX2 explicit FourSteps(const DirectForm<Order>& s)
        : a(s.a), inverse(s.inverse), yh(s.yh) {
        for (int j = 0; j <= Order; ++j) {
            b[j] = _mm256_set1_pd(s.b[static_cast<std::size_t>(j)]);
        }
        // Lane 3 - j the input j + 1 samples before the first four.
        alignas(32) double before[4] = {};
        for (int j = 0; j < Order; ++j) {
            before[3 - j] = s.xh[static_cast<std::size_t>(j)];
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
        if constexpr (kSum == Sum::Paired) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += products[j + 1][k] - a[static_cast<std::size_t>(j + 1)] * yh[static_cast<std::size_t>(j)];
            }
        } else if constexpr (kSum == Sum::NumeratorFirst) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += products[j + 1][k];
            }
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y -= a[static_cast<std::size_t>(j + 1)] * yh[static_cast<std::size_t>(j)];
            }
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y += products[j + 1][k];
            }
            double feedback = a[1] * yh[0];
#pragma GCC unroll 8
            for (int j = 1; j < Order; ++j) {
                feedback += a[static_cast<std::size_t>(j + 1)] * yh[static_cast<std::size_t>(j)];
            }
            y -= feedback;
        }
        if constexpr (kScaling == Scaling::TimesInverse) {
            y *= inverse;
        } else if constexpr (kScaling == Scaling::DividedByA0) {
            y = y / a[0];
        }
#pragma GCC unroll 8
        for (int j = Order - 1; j > 0; --j) {
            yh[static_cast<std::size_t>(j)] = yh[static_cast<std::size_t>(j - 1)];
        }
        yh[0] = y;
        return y;
    }

    DSP4_ALWAYS_INLINE DSP4_AVX2 void store(DirectForm<Order>& s) const {
        alignas(32) double last[4];
        _mm256_store_pd(last, previous);
        for (int j = 0; j < Order; ++j) {
            s.xh[static_cast<std::size_t>(j)] = last[3 - j];
        }
        s.yh = yh;
    }

private:
    __m256d b[Order + 1];
    __m256d previous; // the last four inputs taken
    std::array<double, Order + 1> a;
    double inverse;
    std::array<double, Order> yh;
    alignas(32) double products[Order + 1][4];
};
#endif

struct PairOutputs {
    float first;
    float second;
};

// Two sections a step a call, each over its own stream, each result rounded to float; firstOnly and
// secondOnly step one section and leave the other's histories as they were (the first and last
// samples of two sections in series, the second a few samples behind).
template <int Order, Scaling kScaling = Scaling::TimesInverse, Sum kSum = Sum::Paired> class PlainPairSteps {
public:
    PlainPairSteps(const DirectForm<Order>& first, const DirectForm<Order>& second) : first_(first), second_(second) {}

    PairOutputs operator()(float x0, float x1) { return {firstOnly(x0), secondOnly(x1)}; }
    float firstOnly(float x0) { return static_cast<float>(step<kScaling, Order, kSum>(first_, x0)); }
    float secondOnly(float x1) { return static_cast<float>(step<kScaling, Order, kSum>(second_, x1)); }

    void store(DirectForm<Order>& first, DirectForm<Order>& second) const {
        first.xh = first_.xh;
        first.yh = first_.yh;
        second.xh = second_.xh;
        second.yh = second_.yh;
    }

private:
    DirectForm<Order> first_;
    DirectForm<Order> second_;
};

#if defined(__SSE2__)
// The two sections' coefficients and histories side by side in double lanes (the first in the low
// lane), and step lane by lane in its order; each step returns the two outputs narrowed to float
// (lanes 0, 1).
template <int Order, Scaling kScaling = Scaling::TimesInverse, Sum kSum = Sum::Paired> struct PairLanes {
    __m128d bv[Order + 1];
    __m128d av[Order + 1];
    __m128d xh[Order];
    __m128d yh[Order];
    __m128d inverse;

    PairLanes(const DirectForm<Order>& first, const DirectForm<Order>& second) {
        for (std::size_t j = 0; j <= Order; ++j) {
            bv[j] = _mm_set_pd(second.b[j], first.b[j]);
            av[j] = _mm_set_pd(second.a[j], first.a[j]);
        }
        for (std::size_t j = 0; j < Order; ++j) {
            xh[j] = _mm_set_pd(second.xh[j], first.xh[j]);
            yh[j] = _mm_set_pd(second.yh[j], first.yh[j]);
        }
        inverse = _mm_set_pd(second.inverse, first.inverse);
    }

    __m128 step(float x0, float x1) {
        const __m128d x = _mm_set_pd(static_cast<double>(x1), static_cast<double>(x0));
        __m128d y = _mm_mul_pd(bv[0], x);
        if constexpr (kSum == Sum::Paired) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y = _mm_add_pd(y, _mm_sub_pd(_mm_mul_pd(bv[j + 1], xh[j]), _mm_mul_pd(av[j + 1], yh[j])));
            }
        } else if constexpr (kSum == Sum::NumeratorFirst) {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y = _mm_add_pd(y, _mm_mul_pd(bv[j + 1], xh[j]));
            }
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y = _mm_sub_pd(y, _mm_mul_pd(av[j + 1], yh[j]));
            }
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < Order; ++j) {
                y = _mm_add_pd(y, _mm_mul_pd(bv[j + 1], xh[j]));
            }
            __m128d feedback = _mm_mul_pd(av[1], yh[0]);
#pragma GCC unroll 8
            for (int j = 1; j < Order; ++j) {
                feedback = _mm_add_pd(feedback, _mm_mul_pd(av[j + 1], yh[j]));
            }
            y = _mm_sub_pd(y, feedback);
        }
        if constexpr (kScaling == Scaling::TimesInverse) {
            y = _mm_mul_pd(y, inverse);
        } else if constexpr (kScaling == Scaling::DividedByA0) {
            y = _mm_div_pd(y, av[0]);
        }
#pragma GCC unroll 8
        for (int j = Order - 1; j > 0; --j) {
            xh[j] = xh[j - 1];
            yh[j] = yh[j - 1];
        }
        xh[0] = x;
        yh[0] = y;
        return _mm_cvtpd_ps(y);
    }

    void store(DirectForm<Order>& first, DirectForm<Order>& second) const {
        for (std::size_t j = 0; j < Order; ++j) {
            alignas(16) double xs[2];
            alignas(16) double ys[2];
            _mm_store_pd(xs, xh[j]);
            _mm_store_pd(ys, yh[j]);
            first.xh[j] = xs[0];
            second.xh[j] = xs[1];
            first.yh[j] = ys[0];
            second.yh[j] = ys[1];
        }
    }
};

// PlainPairSteps in the two lanes of one vector: half the operations of two steps.
template <int Order, Scaling kScaling = Scaling::TimesInverse, Sum kSum = Sum::Paired> class PairSteps {
public:
    PairSteps(const DirectForm<Order>& first, const DirectForm<Order>& second) : lanes(first, second) {}

    PairOutputs operator()(float x0, float x1) {
        const __m128 y = lanes.step(x0, x1);
        return {_mm_cvtss_f32(y), _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1))};
    }
    float firstOnly(float x0) {
        const PairLanes<Order, kScaling, kSum> kept = lanes;
        const __m128 y = lanes.step(x0, 0.0f);
        for (int j = 0; j < Order; ++j) {
            lanes.xh[j] = _mm_move_sd(kept.xh[j], lanes.xh[j]);
            lanes.yh[j] = _mm_move_sd(kept.yh[j], lanes.yh[j]);
        }
        return _mm_cvtss_f32(y);
    }
    float secondOnly(float x1) {
        const PairLanes<Order, kScaling, kSum> kept = lanes;
        const __m128 y = lanes.step(0.0f, x1);
        for (int j = 0; j < Order; ++j) {
            lanes.xh[j] = _mm_move_sd(lanes.xh[j], kept.xh[j]);
            lanes.yh[j] = _mm_move_sd(lanes.yh[j], kept.yh[j]);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(y, y, 1));
    }
    void store(DirectForm<Order>& first, DirectForm<Order>& second) const { lanes.store(first, second); }

private:
    PairLanes<Order, kScaling, kSum> lanes;
};
#else
template <int Order, Scaling kScaling = Scaling::TimesInverse, Sum kSum = Sum::Paired>
using PairSteps = PlainPairSteps<Order, kScaling, kSum>;
#endif

} // namespace sectionlanes

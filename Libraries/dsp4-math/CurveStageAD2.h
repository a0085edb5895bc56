#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CubicSplineIntegral.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/TargetClones.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

namespace curve_stage_ad2 {

// The span form's vectors (GCC's vector extension): two lanes a vector in the default build, four
// in its AVX2 one, each operation lane by lane as the scalar step does it. anyBelow() tells whether
// |a| or |b| is below the limit in a lane (a NaN is not), through the comparisons' sign bits.
template <int Count> struct Lanes;
template <> struct Lanes<2> {
    using Doubles = double __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(8)));
    static bool anyBelow(const Doubles& a, const Doubles& b, double limit) {
#if defined(__SSE2__)
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        const __m128d below = _mm_set1_pd(limit);
        return _mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(_mm_and_pd(a, magnitude), below),
                                         _mm_cmplt_pd(_mm_and_pd(b, magnitude), below))) != 0;
#else
        return std::fabs(a[0]) < limit || std::fabs(a[1]) < limit || std::fabs(b[0]) < limit || std::fabs(b[1]) < limit;
#endif
    }
};
template <> struct Lanes<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
#if DSP4_AVX2_VARIANTS
    // Called only from the AVX2 build, into which it is inlined.
    DSP4_AVX2 static bool anyBelow(const Doubles& a, const Doubles& b, double limit) {
        const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
        const __m256d below = _mm256_set1_pd(limit);
        return _mm256_movemask_pd(_mm256_or_pd(_mm256_cmp_pd(_mm256_and_pd(a, magnitude), below, _CMP_LT_OQ),
                                               _mm256_cmp_pd(_mm256_and_pd(b, magnitude), below, _CMP_LT_OQ))) != 0;
    }
#endif
};

// out: the last lane of before, then v's lanes but its last. Vectors pass by reference only (a
// vector argument or result of AVX2 width would take another calling convention in the default
// build).
template <typename Vector, std::size_t... L>
DSP4_ALWAYS_INLINE inline void shiftInLanes(Vector& out, const Vector& before, const Vector& v,
                                            std::index_sequence<L...>) {
    out = __builtin_shufflevector(before, v, (sizeof...(L) - 1 + L)...);
}
template <typename Vector> DSP4_ALWAYS_INLINE inline void shiftIn(Vector& out, const Vector& before, const Vector& v) {
    shiftInLanes(out, before, v, std::make_index_sequence<sizeof before / sizeof before[0]>{});
}

} // namespace curve_stage_ad2

// A curve stage with second-order antiderivative antialiasing: instead of f(x[n]) it outputs the
// second-order divided difference of F2 (the second antiderivative of f) over the last three
// inputs, which suppresses the aliasing of the curve's harmonics at a modest oversampling:
//
//   D1(a, b) = (F2(a) - F2(b)) / (a - b)   (F1 of the midpoint when |a - b| < 1e-4)
//   y[n] = 2 / (x[n] - x[n-2]) * (D1(x[n], x[n-1]) - D1(x[n-1], x[n-2]))
//
// with the ill-conditioned case |x[n] - x[n-2]| < 1e-4 handled about the midpoint of x[n] and
// x[n-2] (f itself when that midpoint is within 1e-4 of x[n-1]). A slowly varying input comes
// out as f delayed by one sample; a constant c held for three samples gives f(c) exactly. The
// biased operations first apply the grid-bias step of the curve stages (CurveStage.h). F1 and
// F2 are integrated exactly from f's rows at construction; outside the range f continues along
// its end rows, so a large input grows linearly rather than clipping. All arithmetic of a step
// is double; input and output are float. A NaN input sample is taken as 0.
//
// The audio thread of the owner only; nothing allocates after construction.
template <int N> class CurveStageAD2 {
public:
    using Row = typename CubicSpline<N, double>::Row;

    // Every stage is built from its settings and curve rows, the amp's built-in curves too: a
    // constructor taking only (block size, rate, factor) could not tell its curve, since two of
    // them (the first triode and the first power tube) have the same point count, and the curve
    // tables belong to the amp that owns them.
    CurveStageAD2(const CurveStageSettings& settings, const Row* rows, double xmin, double xmax, int oversampling,
                  int blockSize)
        : settings_(settings), f_(rows, 1.0, xmin, xmax), F1_(rows, xmin, xmax), F2_(rows, xmin, xmax),
          work_(static_cast<std::size_t>(oversampling > 0 && blockSize > 0 ? oversampling * blockSize : 0)),
          spanX_(work_.size() + 2), spanF2_(work_.size() + 2), d1prev_(d1(0.01, 0.0)) {}

    // One work length (blockSize x oversampling samples) at most; out may be first itself.
    void process(const float* first, const float* last, float* out) {
        const std::size_t n = fill(first, last, [](float x) { return static_cast<double>(flushNaN(x)); });
        run(n, out);
    }
    void processBiased(const float* first, const float* last, float* out) {
        const std::size_t n =
            fill(first, last, [this](float x) { return static_cast<double>(biasShiftStep(settings_, flushNaN(x))); });
        run(n, out);
    }
    // On input already in double: no conversion, no bias.
    void processDoubles(const double* first, const double* last, float* out) {
        for (; first != last; ++first, ++out) {
            *out = static_cast<float>(step(*first == *first ? *first : 0.0));
        }
    }

    // process() and processBiased() as a span: F2 of every input first, then the divided
    // differences of two samples a vector where the machine has SSE2 (a pair with an
    // ill-conditioned difference takes the step's own cases one sample at a time). Every value is
    // the step's own arithmetic in its order, so out comes bit for bit as from process(); the two
    // forms may follow each other on one stage.
    void processSpan(const float* first, const float* last, float* out) {
        runSpan(fillSpan(first, last, [](float x) { return static_cast<double>(flushNaN(x)); }), out);
    }
    void processSpanBiased(const float* first, const float* last, float* out) {
        runSpan(fillSpan(first, last,
                         [this](float x) { return static_cast<double>(biasShiftStep(settings_, flushNaN(x))); }),
                out);
    }

    // processSpan() and processSpanBiased() four samples a vector where the processor has AVX2
    // (dsp4HasAvx2(); no FMA), F2 and the divided differences alike, a quad with an
    // ill-conditioned difference by the step's own cases; elsewhere the span forms themselves.
    // The same arithmetic in the same order, so the same bits; all the forms may follow each
    // other on one stage.
    void processSpanWide(const float* first, const float* last, float* out) {
        runSpanWide(fillSpan(first, last, [](float x) { return static_cast<double>(flushNaN(x)); }), out);
    }
    void processSpanBiasedWide(const float* first, const float* last, float* out) {
        runSpanWide(fillSpan(first, last,
                             [this](float x) { return static_cast<double>(biasShiftStep(settings_, flushNaN(x))); }),
                    out);
    }

    // One plain step; the float form's input is single precision already, the double form's is
    // taken as it comes (a NaN as 0 in both).
    float processSample(float x) { return static_cast<float>(step(static_cast<double>(flushNaN(x)))); }
    float processSample(double x) { return static_cast<float>(step(x == x ? x : 0.0)); }
    float processSampleBiased(float x) {
        return static_cast<float>(step(static_cast<double>(biasShiftStep(settings_, flushNaN(x)))));
    }

    const CurveStageSettings& settings() const { return settings_; }

    static constexpr double kTolerance = 1e-4;

private:
    double d1(double a, double b) {
        if (std::fabs(a - b) < kTolerance) {
            return F1_.calc(0.5 * (a + b));
        }
        return (F2_.calc(a) - F2_.calc(b)) / (a - b);
    }

    // F2 of the last input, computed once: each step's divided difference takes F2 of the input
    // before it, which the step before computed whenever its own difference took F2.
    double f2OfLast() {
        if (!f2x1Known_) {
            f2x1_ = F2_.calc(x1_);
            f2x1Known_ = true;
        }
        return f2x1_;
    }

    double step(double x) {
        double d;
        double f2x = 0.0;
        const bool near = std::fabs(x - x1_) < kTolerance;
        if (near) {
            d = F1_.calc(0.5 * (x + x1_));
        } else {
            f2x = F2_.calc(x);
            d = (f2x - f2OfLast()) / (x - x1_);
        }
        double y;
        if (std::fabs(x - x2_) < kTolerance) {
            const double xb = 0.5 * (x + x2_);
            if (std::fabs(xb - x1_) < kTolerance) {
                y = f_.calc(0.5 * (x1_ + xb));
            } else {
                const double dx = xb - x1_;
                y = 2.0 / dx * ((f2OfLast() - F2_.calc(xb)) / dx + F1_.calc(xb));
            }
        } else {
            y = 2.0 / (x - x2_) * (d - d1prev_);
        }
        x2_ = x1_;
        x1_ = x;
        f2x1_ = f2x;
        f2x1Known_ = !near;
        d1prev_ = d;
        return y;
    }

    template <typename Convert> std::size_t fill(const float* first, const float* last, Convert convert) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < work_.size() ? n : work_.size();
        for (std::size_t i = 0; i < n; ++i) {
            work_[i] = convert(first[i]);
        }
        return n;
    }

    void run(std::size_t n, float* out) {
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = static_cast<float>(step(work_[i]));
        }
    }

    template <typename Convert> std::size_t fillSpan(const float* first, const float* last, Convert convert) {
        std::size_t n = static_cast<std::size_t>(last - first);
        n = n < work_.size() ? n : work_.size();
        double* x = spanX_.data() + 2;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = convert(first[i]);
        }
        return n;
    }

    // The step with F2 of x and of the input before it known: returns y, sets d.
    double stepKnown(double x, double x1, double x2, double f2x, double f2x1, double& d) {
        if (std::fabs(x - x1) < kTolerance) {
            d = F1_.calc(0.5 * (x + x1));
        } else {
            d = (f2x - f2x1) / (x - x1);
        }
        if (std::fabs(x - x2) < kTolerance) {
            const double xb = 0.5 * (x + x2);
            if (std::fabs(xb - x1) < kTolerance) {
                return f_.calc(0.5 * (x1 + xb));
            }
            const double dx = xb - x1;
            return 2.0 / dx * ((f2x1 - F2_.calc(xb)) / dx + F1_.calc(xb));
        }
        return 2.0 / (x - x2) * (d - d1prev_);
    }

    // spanX_ holds the two inputs before the span and then its n inputs, spanF2_ F2 of each from
    // the one before the span on.
    void runSpan(std::size_t n, float* out) {
        if (n == 0) {
            return;
        }
        F2_.calcSpan(startSpan(), spanF2_.data() + 2, static_cast<int>(n));
        spanSteps<2>(n, out);
    }

    void runSpanWide(std::size_t n, float* out) {
#if DSP4_AVX2_VARIANTS
        if (dsp4HasAvx2()) {
            runSpanAvx2(n, out);
            return;
        }
#endif
        runSpan(n, out);
    }

#if DSP4_AVX2_VARIANTS
    // runSpan() with four lanes: the same values in the same order.
    DSP4_AVX2 void runSpanAvx2(std::size_t n, float* out) {
        if (n == 0) {
            return;
        }
        const double* x = startSpan();
        double* g = spanF2_.data() + 2;
        const int wide = F2_.calcSpanFour(x, g, static_cast<int>(n));
        F2_.calcSpan(x + wide, g + wide, static_cast<int>(n) - wide);
        spanSteps<4>(n, out);
    }
#endif

    // The two inputs before the span and F2 of the last into the span buffers; returns the span's
    // first input.
    const double* startSpan() {
        spanX_[0] = x2_;
        spanX_[1] = x1_;
        spanF2_[1] = f2OfLast();
        return spanX_.data() + 2;
    }

    // The divided differences over the span, F2 of every input known: Lanes samples a vector (in
    // the encodings of the build that inlines it), a vector with an ill-conditioned difference by
    // the step's own cases one sample at a time, the rest of the span one at a time; then the
    // stage's state at the span's end.
    template <int Lanes> DSP4_ALWAYS_INLINE void spanSteps(std::size_t n, float* out) {
        using Doubles = typename curve_stage_ad2::Lanes<Lanes>::Doubles;
        using Floats = typename curve_stage_ad2::Lanes<Lanes>::Floats;
        const double* xs = spanX_.data();
        const double* g = spanF2_.data();
        const auto load = [](Doubles& v, const double* p) DSP4_ALWAYS_INLINE { std::memcpy(&v, p, sizeof v); };
        const auto splat = [](Doubles& v, double value) DSP4_ALWAYS_INLINE {
            for (int l = 0; l < Lanes; ++l) {
                v[l] = value;
            }
        };
        Doubles two;
        Doubles dBefore; // its last lane: d of the sample before the vector
        splat(two, 2.0);
        splat(dBefore, d1prev_);
        std::size_t i = 0;
        for (; i + Lanes <= n; i += Lanes) {
            Doubles x;
            Doubles x1;
            Doubles x2;
            load(x, xs + i + 2);
            load(x1, xs + i + 1);
            load(x2, xs + i);
            const Doubles dx1 = x - x1;
            const Doubles dx2 = x - x2;
            if (curve_stage_ad2::Lanes<Lanes>::anyBelow(dx1, dx2, kTolerance)) {
                d1prev_ = dBefore[Lanes - 1];
                for (std::size_t k = i; k < i + Lanes; ++k) {
                    double d;
                    out[k] = static_cast<float>(stepKnown(xs[k + 2], xs[k + 1], xs[k], g[k + 2], g[k + 1], d));
                    d1prev_ = d;
                }
                splat(dBefore, d1prev_);
                continue;
            }
            Doubles f2x;
            Doubles f2x1;
            load(f2x, g + i + 2);
            load(f2x1, g + i + 1);
            const Doubles d = (f2x - f2x1) / dx1;
            // d of the sample before each lane: the last lane of the vector before, then d's first ones.
            Doubles dPrevious;
            curve_stage_ad2::shiftIn(dPrevious, dBefore, d);
            const Floats y = __builtin_convertvector(two / dx2 * (d - dPrevious), Floats);
            std::memcpy(out + i, &y, sizeof y);
            dBefore = d;
        }
        d1prev_ = dBefore[Lanes - 1];
        for (; i < n; ++i) {
            double d;
            out[i] = static_cast<float>(stepKnown(xs[i + 2], xs[i + 1], xs[i], g[i + 2], g[i + 1], d));
            d1prev_ = d;
        }
        x2_ = xs[n];
        x1_ = xs[n + 1];
        f2x1_ = g[n + 1];
        f2x1Known_ = true;
    }

    CurveStageSettings settings_;
    CubicSpline<N, double> f_;
    CubicSplineAD<N, double> F1_;
    CubicSplineAD2<N, double> F2_;
    std::vector<double> work_;
    std::vector<double> spanX_;
    std::vector<double> spanF2_;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double f2x1_ = 0.0;
    bool f2x1Known_ = false;
    double d1prev_;
};

#pragma once

#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CubicSplineIntegral.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/TargetClones.h"

#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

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

    float processSample(float x) { return static_cast<float>(step(static_cast<double>(flushNaN(x)))); }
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
        double* xs = spanX_.data();
        double* g = spanF2_.data();
        xs[0] = x2_;
        xs[1] = x1_;
        g[1] = f2OfLast();
        F2_.calcSpan(xs + 2, g + 2, static_cast<int>(n));
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        const __m128d tolerance = _mm_set1_pd(kTolerance);
        const __m128d two = _mm_set1_pd(2.0);
        __m128d dBefore = _mm_set1_pd(d1prev_); // lane 1: d of the sample before the pair
        for (; i + 2 <= n; i += 2) {
            const __m128d x = _mm_loadu_pd(xs + i + 2);
            const __m128d dx1 = _mm_sub_pd(x, _mm_loadu_pd(xs + i + 1));
            const __m128d dx2 = _mm_sub_pd(x, _mm_loadu_pd(xs + i));
            const __m128d ill = _mm_or_pd(_mm_cmplt_pd(_mm_and_pd(dx1, magnitude), tolerance),
                                          _mm_cmplt_pd(_mm_and_pd(dx2, magnitude), tolerance));
            if (_mm_movemask_pd(ill) != 0) {
                d1prev_ = _mm_cvtsd_f64(_mm_unpackhi_pd(dBefore, dBefore));
                for (std::size_t k = i; k < i + 2; ++k) {
                    double d;
                    out[k] = static_cast<float>(stepKnown(xs[k + 2], xs[k + 1], xs[k], g[k + 2], g[k + 1], d));
                    d1prev_ = d;
                }
                dBefore = _mm_set1_pd(d1prev_);
                continue;
            }
            const __m128d d = _mm_div_pd(_mm_sub_pd(_mm_loadu_pd(g + i + 2), _mm_loadu_pd(g + i + 1)), dx1);
            const __m128d dPrevious = _mm_shuffle_pd(dBefore, d, 1);
            const __m128d y = _mm_mul_pd(_mm_div_pd(two, dx2), _mm_sub_pd(d, dPrevious));
            const __m128 yf = _mm_cvtpd_ps(y);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(yf));
            dBefore = d;
        }
        d1prev_ = _mm_cvtsd_f64(_mm_unpackhi_pd(dBefore, dBefore));
#endif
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
        double* xs = spanX_.data();
        double* g = spanF2_.data();
        xs[0] = x2_;
        xs[1] = x1_;
        g[1] = f2OfLast();
        const int wide = F2_.calcSpanFour(xs + 2, g + 2, static_cast<int>(n));
        F2_.calcSpan(xs + 2 + wide, g + 2 + wide, static_cast<int>(n) - wide);
        std::size_t i = 0;
        const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
        const __m256d tolerance = _mm256_set1_pd(kTolerance);
        const __m256d two = _mm256_set1_pd(2.0);
        __m256d dBefore = _mm256_set1_pd(d1prev_); // lane 3: d of the sample before the quad
        for (; i + 4 <= n; i += 4) {
            const __m256d x = _mm256_loadu_pd(xs + i + 2);
            const __m256d dx1 = _mm256_sub_pd(x, _mm256_loadu_pd(xs + i + 1));
            const __m256d dx2 = _mm256_sub_pd(x, _mm256_loadu_pd(xs + i));
            const __m256d ill = _mm256_or_pd(_mm256_cmp_pd(_mm256_and_pd(dx1, magnitude), tolerance, _CMP_LT_OQ),
                                             _mm256_cmp_pd(_mm256_and_pd(dx2, magnitude), tolerance, _CMP_LT_OQ));
            if (_mm256_movemask_pd(ill) != 0) {
                d1prev_ = _mm_cvtsd_f64(_mm256_extractf128_pd(_mm256_permute4x64_pd(dBefore, 0xff), 0));
                for (std::size_t k = i; k < i + 4; ++k) {
                    double d;
                    out[k] = static_cast<float>(stepKnown(xs[k + 2], xs[k + 1], xs[k], g[k + 2], g[k + 1], d));
                    d1prev_ = d;
                }
                dBefore = _mm256_set1_pd(d1prev_);
                continue;
            }
            const __m256d d = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(g + i + 2), _mm256_loadu_pd(g + i + 1)), dx1);
            // d of the sample before each lane: the last lane of the quad before, then d's first three.
            const __m256d dPrevious =
                _mm256_blend_pd(_mm256_permute4x64_pd(d, 0x93), _mm256_permute4x64_pd(dBefore, 0x93), 0x1);
            const __m256d y = _mm256_mul_pd(_mm256_div_pd(two, dx2), _mm256_sub_pd(d, dPrevious));
            _mm_storeu_ps(out + i, _mm256_cvtpd_ps(y));
            dBefore = d;
        }
        d1prev_ = _mm_cvtsd_f64(_mm256_extractf128_pd(_mm256_permute4x64_pd(dBefore, 0xff), 0));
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
#endif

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

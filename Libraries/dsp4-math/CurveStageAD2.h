#pragma once

#include <cmath>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CubicSplineIntegral.h"
#include "dsp4-math/CurveStage.h"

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
          d1prev_(d1(0.01, 0.0)) {}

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

    CurveStageSettings settings_;
    CubicSpline<N, double> f_;
    CubicSplineAD<N, double> F1_;
    CubicSplineAD2<N, double> F2_;
    std::vector<double> work_;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double f2x1_ = 0.0;
    bool f2x1Known_ = false;
    double d1prev_;
};

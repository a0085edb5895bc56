#pragma once

#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Two fifth-order networks in direct form I, run in double on streams of their own and sharing one
// denominator (two inputs of one circuit), stepped a sample a call so their owner can re-tune them
// between samples:
//     y = (n0 x + n1 x[0] + ... + n5 x[4]) - (d1 y[0] + ... + d5 y[4])   (d0 = 1)
// with the histories latest first, each sum taken left to right and the two sums subtracted once. The coefficients are in one array of 18: the first network's
// numerator (n0 to n5), the second's, then the shared denominator (d0 to d5). PlainSteps runs the
// two in turn (the readable reference); Steps runs them in the two lanes of a double vector where the
// machine has them, each lane PlainSteps's arithmetic in its order, else is PlainSteps. Steps keeps
// the histories in registers and store() hands them back (PlainSteps steps them in place); the
// histories must not change in between. Inline: the owner's loop re-tunes between the steps.
namespace sharedpolepair {

constexpr int kOrder = 5;
using Coefficients = std::array<double, 18>;

// A network's inputs and outputs before, latest first.
struct History {
    double (&x)[kOrder];
    double (&y)[kOrder];
};

struct Outputs {
    double first;
    double second;
};

class PlainSteps {
public:
    PlainSteps(const Coefficients& c, const History& first, const History& second)
        : c_(c), first_(first), second_(second) {}

    // Coefficients from the next step on.
    void tune(const Coefficients& c) { c_ = c; }

    Outputs operator()(double first, double second) { return {step(0, first, first_), step(6, second, second_)}; }

    // The histories are the owner's own arrays: nothing to hand back.
    void store() const {}

private:
    double step(std::size_t numerator, double x, const History& h) const {
        double forward = c_[numerator] * x;
        for (std::size_t k = 1; k <= kOrder; ++k) {
            forward += c_[numerator + k] * h.x[k - 1];
        }
        double feedback = c_[13] * h.y[0];
        for (std::size_t k = 2; k <= kOrder; ++k) {
            feedback += c_[12 + k] * h.y[k - 1];
        }
        const double y = forward - feedback;
        for (std::size_t k = kOrder - 1; k > 0; --k) {
            h.x[k] = h.x[k - 1];
            h.y[k] = h.y[k - 1];
        }
        h.x[0] = x;
        h.y[0] = y;
        return y;
    }

    Coefficients c_;
    History first_;
    History second_;
};

#if defined(__SSE2__)
// The first network in the low lane, the second in the high one; the histories in registers for
// the owner's block.
class Steps {
public:
    Steps(const Coefficients& c, const History& first, const History& second) : first_(first), second_(second) {
        for (int k = 0; k < kOrder; ++k) {
            xs_[k] = _mm_set_pd(second.x[k], first.x[k]);
            ys_[k] = _mm_set_pd(second.y[k], first.y[k]);
        }
        tune(c);
    }

    void tune(const Coefficients& c) {
        for (std::size_t k = 0; k <= kOrder; ++k) {
            num_[k] = _mm_set_pd(c[6 + k], c[k]);
            den_[k] = _mm_set1_pd(c[12 + k]);
        }
    }

    Outputs operator()(double first, double second) {
        const __m128d x = _mm_set_pd(second, first);
        __m128d forward = _mm_mul_pd(num_[0], x);
#pragma GCC unroll 5
        for (int k = 1; k <= kOrder; ++k) {
            forward = _mm_add_pd(forward, _mm_mul_pd(num_[k], xs_[k - 1]));
        }
        __m128d feedback = _mm_mul_pd(den_[1], ys_[0]);
#pragma GCC unroll 4
        for (int k = 2; k <= kOrder; ++k) {
            feedback = _mm_add_pd(feedback, _mm_mul_pd(den_[k], ys_[k - 1]));
        }
        const __m128d y = _mm_sub_pd(forward, feedback);
#pragma GCC unroll 4
        for (int k = kOrder - 1; k > 0; --k) {
            xs_[k] = xs_[k - 1];
            ys_[k] = ys_[k - 1];
        }
        xs_[0] = x;
        ys_[0] = y;
        return {_mm_cvtsd_f64(y), _mm_cvtsd_f64(_mm_unpackhi_pd(y, y))};
    }

    void store() const {
        for (int k = 0; k < kOrder; ++k) {
            first_.x[k] = _mm_cvtsd_f64(xs_[k]);
            second_.x[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(xs_[k], xs_[k]));
            first_.y[k] = _mm_cvtsd_f64(ys_[k]);
            second_.y[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(ys_[k], ys_[k]));
        }
    }

private:
    History first_;
    History second_;
    __m128d xs_[kOrder], ys_[kOrder], num_[kOrder + 1], den_[kOrder + 1];
};
#else
using Steps = PlainSteps;
#endif

} // namespace sharedpolepair

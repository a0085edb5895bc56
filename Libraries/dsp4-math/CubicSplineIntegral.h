#pragma once

#include <array>
#include <type_traits>
#include <vector>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/TargetClones.h"

#if DSP4_AVX2_VARIANTS
#include <immintrin.h>
#endif

// The first (Order 1) or second (Order 2) antiderivative of a CubicSpline<N, T> curve f, taken
// from lo: F1(x) = integral of f from lo to x, F2(x) = integral of F1 from lo to x, so both are 0
// at lo and continuous across the segments. Each segment's cubic is re-expanded about the
// segment's start u = x - x_k (the rows of f are in the absolute input, which would cancel
// large terms) and integrated exactly; outside [lo, hi] the end rows of f continue, and F1 and
// F2 with them as the matching polynomials. The row of x is found as the curve's own lookup
// finds it.
//
// Built at construction from the curve's table (which must outlive this object); calc()
// allocates nothing and is stateless.
template <int N, typename T, int Order> class CubicSplineIntegral : public ICubicSpline<T> {
    static_assert(Order == 1 || Order == 2, "the first or the second antiderivative");

public:
    // The rows of f (N + 1, output scale 1) over [lo, hi].
    CubicSplineIntegral(const typename CubicSpline<N, T>::Row* rows, T lo, T hi)
        : lo_(lo), hi_(hi), perRange_(static_cast<T>(kInteriorSegments) / (hi - lo)),
          step_((hi - lo) / static_cast<T>(N - 1)),
          segments_(static_cast<std::size_t>(N + 1)) {
        // Interior segments from lo upwards, carrying F1 and F2 along.
        T f1 = T(0), f2 = T(0);
        for (int k = 0; k < N - 1; ++k) {
            Segment& s = segments_[static_cast<std::size_t>(k)];
            s.start = lo + step_ * static_cast<T>(k);
            expand(s, rows[k]);
            s.f1 = f1;
            s.f2 = f2;
            f2 = integral2(s, step_);
            f1 = integral1(s, step_);
        }
        Segment& below = segments_[static_cast<std::size_t>(N - 1)];
        below.start = lo;
        expand(below, rows[N - 1]);
        Segment& above = segments_[static_cast<std::size_t>(N)];
        above.start = hi;
        expand(above, rows[N]);
        above.f1 = f1;
        above.f2 = f2;
    }

    void processBlock(const T* src, T* dst, int count) override {
        for (int i = 0; i < count; ++i) {
            dst[i] = calc(src[i]);
        }
    }

    T calc(T x) override {
        const Segment& s = segments_[static_cast<std::size_t>(rowFor(x))];
        const T u = x - s.start;
        return Order == 1 ? integral1(s, u) : integral2(s, u);
    }

    // calc() of each of x[0, count) into out (which may be x), two inputs a vector for double
    // where the machine has SSE2: each lane takes calc's row and does its arithmetic in its order,
    // so out[i] is calc(x[i]) bit for bit.
    void calcSpan(const T* x, T* out, int count) const {
        int i = 0;
#if defined(__SSE2__)
        if constexpr (std::is_same<T, double>::value) {
            for (; i + 2 <= count; i += 2) {
                const Segment& a = segments_[static_cast<std::size_t>(rowFor(x[i]))];
                const Segment& b = segments_[static_cast<std::size_t>(rowFor(x[i + 1]))];
                const __m128d u = _mm_sub_pd(_mm_loadu_pd(x + i), _mm_set_pd(b.start, a.start));
                const __m128d p3 = _mm_set_pd(b.p[3], a.p[3]);
                __m128d acc;
                if constexpr (Order == 1) {
                    acc = _mm_div_pd(_mm_mul_pd(u, p3), _mm_set1_pd(4.0));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.q1[1], a.q1[1]), acc));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.q1[0], a.q1[0]), acc));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.p[0], a.p[0]), acc));
                    acc = _mm_add_pd(_mm_set_pd(b.f1, a.f1), acc);
                } else {
                    acc = _mm_div_pd(_mm_mul_pd(u, p3), _mm_set1_pd(20.0));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.q2[2], a.q2[2]), acc));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.q2[1], a.q2[1]), acc));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.q2[0], a.q2[0]), acc));
                    acc = _mm_mul_pd(u, _mm_add_pd(_mm_set_pd(b.f1, a.f1), acc));
                    acc = _mm_add_pd(_mm_set_pd(b.f2, a.f2), acc);
                }
                _mm_storeu_pd(out + i, acc);
            }
        }
#endif
        for (; i < count; ++i) {
            const Segment& s = segments_[static_cast<std::size_t>(rowFor(x[i]))];
            const T u = x[i] - s.start;
            out[i] = Order == 1 ? integral1(s, u) : integral2(s, u);
        }
    }

#if DSP4_AVX2_VARIANTS
    // calcSpan() of the second antiderivative for double, four inputs a vector from the start of x
    // (AVX2, no FMA), on a processor that has AVX2 (dsp4HasAvx2()): each lane takes calc's row and
    // does its arithmetic in its order, so out[i] is calc(x[i]) bit for bit. Returns how many it
    // did (count rounded down to four); the rest are the caller's.
    DSP4_AVX2 int calcSpanFour(const double* x, double* out, int count) const {
        static_assert(std::is_same<T, double>::value && Order == 2, "F2 in four double lanes");
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const Segment& a = segments_[static_cast<std::size_t>(rowFor(x[i]))];
            const Segment& b = segments_[static_cast<std::size_t>(rowFor(x[i + 1]))];
            const Segment& c = segments_[static_cast<std::size_t>(rowFor(x[i + 2]))];
            const Segment& d = segments_[static_cast<std::size_t>(rowFor(x[i + 3]))];
            const auto lanes = [&](auto field) DSP4_AVX2 DSP4_ALWAYS_INLINE {
                return _mm256_set_pd(field(d), field(c), field(b), field(a));
            };
            const __m256d u = _mm256_sub_pd(_mm256_loadu_pd(x + i), lanes([](const Segment& s) { return s.start; }));
            const __m256d p3 = lanes([](const Segment& s) { return s.p[3]; });
            __m256d acc = _mm256_div_pd(_mm256_mul_pd(u, p3), _mm256_set1_pd(20.0));
            acc = _mm256_mul_pd(u, _mm256_add_pd(lanes([](const Segment& s) { return s.q2[2]; }), acc));
            acc = _mm256_mul_pd(u, _mm256_add_pd(lanes([](const Segment& s) { return s.q2[1]; }), acc));
            acc = _mm256_mul_pd(u, _mm256_add_pd(lanes([](const Segment& s) { return s.q2[0]; }), acc));
            acc = _mm256_mul_pd(u, _mm256_add_pd(lanes([](const Segment& s) { return s.f1; }), acc));
            acc = _mm256_add_pd(lanes([](const Segment& s) { return s.f2; }), acc);
            _mm256_storeu_pd(out + i, acc);
        }
        return i;
    }
#endif

private:
    struct Segment {
        T start = T(0);
        std::array<T, 4> p{}; // f(start + u) = p0 + p1 u + p2 u^2 + p3 u^3
        T f1 = T(0);          // F1(start)
        T f2 = T(0);          // F2(start)
        // The quotients of p in the integrals' terms, divided once: p1 / 2 and p2 / 3 (F1), p0 / 2,
        // p1 / 6 and p2 / 12 (F2).
        std::array<T, 2> q1{};
        std::array<T, 3> q2{};
    };

    // The curve's own lookup (CubicSpline::rowFor) with its factor segments / range divided once.
    int rowFor(T x) const {
        if (x > hi_) {
            return CubicSpline<N, T>::kAboveRow;
        }
        if (x < lo_) {
            return CubicSpline<N, T>::kBelowRow;
        }
        const T position = perRange_ * (x - lo_);
        if (position >= static_cast<T>(kInteriorSegments)) {
            return kInteriorSegments - 1;
        }
        return position >= T(0) ? static_cast<int>(position) : 0;
    }

    // The row's cubic c3 x^3 + c2 x^2 + c1 x + c0 about x = a.
    static std::array<T, 4> shifted(const typename CubicSpline<N, T>::Row& r, T a) {
        const T c3 = r[0], c2 = r[1], c1 = r[2], c0 = r[3];
        return {((c3 * a + c2) * a + c1) * a + c0, (T(3) * c3 * a + T(2) * c2) * a + c1, T(3) * c3 * a + c2, c3};
    }

    // The segment's polynomial about its start (set first) and its quotients.
    static void expand(Segment& s, const typename CubicSpline<N, T>::Row& r) {
        s.p = shifted(r, s.start);
        s.q1 = {s.p[1] / T(2), s.p[2] / T(3)};
        s.q2 = {s.p[0] / T(2), s.p[1] / T(6), s.p[2] / T(12)};
    }

    static T integral1(const Segment& s, T u) {
        const auto& p = s.p;
        const auto& q = s.q1;
        return s.f1 + u * (p[0] + u * (q[0] + u * (q[1] + u * p[3] / T(4))));
    }

    static T integral2(const Segment& s, T u) {
        const auto& q = s.q2;
        return s.f2 + u * (s.f1 + u * (q[0] + u * (q[1] + u * (q[2] + u * s.p[3] / T(20)))));
    }

    static constexpr int kInteriorSegments = CubicSpline<N, T>::kInteriorSegments;

    T lo_;
    T hi_;
    T perRange_;
    T step_;
    std::vector<Segment> segments_;
};

template <int N, typename T> using CubicSplineAD = CubicSplineIntegral<N, T, 1>;
template <int N, typename T> using CubicSplineAD2 = CubicSplineIntegral<N, T, 2>;

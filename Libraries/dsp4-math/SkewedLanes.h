#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

// The schedule of N filter sections in series run side by side in vector lanes. In the float
// layout (FloatQuad) section j runs in lane j % 4 of vector j / 4, two samples behind the section
// before it (at step t section j takes sample t - 2j), so each step moves every section on by a
// sample and a lane's input was ready a step before it is needed (consecutive steps overlap); in
// the double layout (DoublePair) section j runs in lane j % 2 of vector j / 2, a sample behind the
// one before. The first and last skew * (N - 1) steps hold the states of the sections that have no
// sample yet (or no longer); any span length works.
//
// Lanes holds the sections' coefficients and states, one vector of each per vector of sections,
// and moves them on: `Vector step(int v, Vector in)` for every lane of vector v, and
// `Vector stepWhere(int v, Vector in, Vector live)` for the lanes whose mask is set (the others
// keep their states), each returning the vector's outputs. Each lane must do its section's own
// arithmetic in its order: the span then comes out bit for bit as the sections run one after
// another would leave it. emit(y) is what the span takes for the last section's output y.
namespace skewed_lanes {

// Four float lanes a vector, each section two samples behind the one before.
struct FloatQuad {
    using Vector = __m128;
    using Scalar = float;
    static constexpr int kWidth = 4;
    static constexpr int kSkew = 2;

    static Vector zero() { return _mm_setzero_ps(); }
    // Lane 0 the sample, lanes 1 to 3 lanes 0 to 2 of first.
    static Vector feed(float x, Vector first) {
        const Vector low = _mm_shuffle_ps(_mm_set1_ps(x), first, _MM_SHUFFLE(0, 0, 0, 0));
        return _mm_shuffle_ps(low, first, _MM_SHUFFLE(2, 1, 2, 0));
    }
    // Lane 0 the last lane of lower, lanes 1 to 3 lanes 0 to 2 of upper.
    static Vector carry(Vector lower, Vector upper) {
        const Vector low = _mm_shuffle_ps(lower, upper, _MM_SHUFFLE(0, 0, 3, 3));
        return _mm_shuffle_ps(low, upper, _MM_SHUFFLE(2, 1, 2, 0));
    }
    template <int k> static Scalar lane(Vector v) {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k)));
    }
    static Vector add(Vector a, Vector b) { return _mm_add_ps(a, b); }
    static Vector sub(Vector a, Vector b) { return _mm_sub_ps(a, b); }
    static Vector mul(Vector a, Vector b) { return _mm_mul_ps(a, b); }
    static Vector select(Vector where, Vector a, Vector b) {
        return _mm_or_ps(_mm_and_ps(where, a), _mm_andnot_ps(where, b));
    }
    // The values as the floats a section hands on: they are floats already.
    static Vector handedOn(Vector y) { return y; }
    static Vector mask(const bool (&live)[kWidth]) {
        alignas(16) int bits[kWidth];
        for (int k = 0; k < kWidth; ++k) {
            bits[k] = live[k] ? -1 : 0;
        }
        return _mm_load_ps(reinterpret_cast<const float*>(bits));
    }
};

// Two double lanes a vector, each section one sample behind the one before.
struct DoublePair {
    using Vector = __m128d;
    using Scalar = double;
    static constexpr int kWidth = 2;
    static constexpr int kSkew = 1;

    static Vector zero() { return _mm_setzero_pd(); }
    static Vector feed(float x, Vector first) { return _mm_unpacklo_pd(_mm_set_sd(static_cast<double>(x)), first); }
    static Vector carry(Vector lower, Vector upper) { return _mm_shuffle_pd(lower, upper, 1); }
    template <int k> static Scalar lane(Vector v) { return _mm_cvtsd_f64(k == 1 ? _mm_unpackhi_pd(v, v) : v); }
    static Vector add(Vector a, Vector b) { return _mm_add_pd(a, b); }
    static Vector sub(Vector a, Vector b) { return _mm_sub_pd(a, b); }
    static Vector mul(Vector a, Vector b) { return _mm_mul_pd(a, b); }
    static Vector select(Vector where, Vector a, Vector b) {
        return _mm_or_pd(_mm_and_pd(where, a), _mm_andnot_pd(where, b));
    }
    // The values rounded to the floats a section hands on, widened again for the next.
    static Vector handedOn(Vector y) { return _mm_cvtps_pd(_mm_cvtpd_ps(y)); }
    static Vector mask(const bool (&live)[kWidth]) {
        return _mm_castsi128_pd(_mm_set_epi64x(live[1] ? -1 : 0, live[0] ? -1 : 0));
    }
};

// The double layout with each section two samples behind the one before (at step t section j takes
// sample t - 2j): a lane's input, the lane below's output or the vector before's, was ready a step
// before it is needed, so the loop-carried path is a section's own recursion, not its output's
// rounding and the move across lanes into the next step; for chains whose sections hand on float.
struct DoublePairTwoBehind : DoublePair {
    static constexpr int kSkew = 2;
};

// run's steps. The full steps work on copies of their own, so that whether or not a step is
// inlined, the lanes and outputs of the hot loop are locals no other code sees.
namespace run_steps {

// Lane 0 the sample (or the last lane of the vector before), the other lanes the lanes below
// them of this vector: all from b, the outputs of kSkew steps before. (The indices are held in
// [0, V) where v cannot reach, for the compiler's bounds check.)
template <typename Layout, int V>
inline typename Layout::Vector inputOf(const typename Layout::Vector (&b)[V], int v, float x) {
    return v == 0 ? Layout::feed(x, b[0]) : Layout::carry(b[v == 0 ? 0 : v - 1], b[v < V ? v : V - 1]);
}

// The last section's output among the outputs y of N sections.
template <int N, typename Layout, int V> inline typename Layout::Scalar lastOf(const typename Layout::Vector (&y)[V]) {
    return Layout::template lane<(N - 1) % Layout::kWidth>(y[(N - 1) / Layout::kWidth]);
}

// b[s], the outputs of step t - 1 - s, a step on: y (this step's) becomes b[0].
template <typename Layout, int S, int V>
inline void moveOn(typename Layout::Vector (&b)[S][V], const typename Layout::Vector (&y)[V]) {
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
        for (int s = S - 1; s > 0; --s) {
            b[s][v] = b[s - 1][v];
        }
        b[0][v] = y[v];
    }
}

// Step t while the sections fill or drain: only the lanes whose section has a sample move on.
template <int N, typename Layout, typename Lanes, typename Emit, int S, int V>
inline void partialStep(Lanes& lanes, typename Layout::Vector (&back)[S][V], float* span, int samples, Emit& emit,
                        int t) {
    using Vector = typename Layout::Vector;
    constexpr int kWidth = Layout::kWidth;
    Vector in[V];
    Vector y[V];
    const float x = t < samples ? span[t] : 0.0f;
    for (int v = 0; v < V; ++v) {
        in[v] = inputOf<Layout>(back[S - 1], v, x);
    }
    for (int v = 0; v < V; ++v) {
        bool live[kWidth];
        for (int lane = 0; lane < kWidth; ++lane) {
            const int j = kWidth * v + lane;
            live[lane] = j < N && t - S * j >= 0 && t - S * j < samples;
        }
        y[v] = lanes.stepWhere(v, in[v], Layout::mask(live));
    }
    moveOn<Layout>(back, y);
    const int at = t - S * (N - 1);
    if (at >= 0 && at < samples) {
        span[at] = emit(lastOf<N, Layout>(y));
    }
}

// Steps t .. samples - 1, where every section has a sample, on copies of the lanes and the
// outputs no other code sees, so they stay in registers. Returns the step after the last.
template <int N, typename Layout, typename Lanes, typename Emit, int S, int V>
inline int fullSteps(Lanes& lanes, typename Layout::Vector (&back)[S][V], float* span, int samples, Emit& emit, int t) {
    using Vector = typename Layout::Vector;
    constexpr int kDelay = S * (N - 1);
    Lanes local = lanes;
    Vector b[S][V];
    for (int s = 0; s < S; ++s) {
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            b[s][v] = back[s][v];
        }
    }
    for (; t < samples; ++t) {
        Vector in[V];
        Vector y[V];
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            in[v] = inputOf<Layout>(b[S - 1], v, span[t]);
        }
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            y[v] = local.step(v, in[v]);
        }
        moveOn<Layout>(b, y);
        span[t - kDelay] = emit(lastOf<N, Layout>(y));
    }
    lanes = local;
    for (int s = 0; s < S; ++s) {
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            back[s][v] = b[s][v];
        }
    }
    return t;
}

} // namespace run_steps

template <int N, typename Layout = FloatQuad, typename Lanes, typename Emit>
void run(Lanes& lanes, float* span, int samples, Emit emit) {
    static_assert(N >= 1, "a series has a section");
    constexpr int kVectors = (N + Layout::kWidth - 1) / Layout::kWidth;
    constexpr int kSkew = Layout::kSkew;
    constexpr int kDelay = kSkew * (N - 1); // the last section's lag behind the first
    if (samples <= 0) {
        return;
    }
    typename Layout::Vector back[kSkew][kVectors]; // back[s]: the outputs of step t - 1 - s
    for (int s = 0; s < kSkew; ++s) {
        for (int v = 0; v < kVectors; ++v) {
            back[s][v] = Layout::zero();
        }
    }
    const int steps = samples + kDelay;
    int t = 0;
    for (; t < kDelay && t < steps; ++t) {
        run_steps::partialStep<N, Layout>(lanes, back, span, samples, emit, t);
    }
    if (t < samples) {
        t = run_steps::fullSteps<N, Layout>(lanes, back, span, samples, emit, t);
    }
    for (; t < steps; ++t) {
        run_steps::partialStep<N, Layout>(lanes, back, span, samples, emit, t);
    }
}

// step() for the lanes whose mask live is set: the other lanes' two states are put back as they
// were. Returns step()'s outputs (a lane without a sample gives one no section reads).
template <typename Layout, typename Step>
typename Layout::Vector stepWhere(typename Layout::Vector live, typename Layout::Vector& state1,
                                  typename Layout::Vector& state2, Step step) {
    const typename Layout::Vector s1 = state1;
    const typename Layout::Vector s2 = state2;
    const typename Layout::Vector y = step();
    state1 = Layout::select(live, state1, s1);
    state2 = Layout::select(live, state2, s2);
    return y;
}

} // namespace skewed_lanes

#endif

#pragma once

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/SkewedLanes.h"

#if defined(__SSE2__)
namespace biquadseries {

// The sections' coefficients and states, a vector of them per Layout::kWidth sections, and their
// direct-form-II step (BiQuadSection::process's arithmetic in its order, lane by lane), each output
// as the float the section hands on.
template <int N, typename Layout = skewed_lanes::FloatQuad> struct Lanes {
    using Vector = typename Layout::Vector;
    static constexpr int kVectors = (N + Layout::kWidth - 1) / Layout::kWidth;
    Vector a1[kVectors], a2[kVectors], b2[kVectors], b1[kVectors], b0[kVectors];
    Vector w1[kVectors], w2[kVectors];

    Vector step(int v, Vector x) {
        using L = Layout;
        const Vector w = L::sub(L::sub(x, L::mul(a1[v], w1[v])), L::mul(a2[v], w2[v]));
        const Vector y = L::add(L::add(L::mul(b2[v], w2[v]), L::mul(b1[v], w1[v])), L::mul(b0[v], w));
        w2[v] = w1[v];
        w1[v] = w;
        return L::handedOn(y);
    }
    Vector stepWhere(int v, Vector x, Vector live) {
        return skewed_lanes::stepWhere<Layout>(live, w1[v], w2[v], [&] { return step(v, x); });
    }
};

} // namespace biquadseries
#endif

// Single-precision biquads in series over a block, in place: section j runs in lane j % 4 of
// vector j / 4, two samples behind the section before it (at step t section j takes sample t - 2j),
// so each step of one direct-form-II pass moves every section on by a sample: N sections cost
// (N + 3) / 4 vector steps a sample instead of N feedback chains in turn, and consecutive steps
// overlap (a lane's input was ready a step before it is needed). Each lane does
// BiQuadSection::process's arithmetic in the same order with its own coefficients and sees its
// samples in order, so the block equals the sections' process calls one after another, bit for
// bit. The first and last 2 (N - 1) steps hold the states of the sections that have no sample yet
// (or no longer). The sections must be distinct; their coefficients stay, their states move on.
template <int N> void processBiQuadSeries(BiQuadSection<float>* const (&sections)[N], float* buffer, int count) {
    static_assert(N >= 1, "a series has a section");
    if (count <= 0) {
        return;
    }
#if defined(__SSE2__)
    biquadseries::Lanes<N> lanes;
    for (int v = 0; v < biquadseries::Lanes<N>::kVectors; ++v) {
        // Coefficients a1, a2, b2, b1, b0 and states w1, w2 of section 4v + lane in that lane.
        alignas(16) float f[7][4] = {};
        for (int lane = 0; lane < 4 && 4 * v + lane < N; ++lane) {
            float c[BiQuadSection<float>::kNumCoefficients];
            sections[4 * v + lane]->getCoefficients(c);
            for (int k = 0; k < BiQuadSection<float>::kNumCoefficients; ++k) {
                f[k][lane] = c[k];
            }
            sections[4 * v + lane]->getState(f[5][lane], f[6][lane]);
        }
        lanes.a1[v] = _mm_load_ps(f[0]);
        lanes.a2[v] = _mm_load_ps(f[1]);
        lanes.b2[v] = _mm_load_ps(f[2]);
        lanes.b1[v] = _mm_load_ps(f[3]);
        lanes.b0[v] = _mm_load_ps(f[4]);
        lanes.w1[v] = _mm_load_ps(f[5]);
        lanes.w2[v] = _mm_load_ps(f[6]);
    }
    skewed_lanes::run<N>(lanes, buffer, count, [](float y) { return y; });
    for (int v = 0; v < biquadseries::Lanes<N>::kVectors; ++v) {
        alignas(16) float s1[4];
        alignas(16) float s2[4];
        _mm_store_ps(s1, lanes.w1[v]);
        _mm_store_ps(s2, lanes.w2[v]);
        for (int lane = 0; lane < 4 && 4 * v + lane < N; ++lane) {
            sections[4 * v + lane]->setState(s1[lane], s2[lane]);
        }
    }
#else
    for (int k = 0; k < N; ++k) {
        sections[k]->process(buffer, buffer + count, buffer);
    }
#endif
}

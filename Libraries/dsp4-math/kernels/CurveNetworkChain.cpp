#include "dsp4-math/kernels/CurveNetworkChain.h"

#include <algorithm>
#include <cstddef>

#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/TargetClones.h"

namespace curvenetworkchain {

// ---- The plain form: the stages one after another ------------------------------------------------

namespace {

void curveSpan(const Curve& curve, float* span, int samples) {
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(wide_spline::calc(curve, span[i]));
    }
}

} // namespace

namespace {

// The network's step: the numerator first, divided by a0.
double step(Network& network, double x) {
    return sectionlanes::step<sectionlanes::Scaling::DividedByA0, 3, sectionlanes::Sum::NumeratorFirst>(network, x);
}

} // namespace

void networkSpan(Network& network, float* span, int samples) {
    Network local = network; // on a local copy, so the histories stay in registers
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(step(local, span[i]));
    }
    network.xh = local.xh;
    network.yh = local.yh;
}

void runPlain(const Stages& stages, float* span, int samples) {
    curveSpan(stages.before, span, samples);
    networkSpan(stages.network, span, samples);
    curveSpan(stages.after, span, samples);
    processDoubleChainScaledTwoBehind(stages.voicing, span, samples, stages.voicingTrim);
    curveSpan(stages.last, span, samples);
}

// ---- The vector form: the stages in one loop, four samples a vector ------------------------------

#if DSP4_AVX2_VARIANTS
namespace {

using wide_spline::evaluateFour;
using wide_spline::evaluateFourUnscaled;
using wide_spline::FetchedFour;
using wide_spline::fetchFour;
using wide_spline::FourLanes;
using wide_spline::fourLanes;
using wide_spline::loadFour;
using wide_spline::storeFour;

// The curve over four values: where kScaleOne (the curve's scale is 1), without the product by the
// scale, which changes no bit.
template <bool kScaleOne> DSP4_ALWAYS_INLINE DSP4_AVX2 inline __m256d curveFour(const FourLanes& c, __m256d x) {
    const FetchedFour fetched = fetchFour(c, x);
    if constexpr (kScaleOne) {
        return evaluateFourUnscaled(fetched);
    } else {
        return evaluateFour(c, fetched);
    }
}

// The five double sections as the one pass runs them: sections 0 to 3 in the four lanes of one
// vector, section 4 on its own, each kSkew samples behind the section before (at step t section j
// takes sample t - kSkew j), so a lane's input was ready kSkew steps before it is needed. Each
// section does the skewed chain's step in its order and hands on its result rounded to float, so
// the samples come out as processDoubleChainScaledTwoBehind leaves them.
struct VoicingFour {
    static constexpr int kSkew = 2;          // each section this many samples behind the one before
    static constexpr int kDelay = 4 * kSkew; // the last section's lag behind the first

    __m256d a1, a2, b2, b1, b0, w1, w2;
    double lastA1, lastA2, lastB2, lastB1, lastB0, lastW1, lastW2;
    // The four sections' handed-on outputs of the steps before: back[s] those of step t - 1 - s.
    __m256d back[kSkew] = {};
    float gain;

    DSP4_ALWAYS_INLINE DSP4_AVX2 VoicingFour(BiQuadDouble* const (&sections)[5], float trim) : gain(trim) {
        double c[5][BiQuadDouble::kNumCoefficients];
        double w[5][2];
        for (int j = 0; j < 5; ++j) {
            sections[j]->getCoefficients(c[j]);
            sections[j]->getState(w[j][0], w[j][1]);
        }
        a1 = _mm256_set_pd(c[3][0], c[2][0], c[1][0], c[0][0]);
        a2 = _mm256_set_pd(c[3][1], c[2][1], c[1][1], c[0][1]);
        b2 = _mm256_set_pd(c[3][2], c[2][2], c[1][2], c[0][2]);
        b1 = _mm256_set_pd(c[3][3], c[2][3], c[1][3], c[0][3]);
        b0 = _mm256_set_pd(c[3][4], c[2][4], c[1][4], c[0][4]);
        w1 = _mm256_set_pd(w[3][0], w[2][0], w[1][0], w[0][0]);
        w2 = _mm256_set_pd(w[3][1], w[2][1], w[1][1], w[0][1]);
        lastA1 = c[4][0];
        lastA2 = c[4][1];
        lastB2 = c[4][2];
        lastB1 = c[4][3];
        lastB0 = c[4][4];
        lastW1 = w[4][0];
        lastW2 = w[4][1];
    }

    DSP4_ALWAYS_INLINE DSP4_AVX2 void store(BiQuadDouble* const (&sections)[5]) const {
        alignas(32) double s1[4];
        alignas(32) double s2[4];
        _mm256_store_pd(s1, w1);
        _mm256_store_pd(s2, w2);
        for (int j = 0; j < 4; ++j) {
            sections[j]->setState(s1[j], s2[j]);
        }
        sections[4]->setState(lastW1, lastW2);
    }

    // The four sections' step on in, their states kept where keep is set; their handed-on outputs.
    template <bool kMasked> DSP4_ALWAYS_INLINE DSP4_AVX2 __m256d stepSections(__m256d in, __m256d keep) {
        const __m256d s1 = w1;
        const __m256d s2 = w2;
        const __m256d w = _mm256_sub_pd(_mm256_sub_pd(in, _mm256_mul_pd(a1, w1)), _mm256_mul_pd(a2, w2));
        const __m256d y =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(b2, w2), _mm256_mul_pd(b1, w1)), _mm256_mul_pd(b0, w));
        w2 = w1;
        w1 = w;
        if constexpr (kMasked) {
            w1 = _mm256_blendv_pd(w1, s1, keep);
            w2 = _mm256_blendv_pd(w2, s2, keep);
        }
        return _mm256_cvtps_pd(_mm256_cvtpd_ps(y));
    }

    DSP4_ALWAYS_INLINE DSP4_AVX2 double stepLast(double x) {
        const double w = (x - lastA1 * lastW1) - lastA2 * lastW2;
        const double y = (lastB2 * lastW2 + lastB1 * lastW1) + lastB0 * w;
        lastW2 = lastW1;
        lastW1 = w;
        return y;
    }

    // The step's outputs become those of the step before.
    DSP4_ALWAYS_INLINE DSP4_AVX2 void moveOn(__m256d y) {
        for (int k = kSkew - 1; k > 0; --k) {
            back[k] = back[k - 1];
        }
        back[0] = y;
    }

    // Lane 0 the sample, lanes 1 to 3 the three lower sections' outputs of kSkew steps before.
    DSP4_ALWAYS_INLINE DSP4_AVX2 __m256d inputOf(float x) const {
        const __m256d carried = _mm256_permute4x64_pd(back[kSkew - 1], _MM_SHUFFLE(2, 1, 0, 0));
        return _mm256_blend_pd(carried, _mm256_castpd128_pd256(_mm_set_sd(static_cast<double>(x))), 1);
    }

    // The last section's input: the fourth section's output of kSkew steps before.
    DSP4_ALWAYS_INLINE DSP4_AVX2 double lastSectionInput() const {
        const __m128d upper = _mm256_extractf128_pd(back[kSkew - 1], 1);
        return _mm_cvtsd_f64(_mm_unpackhi_pd(upper, upper));
    }

    // Steps t to t + 3 where every section has a sample: span[t + k] in, and the outputs for
    // span[t - kDelay + k] handed back in a vector instead.
    DSP4_ALWAYS_INLINE DSP4_AVX2 __m128 stepFour(const float* span, int t) {
        float out[4];
        for (int k = 0; k < 4; ++k) {
            out[k] = stepOne(span[t + k]);
        }
        return gained(out);
    }
    // One of those steps: x in, the last section's output rounded to float (before the gain) out.
    DSP4_ALWAYS_INLINE DSP4_AVX2 float stepOne(float x) {
        const double x4 = lastSectionInput();
        const __m256d y = stepSections<false>(inputOf(x), _mm256_setzero_pd());
        const float out = static_cast<float>(stepLast(x4));
        moveOn(y);
        return out;
    }
    DSP4_ALWAYS_INLINE DSP4_AVX2 __m128 gained(const float (&out)[4]) const {
        return _mm_mul_ps(_mm_set_ps(out[3], out[2], out[1], out[0]), _mm_set1_ps(gain));
    }

    // Step t of a span of samples where some section has none: those sections keep their states.
    DSP4_ALWAYS_INLINE DSP4_AVX2 void partialStep(float* span, int t, int samples) {
        // Lane j keeps its states where its sample, t - kSkew j, lies outside [0, samples).
        const __m256i at = _mm256_sub_epi64(_mm256_set1_epi64x(t), _mm256_set_epi64x(3 * kSkew, 2 * kSkew, kSkew, 0));
        const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), at),
                                                _mm256_cmpgt_epi64(at, _mm256_set1_epi64x(samples - 1)));
        const __m256d keep = _mm256_castsi256_pd(outside);
        const double x4 = lastSectionInput();
        const __m256d y = stepSections<true>(inputOf(t < samples ? span[t] : 0.0f), keep);
        if (t - kDelay >= 0 && t - kDelay < samples) {
            span[t - kDelay] = static_cast<float>(stepLast(x4)) * gain;
        }
        moveOn(y);
    }
};

// The last curve over the fours of span from four curved on that lie wholly below finished; the
// fours curved then.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline int curveFoursUpTo(const FourLanes& curve, float* span, int curved, int finished) {
    for (; 4 * (curved + 1) <= finished; ++curved) {
        float* at = span + 4 * curved;
        storeFour(at, evaluateFour(curve, fetchFour(curve, loadFour(at))));
    }
    return curved;
}

// Voicing steps 4 v to 4 v + 3 of a span of samples and the last curve over the four they finish;
// the fours curved then (curved before). Where every section has a sample at all four steps, the
// four outputs go to the curve in a vector, not through the span.
DSP4_ALWAYS_INLINE DSP4_AVX2 inline int voiceFour(VoicingFour& voice, const FourLanes& curve, float* span, int v,
                                                  int samples, int curved) {
    const int t = 4 * v;
    if (t >= VoicingFour::kDelay && t + 4 <= samples) {
        const __m128 out = voice.stepFour(span, t);
        storeFour(span + t - VoicingFour::kDelay, evaluateFour(curve, fetchFour(curve, _mm256_cvtps_pd(out))));
        return curved + 1;
    }
    for (int k = 0; k < 4; ++k) {
        voice.partialStep(span, t + k, samples);
    }
    return curveFoursUpTo(curve, span, curved, t + 4 - VoicingFour::kDelay);
}

// The whole chain over a span of whole fours in one loop. While the network steps through one four
// (its feedback chain the pass's longest), the first curve takes the next four, the second curve
// the four before, and the voicing's sections the four kVoiceLag behind, whose samples are long at
// hand, the last curve taking the voicing's four a turn later: their work fills the gaps in the
// network's chain instead of waiting on it. The curves' work comes first in each turn, ahead of the
// two chains' steps, so the processor takes it while the chains wait and does not hold a ready
// chain step back behind it. Each stage takes its samples in order, after the stage before.
constexpr int kVoiceLag = 2;

template <bool kScaleOne>
DSP4_ALWAYS_INLINE DSP4_AVX2 inline void chainFour(const Stages& stages, float* span, int samples) {
    const int fours = samples / 4;
    const FourLanes first = fourLanes(stages.before);
    const FourLanes second = fourLanes(stages.after);
    const FourLanes third = fourLanes(stages.last);
    sectionlanes::FourSteps<3, sectionlanes::Scaling::DividedByA0, sectionlanes::Sum::NumeratorFirst> step(
        stages.network);
    VoicingFour voice(stages.voicing, stages.voicingTrim);
    int curved = 0; // the fours the last curve has taken
    __m128 x = _mm256_cvtpd_ps(curveFour<kScaleOne>(first, loadFour(span)));
    __m256d done = _mm256_setzero_pd(); // the network's four before, as the second curve reads them
    __m256d pending = _mm256_setzero_pd();
    float* pendingAt = nullptr;
    for (int g = 0; g < fours; ++g) {
        __m128 next = x;
        if (g + 1 < fours) {
            next = _mm256_cvtpd_ps(curveFour<kScaleOne>(first, loadFour(span + 4 * (g + 1))));
        }
        if (pendingAt != nullptr) {
            storeFour(pendingAt, curveFour<kScaleOne>(third, pending));
            pendingAt = nullptr;
        }
        if (g > 0) {
            storeFour(span + 4 * (g - 1), curveFour<kScaleOne>(second, done));
        }
        step.take(x);
        double y[4];
        const int v = g - kVoiceLag; // the voicing's four
        if (4 * v >= VoicingFour::kDelay) {
            // Each network step beside a voicing step, so the two chains overlap sample by sample.
            const float* voiced = span + 4 * v;
            float out[4];
            for (int k = 0; k < 4; ++k) {
                y[k] = step(k);
                out[k] = voice.stepOne(voiced[k]);
            }
            pending = _mm256_cvtps_pd(voice.gained(out));
            pendingAt = span + 4 * v - VoicingFour::kDelay;
            ++curved;
        } else {
            for (int k = 0; k < 4; ++k) {
                y[k] = step(k);
            }
            if (v >= 0) {
                curved = voiceFour(voice, third, span, v, samples, curved);
            }
        }
        done = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_set_pd(y[3], y[2], y[1], y[0])));
        x = next;
    }
    if (pendingAt != nullptr) {
        storeFour(pendingAt, curveFour<kScaleOne>(third, pending));
    }
    storeFour(span + 4 * (fours - 1), curveFour<kScaleOne>(second, done));
    for (int v = std::max(fours - kVoiceLag, 0); 4 * v < samples + VoicingFour::kDelay; ++v) {
        curved = voiceFour(voice, third, span, v, samples, curved);
    }
    step.store(stages.network);
    voice.store(stages.voicing);
}

// chainFour without the products by the curves' scales where every scale is 1 (the same bits).
DSP4_ALWAYS_INLINE DSP4_AVX2 inline void chainFourAnyScale(const Stages& stages, float* span, int samples) {
    if (stages.before.scale == 1.0 && stages.after.scale == 1.0 && stages.last.scale == 1.0) {
        chainFour<true>(stages, span, samples);
    } else {
        chainFour<false>(stages, span, samples);
    }
}

// chainFour in AVX2 encodings, and in AVX-512 ones, whose thirty-two registers keep more of the
// stages' constants and states out of memory; the same operations, the same bits.
DSP4_AVX2 void chainAvx2(const Stages& stages, float* span, int samples) {
    chainFourAnyScale(stages, span, samples);
}

DSP4_AVX512 void chainAvx512(const Stages& stages, float* span, int samples) {
    chainFourAnyScale(stages, span, samples);
}

} // namespace
#endif

void run(const Stages& stages, float* span, int samples) {
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx2() && samples > 0 && samples % 4 == 0) {
        (dsp4HasAvx512() ? chainAvx512 : chainAvx2)(stages, span, samples);
        return;
    }
#endif
    runPlain(stages, span, samples);
}

} // namespace curvenetworkchain

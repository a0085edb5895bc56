#include "drive/BluesDriver/BluesDriver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "drive/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVStep.h"
#include "tables/BluesDriverTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BluesDriverCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 8;
constexpr int kFilterOrder = 10;
constexpr float kPreEqTrim = 0.0640351f;   // 10^-1.193582
constexpr float kVoicingTrim = 0.0626205f; // 10^-1.2032838
constexpr float kInputTrim = 0.911f;
constexpr float kOutputTrim = 0.9808f;

template <std::size_t N>
BluesDriverFilterTapers tapersOf(const std::array<float, N>& gainDb, const std::array<float, N>& frequencyHz,
                                 const std::array<float, N>& q) {
    BluesDriverFilterTapers tapers;
    tapers.gainDb.init(tables::endpoints(gainDb));
    tapers.frequencyHz.init(tables::endpoints(frequencyHz));
    tapers.q.init(tables::endpoints(q));
    return tapers;
}

// A pass of Lag + 1 stages in series over n samples (n > 0), each a sample behind the one before:
// step(t, guarded) runs, at step t, stage k (0 to Lag) on sample t - k: the stages' feedback chains
// then overlap, each stage's input the one its stage before gave a step earlier. Where guarded is
// std::true_type step must run only the stages whose sample lies in [0, n); the steps in between,
// where every stage has one, get std::false_type.
template <int Lag, typename Step> void staggered(int n, Step&& step) {
    const int steps = n + Lag;
    int t = 0;
    for (; t < Lag && t < steps; ++t) {
        step(t, std::true_type{});
    }
    for (; t < n; ++t) {
        step(t, std::false_type{});
    }
    for (; t < steps; ++t) {
        step(t, std::true_type{});
    }
}

// Whether stage k has a sample at step t of a staggered pass over n samples.
constexpr bool hasSample(int t, int k, int n) {
    return t >= k && t - k < n;
}

} // namespace

BluesDriverPreEq::BluesDriverPreEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), shelf1(23.9f, 190.0f, 1.95f, sampleRate),
      shelf2(-0.13f, 14000.0f, 2.0f, sampleRate),
      shelf1Tapers(tapersOf(tables::kBluesDriverPreShelf1GainDb, tables::kBluesDriverPreShelf1Freq,
                            tables::kBluesDriverPreShelf1Q)),
      shelf2Tapers(tapersOf(tables::kBluesDriverPreShelf2GainDb, tables::kBluesDriverPreShelf2Freq,
                            tables::kBluesDriverPreShelf2Q)),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {}

void BluesDriverPreEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void BluesDriverPreEq::beginBlock() {
    const float g = gain.process();
    if (tunedGain.moved(g)) {
        shelf1Tapers.tune(shelf1, g);
        shelf2Tapers.tune(shelf2, g);
    }
}

void BluesDriverPreEq::process(float* block) {
    beginBlock();
    BiQuadDouble* const shelves[] = {&shelf1, &shelf2};
    processDoubleChainScaledTwoBehind(shelves, block, blockSize, kPreEqTrim);
}

template <typename Put>
void BluesDriverPreEq::processAfterInto(SVHpf& highPass, float inputTrim, const float* in, Put&& put) {
    beginBlock();
    const int n = blockSize;
    if (n <= 0) {
        return;
    }
    SVStep high(highPass);
    BiQuadDouble::Step first(shelf1);
    BiQuadDouble::Step second(shelf2);
    float highOut = 0.0f;
    float shelved = 0.0f;
    staggered<2>(n, [&](int t, auto guarded) {
        constexpr bool kAll = !decltype(guarded)::value;
        if (kAll || hasSample(t, 2, n)) {
            put(t - 2, second(shelved) * kPreEqTrim);
        }
        if (kAll || hasSample(t, 1, n)) {
            shelved = first(highOut);
        }
        if (kAll || hasSample(t, 0, n)) {
            highOut = high(in[t]) * inputTrim;
        }
    });
    high.store(highPass);
    first.store(shelf1);
    second.store(shelf2);
}

void BluesDriverPreEq::processAfter(SVHpf& highPass, float inputTrim, const float* in, float* out) {
    processAfterInto(highPass, inputTrim, in, [out](int i, float v) { out[i] = v; });
}

template <int Factor>
void BluesDriverPreEq::processAfterHeld(SVHpf& highPass, float inputTrim, const float* in, float* held) {
    processAfterInto(highPass, inputTrim, in, [held](int i, float v) {
        float* at = held + static_cast<std::ptrdiff_t>(Factor) * i;
        for (int k = 0; k < Factor; ++k) {
            at[k] = v;
        }
    });
}

template void BluesDriverPreEq::processAfterHeld<kOversampling>(SVHpf&, float, const float*, float*);

template <int N>
BluesDriverSpline<N>::BluesDriverSpline(const tables::FittedSpline<N>& curve, int count)
    : spline(curve), count(std::max(count, 0)) {}

template <int N> void BluesDriverSpline<N>::process(const float* in, float* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(spline.calc(in[i]));
    }
}

template <int N> void BluesDriverSpline<N>::processSpan(float* span, int samples) {
    spline.processSpanWide(span, samples);
}

template class BluesDriverSpline<256>;
template class BluesDriverSpline<50>;
template class BluesDriverSpline<100>;

BluesDriverCouplingFilter::BluesDriverCouplingFilter(int count, float rate)
    : count(std::max(count, 0)), network(static_cast<double>(rate)) {
    network.setAnalog({0.0, 10242.83, 8.1357693, 6.6693e-4}, {1115000.0, 27419.279, 63.4269026, 4.59096e-3});
}

void BluesDriverCouplingFilter::process(float* block) {
    processSpan(block, count);
}

void BluesDriverCouplingFilter::processSpan(float* span, int samples) {
    CircuitSection<3>::DoubleSteps step(network);
    for (int i = 0; i < samples; ++i) {
        span[i] = static_cast<float>(step(span[i]));
    }
    step.store(network);
}

namespace {

#if defined(WIDE_SPLINE_AVX2)
// The voicing's five double sections as the pass through the whole oversampled chain runs them:
// sections 0 to 3 in the four lanes of one vector, section 4 on its own, each kSkew samples behind
// the section before (at step t section j takes sample t - kSkew j), so a lane's input was ready
// kSkew steps before it is needed. Each section does biquadseries::Lanes's step in its order and
// hands on its result rounded to float, so the samples come out as the sections' passes in turn
// leave them.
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

// A curve over four values: where kScaleOne (the curve's scale is 1), without the product by the
// scale, which changes no bit.
template <bool kScaleOne>
inline DSP4_ALWAYS_INLINE DSP4_AVX2 __m256d curveFour(const wide_spline::FourLanes& curve, __m256d x) {
    const wide_spline::FetchedFour fetched = wide_spline::fetchFour(curve, x);
    if constexpr (kScaleOne) {
        return wide_spline::evaluateFourUnscaled(fetched);
    } else {
        return wide_spline::evaluateFour(curve, fetched);
    }
}

// The curve over the fours of span from four curved on that lie wholly below finished; the fours
// curved then.
inline DSP4_ALWAYS_INLINE DSP4_AVX2 int curveFoursUpTo(const wide_spline::FourLanes& curve, float* span, int curved,
                                                       int finished) {
    for (; 4 * (curved + 1) <= finished; ++curved) {
        float* at = span + 4 * curved;
        wide_spline::storeFour(at, wide_spline::calcFour(curve, wide_spline::loadFour(at)));
    }
    return curved;
}

// Voicing steps 4 v to 4 v + 3 of a span of samples and the last curve over the four they finish;
// the fours curved then (curved before). Where every section has a sample at all four steps, the
// four outputs go to the curve in a vector, not through the span.
inline DSP4_ALWAYS_INLINE DSP4_AVX2 int voiceFour(VoicingFour& voice, const wide_spline::FourLanes& curve, float* span,
                                                  int v, int samples, int curved) {
    const int t = 4 * v;
    if (t >= VoicingFour::kDelay && t + 4 <= samples) {
        const __m128 out = voice.stepFour(span, t);
        wide_spline::storeFour(span + t - VoicingFour::kDelay, wide_spline::calcFour(curve, _mm256_cvtps_pd(out)));
        return curved + 1;
    }
    for (int k = 0; k < 4; ++k) {
        voice.partialStep(span, t + k, samples);
    }
    return curveFoursUpTo(curve, span, curved, t + 4 - VoicingFour::kDelay);
}

// The whole oversampled chain between the up and down filters over a span of whole fours: the first
// curve, the coupling network, the second curve, the voicing's sections and the last curve, in one
// loop. While the network steps through one four (its feedback chain the pass's longest), the first
// curve takes the next four, the second curve the four before, and the voicing's sections the four
// kVoiceLag behind, whose samples are long at hand, the last curve taking the voicing's four a turn
// later: their work fills the gaps in the network's chain instead of waiting on it. The curves'
// work comes first in each turn, ahead of the two chains' steps, so the processor takes it while
// the chains wait and does not hold a ready chain step back behind it. The network's products of
// its inputs, which its feedback does not touch, are taken a four at a time in vector lanes
// (CircuitSection::FourSteps). Each stage takes its samples in order, after the stage before.
constexpr int kVoiceLag = 2;

template <bool kScaleOne>
inline DSP4_ALWAYS_INLINE DSP4_AVX2 void chainFour(const wide_spline::CurveConstants& before,
                                                   CircuitSection<3>& network, const wide_spline::CurveConstants& after,
                                                   BiQuadDouble* const (&voicing)[5], float voicingTrim,
                                                   const wide_spline::CurveConstants& last, float* span, int samples) {
    const int fours = samples / 4;
    const wide_spline::FourLanes first = wide_spline::fourLanes(before);
    const wide_spline::FourLanes second = wide_spline::fourLanes(after);
    const wide_spline::FourLanes third = wide_spline::fourLanes(last);
    CircuitSection<3>::FourSteps step(network);
    VoicingFour voice(voicing, voicingTrim);
    int curved = 0; // the fours the last curve has taken
    __m128 x = _mm256_cvtpd_ps(curveFour<kScaleOne>(first, wide_spline::loadFour(span)));
    __m256d done = _mm256_setzero_pd(); // the network's four before, as the second curve reads them
    __m256d pending = _mm256_setzero_pd();
    float* pendingAt = nullptr;
    for (int g = 0; g < fours; ++g) {
        __m128 next = x;
        if (g + 1 < fours) {
            next = _mm256_cvtpd_ps(curveFour<kScaleOne>(first, wide_spline::loadFour(span + 4 * (g + 1))));
        }
        if (pendingAt != nullptr) {
            wide_spline::storeFour(pendingAt, curveFour<kScaleOne>(third, pending));
            pendingAt = nullptr;
        }
        if (g > 0) {
            wide_spline::storeFour(span + 4 * (g - 1), curveFour<kScaleOne>(second, done));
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
        wide_spline::storeFour(pendingAt, curveFour<kScaleOne>(third, pending));
    }
    wide_spline::storeFour(span + 4 * (fours - 1), curveFour<kScaleOne>(second, done));
    for (int v = std::max(fours - kVoiceLag, 0); 4 * v < samples + VoicingFour::kDelay; ++v) {
        curved = voiceFour(voice, third, span, v, samples, curved);
    }
    step.store(network);
    voice.store(voicing);
}

// chainFour without the products by the curves' scales where every scale is 1 (the same bits).
inline DSP4_ALWAYS_INLINE DSP4_AVX2 void chainFourAnyScale(const wide_spline::CurveConstants& before,
                                                           CircuitSection<3>& network,
                                                           const wide_spline::CurveConstants& after,
                                                           BiQuadDouble* const (&voicing)[5], float voicingTrim,
                                                           const wide_spline::CurveConstants& last, float* span,
                                                           int samples) {
    if (before.scale == 1.0 && after.scale == 1.0 && last.scale == 1.0) {
        chainFour<true>(before, network, after, voicing, voicingTrim, last, span, samples);
    } else {
        chainFour<false>(before, network, after, voicing, voicingTrim, last, span, samples);
    }
}

// chainFour in AVX2 encodings, and in AVX-512 ones, whose thirty-two registers keep more of the
// stages' constants and states out of memory; the same operations, the same bits.
DSP4_AVX2 void chainFourAvx2(const wide_spline::CurveConstants& before, CircuitSection<3>& network,
                             const wide_spline::CurveConstants& after, BiQuadDouble* const (&voicing)[5],
                             float voicingTrim, const wide_spline::CurveConstants& last, float* span, int samples) {
    chainFourAnyScale(before, network, after, voicing, voicingTrim, last, span, samples);
}

DSP4_AVX512 void chainFourAvx512(const wide_spline::CurveConstants& before, CircuitSection<3>& network,
                                 const wide_spline::CurveConstants& after, BiQuadDouble* const (&voicing)[5],
                                 float voicingTrim, const wide_spline::CurveConstants& last, float* span, int samples) {
    chainFourAnyScale(before, network, after, voicing, voicingTrim, last, span, samples);
}
#endif

} // namespace

void BluesDriverCouplingFilter::processSpanBetween(BluesDriverSpline256& before, BluesDriverSpline50& after,
                                                   float* span, int samples) {
    before.processSpan(span, samples);
    processSpan(span, samples);
    after.processSpan(span, samples);
}

void BluesDriverCouplingFilter::processSpanThrough(BluesDriverSpline256& before, BluesDriverSpline50& after,
                                                   BluesDriverVoicingEq& voicing, BluesDriverSpline100& last,
                                                   float* span, int samples) {
#if defined(WIDE_SPLINE_AVX2)
    if (dsp4HasAvx2() && samples > 0 && samples % 4 == 0) {
        BluesDriverVoicingEq::Sections sections = voicing.sections();
        const auto chain = dsp4HasAvx512() ? chainFourAvx512 : chainFourAvx2;
        chain(before.constants(), network, after.constants(), sections.of, kVoicingTrim, last.constants(), span,
              samples);
        return;
    }
#endif
    processSpanBetween(before, after, span, samples);
    voicing.processSpan(span, samples);
    last.processSpan(span, samples);
}

BluesDriverVoicingEq::BluesDriverVoicingEq(int count, float rate)
    : count(std::max(count, 0)), highShelf1(24.09f, 40.2f, 2.88f, rate), peak1(0.0, 5000.0, 0.4, rate),
      highShelf2(-1.2f, 14000.0f, 1.7f, rate), peak2(2.0, 39.0, 0.7, rate), lowShelf(0.0, 150.0, 0.7, rate),
      highPass_(-0.35f, 5.0f, 0.3f, rate), gain(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      highShelf1Tapers(tapersOf(tables::kBluesDriverStageShelf1GainDb, tables::kBluesDriverStageShelf1Freq,
                                tables::kBluesDriverStageShelf1Q)),
      peak1Tapers(tapersOf(tables::kBluesDriverStagePeak1GainDb, tables::kBluesDriverStagePeak1Freq,
                           tables::kBluesDriverStagePeak1Q)),
      highShelf2Tapers(tapersOf(tables::kBluesDriverStageShelf2GainDb, tables::kBluesDriverStageShelf2Freq,
                                tables::kBluesDriverStageShelf2Q)),
      peak2Tapers(tapersOf(tables::kBluesDriverStagePeak2GainDb, tables::kBluesDriverStagePeak2Freq,
                           tables::kBluesDriverStagePeak2Q)),
      lowShelfTapers(tapersOf(tables::kBluesDriverStageLowShelfGainDb, tables::kBluesDriverStageLowShelfFreq,
                              tables::kBluesDriverStageLowShelfQ)) {
    highPassGainDb.init(tables::endpoints(tables::kBluesDriverStageHpfGainDb));
    highPassFrequencyHz.init(tables::endpoints(tables::kBluesDriverStageHpfFreq));
}

void BluesDriverVoicingEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void BluesDriverVoicingEq::setLevel(float knob, bool immediate) {
    level.setTarget(knob, immediate);
}

void BluesDriverVoicingEq::process(float* block) {
    beginBlock();
    processSpan(block, count);
}

void BluesDriverVoicingEq::beginBlock() {
    const float g = gain.process();
    const float l = level.process();
    if (tunedGain.moved(g)) {
        highShelf1Tapers.tune(highShelf1, g);
        peak1Tapers.tune(peak1, g);
        highShelf2Tapers.tune(highShelf2, g);
    }
    if (tunedLevel.moved(l)) {
        peak2Tapers.tune(peak2, l);
        lowShelfTapers.tune(lowShelf, l);
        highPass_.setGain(highPassGainDb.calc(l));
        highPass_.setFreq(highPassFrequencyHz.calc(l));
    }
}

void BluesDriverVoicingEq::processSpan(float* span, int samples) {
    // The five sections side by side in vector lanes, each two samples behind the one before: the
    // output bit for bit the five passes in turn.
    processDoubleChainScaledTwoBehind(sections().of, span, samples, kVoicingTrim);
}

BluesDriverToneLevelPrototype bluesDriverToneLevelPrototype(double t, double l) {
    const double lift = 1.0 + l;
    return {{0.0, 180.0 * l, 0.0068544 * l + 0.0324 * t * l, 1.233792e-6 * t * l},
            {100000.0 * lift, 395.024 * lift - 360.0 * l * l,
             0.07679232 * lift - 0.0755424 * l * l + 0.0050544 * t * lift - 0.00324 * t * t * lift,
             2.249856e-6 * (lift - l * l) + 2.249856e-7 * (t - t * t) * lift}};
}

BluesDriverToneLevel::BluesDriverToneLevel(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), network_(static_cast<double>(sampleRate)),
      tone(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {}

void BluesDriverToneLevel::setTone(float t, bool immediate) {
    tone.setTarget(t, immediate);
    if (immediate) {
        network_.clear();
    }
}

void BluesDriverToneLevel::setLevel(float l, bool immediate) {
    level.setTarget(l, immediate);
    if (immediate) {
        network_.clear();
    }
}

void BluesDriverToneLevel::beginBlock() {
    const float t = tone.process();
    const float l = level.process();
    const bool toneMoved = tunedTone.moved(t);
    const bool levelMoved = tunedLevel.moved(l);
    if (toneMoved || levelMoved) {
        const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(t, l);
        network_.setAnalog(h.numerator, h.denominator);
    }
}

void BluesDriverToneLevel::process(float* block) {
    beginBlock();
    CircuitSection<3>::DoubleSteps step(network_);
    for (int i = 0; i < blockSize; ++i) {
        block[i] = static_cast<float>(step(block[i]));
    }
    step.store(network_);
}

BluesDriverPostEq::BluesDriverPostEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), peak1(5.5, 130.0, 2.3, sampleRate), peak2(0.5, 700.0, 0.05, sampleRate),
      lowShelf(-0.8, 80.0, 3.0, sampleRate) {}

void BluesDriverPostEq::process(float* block) {
    BiQuadDouble* const sections[] = {&peak1, &peak2, &lowShelf};
    processDoubleChainTwoBehind(sections, block, blockSize);
}

namespace {

// processAround's pass on the stages' local steps; its AVX-512 build, flattened, keeps the stages'
// coefficients and states in its thirty-two vector registers, where the baseline one spills some of
// them at every sample.
struct AroundStages {
    CircuitSection<3>& network;
    BiQuadDouble& first;
    BiQuadDouble& second;
    BiQuadDouble& third;
    SVHpf& high;
};

DSP4_ALWAYS_INLINE inline void runAround(const AroundStages& stages, float outputTrim, const float* in, float* out,
                                         int stride, int n) {
    CircuitSection<3>::DoubleSteps network(stages.network);
    BiQuadDouble::Step first(stages.first);
    BiQuadDouble::Step second(stages.second);
    BiQuadDouble::Step third(stages.third);
    SVStep high(stages.high);
    float toned = 0.0f;
    float firstOut = 0.0f;
    float secondOut = 0.0f;
    float thirdOut = 0.0f;
    staggered<4>(n, [&](int t, auto guarded) {
        constexpr bool kAll = !decltype(guarded)::value;
        if (kAll || hasSample(t, 4, n)) {
            out[t - 4] = high(thirdOut) * outputTrim;
        }
        if (kAll || hasSample(t, 3, n)) {
            thirdOut = third(secondOut);
        }
        if (kAll || hasSample(t, 2, n)) {
            secondOut = second(firstOut);
        }
        if (kAll || hasSample(t, 1, n)) {
            firstOut = first(toned);
        }
        if (kAll || hasSample(t, 0, n)) {
            toned = static_cast<float>(network(in[static_cast<std::ptrdiff_t>(stride) * t]));
        }
    });
    network.store(stages.network);
    first.store(stages.first);
    second.store(stages.second);
    third.store(stages.third);
    high.store(stages.high);
}

#if DSP4_AVX2_VARIANTS
DSP4_AVX512 __attribute__((flatten)) void runAroundAvx512(const AroundStages& stages, float outputTrim, const float* in,
                                                          float* out, int stride, int n) {
    runAround(stages, outputTrim, in, out, stride, n);
}
#endif

} // namespace

void BluesDriverPostEq::processAround(BluesDriverToneLevel& toneLevel, SVHpf& highPass, float outputTrim,
                                      const float* in, float* out, int stride) {
    toneLevel.beginBlock();
    const int n = blockSize;
    if (n <= 0) {
        return;
    }
    const AroundStages stages{toneLevel.network(), peak1, peak2, lowShelf, highPass};
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx512()) {
        runAroundAvx512(stages, outputTrim, in, out, stride, n);
        return;
    }
#endif
    runAround(stages, outputTrim, in, out, stride, n);
}

BluesDriver::BluesDriver(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      sampler(blockSize, kOversampling, kFilterOrder), mono(lengthOf(blockSize)),
      oversampled(lengthOf(oversampledSize)), inputHighPass(0.0f, 3.8f, 0.58f, sampleRate),
      preEq(blockSize, sampleRate), spline256(tables::kBluesDriverSpline256, oversampledSize),
      coupling(oversampledSize, kOversampling * sampleRate), spline50(tables::kBluesDriverSpline50, oversampledSize),
      voicing(oversampledSize, kOversampling * sampleRate), spline100(tables::kBluesDriverSpline100, oversampledSize),
      toneLevel(blockSize, sampleRate), postEq(blockSize, sampleRate), outputHighPass(0.0f, 8.0f, 0.7f, sampleRate) {
    levelTaper.init(tables::endpoints(tables::kBluesDriverLevelTaper));
}

void BluesDriver::setGain(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    preEq.setGain(k, immediate);
    voicing.setGain(k, immediate);
}

void BluesDriver::setTone(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        toneLevel.setTone(std::clamp(knob, 0.0f, 1.0f), immediate);
    }
}

void BluesDriver::setLevel(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    toneLevel.setLevel(levelTaper.calc(k), immediate);
    voicing.setLevel(k, immediate);
}

void BluesDriver::mixInput(const float* left, const float* right) {
    for (int i = 0; i < blockSize; ++i) {
        mono[static_cast<std::size_t>(i)] = (left[i] + right[i]) * 0.5f;
    }
}

void BluesDriver::process(float* inL, float* inR, float* outL, float* outR) {
    mixInput(inL, inR);
    processBlock(mono.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void BluesDriver::processBlock(const float* in, float* out) {
    // The input stages write each sample held for the oversampling (the upsampler's repetition), and
    // the output stages read every kOversampling-th filtered sample (the downsampler's pick).
    float* os = oversampled.data();
    preEq.processAfterHeld<kOversampling>(inputHighPass, kInputTrim, in, os);
    voicing.beginBlock();
    sampler.filterAround(os, oversampledSize, [this](float* chunk, int samples) {
        coupling.processSpanThrough(spline256, spline50, voicing, spline100, chunk, samples);
    });
    postEq.processAround(toneLevel, outputHighPass, kOutputTrim, os, out, kOversampling);
}

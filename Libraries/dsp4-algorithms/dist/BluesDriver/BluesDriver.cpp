#include "dist/BluesDriver/BluesDriver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/kernels/CurveNetworkChain.h"
#include "tables/BluesDriverTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BluesDriverCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 8;
constexpr int kFilterOrder = 10;
// 10^-1.193582 (-23.87164 dB) and 10^-1.2032838 (-24.065676 dB) as the floats nearest them,
// 0.0640350878 and 0.06262045. Written to six digits these are the drive's figures 0.0640351 and
// 0.0626205, so the nearest floats hold the power, the dB level and the six-digit figure at once. The
// floats nearest those six-digit figures would not: 0.0626205f is 10^-1.2032835 (-24.06567 dB), off
// the exponent -1.2032838 and the level -24.065676 dB in their last digits.
constexpr float kPreEqTrim = 0.0640350878f;
constexpr float kVoicingTrim = 0.06262045f;
constexpr float kInputTrim = 0.911f;
constexpr float kOutputTrim = 0.9808f;

TaperPiecewiseLinear taperOf(const std::vector<float>& list) {
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(list));
    return taper;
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

// Here and in the stages below a negative block or span size is taken as 0: the buffers and loops
// are sized from it, and a vector cannot be sized from a negative count.
BluesDriverPreEq::BluesDriverPreEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), shelf1(23.9f, 190.0f, 1.95f, this->sampleRate),
      shelf2(-0.13f, 14000.0f, 2.0f, this->sampleRate),
      shelf1GainDb(taperOf(tables::kBluesDriverPreShelf1GainDb)),
      shelf1FrequencyHz(taperOf(tables::kBluesDriverPreShelf1Freq)), shelf1Q(taperOf(tables::kBluesDriverPreShelf1Q)),
      shelf2GainDb(taperOf(tables::kBluesDriverPreShelf2GainDb)),
      shelf2FrequencyHz(taperOf(tables::kBluesDriverPreShelf2Freq)), shelf2Q(taperOf(tables::kBluesDriverPreShelf2Q)),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)), trim(kPreEqTrim) {}

void BluesDriverPreEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

// Every block: one step of the smoothed Gain, then every table at it into its filter's setters.
void BluesDriverPreEq::beginBlock() {
    const float g = gain.process();
    tuneBluesDriverFilter(shelf1, shelf1GainDb, shelf1FrequencyHz, shelf1Q, g);
    tuneBluesDriverFilter(shelf2, shelf2GainDb, shelf2FrequencyHz, shelf2Q, g);
}

void BluesDriverPreEq::process(float* block) {
    beginBlock();
    BiQuadDouble* const shelves[] = {&shelf1, &shelf2};
    processDoubleChainScaledTwoBehind(shelves, block, blockSize, trim);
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
            put(t - 2, second(shelved) * trim);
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

template <int N>
BluesDriverSpline<N>::BluesDriverSpline(const tables::FittedSpline<N>& curve, int count)
    : rows(), spline(rows.data(), static_cast<double>(curve.scale), curve.lo, curve.hi), count(std::max(count, 0)) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            rows[r][c] = curve.rows[r][c];
        }
    }
}

template <int N> void BluesDriverSpline<N>::process(const float* in, float* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(spline.calc(in[i]));
    }
}

template class BluesDriverSpline<256>;
template class BluesDriverSpline<50>;
template class BluesDriverSpline<100>;

namespace {

// The coupling network's coefficients by the bilinear transform at K = 2 rate (the oversampled rate),
// each formed as ThirdOrderSection.h writes it, its history clear; the chain steps it numerator
// first, dividing by a0.
curvenetworkchain::Network couplingNetwork(double k, double k2, double k3) {
    curvenetworkchain::Network network;
    network.b = third_order_section::digital({0.0, 10242.83, 8.1357693, 6.6693e-4}, k, k2, k3);
    network.a = third_order_section::digital({1115000.0, 27419.279, 63.4269026, 4.59096e-3}, k, k2, k3);
    network.inverse = 1.0 / network.a[0];
    return network;
}

} // namespace

BluesDriverCouplingFilter::BluesDriverCouplingFilter(int count, float rate)
    : count(std::max(count, 0)), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k),
      network(couplingNetwork(k, k2, k3)) {}

void BluesDriverCouplingFilter::process(float* block) {
    processSpan(block, count);
}

void BluesDriverCouplingFilter::processSpan(float* span, int samples) {
    curvenetworkchain::networkSpan(network, span, samples);
    currentInput = network.xh[0];
}

void BluesDriverCouplingFilter::processSpanThrough(BluesDriverSpline256& before, BluesDriverSpline50& after,
                                                   BluesDriverVoicingEq& voicing, BluesDriverSpline100& last,
                                                   float* span, int samples) {
    const curvenetworkchain::Curve first = before.curve();
    const curvenetworkchain::Curve second = after.curve();
    const curvenetworkchain::Curve third = last.curve();
    const BluesDriverVoicingEq::Sections sections = voicing.sections();
    curvenetworkchain::run({first, network, second, sections.of, voicing.outputTrim(), third}, span, samples);
    currentInput = network.xh[0];
}

BluesDriverVoicingEq::BluesDriverVoicingEq(int count, float rate)
    : count(std::max(count, 0)), sampleRate(rate), highShelf1(24.09f, 40.2f, 2.88f, sampleRate), peak1(0.0, 5000.0, 0.4, rate),
      highShelf2(-1.2f, 14000.0f, 1.7f, rate), peak2(2.0, 39.0, 0.7, rate), lowShelf(0.0, 150.0, 0.7, rate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      highShelf1GainDb(taperOf(tables::kBluesDriverStageShelf1GainDb)),
      highShelf1FrequencyHz(taperOf(tables::kBluesDriverStageShelf1Freq)),
      highShelf1Q(taperOf(tables::kBluesDriverStageShelf1Q)), peak1GainDb(taperOf(tables::kBluesDriverStagePeak1GainDb)),
      peak1FrequencyHz(taperOf(tables::kBluesDriverStagePeak1Freq)), peak1Q(taperOf(tables::kBluesDriverStagePeak1Q)),
      highShelf2GainDb(taperOf(tables::kBluesDriverStageShelf2GainDb)),
      highShelf2FrequencyHz(taperOf(tables::kBluesDriverStageShelf2Freq)),
      highShelf2Q(taperOf(tables::kBluesDriverStageShelf2Q)), peak2GainDb(taperOf(tables::kBluesDriverStagePeak2GainDb)),
      peak2FrequencyHz(taperOf(tables::kBluesDriverStagePeak2Freq)), peak2Q(taperOf(tables::kBluesDriverStagePeak2Q)),
      lowShelfGainDb(taperOf(tables::kBluesDriverStageLowShelfGainDb)),
      lowShelfFrequencyHz(taperOf(tables::kBluesDriverStageLowShelfFreq)),
      lowShelfQ(taperOf(tables::kBluesDriverStageLowShelfQ)), trim(kVoicingTrim) {}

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

// Every block: one step of the smoothed Gain and Level, then every table at them into its filter's
// setters.
void BluesDriverVoicingEq::beginBlock() {
    const float g = gain.process();
    const float l = level.process();
    tuneBluesDriverFilter(highShelf1, highShelf1GainDb, highShelf1FrequencyHz, highShelf1Q, g);
    tuneBluesDriverFilter(peak1, peak1GainDb, peak1FrequencyHz, peak1Q, g);
    tuneBluesDriverFilter(highShelf2, highShelf2GainDb, highShelf2FrequencyHz, highShelf2Q, g);
    tuneBluesDriverFilter(peak2, peak2GainDb, peak2FrequencyHz, peak2Q, l);
    tuneBluesDriverFilter(lowShelf, lowShelfGainDb, lowShelfFrequencyHz, lowShelfQ, l);
}

void BluesDriverVoicingEq::processSpan(float* span, int samples) {
    // The five sections side by side in vector lanes, each two samples behind the one before: the
    // output bit for bit the five passes in turn.
    processDoubleChainScaledTwoBehind(sections().of, span, samples, trim);
}

BluesDriverToneLevelPrototype bluesDriverToneLevelPrototype(double t, double l) {
    // The squares are formed first and then scaled (360 l^2 is 360 (l l), not (360 l) l).
    const double lift = 1.0 + l;
    const double l2 = l * l;
    const double t2 = t * t;
    return {{0.0, 180.0 * l, 0.0068544 * l + 0.0324 * t * l, 1.233792e-6 * t * l},
            {100000.0 * lift, 395.024 * lift - 360.0 * l2,
             0.07679232 * lift - 0.0755424 * l2 + 0.0050544 * t * lift - 0.00324 * t2 * lift,
             2.249856e-6 * (lift - l2) + 2.249856e-7 * (t - t2) * lift}};
}

BluesDriverToneLevel::BluesDriverToneLevel(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k), k3(k2 * k),
      tone(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {
    levelTaper.init(tables::endpoints(tables::kBluesDriverLevelTaper));
}

void BluesDriverToneLevel::setTone(float t, bool immediate) {
    tone.setTarget(t, immediate);
    if (immediate) {
        history.clear();
    }
}

void BluesDriverToneLevel::setLevel(float knob, bool immediate) {
    level.setTarget(levelTaper.calc(knob), immediate);
    if (immediate) {
        history.clear();
    }
}

// Every block: one step of the tone and the level, then the network designed at them.
void BluesDriverToneLevel::beginBlock() {
    const float t = tone.process();
    const float l = level.process();
    const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(t, l);
    b = third_order_section::digital(h.numerator, k, k2, k3);
    a = third_order_section::digital(h.denominator, k, k2, k3);
}

void BluesDriverToneLevel::process(float* block) {
    beginBlock();
    third_order_section::run(b, a, history, block, blockSize);
    currentInput = history.x1;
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
    BluesDriverToneLevel& network;
    BiQuadDouble& first;
    BiQuadDouble& second;
    BiQuadDouble& third;
    SVHpf& high;
};

DSP4_ALWAYS_INLINE inline void runAround(const AroundStages& stages, float outputTrim, const float* in, float* out,
                                         int n) {
    third_order_section::Steps network = stages.network.steps();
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
            toned = static_cast<float>(network(in[t]));
        }
    });
    stages.network.store(network);
    first.store(stages.first);
    second.store(stages.second);
    third.store(stages.third);
    high.store(stages.high);
}

#if DSP4_AVX2_VARIANTS
DSP4_AVX512 __attribute__((flatten)) void runAroundAvx512(const AroundStages& stages, float outputTrim, const float* in,
                                                          float* out, int n) {
    runAround(stages, outputTrim, in, out, n);
}
#endif

} // namespace

void BluesDriverPostEq::processAround(BluesDriverToneLevel& toneLevel, SVHpf& highPass, float outputTrim,
                                      const float* in, float* out) {
    toneLevel.beginBlock();
    const int n = blockSize;
    if (n <= 0) {
        return;
    }
    const AroundStages stages{toneLevel, peak1, peak2, lowShelf, highPass};
#if DSP4_AVX2_VARIANTS
    if (dsp4HasAvx512()) {
        runAroundAvx512(stages, outputTrim, in, out, n);
        return;
    }
#endif
    runAround(stages, outputTrim, in, out, n);
}

BluesDriver::BluesDriver(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), oversampling(kOversampling),
      filterOrder(kFilterOrder), oversampledSize(this->blockSize * oversampling),
      mono(lengthOf(blockSize)), work(lengthOf(blockSize)), oversampled(lengthOf(oversampledSize)),
      saturated(lengthOf(oversampledSize)), outputWork(lengthOf(blockSize)),
      inputHighPass(0.0f, 3.8f, 0.58f, this->sampleRate), inputTrim(kInputTrim), preEq(blockSize, sampleRate), spline256(tables::kBluesDriverSpline256, oversampledSize),
      coupling(oversampledSize, kOversampling * sampleRate), spline50(tables::kBluesDriverSpline50, oversampledSize),
      voicing(oversampledSize, kOversampling * sampleRate), spline100(tables::kBluesDriverSpline100, oversampledSize),
      toneLevel(blockSize, sampleRate), postEq(blockSize, sampleRate), outputHighPass(0.0f, 8.0f, 0.7f, sampleRate),
      outputTrim(kOutputTrim) {}

// The three knob setters: a NaN passes the hold to 0..1 unchanged and would stay in the stages'
// smoothers for good, silencing every later block; the last setting stays.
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
    toneLevel.setLevel(k, immediate);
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
    float* os = oversampled.data();
    // The input high-pass and its trim, then the shelves, into work; each sample repeated eight times.
    preEq.processAfter(inputHighPass, inputTrim, in, work.data());
    upsampler.upsample(work.data(), os, blockSize, oversampling);
    // The voicing's once-a-block step first; then the anti-imaging filter over the oversampled
    // block; the first saturator from it into the second buffer (the block taken across, the
    // chain's first curve shaping it there), then the coupling network, the second saturator, the
    // voicing equaliser and the third saturator in place; the anti-aliasing filter over the second
    // buffer. Then every eighth sample kept.
    float* saturatedBlock = saturated.data();
    voicing.beginBlock();
    antiImaging.process(os, os + oversampledSize, os);
    std::copy(os, os + oversampledSize, saturatedBlock);
    coupling.processSpanThrough(spline256, spline50, voicing, spline100, saturatedBlock, oversampledSize);
    antiAliasing.process(saturatedBlock, saturatedBlock + oversampledSize, saturatedBlock);
    downsampler.downsample(saturatedBlock, outputWork.data(), blockSize, oversampling);
    // The tone and level network, the output voicing, the output high-pass and its trim, into out.
    postEq.processAround(toneLevel, outputHighPass, outputTrim, outputWork.data(), out);
}

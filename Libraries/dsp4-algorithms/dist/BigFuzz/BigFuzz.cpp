#include "dist/BigFuzz/BigFuzz.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVStep.h"
#include "tables/BigFuzzTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BigFuzzCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 4;
constexpr int kFilterOrder = 6;
constexpr float kPreCurveTrim = 0.29853827f;
constexpr float kInterStageTrim = 0.29557317f;
constexpr float kDryGain = 1.414f;

enum Taper { kPeakGain, kPeakFreq, kPeakQ, kShelfGain, kShelfFreq, kShelfQ, kLowPassFreq, kLowPassQ, kOutput };

} // namespace

// A negative block size is kept as 0, the number of samples the stage then runs a block.
BigFuzzToneStack::BigFuzzToneStack(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), peak(0.0f, 4000.0f, 1.5f, this->sampleRate),
      shelf(-22.5f, 4700.0f, 1.5f, sampleRate), lowPass(0.0f, 10283.9f, 0.5f, sampleRate),
      tone(0.5f, TimeConstantSec{0.03f}, blockRate(blockSize, sampleRate)),
      shelfScale(1.0f, TimeConstantSec{0.03f}, blockRate(blockSize, sampleRate)),
      peakScale(1.0f, TimeConstantSec{0.03f}, blockRate(blockSize, sampleRate)) {
    tapers[kPeakGain].init(tables::endpoints(tables::kBigFuzzPeakGainDb));
    tapers[kPeakFreq].init(tables::endpoints(tables::kBigFuzzPeakFreq));
    tapers[kPeakQ].init(tables::endpoints(tables::kBigFuzzPeakQ));
    tapers[kShelfGain].init(tables::endpoints(tables::kBigFuzzShelfGainDb));
    tapers[kShelfFreq].init(tables::endpoints(tables::kBigFuzzShelfFreq));
    tapers[kShelfQ].init(tables::endpoints(tables::kBigFuzzShelfQ));
    tapers[kLowPassFreq].init(tables::endpoints(tables::kBigFuzzLowPassFreq));
    tapers[kLowPassQ].init(tables::endpoints(tables::kBigFuzzLowPassQ));
    tapers[kOutput].init(tables::endpoints(tables::kBigFuzzOutputGain));
}

void BigFuzzToneStack::setTone(float t, bool immediate) {
    tone.setTarget(t, immediate);
}

void BigFuzzToneStack::setMidsSwitch(int state, bool immediate) {
    static constexpr float kShelfScales[3] = {2.0f, 1.0f, 2.8f};
    static constexpr float kPeakScales[3] = {0.75f, 1.0f, 0.5f};
    // Three switch positions: a state outside 0..2 would read past the tables.
    const auto s = static_cast<std::size_t>(std::clamp(state, 0, 2));
    shelfScale.setTarget(kShelfScales[s], immediate);
    peakScale.setTarget(kPeakScales[s], immediate);
}

void BigFuzzToneStack::tune(float t, float s, float p) {
    peak.setGain(tapers[kPeakGain].calc(t));
    peak.setFreq(tapers[kPeakFreq].calc(t) * p);
    peak.setQ(tapers[kPeakQ].calc(t));
    shelf.setGain(tapers[kShelfGain].calc(t));
    shelf.setFreq(tapers[kShelfFreq].calc(t) * s);
    shelf.setQ(tapers[kShelfQ].calc(t));
    lowPass.setFreqAndQ(tapers[kLowPassFreq].calc(t), tapers[kLowPassQ].calc(t));
    outputGain = tapers[kOutput].calc(t);
}

void BigFuzzToneStack::update(float t) {
    const float s = shelfScale.process();
    const float p = peakScale.process();
    tune(t, s, p);
}

void BigFuzzToneStack::process(const float* in, float* out) {
    const float t = tone.process();
    const float s = shelfScale.process();
    const float p = peakScale.process();
    tune(t, s, p);
    // The three filters and the gain in one pass on local copies of the filters, so their
    // recursions overlap; each filter sees its samples in order, as in one pass per filter.
    BqPeak::Step peakStep(peak);
    BqHighShelf::Step shelfStep(shelf);
    SVStep lowPassStep(lowPass);
    for (int i = 0; i < blockSize; ++i) {
        out[i] = lowPassStep(shelfStep(peakStep(in[i]))) * outputGain;
    }
    peakStep.store(peak);
    shelfStep.store(shelf);
    lowPassStep.store(lowPass);
}

// A negative block size would give negative buffer and oversampled lengths: it is taken as 0.
BigFuzz::BigFuzz(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      outputLevel(this->sampleRate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      blend(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      sampler(blockSize, kOversampling, kFilterOrder), gainTaper("t30"), highPass(7.0f, sampleRate, this->blockSize),
      lowPassWithZero(1005.0f, sampleRate, this->blockSize), preFilter(0.0f, 12898.0f, 0.3487f, sampleRate),
      interStageFilter(0.0f, 12942.8f, 0.3444f, kOversampling * sampleRate), firstTransfer(tables::kBigFuzzTransferCurve.rows, tables::kBigFuzzTransferCurve.scale,
                                                                tables::kBigFuzzTransferCurve.lo,
                                                                tables::kBigFuzzTransferCurve.hi),
      secondTransfer(tables::kBigFuzzTransferCurve.rows, tables::kBigFuzzTransferCurve.scale,
                     tables::kBigFuzzTransferCurve.lo, tables::kBigFuzzTransferCurve.hi),
      toneStack(blockSize, sampleRate), oversampled(lengthOf(oversampledSize)), work(lengthOf(blockSize)),
      dry(lengthOf(blockSize)), output(lengthOf(blockSize)) {}

// The four knob setters: a NaN passes the hold to 0..1 unchanged and would stay in the smoother it
// drives for good, silencing every later block; the last setting stays.
void BigFuzz::setOutputLevel(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        outputLevel.setTarget(std::clamp(knob, 0.0f, 1.0f) * outputScale, immediate);
    }
}

void BigFuzz::setGain(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        gain.setTarget(minGain + (maxGain - minGain) * gainTaper.calc(std::clamp(knob, 0.0f, 1.0f)), immediate);
    }
}

void BigFuzz::setTone(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        toneStack.setTone(std::clamp(knob, 0.0f, 1.0f), immediate);
    }
}

void BigFuzz::setBlend(float knob, bool immediate) {
    if (!std::isnan(knob)) {
        blend.setTarget(std::clamp(knob, 0.0f, 1.0f), immediate);
    }
}

void BigFuzz::setMidsSwitchState(int state, bool immediate) {
    toneStack.setMidsSwitch(state, immediate);
}

void BigFuzz::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        dry[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(dry.data(), output.data());
    std::copy_n(output.begin(), blockSize, outL);
    std::copy_n(output.begin(), blockSize, outR);
}

wide_spline::CurveConstants BigFuzz::transferLanes() const {
    using Curve = CubicSpline<256, double>;
    const auto& table = tables::kBigFuzzTransferCurve;
    const double lo = table.lo;
    const double hi = table.hi;
    return {table.rows,
            hi,
            lo,
            static_cast<double>(Curve::kInteriorSegments) / (hi - lo),
            static_cast<double>(table.scale),
            Curve::kInteriorSegments - 1,
            Curve::kAboveRow,
            Curve::kBelowRow};
}

// span[i] = float(curve.calc(span[i])): four samples a vector, then two, then one at a time.
void BigFuzz::transferSpan(CubicSpline<256, double>& curve, float* span, int samples) const {
    const wide_spline::CurveConstants lanes = transferLanes();
    int done = wide_spline::spanFour(lanes, span, samples);
    done += wide_spline::spanTwo(lanes, span + done, samples - done);
    for (int i = done; i < samples; ++i) {
        span[i] = static_cast<float>(curve.calc(span[i]));
    }
}

void BigFuzz::processMono(const float* in, float* out) {
    const int n = blockSize;
    const int size = oversampledSize;
    const float g = gain.process();
    const float b = blend.process();
    float* w = work.data();
    // The gain, the three input filters and the trim in one pass on local copies of the filters, so
    // their recursions overlap; each filter sees its samples in order, as in one pass per filter.
    OnePoleLpfWithZero withZero = lowPassWithZero;
    OnePoleHpf high = highPass;
    SVStep pre(preFilter);
    for (int i = 0; i < n; ++i) {
        w[i] = pre(high.process(withZero.process(g * in[i]))) * kPreCurveTrim;
    }
    lowPassWithZero = withZero;
    highPass = high;
    pre.store(preFilter);
    float* os = oversampled.data();
    sampler.getUpsampler().upsample(w, os, n, kOversampling);
    // The two transfer stages and the filter between them run chunk by chunk inside the up and
    // down filters' shared pass.
    // The up filter over the whole block, the stages, then the down filter give the same bits at
    // 10 % more instructions a block (266,100 against 242,600 at 512 samples, callgrind), so the
    // shared pass stays.
    sampler.filterAround(os, size, [&](float* chunk, int count) {
        transferSpan(firstTransfer, chunk, count);
        SVStep between(interStageFilter);
        for (int i = 0; i < count; ++i) {
            chunk[i] = between(chunk[i]) * kInterStageTrim;
        }
        between.store(interStageFilter);
        transferSpan(secondTransfer, chunk, count);
    });
    sampler.getDownsampler().downsample(os, w, n, kOversampling);
    toneStack.process(w, w);
    for (int i = 0; i < n; ++i) {
        const float v = outputLevel.process();
        out[i] = (b * w[i] + (1.0f - b) * kDryGain * in[i]) * v;
    }
}

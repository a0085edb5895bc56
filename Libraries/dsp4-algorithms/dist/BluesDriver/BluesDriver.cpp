#include "dist/BluesDriver/BluesDriver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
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

void BluesDriverPreEq::process(float* block) {
    const float g = gain.process();
    shelf1Tapers.tune(shelf1, g);
    shelf2Tapers.tune(shelf2, g);
    BiQuadDouble* const shelves[] = {&shelf1, &shelf2};
    processDoubleChainScaled(shelves, block, blockSize, kPreEqTrim);
}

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

BluesDriverCouplingFilter::BluesDriverCouplingFilter(int count, float rate) : count(std::max(count, 0)), section(rate) {
    section.setAnalog({0.0, 10242.83, 8.1357693, 6.6693e-4}, {1115000.0, 27419.279, 63.4269026, 4.59096e-3});
}

void BluesDriverCouplingFilter::process(float* block) {
    section.process(block, count);
}

BluesDriverVoicingEq::BluesDriverVoicingEq(int count, float rate)
    : count(std::max(count, 0)), highShelf1(24.09f, 40.2f, 2.88f, rate), peak1(0.0, 5000.0, 0.4, rate),
      highShelf2(-1.2f, 14000.0f, 1.7f, rate), peak2(2.0, 39.0, 0.7, rate), lowShelf(0.0, 150.0, 0.7, rate),
      highPass_(-0.35f, 5.0f, 0.3f, rate),
      gain(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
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
    highShelf1Tapers.tune(highShelf1, g);
    peak1Tapers.tune(peak1, g);
    highShelf2Tapers.tune(highShelf2, g);
    peak2Tapers.tune(peak2, l);
    lowShelfTapers.tune(lowShelf, l);
    highPass_.setGain(highPassGainDb.calc(l));
    highPass_.setFreq(highPassFrequencyHz.calc(l));
}

void BluesDriverVoicingEq::processSpan(float* span, int samples) {
    // The five sections side by side in vector lanes, each a sample behind the one before: the
    // output bit for bit the five passes in turn.
    BiQuadDouble* const sections[] = {&highShelf1, &peak1, &highShelf2, &peak2, &lowShelf};
    processDoubleChainScaled(sections, span, samples, kVoicingTrim);
}

BluesDriverToneLevelPrototype bluesDriverToneLevelPrototype(double t, double l) {
    const double lift = 1.0 + l;
    return {{0.0, 180.0 * l, 0.0068544 * l + 0.0324 * t * l, 1.233792e-6 * t * l},
            {100000.0 * lift, 395.024 * lift - 360.0 * l * l,
             0.07679232 * lift - 0.0755424 * l * l + 0.0050544 * t * lift - 0.00324 * t * t * lift,
             2.249856e-6 * (lift - l * l) + 2.249856e-7 * (t - t * t) * lift}};
}

BluesDriverToneLevel::BluesDriverToneLevel(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), section(sampleRate),
      tone(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      level(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {}

void BluesDriverToneLevel::setTone(float t, bool immediate) {
    tone.setTarget(t, immediate);
    if (immediate) {
        section.clear();
    }
}

void BluesDriverToneLevel::setLevel(float l, bool immediate) {
    level.setTarget(l, immediate);
    if (immediate) {
        section.clear();
    }
}

void BluesDriverToneLevel::process(float* block) {
    const double t = tone.process();
    const double l = level.process();
    const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(t, l);
    section.setAnalog(h.numerator, h.denominator);
    section.process(block, blockSize);
}

BluesDriverPostEq::BluesDriverPostEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), peak1(5.5, 130.0, 2.3, sampleRate), peak2(0.5, 700.0, 0.05, sampleRate),
      lowShelf(-0.8, 80.0, 3.0, sampleRate) {}

void BluesDriverPostEq::process(float* block) {
    BiQuadDouble* const sections[] = {&peak1, &peak2, &lowShelf};
    processDoubleChain(sections, block, blockSize);
}

BluesDriver::BluesDriver(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      sampler(blockSize, kOversampling, kFilterOrder), mono(lengthOf(blockSize)), work(lengthOf(blockSize)),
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
    const int n = blockSize;
    float* w = work.data();
    inputHighPass.process(in, in + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] *= kInputTrim;
    }
    preEq.process(w);
    float* os = oversampled.data();
    sampler.getUpsampler().upsample(w, os, n, kOversampling);
    voicing.beginBlock();
    sampler.filterAround(os, oversampledSize, [this](float* chunk, int samples) {
        spline256.processSpan(chunk, samples);
        coupling.processSpan(chunk, samples);
        spline50.processSpan(chunk, samples);
        voicing.processSpan(chunk, samples);
        spline100.processSpan(chunk, samples);
    });
    sampler.getDownsampler().downsample(os, w, n, kOversampling);
    toneLevel.process(w);
    postEq.process(w);
    outputHighPass.process(w, w + n, out);
    for (int i = 0; i < n; ++i) {
        out[i] *= kOutputTrim;
    }
}

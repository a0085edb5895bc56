#include "dist/EPBooster/EPBooster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVStep.h"
#include "tables/EPBoosterTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/EPBoosterCurves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 8;
constexpr int kFilterOrder = 10;
constexpr float kPreEqTrim = 1.3883536f;         // 10^0.1425
constexpr float kShaperBInputTrim = 1.0964782f;  // 10^0.04
constexpr float kShaperBOutputTrim = 1.2089296f; // 10^0.0825

} // namespace

EPBoosterPreEq::EPBoosterPreEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelfA(4.645f, 3.2f, 2.0f, sampleRate), shelfB(-3.0f, 4100.0f, 1.3f, sampleRate),
      bell(-0.48f, 4800.0f, 0.53f, sampleRate) {
    shelfGainDb.init(tables::endpoints(tables::kEPBoosterShelfGainDb));
    shelfFreq.init(tables::endpoints(tables::kEPBoosterShelfFreq));
    bellQ.init(tables::endpoints(tables::kEPBoosterBellQ));
}

void EPBoosterPreEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void EPBoosterPreEq::process(float* block) {
    const float k = gain.process();
    shelfA.setAllParameters(shelfGainDb.calc(k), shelfFreq.calc(k), 2.0f);
    bell.setQ(bellQ.calc(k));
    SVCore* const filters[] = {&shelfA, &shelfB, &bell};
    processSVChainScaled(filters, block, blockSize, kPreEqTrim);
}

EPBoosterBrightStage::EPBoosterBrightStage(int count, float rate)
    : count(std::max(count, 0)), outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(count, rate)), fixedShelf(-15.5f, 3070.0f, 0.45f, rate),
      brightShelf(0.0f, 3500.0f, 2.0f, rate) {}

void EPBoosterBrightStage::setBright(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? 0.0f : 9.0f, immediate);
    outputGain.setTarget(on == 0 ? 0.847227395f : 0.827942193f, immediate);
}

void EPBoosterBrightStage::process(float* block) {
    beginBlock();
    processSpan(block, count);
}

void EPBoosterBrightStage::beginBlock() {
    const float db = shelfGainDb.process();
    gain = outputGain.process();
    brightShelf.setGain(db);
}

void EPBoosterBrightStage::processSpan(float* span, int samples) {
    // The two shelves and the gain sample by sample, both shelves on local states, so the two
    // feedback paths overlap; bit for bit the three passes in turn.
    SVStep fixed(fixedShelf);
    BiQuadDouble::Step bright(brightShelf);
    const float g = gain;
    for (int i = 0; i < samples; ++i) {
        span[i] = bright(fixed(span[i])) * g;
    }
    fixed.store(fixedShelf);
    bright.store(brightShelf);
}

EPBoosterBoostStage::EPBoosterBoostStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), outputGain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelfGainDb(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      shelf(-1.5f, 13500.0f, 0.44f, sampleRate) {}

void EPBoosterBoostStage::setBoost(int on, bool immediate) {
    shelfGainDb.setTarget(on == 0 ? -1.5f : -0.01f, immediate);
    outputGain.setTarget(on == 0 ? 0.633869708f : 0.883764446f, immediate);
}

void EPBoosterBoostStage::process(const float* in, float* out) {
    const float db = shelfGainDb.process();
    const float g = outputGain.process();
    shelf.setGainDB(db);
    shelf.process(in, in + blockSize, out);
    for (int i = 0; i < blockSize; ++i) {
        out[i] *= g;
    }
}

EPBoosterOutputEq::EPBoosterOutputEq(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), gain(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      lowShelf(-2.5, 10.0, 3.0, sampleRate), highShelf1(2.5f, 1075.0f, 2.35f, sampleRate),
      highShelf2(-3.0f, 15000.0f, 3.0f, sampleRate), peak1(4.4, 5450.0, 0.9, sampleRate),
      peak2(-1.7, 3320.0, 1.0, sampleRate) {
    lowShelfGainDb.init(tables::endpoints(tables::kEPBoosterLowShelfGainDb));
    lowShelfFreq.init(tables::endpoints(tables::kEPBoosterLowShelfFreq));
    outputGainDb.init(tables::endpoints(tables::kEPBoosterOutputGainDb));
}

void EPBoosterOutputEq::setGain(float knob, bool immediate) {
    gain.setTarget(knob, immediate);
}

void EPBoosterOutputEq::process(float* block) {
    const float k = gain.process();
    lowShelf.setGain(lowShelfGainDb.calc(k));
    lowShelf.setFreq(lowShelfFreq.calc(k));
    const float g = std::pow(10.0f, outputGainDb.calc(k) / 20.0f);
    BiQuadDouble* const sections[] = {&lowShelf, &highShelf1, &peak1, &peak2, &highShelf2};
    processDoubleChainScaled(sections, block, blockSize, g);
}

EPBooster::EPBooster(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), oversampledSize(this->blockSize * kOversampling),
      sampler(blockSize, kOversampling, kFilterOrder), input(lengthOf(blockSize)),
      oversampled(lengthOf(oversampledSize)), output(lengthOf(blockSize)), preEq(blockSize, sampleRate),
      splineA(tables::kEPBoosterShaperA), bright(oversampledSize, kOversampling * sampleRate),
      splineB(tables::kEPBoosterShaperB), boost(blockSize, sampleRate), outputEq(blockSize, sampleRate) {}

void EPBooster::setGain(float knob, bool immediate) {
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    preEq.setGain(k, immediate);
    outputEq.setGain(k, immediate);
}

void EPBooster::setBoost(int on, bool immediate) {
    boost.setBoost(on, immediate);
}

void EPBooster::setBright(int on, bool immediate) {
    bright.setBright(on, immediate);
}

void EPBooster::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        input[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(input.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void EPBooster::processMono(float* in, float* out) {
    const int n = blockSize;
    preEq.process(in);
    float* os = oversampled.data();
    sampler.getUpsampler().upsample(in, os, n, kOversampling);
    bright.beginBlock();
    sampler.filterAround(os, oversampledSize, [this](float* chunk, int count) {
        splineA.processSpanWide(chunk, count);
        bright.processSpan(chunk, count);
        splineB.processSpanScaledWide(chunk, count, kShaperBInputTrim, kShaperBOutputTrim);
    });
    float* w = output.data();
    sampler.getDownsampler().downsample(os, w, n, kOversampling);
    outputEq.process(w);
    boost.process(w, out);
}

#include "amp/Morvel65/Morvel65.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "tables/Morvel65Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/TubeCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::morvel65 {
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::morvel65

namespace {

using ampstage::validBlock;

constexpr float kCouplingHz = 70.0f;
constexpr float kBrightCornerHz = 2653.9f;
constexpr float kDcBlockerHz = 10.0f;

std::size_t oversampledSize(int blockSize) {
    return static_cast<std::size_t>(3 * validBlock(blockSize));
}

// A stage record: grid span, resting grid volts, bias-shift depth and gain of the stage (the
// Morvel65 stages run without the shift, so its figures are only kept). The knob moves the grid
// from biasLow to biasHigh.
PowerAmpStage stageRecord(float couplingHz, float vSpan, float restVolts, float shiftDepth, float gain, float biasLow,
                          float biasHigh, float sampleRate, int blockSize) {
    return PowerAmpStage(tables::couplingCoefficient(couplingHz, sampleRate, 3), vSpan, restVolts, shiftDepth, 3.1652f,
                         0.48438f, gain, false, sampleRate, static_cast<float>(validBlock(blockSize)), 3.0f, biasLow,
                         biasHigh);
}

TubeStage triode(float vSpan, float restVolts, float gain, float curveScale, float offset, float sampleRate,
                 int blockSize) {
    return TubeStage(
        stageRecord(kCouplingHz, vSpan, restVolts, 0.7f, gain, restVolts, restVolts, sampleRate, blockSize),
        PiecewiseCubic(tables::kPreampTriodeCurveRows, tables::kPreampTriodeCurveBreakpoints, curveScale, 1.0f), offset,
        3 * validBlock(blockSize));
}

SymmetricTubeStage driverStage(float couplingHz, float sampleRate, int blockSize) {
    return SymmetricTubeStage(
        stageRecord(couplingHz, 25.0f, -2.58561f, 0.7f, 2.732594f, -50.0f, -40.0f, sampleRate, blockSize),
        PiecewiseCubic(tables::kPushPullDriverCurveRows, tables::kPushPullDriverCurveBreakpoints, 0.891251f, 1.0f),
        -0.340493f, 3 * validBlock(blockSize));
}

SymmetricTubeStage outputStage(float couplingHz, float sampleRate, int blockSize) {
    return SymmetricTubeStage(
        stageRecord(couplingHz, 75.0f, -43.2876f, 0.1f, 8.173513f, -50.0f, -40.0f, sampleRate, blockSize),
        PiecewiseCubic(tables::kPushPullOutputCurveRows, tables::kPushPullOutputCurveBreakpoints, 0.841395f, 1.0f),
        0.258569f, 3 * validBlock(blockSize));
}

} // namespace

Morvel65Preamp::Morvel65Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(3.0f * sampleRate),
      couplingOversampled_(kCouplingHz, oversampledRate_, 0.0f), couplingBase_(kCouplingHz, sampleRate, 0.0f),
      brightLowPass_(kBrightCornerHz, oversampledRate_), bright_(oversampledRate_),
      gainEq_(tables::kMorvel65PreampGainEq, blockSize_, oversampledRate_),
      triode1_(triode(8.0f, -2.04794f, 0.555556f, 0.891251f, 0.076464f, sampleRate, blockSize_)),
      triode2_(triode(8.1f, -2.09931f, 1.167375f, 0.944061f, 0.090608f, sampleRate, blockSize_)),
      oversampledA_(oversampledSize(blockSize_), 0.0f), oversampledB_(oversampledSize(blockSize_), 0.0f) {
    bright_.setImmediate(0.0f);
    gainEq_.calc(gainPosition_, oversampledRate_);
    gainEq_.snapGains();
}

void Morvel65Preamp::process(float* block) {
    const std::size_t n = oversampledA_.size();
    float* a = oversampledA_.data();
    float* b = oversampledB_.data();
    Upsampler().upsample(block, a, blockSize_, kOversampling);
    triode1_.process(a, a + n, b);
    brightLowPass_.processBlock(b, b + n, a);
    const float s = bright_.process();
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = s * b[i] + (1.0f - s) * a[i];
    }
    couplingOversampled_.processHighPass(a, a + n, a);
    gainEq_.processBlock(a, a + n, a);
    triode2_.process(a, a + n, a);
    antiAlias_.process(a, a + n, a);
    Downsampler().downsample(a, block, blockSize_, kOversampling);
    couplingBase_.processHighPass(block, block + blockSize_, block);
}

void Morvel65Preamp::setGain(float position, bool immediate) {
    // The interpolator reads a NaN as 0 and holds its position to 0..1 itself.
    gainPosition_ = position;
    gainEq_.calc(position, oversampledRate_);
    if (immediate) {
        gainEq_.snapGains();
    }
}

void Morvel65Preamp::setBright(bool on, bool immediate) {
    const float target = on ? 1.0f : 0.0f;
    bright_.setTarget(target, immediate);
}

void Morvel65Preamp::reset() {
    couplingOversampled_.reset();
    couplingBase_.reset();
    brightLowPass_.reset();
    gainEq_.reset();
    gainEq_.snapGains();
    antiAlias_.reset();
}

Morvel65PowerAmp::Morvel65PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitFirst, OnePoleLag(kCouplingHz, sampleRate, 0.0f),
            driverStage(tables::morvel65::kStage1CouplingHz, sampleRate, validBlock(blockSize)),
            driverStage(tables::morvel65::kStage2CouplingHz, sampleRate, validBlock(blockSize)),
            outputStage(tables::morvel65::kStage3CouplingHz, sampleRate, validBlock(blockSize)),
            outputStage(tables::morvel65::kStage4CouplingHz, sampleRate, validBlock(blockSize))) {}

void Morvel65PowerAmp::setBias(float knob) {
    // A non-finite knob would give a NaN or infinite bias, which the tubes carry into every later
    // sample for good; the last bias stays.
    if (!std::isfinite(knob)) {
        return;
    }
    core_.outputA().params().setBiasKnob(knob);
    core_.outputB().params().setBiasKnob(knob);
}

Morvel65OutputEq::Morvel65OutputEq(int blockSize, float sampleRate)
    : shelf_(3.2f, 2700.0f, 0.71f, sampleRate), presenceCut_(-4.18f, 2150.0f, 0.19f, sampleRate),
      lowCut_(-0.01f, 60.0f, 0.74f, sampleRate), lowPeak_(2.92f, 128.0f, 2.11f, sampleRate),
      work_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f) {}

void Morvel65OutputEq::process(float* first, float* last, float* out) {
    float* e = work_.data();
    float* eEnd = e + work_.size();
    shelf_.process(first, last, e);
    presenceCut_.process(e, eEnd, first);
    lowCut_.process(first, last, e);
    lowPeak_.process(e, eEnd, out);
}

void Morvel65OutputEq::reset() {
    shelf_.reset();
    presenceCut_.reset();
    lowCut_.reset();
    lowPeak_.reset();
}

Morvel65::Morvel65(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), inputGain_(level / kLevelForUnitScale), preamp_(blockSize_, sampleRate),
      dcBlocker_(kDcBlockerHz, sampleRate, 0.0f), toneStack_(blockSize_, sampleRate), powerSupply_(sampleRate),
      powerAmp_(blockSize_, sampleRate), outputEq_(blockSize_, sampleRate),
      powerOut_(static_cast<std::size_t>(blockSize_), 0.0f), sagGains_(static_cast<std::size_t>(blockSize_), 0.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), mono_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Morvel65::jumpTonestackIf(bool immediate) {
    if (immediate) {
        toneStack_.snapGains();
    }
}

void Morvel65::setBass(float value, bool immediate) {
    toneStack_.setControl1(value);
    jumpTonestackIf(immediate);
}

void Morvel65::setMid(float value, bool immediate) {
    toneStack_.setControl2(value);
    jumpTonestackIf(immediate);
}

void Morvel65::setTreb(float value, bool immediate) {
    toneStack_.setControl3(value);
    jumpTonestackIf(immediate);
}

void Morvel65::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Morvel65::setSag(int value, bool /*immediate*/) {
    powerSupply_.setSag(value);
}

void Morvel65::processMono(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = in[i] * inputGain_;
    }
    preamp_.process(w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    powerAmp_.process(w, powerOut_.data());
    powerSupply_.processBlock(powerOut_.data(), powerOut_.data() + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), powerOut_.data(), powerOut_.data() + n, w);
    outputEq_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        out[i] = w[i] * kOutputGain;
    }
}

void Morvel65::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* m = mono_.data();
    for (int i = 0; i < blockSize_; ++i) {
        m[i] = inL[i] * 0.5f + inR[i] * 0.5f;
    }
    processMono(m, m);
    for (int i = 0; i < blockSize_; ++i) {
        outL[i] = m[i];
        outR[i] = m[i];
    }
}

void Morvel65::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    powerSupply_.reset();
    powerAmp_.reset();
    outputEq_.reset();
}

#include "amp/SeprenSablin61/SeprenSablin61.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/SeprenSablin61Tables.h"
#include "tables/fitted/SeprenSablin61StagesCurves.h"

namespace {

constexpr const char* kTag = "RUVO_SeprenSablin61";
// The loop's sum is divided by this, then weighted per side (SeprenSablin61PowerAmp::Feedback).
constexpr float kFeedbackDivisor = 28.722813f;
// The output: divided by sqrt(825), then times 0.42316994.
const float kOutputRoot = std::sqrt(825.0f);
constexpr float kOutputScale = 0.42316994f;

PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// The threshold both output tubes start at, bias 0.5 (the range is 23.99977 .. 27.99977).
constexpr float kRestThreshold = 25.99977f;

// A stage of three times the base rate over the curve; a preamp triode's settings go unread.
CurveStage<PiecewiseCubic> stage(const tables::FittedPiecewiseCubic<8>& c, int blockSize,
                                 const CurveStageSettings& settings = {}) {
    return CurveStage<PiecewiseCubic>(settings, curve(c), 3, blockSize);
}

// An output tube's bias shift: the 1 ms attack and 20 ms release coefficients taken at the base rate,
// from the rest threshold; the rest level equals the threshold, so the shift recovers to 0.
CurveStageSettings tubeSettings(float sampleRate) {
    CurveStageSettings s;
    s.attackCoef = onepole::oneMinusExp(1.0 / (0.001 * static_cast<double>(sampleRate)));
    s.releaseCoef = onepole::oneMinusExp(1.0 / (0.02 * static_cast<double>(sampleRate)));
    s.threshold = kRestThreshold;
    s.recoveryLevel = kRestThreshold;
    return s;
}

} // namespace

SeprenSablin61Preamp::SeprenSablin61Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), channelLowPass_(1696.0f, 3.0f * sampleRate), coupling_(10.0f, 3.0f * sampleRate, 0.0f),
      outputHighPass_(10.0f, sampleRate, 0.0f),
      normalNetwork_(tables::kSeprenSablin61NormalTable.data(), blockSize, 3.0f * sampleRate),
      brightNetwork_(tables::kSeprenSablin61BrightTable.data(), blockSize, 3.0f * sampleRate), bright_(sampleRate),
      stage1_(stage(tables::kSeprenSablin61PreampStage1Curve, blockSize)),
      stage2_(stage(tables::kSeprenSablin61PreampStage2Curve, blockSize)) {}

float SeprenSablin61Preamp::process(float x) {
    const float w = bright_.process();
    float v = 0.0f;
    for (int k = 0; k < oversampling_; ++k) {
        const float b = ampblocks::highPassSample(coupling_, stage1_.curve().calc(upFilter_.process(x)));
        const float n = normalNetwork_.processSmoothed(channelLowPass_.process(b));
        const float r = brightNetwork_.processSmoothed(b);
        v = downFilter_.process(stage2_.curve().calc((1.0f - w) * n + w * r));
    }
    return ampblocks::highPassSample(outputHighPass_, v);
}

void SeprenSablin61Preamp::setGain(float value, bool immediate) {
    for (ThreeDli* network : {&normalNetwork_, &brightNetwork_}) {
        network->setControl3(value);
        if (immediate) {
            network->snapGains();
        }
    }
}

void SeprenSablin61Preamp::setTone(float value, bool immediate) {
    for (ThreeDli* network : {&normalNetwork_, &brightNetwork_}) {
        network->setControl2(value);
        if (immediate) {
            network->snapGains();
        }
    }
}

void SeprenSablin61Preamp::setBright(bool on, bool immediate) {
    if (immediate) {
        bright_.setImmediate(on ? 1.0f : 0.0f);
    } else {
        bright_.setTarget(on ? 1.0f : 0.0f);
    }
}

void SeprenSablin61Preamp::reset() {
    channelLowPass_.reset();
    coupling_.reset();
    outputHighPass_.reset();
    upFilter_.reset();
    downFilter_.reset();
    for (ThreeDli* network : {&normalNetwork_, &brightNetwork_}) {
        network->reset();
        network->snapGains();
    }
    bright_.setImmediate(bright_.getTarget());
}

SeprenSablin61PowerAmp::SeprenSablin61PowerAmp(float sampleRate, int blockSize)
    : sampleRate_(sampleRate), couplingA_(10.0f, 3.0f * sampleRate, 0.0f), couplingB_(10.0f, 3.0f * sampleRate, 0.0f),
      splitA_(curve(tables::kSeprenSablin61SplitACurve)), splitB_(curve(tables::kSeprenSablin61SplitBCurve)),
      outputA_(stage(tables::kSeprenSablin61OutputACurve, blockSize, tubeSettings(sampleRate))),
      outputB_(stage(tables::kSeprenSablin61OutputBCurve, blockSize, tubeSettings(sampleRate))),
      restingSum_(outputA_.curve().calc(0.0f) + outputB_.curve().calc(0.0f)) {}

float SeprenSablin61PowerAmp::shifted(CurveStage<PiecewiseCubic>& stage, float x) {
    // The tube's shift relaxes to 0, its resting bias. The step is written out rather than taken from
    // CurveStage::evaluateBiasShift, whose release aims at threshold - rest level: that difference is
    // NaN for a NaN or +infinity threshold (which the bias control passes on), where this form only
    // keeps the shift from engaging. The curve clamps its input as calc() does, NaN included.
    CurveStageSettings& s = stage.settings();
    if (x - s.bias > s.threshold) {
        s.bias += (x - s.threshold - 2.0f * s.bias) * s.attackCoef;
    } else {
        s.bias += (0.0f - s.bias) * s.releaseCoef;
    }
    return stage.curve().calc(x - s.bias);
}

float SeprenSablin61PowerAmp::process(float x) {
    float v = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float a = inFilter_.process(x);
        const float dA = ampblocks::highPassSample(couplingA_, feedback_ / kFeedbackDivisor * feedbackA_.factor +
                                                                   splitA_.calc(a) + feedbackA_.offset);
        const float dB = ampblocks::highPassSample(couplingB_, feedback_ / kFeedbackDivisor * feedbackB_.factor +
                                                                   splitB_.calc(a) + feedbackB_.offset);
        const float t = shifted(outputB_, dA);
        const float s = shifted(outputA_, dB);
        // The output transformer passes the difference of the two tube currents only. The tube
        // curves fitted for this amp do not cancel at rest (their values at 0 sum to restingSum_,
        // about 0.17), so the pair's resting sum is taken off here: left in, it would feed a
        // constant into the loop and leave the amp's output standing off 0 on silence.
        feedback_ = s + t - restingSum_;
        v = outFilter_.process(feedback_);
    }
    return v;
}

void SeprenSablin61PowerAmp::setThreshold(float threshold) {
    for (CurveStage<PiecewiseCubic>* tube : {&outputA_, &outputB_}) {
        tube->settings().threshold = threshold;
        tube->settings().recoveryLevel = threshold;
    }
}

void SeprenSablin61PowerAmp::reset() {
    couplingA_.reset();
    couplingB_.reset();
    inFilter_.reset();
    outFilter_.reset();
    feedback_ = 0.0f;
}

SeprenSablin61::SeprenSablin61(int blockSize, float sampleRate, float inputLevel)
    : preamp_(std::max(blockSize, 0), sampleRate), powerAmp_(sampleRate, std::max(blockSize, 0)),
      powerSupply_(sampleRate),
      tone_(ampblocks::toneBlock(tables::kSeprenSablin61Tone), std::max(blockSize, 0), sampleRate),
      sampleRate_(sampleRate), blockSize_(std::max(blockSize, 0)), inputLevel_(inputLevel),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    tone_.snapGains();
}

void SeprenSablin61::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void SeprenSablin61::setTone(float value, bool immediate) {
    preamp_.setTone(value, immediate);
}

void SeprenSablin61::setBass(float value, bool immediate) {
    tone_.setControl1(value, immediate);
}

void SeprenSablin61::setMid(float value, bool immediate) {
    tone_.setControl2(value, immediate);
}

void SeprenSablin61::setTreb(float value, bool immediate) {
    tone_.setControl3(value, immediate);
}

void SeprenSablin61::setBias(float value, bool /*immediate*/) {
    // Linear and unclamped, NaN and infinities included: a NaN or +infinity threshold only keeps the
    // bias shift from engaging. A threshold of -infinity (from -infinity, or from a value so far below
    // 0 that 4 x value overflows) would drive the stage offsets to infinity and every later sample to
    // NaN, so that one result keeps the last setting.
    const float threshold = 23.99977f + value * 4.0f;
    if (threshold != -std::numeric_limits<float>::infinity()) {
        powerAmp_.setThreshold(threshold);
    }
}

void SeprenSablin61::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void SeprenSablin61::setBrightSw(bool on, bool immediate) {
    preamp_.setBright(on, immediate);
    if (immediate) {
        vlx::VelmarLogger::log(kTag, on ? "bright enabled, init" : "bright disabled, init");
    } else {
        vlx::VelmarLogger::log(kTag, on ? "bright enabled, set" : "bright disabled, set");
    }
    vlx::VelmarLogger::log(kTag, on ? "bright enabled" : "bright disabled");
}

void SeprenSablin61::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    for (int i = 0; i < n; ++i) {
        float y = powerAmp_.process(preamp_.process(w[i] * inputLevel_));
        y = powerSupply_.apply(y, powerSupply_.process(y));
        const float out = outputGain_ * tone_.processSmoothed(2.0f * y) / kOutputRoot * kOutputScale;
        outL[i] = out;
        outR[i] = out;
    }
}

void SeprenSablin61::reset() {
    preamp_.reset();
    powerAmp_.reset();
    powerSupply_.reset();
    tone_.reset();
    tone_.snapGains();
}

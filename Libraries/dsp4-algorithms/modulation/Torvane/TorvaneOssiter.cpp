#include "modulation/Torvane/TorvaneOssiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "common/SmoothedSetting.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

constexpr float kPathFadeSec = 0.0032f;

using torvane::clamp01;

} // namespace

TorvaneBaffle::TorvaneBaffle(const Voicing& voicing, int blockSize, float sampleRate)
    : tag_(voicing.tag), preGain_(voicing.preGain), postGain_(voicing.postGain), blockSize_(std::max(blockSize, 0)),
      sampleRate_(sampleRate), left_(static_cast<std::size_t>(blockSize_)), right_(left_), leftLow_(left_),
      rightLow_(left_), mono_(left_), envelope_(left_), speeds_(static_cast<std::size_t>(blockSize_), voicing.slowHz),
      speed_(voicing.slowHz, voicing.fastHz, 0.9f, 3.0f, 1.0f, sampleRate), rotor_(sampleRate, blockSize_),
      preamp_(blockSize_, sampleRate, StudioTubePreampChain::kLevelForUnitScale),
      cabinets_{CabSimDrovin1x10(0.0f, sampleRate), CabSimDrovin1x10(0.0f, sampleRate)},
      envelopeFollower_(0.183f, 0.705f, 1.0f, sampleRate),
      level_(voicing.levelStart, SmoothedValue::kDefaultCutoffHz,
             sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      paths_{SmoothedPair(0.0f, 1.0f, kPathFadeSec, sampleRate), SmoothedPair(0.0f, 1.0f, kPathFadeSec, sampleRate)},
      noCabinet_{OnePoleLpf(6000.0f, sampleRate), OnePoleLpf(6000.0f, sampleRate)},
      outputRotation_(0.25f, 0.0f, sampleRate, 0.14f, 0.85397f) {
    rampCurve_.init(tables::endpoints(tables::kTorvaneRampScaleTaper));
    for (SmoothedPair& path : paths_) {
        path.snap();
    }
    rotor_.setWetLvl(1.0f, true);
    rotor_.setRate(0.67f, true);
    rotor_.setDepth(0.125f, true);
    rotor_.setFdbkLvl(0.0f, true);
    rotor_.setLRPhase(0.52f, true);
    preamp_.setBass(0.5f, true);
    preamp_.setMid(0.5f, true);
    preamp_.setMidfreq(500.0f, true);
    preamp_.setTreb(0.5f, true);
    setDriveGain(0.3f, false);
}

void TorvaneBaffle::setDriveGain(float x, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Drive set, %f", static_cast<double>(x));
    if (!std::isnan(x)) {
        preamp_.setGain(x, immediate);
    }
}

void TorvaneBaffle::setRampKnob(float x) {
    const float r = rampCurve_.calc(clamp01(x));
    speed_.setTimes(0.9f * r, 3.0f * r, r);
}

void TorvaneBaffle::setBrake(bool brake) {
    brake_ = brake;
}

void TorvaneBaffle::setLevelDb(float db, bool immediate) {
    if (!std::isnan(db)) {
        level_.setTarget(std::pow(10.0f, std::clamp(db, -60.0f, 0.0f) / 20.0f), immediate);
    }
}

void TorvaneBaffle::setCabinetPath(bool cabinet) {
    for (SmoothedPair& path : paths_) {
        path.setTargets(cabinet ? 0.0f : 1.0f, cabinet ? 1.0f : 0.0f);
    }
}

void TorvaneBaffle::setDynamics(bool enabled) {
    vlx::VelmarLogger::log(tag_, "Dynamics(internal) set, %d", enabled ? 1 : 0);
    dynamics_ = enabled;
}

float TorvaneBaffle::getDrumPosition() const {
    return ((rotor_.getTapDelayA() - 3.2f) / 0.1875f + 1.0f) * 0.5f;
}

void TorvaneBaffle::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    float* mono = mono_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
    }
    for (int i = 0; i < n; ++i) {
        const float e = envelopeFollower_.process(mono[i]);
        envelope_[static_cast<std::size_t>(i)] = e;
        fastIndicator_ = e > threshold_;
        const bool fast = fastIndicator_ ? (dynamics_ || fast_) : fast_;
        speeds_[static_cast<std::size_t>(i)] = speed_.step(fast, brake_, pedal_);
    }
    for (int i = 0; i < n; ++i) {
        mono[i] *= preGain_;
    }
    preamp_.process(mono);
    if (postGain_ != 1.0f) {
        for (int i = 0; i < n; ++i) {
            mono[i] *= postGain_;
        }
    }
    rotor_.processRotary(mono, mono, left_.data(), right_.data(), speeds_.data());

    std::vector<float>* sides[2] = {&left_, &right_};
    std::vector<float>* copies[2] = {&leftLow_, &rightLow_};
    for (int side = 0; side < 2; ++side) {
        float* channel = sides[side]->data();
        float* copy = copies[side]->data();
        OnePoleLpf& lowPass = noCabinet_[static_cast<std::size_t>(side)];
        for (int i = 0; i < n; ++i) {
            copy[i] = lowPass.process(channel[i]);
        }
        cabinets_[static_cast<std::size_t>(side)].process(channel, channel, n);
        SmoothedPair& path = paths_[static_cast<std::size_t>(side)];
        for (int i = 0; i < n; ++i) {
            path.advance();
            channel[i] = path.getA() * copy[i] + path.getB() * channel[i];
        }
    }

    filterSides(left_.data(), right_.data(), n);
    torvane::rotateSides(outputRotation_, left_.data(), right_.data(), speeds_.data(), level_.process(), outL, outR, n);
}

TorvaneOssiter::TorvaneOssiter(int blockSize, float sampleRate)
    : TorvaneBaffle({"RUVO_TorvaneOssiter", 0.67f, 5.67f, 0.70794578f, 4.0f, 1.0f}, blockSize, sampleRate),
      toneHz_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      tone_{OnePoleLpf(3000.0f, sampleRate), OnePoleLpf(3000.0f, sampleRate)} {}

void TorvaneOssiter::setSlowTarget(float x) {
    speed_.setSlow(0.536f + 0.26800007f * clamp01(x));
}

void TorvaneOssiter::setFastTarget(float x) {
    speed_.setFast(4.5360003f + 2.2680001f * clamp01(x));
}

// A tone below 0 Hz would make the tone low-passes unstable: it is refused, as a NaN is.
void TorvaneOssiter::setTone(float x) {
    const float hz = 500.0f + 9500.0f * x;
    if (onepole::isStableCutoff(hz)) {
        toneHz_.setTarget(hz);
    }
}

void TorvaneOssiter::setSensitivity(float x) {
    threshold_ = (0.001f + 0.074f * clamp01(x)) * inputGain_;
}

void TorvaneOssiter::setExpressionPedalEnabled(bool enabled) {
    pedal_ = enabled;
    if (!enabled) {
        speed_.pedalOff();
    }
}

void TorvaneOssiter::setExpressionPedal(float x, bool /*immediate*/) {
    speed_.setPedalBase(speed_.base() + clamp01(x) * speed_.range());
}

void TorvaneOssiter::filterSides(float* left, float* right, int count) {
    const float toneHz = toneHz_.process();
    // Retuned every block, so with the fast coefficient form.
    tone_[0].setFreqFast(toneHz);
    tone_[1].setFreqFast(toneHz);
    for (int i = 0; i < count; ++i) {
        left[i] = tone_[0].process(left[i]);
        right[i] = tone_[1].process(right[i]);
    }
}

BVTorvaneOssiter::BVTorvaneOssiter(int blockSize, float sampleRate)
    : TorvaneBaffle({"RUVO_BVTorvaneOssiter", 1.34f, 5.67f, 0.5f, 4.0f, 4.5704226f}, blockSize, sampleRate),
      highCutHz_(1000.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      highCut_{SVLpf(0.0f, 3000.0f, 0.707f, sampleRate), SVLpf(0.0f, 3000.0f, 0.707f, sampleRate)},
      highCutTaper_("t30") {
    // The drum rotor turns at whatever speed the ramps give it, down to a standstill under the
    // brake; only the output rotation keeps its last speed once the speed is not above 0.0001 Hz.
    rotor_.setFollowsEverySpeed(true);
}

void BVTorvaneOssiter::setDrive(float x, bool /*immediate*/) {
    setDriveGain(x, false);
}

void BVTorvaneOssiter::setSlowTarget(float x, bool /*immediate*/) {
    speed_.setSlow(0.5f + 3.5f * clamp01(x));
}

void BVTorvaneOssiter::setFastTarget(float x, bool /*immediate*/) {
    speed_.setFast(4.5f + 2.5f * clamp01(x));
}

void BVTorvaneOssiter::setHighCut(float x, bool immediate) {
    highCutHz_.setTarget(500.0f + 14500.0f * highCutTaper_.calc(1.0f - clamp01(x)), immediate);
}

void BVTorvaneOssiter::setSensitivity(float x, bool /*immediate*/) {
    threshold_ = (0.015f + 0.195f * (1.0f - clamp01(x))) * inputGain_;
}

void BVTorvaneOssiter::setRamp(float x, bool /*immediate*/) {
    setRampKnob(x);
}

void BVTorvaneOssiter::setSlowFast(bool fast, bool immediate) {
    fast_ = fast;
    if (immediate) {
        speed_.jump(fast);
    }
}

void BVTorvaneOssiter::filterSides(float* left, float* right, int count) {
    const float hz = highCutHz_.process();
    highCut_[0].setFreq(hz);
    highCut_[1].setFreq(hz);
    highCut_[0].processInPlace(left, count);
    highCut_[1].processInPlace(right, count);
}

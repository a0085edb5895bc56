#include "modulation/Torvane/TorvaneOssiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "common/SmoothedSetting.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

constexpr float kPathFadeSec = 0.0032f;

using torvane::clamp01;

// Each type's treble filters, retuned once a block: the Ossiter's tone one-poles with the fast
// coefficient form, the BV's high-cut state-variable low-passes.
void retune(std::array<OnePoleLpf, 2>& filters, float hz) {
    filters[0].setFreqFast(hz);
    filters[1].setFreqFast(hz);
}
void retune(std::array<SVLpf, 2>& filters, float hz) {
    filters[0].setFreq(hz);
    filters[1].setFreq(hz);
}
void filterSides(std::array<OnePoleLpf, 2>& filters, float* left, float* right, int count) {
    for (int i = 0; i < count; ++i) {
        left[i] = filters[0].process(left[i]);
        right[i] = filters[1].process(right[i]);
    }
}
void filterSides(std::array<SVLpf, 2>& filters, float* left, float* right, int count) {
    filters[0].processInPlace(left, count);
    filters[1].processInPlace(right, count);
}

// The rotor's settings at construction, all at once: wet 1, rate 0.67 Hz, depth 0.125, feedback 0,
// phase 0.52, each jumped to (mode 1). The rate is that of the rotor's own-rate process, which the
// cabinets never run. The BV cabinet's drum rotor holds no rate of its own (its speed comes with
// every sample), so no rate is set there; its setters take a yes/no. Depth 0.125 swings the BV drum's
// taps 3.2 +- 0.1875 ms from the first block on, so the cabinet never sweeps them over the drum
// rotor's built 0.7 to 5.7 ms (a 2.5 ms swing): the rotor's first block replaces that swing with the
// depth set here. These construction settings are the cabinet's own voicing, so they hold.
void setUpRotor(RotorModel& rotor) {
    rotor.setWetLvl(1.0f, 1);
    rotor.setRate(0.67f, 1);
    rotor.setDepth(0.125f, 1);
    rotor.setFdbkLvl(0.0f, 1);
    rotor.setLRPhase(0.52f, 1);
}
void setUpRotor(BVTorvaneRotor& rotor) {
    rotor.setWetLvl(1.0f, true);
    rotor.setDepth(0.125f, true);
    rotor.setFdbkLvl(0.0f, true);
    rotor.setLRPhase(0.52f, true);
}

// Each type's rotor on the mono signal: the Ossiter's the shared rotor, given it as both inputs;
// the BV's its own drum rotor.
void turn(RotorModel& rotor, const float* mono, float* left, float* right, const float* speeds) {
    rotor.processRotary(mono, mono, left, right, speeds);
}
void turn(BVTorvaneRotor& rotor, const float* mono, float* left, float* right, const float* speeds) {
    rotor.process(mono, left, right, speeds);
}

} // namespace

template <class TrebleFilter, class Rotor>
TorvaneBaffle<TrebleFilter, Rotor>::TorvaneBaffle(const Voicing& voicing, int blockSize, float sampleRate,
                                           std::array<TrebleFilter, 2> treble)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), left_(static_cast<std::size_t>(blockSize_)),
      right_(left_), leftLow_(left_), rightLow_(left_), mono_(left_), envelope_(left_),
      speeds_(static_cast<std::size_t>(blockSize_), voicing.slowHz), slowSpeed_(voicing.slowHz),
      fastSpeed_(voicing.fastHz), pedalSlow_(voicing.pedalSlowHz), pedalFast_(voicing.fastHz),
      range_(voicing.fastHz - voicing.slowHz), base_(voicing.slowHz), brakeSpeed_(voicing.fastHz),
      pedalRange_(voicing.fastHz - voicing.pedalSlowHz), pedalBase_(voicing.pedalSlowHz),
      currentSpeed_(voicing.slowHz), rotor_(sampleRate, blockSize_),
      preamp_(blockSize_, sampleRate, StudioTubePreamp::kLevelForUnitScale),
      cabinets_{CabSimDrovin1x10(0.0f, sampleRate), CabSimDrovin1x10(0.0f, sampleRate)},
      ramp_(0.9f, 3.0f, sampleRate, 0.0f, 1.0f, 0.0f), brakeRamp_(0.01f, 1.0f, sampleRate, 0.0f, 1.0f, 0.0f),
      envelopeFollower_(0.183f, 0.705f, 1.0f, sampleRate),
      trebleHz_(voicing.trebleStart, SmoothedValue::kDefaultCutoffHz,
                sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      level_(voicing.levelStart, SmoothedValue::kDefaultCutoffHz,
             sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      paths_{SmoothedPair(0.0f, 1.0f, kPathFadeSec, sampleRate), SmoothedPair(0.0f, 1.0f, kPathFadeSec, sampleRate)},
      noCabinet_{OnePoleLpf(6000.0f, sampleRate), OnePoleLpf(6000.0f, sampleRate)}, treble_(std::move(treble)),
      outputRotation_(0.25f, 0.0f, sampleRate, 0.14f, 0.85397f), preGain_(voicing.preGain) {
    rampCurve_.init(tables::endpoints(tables::kTorvaneRampScaleTaper));
    for (SmoothedPair& path : paths_) {
        path.snap();
    }
    setUpRotor(rotor_);
    preamp_.setBass(0.5f, true);
    preamp_.setMid(0.5f, true);
    preamp_.setMidfreq(500.0f, true);
    preamp_.setTreb(0.5f, true);
    setDriveGain(0.3f, false);
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setDriveGain(float x, bool immediate) {
    vlx::VelmarLogger::log(TorvaneBaffleVoicing<Rotor>::kTag, "Drive set, %f", static_cast<double>(x));
    // Passed on as it comes: the drive belongs to the cabinet algorithm, which sets no limit on
    // it (the unit only forwards the knob). A NaN would stay in the preamp's gain smoother for
    // good; the last drive stays.
    if (!std::isnan(x)) {
        preamp_.setGain(x, immediate);
    }
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setRampKnob(float x) {
    const float r = rampCurve_.calc(clamp01(x));
    ramp_.setRiseTime(0.9f * r);
    ramp_.setFallTime(3.0f * r);
    brakeRamp_.setFallTime(r);
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setBrake(bool brake) {
    brake_ = brake;
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setLevelDb(float db, bool immediate) {
    // A NaN passes the hold below and would stay in the level smoother for good.
    if (!std::isnan(db)) {
        level_.setTarget(std::pow(10.0f, std::clamp(db, -60.0f, 0.0f) / 20.0f), immediate);
    }
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setCabinetPath(bool cabinet) {
    for (SmoothedPair& path : paths_) {
        path.setTargets(cabinet ? 0.0f : 1.0f, cabinet ? 1.0f : 0.0f);
    }
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setDynamics(bool enabled) {
    vlx::VelmarLogger::log(TorvaneBaffleVoicing<Rotor>::kTag, "Dynamics(internal) set, %d", enabled ? 1 : 0);
    dynamics_ = enabled;
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setSlowSpeed(float hz) {
    slowSpeed_ = hz;
    base_ = slowSpeed_;
    range_ = fastSpeed_ - slowSpeed_;
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setFastSpeed(float hz) {
    fastSpeed_ = hz;
    base_ = slowSpeed_;
    range_ = fastSpeed_ - slowSpeed_;
}

// Off, the pedal mode starts from the slow speed again.
template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setPedalEnabled(bool enabled) {
    pedal_ = enabled;
    if (!enabled) {
        pedalSlow_ = slowSpeed_;
        pedalBase_ = slowSpeed_;
        pedalRange_ = pedalFast_ - slowSpeed_;
    }
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::setPedalPosition(float x) {
    const float position = clamp01(x);
    const float p = base_ + position * range_;
    pedalSlow_ = p;
    pedalBase_ = p;
    pedalRange_ = pedalFast_ - p;
}

template <class TrebleFilter, class Rotor>
float TorvaneBaffle<TrebleFilter, Rotor>::getDrumPosition() const {
    return ((rotor_.getPosition() - 3.2f) / 0.1875f + 1.0f) * 0.5f;
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::updateRotorSpeed(const float* mono) {
    for (int i = 0; i < blockSize_; ++i) {
        const float e = envelopeFollower_.process(mono[i]);
        envelope_[static_cast<std::size_t>(i)] = e;
        fastIndicator_ = e > threshold_;
        const bool fast = fastIndicator_ ? (dynamics_ || fast_) : fast_;
        float c;
        if (brake_) {
            c = brakeRamp_.step(false);
            currentSpeed_ = c * brakeSpeed_;
        } else {
            c = ramp_.step(fast);
            currentSpeed_ = pedal_ ? c * pedalRange_ + pedalBase_ : c * range_ + base_;
        }
        // The normal and the brake ramp always hold the same position.
        ramp_.setValue(c);
        brakeRamp_.setValue(c);
        speeds_[static_cast<std::size_t>(i)] = currentSpeed_;
    }
}

template <class TrebleFilter, class Rotor>
void TorvaneBaffle<TrebleFilter, Rotor>::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    // The block size is fixed at construction; at 0 (a negative size is taken as 0) no call has a
    // sample to read or write, so returning skips only steps that produce nothing (the block-rate
    // tone and level smoothers would tick with no block to apply them to).
    if (n == 0) {
        return;
    }
    float* mono = mono_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
    }
    updateRotorSpeed(mono);
    for (int i = 0; i < n; ++i) {
        mono[i] *= preGain_;
    }
    preamp_.process(mono);
    // The gain after the preamp: the BV cabinet's fixed 4.5704226; the Ossiter's chain has none
    // (1), where a product by 1 would give each sample back bit for bit, so the loop is skipped.
    constexpr float postGain = TorvaneBaffleVoicing<Rotor>::kPostGain;
    if (postGain != 1.0f) {
        for (int i = 0; i < n; ++i) {
            mono[i] *= postGain;
        }
    }
    turn(rotor_, mono, left_.data(), right_.data(), speeds_.data());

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
        paths_[static_cast<std::size_t>(side)].mix(copy, copy + n, channel, channel);
    }

    retune(treble_, trebleHz_.process());
    filterSides(treble_, left_.data(), right_.data(), n);
    torvane::rotateSides(outputRotation_, left_.data(), right_.data(), speeds_.data(), level_.process(), outL, outR, n);
}

template class TorvaneBaffle<OnePoleLpf, RotorModel>;
template class TorvaneBaffle<SVLpf, BVTorvaneRotor>;

TorvaneOssiter::TorvaneOssiter(int blockSize, float sampleRate)
    : TorvaneBaffle({0.67f, 5.67f, 0.70794578f, 0.0f, 4.0f, 0.67f}, blockSize, sampleRate,
                    {OnePoleLpf(3000.0f, sampleRate), OnePoleLpf(3000.0f, sampleRate)}) {}

void TorvaneOssiter::setSlowTarget(float x) {
    setSlowSpeed(0.536f + 0.26800007f * clamp01(x));
}

void TorvaneOssiter::setFastTarget(float x) {
    setFastSpeed(4.5360003f + 2.2680001f * clamp01(x));
}

// A tone below 0 Hz would make the tone low-passes unstable: it is refused, as a NaN is, and so is
// a tone past the float range (an infinite knob, or one beyond about 3.6e34), which the tone
// smoother would hold for good whatever the tone is set to afterwards.
void TorvaneOssiter::setTone(float x, bool /*immediate*/) {
    const float hz = 500.0f + 9500.0f * x;
    if (onepole::isStableCutoff(hz) && std::isfinite(hz)) {
        setTrebleTarget(hz, false);
    }
}

void TorvaneOssiter::setSensitivity(float x) {
    setSensitivityThreshold(0.001f + 0.074f * clamp01(x));
}

void TorvaneOssiter::setExpressionPedal(float x, bool /*immediate*/) {
    setPedalPosition(x);
}

BVTorvaneOssiter::BVTorvaneOssiter(int blockSize, float sampleRate)
    : TorvaneBaffle({1.34f, 5.67f, 0.5f, 1000.0f, 4.0f, 0.67f}, blockSize, sampleRate,
                    {SVLpf(0.0f, 3000.0f, 0.707f, sampleRate), SVLpf(0.0f, 3000.0f, 0.707f, sampleRate)}),
      highCutTaper_("t30") {}

void BVTorvaneOssiter::setDrive(float x, bool /*immediate*/) {
    setDriveGain(x, false);
}

void BVTorvaneOssiter::setSlowTarget(float x) {
    setSlowSpeed(0.5f + 3.5f * clamp01(x));
}

void BVTorvaneOssiter::setFastTarget(float x) {
    setFastSpeed(4.5f + 2.5f * clamp01(x));
}

// The knob goes along its law as it comes, past 0..1 too, where the "t30" taper leaves 0..1. Only a
// cutoff outside 0 Hz up to half the sample rate is refused, the last target kept: below 0 Hz (a
// knob above about 1.1) and from half the sample rate up to the sample rate (below about -0.2 at
// 44.1 kHz) the low-passes' integrator gain is negative and they run away, and a glide toward a
// cutoff still further up would pass through that band on its way; a NaN knob gives no cutoff at
// all. The glide between two cutoffs within the range stays within it.
void BVTorvaneOssiter::setHighCut(float x, bool immediate) {
    const float hz = 500.0f + 14500.0f * highCutTaper_.calc(1.0f - x);
    if (hz >= 0.0f && hz < 0.5f * sampleRate()) {
        setTrebleTarget(hz, immediate);
    }
}

void BVTorvaneOssiter::setSensitivity(float x) {
    setSensitivityThreshold(0.015f + 0.195f * (1.0f - clamp01(x)));
}

void BVTorvaneOssiter::setRamp(float x) {
    setRampKnob(x);
}

void BVTorvaneOssiter::setExpressionPedal(float x, bool /*immediate*/) {
    setPedalPosition(x);
}

void BVTorvaneOssiter::setSlowFast(bool fast, bool immediate) {
    setFastSwitch(fast);
    if (immediate) {
        jumpRamp(fast);
    }
}

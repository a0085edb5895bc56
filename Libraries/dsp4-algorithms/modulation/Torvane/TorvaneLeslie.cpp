#include "modulation/Torvane/TorvaneLeslie.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "common/SmoothedSetting.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

constexpr float kCabinetFadeSec = 0.0032f;

using torvane::clamp01;

} // namespace

TorvaneLeslie::TorvaneLeslie(int blockSize, float sampleRate, float inputGain, float driveScale, const char* tag)
    : tag_(tag), driveScale_(driveScale), blockSize_(std::max(blockSize, 0)), inputGain_(inputGain),
      drumA_(static_cast<std::size_t>(blockSize_)), drumB_(drumA_), hornA_(drumA_), hornB_(drumA_), mono_(drumA_),
      hornLowA_(drumA_), hornLowB_(drumA_), drumLowA_(drumA_), drumLowB_(drumA_), envelope_(drumA_),
      hornSpeeds_(static_cast<std::size_t>(blockSize_), 0.74627f),
      drumSpeeds_(static_cast<std::size_t>(blockSize_), 0.67f), hornRotor_(sampleRate, blockSize_),
      drumRotor_(sampleRate, blockSize_), hornCabinets_{CabSimLeslieHorn(0.0f, sampleRate),
                                                        CabSimLeslieHorn(0.0f, sampleRate)},
      horn_(0.74627f, 6.67f, 0.9f, 3.0f, 1.0f, sampleRate),
      drum_(0.67f, 5.67f, 3.0f, 9.0f, 8.0f, sampleRate), drumCrossover_{SVLpf(0.0f, 1050.0f, 0.707f, sampleRate),
                                                                        SVLpf(0.0f, 1050.0f, 0.707f, sampleRate)},
      hornCrossover_{SVHpf(0.0f, 600.0f, 0.707f, sampleRate), SVHpf(0.0f, 600.0f, 0.707f, sampleRate)},
      envelopeFollower_(0.183f, 0.705f, 1.0f, sampleRate),
      driveGain_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      toneHz_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      level_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize_, 1))),
      cabinetGains_{
          SmoothedPair(0.0f, 1.0f, kCabinetFadeSec, sampleRate), SmoothedPair(0.0f, 1.0f, kCabinetFadeSec, sampleRate),
          SmoothedPair(0.0f, 1.0f, kCabinetFadeSec, sampleRate), SmoothedPair(0.0f, 1.0f, kCabinetFadeSec, sampleRate)},
      noCabinet_{OnePoleLpf(4000.0f, sampleRate), OnePoleLpf(4000.0f, sampleRate), OnePoleLpf(4000.0f, sampleRate),
                 OnePoleLpf(4000.0f, sampleRate)},
      tone_{OnePoleLpf(3000.0f, sampleRate), OnePoleLpf(3000.0f, sampleRate)},
      bassLift_{SVLowShelf(3.0f, 60.0f, 0.5f, sampleRate), SVLowShelf(3.0f, 60.0f, 0.5f, sampleRate)},
      outputRotation_(0.25f, 0.0f, sampleRate, 0.14f, 0.85397f), levelTaper_("t30r") {
    rampCurve_.init(tables::endpoints(tables::kTorvaneRampScaleTaper));
    for (SmoothedPair& pair : cabinetGains_) {
        pair.snap();
    }
    hornRotor_.setWetLvl(1.0f, true);
    hornRotor_.setRate(0.67f, true);
    hornRotor_.setDepth(0.175f, true);
    hornRotor_.setFdbkLvl(0.68f, true);
    hornRotor_.setLRPhase(1.0f, true);
    drumRotor_.setWetLvl(1.0f, true);
    drumRotor_.setRate(0.67f, true);
    drumRotor_.setDepth(0.25f, true);
    drumRotor_.setFdbkLvl(0.0f, true);
    drumRotor_.setLRPhase(1.0f, true);
}

void TorvaneLeslie::setSlowTarget(float x) {
    x = clamp01(x);
    horn_.setSlow(0.59701604f + 0.298508f * x);
    drum_.setSlow(0.536f + 0.26800007f * x);
}

void TorvaneLeslie::setFastTarget(float x) {
    x = clamp01(x);
    horn_.setFast(5.336f + 2.6680007f * x);
    drum_.setFast(4.5360003f + 2.2680001f * x);
}

void TorvaneLeslie::setRamp(float x) {
    const float r = rampCurve_.calc(clamp01(x));
    horn_.setTimes(0.9f * r, 3.0f * r, r);
    drum_.setTimes(3.0f * r, 9.0f * r, 8.0f * r);
}

void TorvaneLeslie::setSlowFast(bool fast, bool immediate) {
    fast_ = fast;
    if (immediate) {
        horn_.jump(fast);
        drum_.jump(fast);
    }
}

void TorvaneLeslie::setBrake(bool brake) {
    brake_ = brake;
}

void TorvaneLeslie::setEnableDynamics(bool enabled) {
    dynamics_ = enabled;
}

void TorvaneLeslie::setSensitivity(float x) {
    threshold_ = (0.001f + 0.074f * clamp01(x)) * inputGain_;
}

void TorvaneLeslie::setExpressionPedalEnabled(bool enabled) {
    pedal_ = enabled;
    if (!enabled) {
        horn_.pedalOff();
        drum_.pedalOff();
    }
}

void TorvaneLeslie::setExpressionPedal(float x) {
    const float p = drum_.base() + clamp01(x) * drum_.range();
    horn_.setPedalBase(p);
    drum_.setPedalBase(p);
}

void TorvaneLeslie::setDrive(float x, bool immediate) {
    vlx::VelmarLogger::log(tag_, "Drive set, %f", static_cast<double>(x));
    if (!std::isnan(x)) {
        driveGain_.setTarget(x, immediate);
    }
}

// A tone below 0 Hz would make the tone low-passes unstable: it is refused, as a NaN is.
void TorvaneLeslie::setTone(float x) {
    const float hz = 500.0f + 9500.0f * x;
    if (onepole::isStableCutoff(hz)) {
        toneHz_.setTarget(hz);
    }
}

void TorvaneLeslie::setLevel(float db, bool immediate) {
    if (std::isnan(db)) {
        return;
    }
    const float g = std::pow(10.0f, std::clamp(db, -60.0f, 0.0f) / 20.0f);
    level_.setTarget(levelTaper_.calc(g), immediate);
}

void TorvaneLeslie::setCabinetEnabled(bool enabled) {
    for (SmoothedPair& pair : cabinetGains_) {
        pair.setTargets(enabled ? 0.0f : 1.0f, enabled ? 1.0f : 0.0f);
    }
}

float TorvaneLeslie::getDrumPosition() const {
    return ((drumRotor_.getTapDelayA() - 3.2f) / 0.375f + 1.0f) * 0.5f;
}

void TorvaneLeslie::updateSpeeds() {
    for (int i = 0; i < blockSize_; ++i) {
        const float e = envelopeFollower_.process(mono_[static_cast<std::size_t>(i)]);
        envelope_[static_cast<std::size_t>(i)] = e;
        bool fast = fast_;
        fastIndicator_ = e > threshold_;
        if (fastIndicator_) {
            fast = dynamics_ || fast_;
        }
        hornSpeeds_[static_cast<std::size_t>(i)] = horn_.step(fast, brake_, pedal_);
        drumSpeeds_[static_cast<std::size_t>(i)] = drum_.step(fast, brake_, pedal_);
    }
}

// The mono input through the preamp's drive, at a quarter into the crossovers.
void TorvaneLeslie::driveInput(const float* inL, const float* inR) {
    const int n = blockSize_;
    float* mono = mono_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
    }
    updateSpeeds();
    int overflowed = 0;
    for (int i = 0; i < n; ++i) {
        mono[i] *= driveGain_.process() * driveScale_;
        overflowed |= static_cast<int>(!(std::fabs(mono[i]) <= std::numeric_limits<float>::max()));
    }
    // A drive far out of range (beyond about 1e37) carries the input past the largest float; the
    // preamp and the rotors would take the infinities into their states for good. Such a block is
    // silence from here on, so that the cabinet plays once the drive is back; a finite block is left
    // as it is.
    if (overflowed != 0) {
        std::fill(mono, mono + n, 0.0f);
    }
    drive(mono, n);
    for (int i = 0; i < n; ++i) {
        mono[i] *= 0.25f;
    }
}

// Each crossover band feeds its rotor's two microphones.
void TorvaneLeslie::splitAndRotate() {
    const int n = blockSize_;
    const float* mono = mono_.data();
    drumCrossover_[0].process(mono, mono + n, drumA_.data());
    drumCrossover_[1].process(mono, mono + n, drumB_.data());
    hornCrossover_[0].process(mono, mono + n, hornA_.data());
    hornCrossover_[1].process(mono, mono + n, hornB_.data());
    hornRotor_.processRotary(hornA_.data(), hornB_.data(), hornA_.data(), hornB_.data(), hornSpeeds_.data());
    drumRotor_.processRotary(drumA_.data(), drumB_.data(), drumA_.data(), drumB_.data(), drumSpeeds_.data());
}

// Every microphone's signal both without a cabinet and through its cabinet, blended by the
// cabinet's gliding pair of gains.
void TorvaneLeslie::cabinets() {
    const int n = blockSize_;
    std::vector<float>* channels[4] = {&hornA_, &hornB_, &drumA_, &drumB_};
    std::vector<float>* copies[4] = {&hornLowA_, &hornLowB_, &drumLowA_, &drumLowB_};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < n; ++i) {
            (*copies[c])[static_cast<std::size_t>(i)] =
                noCabinet_[static_cast<std::size_t>(c)].process((*channels[c])[static_cast<std::size_t>(i)]);
        }
    }

    for (int side = 0; side < 2; ++side) {
        float* drum = side == 0 ? drumA_.data() : drumB_.data();
        drumCabinet(side, drum, n);
        bassLift_[static_cast<std::size_t>(side)].processInPlace(drum, n);
        float* horn = side == 0 ? hornA_.data() : hornB_.data();
        hornCabinets_[static_cast<std::size_t>(side)].process(horn, horn, n);
    }

    for (int c = 0; c < 4; ++c) {
        SmoothedPair& gains = cabinetGains_[static_cast<std::size_t>(c)];
        float* channel = channels[c]->data();
        const float* copy = copies[c]->data();
        for (int i = 0; i < n; ++i) {
            gains.advance();
            channel[i] = gains.getA() * copy[i] + gains.getB() * channel[i];
        }
    }
}

// Drum and horn summed per side through the tone control, into drumA_ and drumB_.
void TorvaneLeslie::toneSides() {
    const int n = blockSize_;
    const float toneHz = toneHz_.process();
    // Retuned every block, so with the fast coefficient form.
    tone_[0].setFreqFast(toneHz);
    tone_[1].setFreqFast(toneHz);
    for (int i = 0; i < n; ++i) {
        drumA_[static_cast<std::size_t>(i)] =
            tone_[0].process(drumA_[static_cast<std::size_t>(i)] + hornA_[static_cast<std::size_t>(i)]);
        drumB_[static_cast<std::size_t>(i)] =
            tone_[1].process(drumB_[static_cast<std::size_t>(i)] + hornB_[static_cast<std::size_t>(i)]);
    }
}

void TorvaneLeslie::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    driveInput(inL, inR);
    splitAndRotate();
    cabinets();
    toneSides();
    torvane::rotateSides(outputRotation_, drumA_.data(), drumB_.data(), drumSpeeds_.data(), level_.process(), outL,
                         outR, n);
}

TorvaneLeslie122::TorvaneLeslie122(int blockSize, float sampleRate, float inputGain)
    : TorvaneLeslie(blockSize, sampleRate, inputGain, kDriveScale, "RUVO_TorvaneLeslie122"),
      drive_(std::max(blockSize, 0), sampleRate), drumCabinets_{LeslieDrumCabinet(std::max(blockSize, 0), sampleRate),
                                                                LeslieDrumCabinet(std::max(blockSize, 0), sampleRate)} {
}

TorvaneLeslie147::TorvaneLeslie147(int blockSize, float sampleRate, float inputGain)
    : TorvaneLeslie(blockSize, sampleRate, inputGain, kDriveScale, "RUVO_TorvaneLeslie147"),
      drive_(std::max(blockSize, 0), sampleRate), drumCabinets_{CabSimDrovin1x15(0.0f, sampleRate),
                                                                CabSimDrovin1x15(0.0f, sampleRate)} {
    vlx::VelmarLogger::log("RUVO_TorvaneLeslie147", "Constructor completed.");
}

void TorvaneLeslie147::setTone(float x, bool immediate) {
    const float hz = 500.0f + 9500.0f * x;
    if (onepole::isStableCutoff(hz)) {
        toneSmoother().setTarget(hz, immediate);
    }
}

void TorvaneLeslie147::setExpressionPedal(float x, bool /*immediate*/) {
    TorvaneLeslie::setExpressionPedal(x);
}

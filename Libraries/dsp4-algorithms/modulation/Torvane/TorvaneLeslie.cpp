#include "modulation/Torvane/TorvaneLeslie.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "common/SmoothedSetting.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

constexpr float kCabinetFadeSec = 0.0032f;
// The construction speeds (Hz).
constexpr float kHornSlowHz = 0.74627f;
constexpr float kHornFastHz = 6.67f;
constexpr float kDrumSlowHz = 0.67f;
constexpr float kDrumFastHz = 5.67f;

void runDrumCabinet(LeslieDrumCabinet& cabinet, float* block, int count) {
    cabinet.process(block, block + count, block);
}
void runDrumCabinet(CabSimDrovin1x15& cabinet, float* block, int count) {
    cabinet.process(block, block, count);
}

using torvane::clamp01;

} // namespace

template <class Drive, class DrumCabinet>
TorvaneLeslie<Drive, DrumCabinet>::TorvaneLeslie(int blockSize, float sampleRate, float inputGain,
                                                 std::array<DrumCabinet, 2> drumCabinets)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), inputGain_(inputGain),
      drumA_(static_cast<std::size_t>(blockSize_)), drumB_(drumA_), hornA_(drumA_), hornB_(drumA_), mono_(drumA_),
      hornLowA_(drumA_), hornLowB_(drumA_), drumLowA_(drumA_), drumLowB_(drumA_), envelope_(drumA_),
      hornSpeeds_(static_cast<std::size_t>(blockSize_), kHornSlowHz),
      drumSpeeds_(static_cast<std::size_t>(blockSize_), kDrumSlowHz), hornSlow_(kHornSlowHz), hornFast_(kHornFastHz),
      drumSlow_(kDrumSlowHz), drumFast_(kDrumFastHz), pedalHornSlow_(kHornSlowHz), pedalHornFast_(kHornFastHz),
      pedalDrumSlow_(kDrumSlowHz), pedalDrumFast_(kDrumFastHz), hornRange_(kHornFastHz - kHornSlowHz),
      hornBase_(kHornSlowHz), drumRange_(kDrumFastHz - kDrumSlowHz), drumBase_(kDrumSlowHz),
      brakeHornSpeed_(kHornFastHz), brakeDrumSpeed_(kDrumFastHz), pedalHornRange_(kHornFastHz - kHornSlowHz),
      pedalHornBase_(kHornSlowHz), pedalDrumRange_(kDrumFastHz - kDrumSlowHz), pedalDrumBase_(kDrumSlowHz),
      currentHornSpeed_(kHornSlowHz), currentDrumSpeed_(kDrumSlowHz), hornRotor_(sampleRate, blockSize_),
      drumRotor_(sampleRate, blockSize_), drive_(blockSize_, sampleRate), drumCabinets_(std::move(drumCabinets)),
      hornCabinets_{CabSimLeslieHorn(0.0f, sampleRate), CabSimLeslieHorn(0.0f, sampleRate)},
      hornRamp_(0.9f, 3.0f, sampleRate, 0.0f, 1.0f, 0.0f), hornBrakeRamp_(0.01f, 1.0f, sampleRate, 0.0f, 1.0f, 0.0f),
      drumRamp_(3.0f, 9.0f, sampleRate, 0.0f, 1.0f, 0.0f), drumBrakeRamp_(0.01f, 8.0f, sampleRate, 0.0f, 1.0f, 0.0f),
      drumCrossover_{SVLpf(0.0f, 1050.0f, 0.707f, sampleRate), SVLpf(0.0f, 1050.0f, 0.707f, sampleRate)},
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
    // The rotors' voicing, each jumped (mode 1): the mix through the rotor's wet-level setter,
    // setWetLvl, the name the rotor class gives it (it has no setter called setMix), and the
    // feedback and tap-B phase through setFdbkLvl and setLRPhase likewise.
    hornRotor_.setWetLvl(1.0f, 1);
    hornRotor_.setRate(0.67f, 1);
    hornRotor_.setDepth(0.175f, 1);
    hornRotor_.setFdbkLvl(0.68f, 1);
    hornRotor_.setLRPhase(1.0f, 1);
    drumRotor_.setWetLvl(1.0f, 1);
    drumRotor_.setRate(0.67f, 1);
    drumRotor_.setDepth(0.25f, 1);
    drumRotor_.setFdbkLvl(0.0f, 1);
    drumRotor_.setLRPhase(1.0f, 1);
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setSlowTarget(float x) {
    x = clamp01(x);
    hornSlow_ = 0.59701604f + 0.298508f * x;
    hornBase_ = hornSlow_;
    hornRange_ = hornFast_ - hornSlow_;
    drumSlow_ = 0.536f + 0.26800007f * x;
    drumBase_ = drumSlow_;
    drumRange_ = drumFast_ - drumSlow_;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setFastTarget(float x) {
    x = clamp01(x);
    hornFast_ = 5.336f + 2.6680007f * x;
    hornBase_ = hornSlow_;
    hornRange_ = hornFast_ - hornSlow_;
    drumFast_ = 4.5360003f + 2.2680001f * x;
    drumBase_ = drumSlow_;
    drumRange_ = drumFast_ - drumSlow_;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setRamp(float x) {
    const float r = rampCurve_.calc(clamp01(x));
    hornRamp_.setRiseTime(0.9f * r);
    hornRamp_.setFallTime(3.0f * r);
    hornBrakeRamp_.setFallTime(r);
    drumRamp_.setRiseTime(3.0f * r);
    drumRamp_.setFallTime(9.0f * r);
    drumBrakeRamp_.setFallTime(8.0f * r);
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setSlowFast(bool fast, bool immediate) {
    fast_ = fast;
    if (immediate) {
        hornRamp_.setValue(fast ? 1.0f : 0.0f);
        drumRamp_.setValue(fast ? 1.0f : 0.0f);
    }
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setBrake(bool brake) {
    brake_ = brake;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setEnableDynamics(bool enabled) {
    dynamics_ = enabled;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setSensitivity(float x) {
    threshold_ = (0.001f + 0.074f * clamp01(x)) * inputGain_;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setExpressionPedalEnabled(bool enabled) {
    pedal_ = enabled;
    if (!enabled) {
        setPedalSlowEnds(hornSlow_, drumSlow_);
    }
}

// Both rotors' pedal-mode slow end becomes the same speed, a point between the drum's slow and
// fast speeds.
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setPedalPosition(float x) {
    const float position = clamp01(x);
    const float p = drumBase_ + position * drumRange_;
    setPedalSlowEnds(p, p);
}

// The pedal mode's slow ends, its bases, and the ranges up to the pedal-mode fast speeds.
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setPedalSlowEnds(float hornHz, float drumHz) {
    pedalHornSlow_ = hornHz;
    pedalHornBase_ = hornHz;
    pedalHornRange_ = pedalHornFast_ - hornHz;
    pedalDrumSlow_ = drumHz;
    pedalDrumBase_ = drumHz;
    pedalDrumRange_ = pedalDrumFast_ - drumHz;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setDrive(float x, bool immediate) {
    vlx::VelmarLogger::log(TorvaneLeslieVoicing<Drive>::kTag, "Drive set, %f", static_cast<double>(x));
    // Taken as it comes, in both types: the drive belongs to the cabinet algorithm, which sets no
    // limit on it (the unit only forwards the knob). A NaN or an infinity would stay in the drive
    // smoother for good (an infinite drive would then silence every block, see applyDrive, however
    // the drive is set afterwards); the last drive stays.
    if (std::isfinite(x)) {
        driveGain_.setTarget(x, immediate);
    }
}

// A tone below 0 Hz would make the tone low-passes unstable: it is refused, as a NaN is, and so is
// a tone past the float range (an infinite knob, or one beyond about 3.6e34), which the tone
// smoother would hold for good whatever the tone is set to afterwards.
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setTone(float x, bool immediate) {
    const float hz = 500.0f + 9500.0f * x;
    if (onepole::isStableCutoff(hz) && std::isfinite(hz)) {
        toneHz_.setTarget(hz, immediate);
    }
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setLevel(float db, bool immediate) {
    // A NaN passes the hold below and would stay in the level smoother for good.
    if (std::isnan(db)) {
        return;
    }
    const float g = std::pow(10.0f, std::clamp(db, -60.0f, 0.0f) / 20.0f);
    level_.setTarget(levelTaper_.calc(g), immediate);
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::setCabinetEnabled(bool enabled) {
    for (SmoothedPair& pair : cabinetGains_) {
        pair.setTargets(enabled ? 0.0f : 1.0f, enabled ? 1.0f : 0.0f);
    }
}

template <class Drive, class DrumCabinet>
float TorvaneLeslie<Drive, DrumCabinet>::getDrumPosition() const {
    return ((drumRotor_.getPosition() - 3.2f) / 0.375f + 1.0f) * 0.5f;
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::updateSpeeds(const float* mono) {
    for (int i = 0; i < blockSize_; ++i) {
        const float e = envelopeFollower_.process(mono[i]);
        envelope_[static_cast<std::size_t>(i)] = e;
        bool fast = fast_;
        fastIndicator_ = e > threshold_;
        if (fastIndicator_) {
            fast = dynamics_ || fast_;
        }
        float c;
        float d;
        if (brake_) {
            c = hornBrakeRamp_.step(false);
            currentHornSpeed_ = c * brakeHornSpeed_;
            d = drumBrakeRamp_.step(false);
            currentDrumSpeed_ = d * brakeDrumSpeed_;
        } else if (pedal_) {
            c = hornRamp_.step(fast);
            currentHornSpeed_ = c * pedalHornRange_ + pedalHornBase_;
            d = drumRamp_.step(fast);
            currentDrumSpeed_ = d * pedalDrumRange_ + pedalDrumBase_;
        } else {
            c = hornRamp_.step(fast);
            currentHornSpeed_ = c * hornRange_ + hornBase_;
            d = drumRamp_.step(fast);
            currentDrumSpeed_ = d * drumRange_ + drumBase_;
        }
        // The normal and the brake ramps always hold the same position.
        hornRamp_.setValue(c);
        hornBrakeRamp_.setValue(c);
        drumRamp_.setValue(d);
        drumBrakeRamp_.setValue(d);
        hornSpeeds_[static_cast<std::size_t>(i)] = currentHornSpeed_;
        drumSpeeds_[static_cast<std::size_t>(i)] = currentDrumSpeed_;
    }
}

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::applyDrive(const float* first, const float* last, float* out) {
    const auto n = static_cast<int>(last - first);
    int overflowed = 0;
    for (int i = 0; i < n; ++i) {
        out[i] = first[i] * (driveGain_.process() * TorvaneLeslieVoicing<Drive>::kDriveScale);
        overflowed |= static_cast<int>(!(std::fabs(out[i]) <= std::numeric_limits<float>::max()));
    }
    // A drive far out of range (beyond about 1e37) carries the input past the largest float; the
    // overdrive and the rotors would take the infinities into their states for good. Such a block
    // is silence from here on, so that the cabinet plays once the drive is back; a finite block is
    // left as it is.
    if (overflowed != 0) {
        std::fill(out, out + n, 0.0f);
    }
    drive_.process(out, out + n, out);
}

// Each crossover band feeds its rotor's two microphones.
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::splitAndRotate() {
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
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::cabinets() {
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
        runDrumCabinet(drumCabinets_[static_cast<std::size_t>(side)], drum, n);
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
template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::toneSides() {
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

template <class Drive, class DrumCabinet>
void TorvaneLeslie<Drive, DrumCabinet>::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    // The block size is fixed at construction; at 0 (a negative size is taken as 0) no call has a
    // sample to read or write, so returning skips only steps that produce nothing (the block-rate
    // level smoother and the rotor speeds would move with no block to apply them to).
    if (n == 0) {
        return;
    }
    float* mono = mono_.data();
    for (int i = 0; i < n; ++i) {
        mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
    }
    updateSpeeds(mono);
    applyDrive(mono, mono + n, mono);
    for (int i = 0; i < n; ++i) {
        mono[i] *= 0.25f;
    }
    splitAndRotate();
    cabinets();
    toneSides();
    torvane::rotateSides(outputRotation_, drumA_.data(), drumB_.data(), drumSpeeds_.data(), level_.process(), outL,
                         outR, n);
}

template class TorvaneLeslie<TorvaneDrive, LeslieDrumCabinet>;
template class TorvaneLeslie<TorvaneDrive147, CabSimDrovin1x15>;

TorvaneLeslie122::TorvaneLeslie122(int blockSize, float sampleRate, float inputGain)
    : TorvaneLeslie(blockSize, sampleRate, inputGain,
                    {LeslieDrumCabinet(std::max(blockSize, 0), sampleRate),
                     LeslieDrumCabinet(std::max(blockSize, 0), sampleRate)}) {}

TorvaneLeslie147::TorvaneLeslie147(int blockSize, float sampleRate, float inputGain)
    : TorvaneLeslie(blockSize, sampleRate, inputGain,
                    {CabSimDrovin1x15(0.0f, sampleRate), CabSimDrovin1x15(0.0f, sampleRate)}) {
    vlx::VelmarLogger::log("RUVO_TorvaneLeslie147", "Constructor completed.");
}


#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "modulation/Torvane/RotorSpeed.h"
#include "modulation/Torvane/TorvaneRotor.h"
#include "common/VoicedCabSims.h"
#include "modulation/Torvane/TorvaneStages.h"

// The two-rotor rotary cabinets (TorvaneLeslie122, TorvaneLeslie147): an overdrive, a 1050 Hz
// low-pass / 600 Hz high-pass crossover, a treble horn rotor and a bass drum rotor
// (TorvaneRotor), the horn and drum cabinets, a tone low-pass on each side's sum and a drum-rate
// amplitude modulation of the two sides (opposite directions) times the output level. The two
// types differ in their overdrive and their drum cabinet, which the derived classes hold.
//
// Speeds: each rotor moves linearly between its slow and fast speed along a ramp (horn 0.9 s up,
// 3 s down; drum 3 s up, 9 s down; scaled 1/3..3 by the Ramp control, 1 at its middle). The
// switch selects fast; with dynamics on, an input envelope above the sensitivity threshold also
// does; the brake pulls each rotor from (ramp position x its construction fast speed) to 0 over
// its brake ramp (horn 1 s, drum 8 s, scaled likewise); the expression pedal, when enabled, sets
// the slow end. Controls are clamped to their ranges (SlowTarget, FastTarget, Ramp, Sensitivity,
// ExpressionPedal 0..1, Level -60..0 dB); nothing is refused.
//
// Built with the tone and level smoothers at 0 (silent until the unit gives its controls). One
// owner thread; process allocates, locks, logs and throws nothing.
class TorvaneLeslie {
public:
    TorvaneLeslie(const TorvaneLeslie&) = delete;
    TorvaneLeslie& operator=(const TorvaneLeslie&) = delete;

    // One block of the block size; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setSlowTarget(float x);
    void setFastTarget(float x);
    void setRamp(float x);
    void setSlowFast(bool fast, bool immediate);
    void setBrake(bool brake);
    void setEnableDynamics(bool enabled);
    void setSensitivity(float x);
    void setExpressionPedalEnabled(bool enabled);
    void setExpressionPedal(float x);
    void setDrive(float x, bool immediate);
    void setTone(float x);
    void setLevel(float db, bool immediate);
    // The cabinets on (true) or the 4 kHz low-passed rotor outputs (false); no unit calls it.
    void setCabinetEnabled(bool enabled);

    // ((drum tap-A delay - 3.2) / 0.375 + 1) x 0.5: 0..1 over a drum turn.
    float getDrumPosition() const;
    bool isFast() const { return fastIndicator_; }
    float getHornSpeed() const { return horn_.current(); }
    float getDrumSpeed() const { return drum_.current(); }

protected:
    // driveScale: the gain in front of the overdrive at full drive (10^3.05 or 10^3.15).
    TorvaneLeslie(int blockSize, float sampleRate, float inputGain, float driveScale, const char* tag);
    ~TorvaneLeslie() = default;

    // The type's overdrive over the block, in place.
    virtual void drive(float* block, int count) = 0;
    // The type's drum cabinet of one side (0 left, 1 right) over the block, in place.
    virtual void drumCabinet(int side, float* block, int count) = 0;

    SmoothedValue& toneSmoother() { return toneHz_; }

private:
    void updateSpeeds();
    void driveInput(const float* inL, const float* inR);
    void splitAndRotate();
    void cabinets();
    void toneSides();

    const char* tag_;
    float driveScale_;

    int blockSize_;
    float inputGain_;
    std::vector<float> drumA_, drumB_, hornA_, hornB_, mono_;
    std::vector<float> hornLowA_, hornLowB_, drumLowA_, drumLowB_;
    std::vector<float> envelope_, hornSpeeds_, drumSpeeds_;
    float threshold_ = 0.3f;
    bool fast_ = false;
    bool brake_ = false;
    bool dynamics_ = false;
    bool pedal_ = false;
    bool fastIndicator_ = false;
    TorvaneRotor hornRotor_;
    TorvaneRotor drumRotor_;
    std::array<CabSimLeslieHorn, 2> hornCabinets_;
    RotorSpeed horn_;
    RotorSpeed drum_;
    std::array<SVLpf, 2> drumCrossover_;
    std::array<SVHpf, 2> hornCrossover_;
    AttackReleaseGain envelopeFollower_;
    SmoothedValue driveGain_;
    SmoothedValue toneHz_;
    SmoothedValue level_;
    std::array<SmoothedPair, 4> cabinetGains_; // horn A, horn B, drum A, drum B: (no cabinet, cabinet)
    std::array<OnePoleLpf, 4> noCabinet_;
    std::array<OnePoleLpf, 2> tone_;
    std::array<SVLowShelf, 2> bassLift_;
    LfoSine outputRotation_;
    TaperPiecewiseLinear rampCurve_;
    StandardTaper levelTaper_;
};

class TorvaneLeslie122 final : public TorvaneLeslie {
public:
    // 10^3.05 as the nearest float: the gain in front of the overdrive at full drive.
    static constexpr float kDriveScale = 1122.0184f;

    TorvaneLeslie122(int blockSize, float sampleRate, float inputGain);

private:
    void drive(float* block, int count) override { drive_.process(block, block, count); }
    void drumCabinet(int side, float* block, int count) override {
        drumCabinets_[static_cast<std::size_t>(side)].process(block, block + count, block);
    }

    TorvaneDrive122 drive_;
    std::array<LeslieDrumCabinet, 2> drumCabinets_;
};

// The 147 type: its own overdrive curves (branches summed), 10^3.15 in front of them, and
// Drovin 1x15 cabinets for the drum. Its tone and pedal setters take the unit's init flag (the
// tone jumps with it; the pedal has nothing to smooth).
class TorvaneLeslie147 final : public TorvaneLeslie {
public:
    // 10^3.15 as the nearest float.
    static constexpr float kDriveScale = 1412.5376f;

    TorvaneLeslie147(int blockSize, float sampleRate, float inputGain);

    void setTone(float x, bool immediate);
    void setExpressionPedal(float x, bool immediate);

private:
    void drive(float* block, int count) override { drive_.process(block, block, count); }
    void drumCabinet(int side, float* block, int count) override {
        drumCabinets_[static_cast<std::size_t>(side)].process(block, block, count);
    }

    TorvaneDrive147 drive_;
    std::array<CabSimDrovin1x15, 2> drumCabinets_;
};

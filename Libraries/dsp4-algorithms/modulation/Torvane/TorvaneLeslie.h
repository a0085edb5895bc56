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
#include "dsp4-math/LinearRamp.h"
#include "modulation/Torvane/RotorModel.h"
#include "common/VoicedCabSims.h"
#include "modulation/Torvane/TorvaneStages.h"

// What the overdrive type sets apart: the gain in front of the overdrive at full drive (10^3.05
// or 10^3.15, each as the nearest float: the same bits as the double-precision power rounded to
// a float) and the tag of the debug records. Constants of the type, so the cabinet holds no
// member for them.
template <class Drive> struct TorvaneLeslieVoicing;
template <> struct TorvaneLeslieVoicing<TorvaneDrive> {
    static constexpr float kDriveScale = 1122.0184f;
    static constexpr const char* kTag = "RUVO_TorvaneLeslie122";
};
template <> struct TorvaneLeslieVoicing<TorvaneDrive147> {
    static constexpr float kDriveScale = 1412.5376f;
    static constexpr const char* kTag = "RUVO_TorvaneLeslie147";
};

// The two-rotor rotary cabinets (TorvaneLeslie122, TorvaneLeslie147): an overdrive, a 1050 Hz
// low-pass / 600 Hz high-pass crossover, a treble horn rotor and a bass drum rotor
// (RotorModel), the horn and drum cabinets, a tone low-pass on each side's sum and a drum-rate
// amplitude modulation of the two sides (opposite directions) times the output level. The two
// types differ in their overdrive and their drum cabinet, the template's two arguments.
//
// Speeds: each rotor moves linearly between its slow and fast speed along a ramp (horn 0.9 s up,
// 3 s down; drum 3 s up, 9 s down; scaled 1/3..3 by the Ramp control, 1 at its middle). The
// switch selects fast; with dynamics on, an input envelope above the sensitivity threshold also
// does; the brake pulls each rotor from (ramp position x its construction fast speed) to 0 over
// its brake ramp (horn 1 s, drum 8 s, scaled likewise); the expression pedal, when enabled, sets
// the slow end. Controls are clamped to their ranges (SlowTarget, FastTarget, Ramp, Sensitivity,
// ExpressionPedal 0..1, a NaN of these as 0; Level -60..0 dB). Refused, the last setting kept: a
// NaN or infinite drive, a NaN level, and a tone below 0 Hz, past the float range or NaN (see the
// setters).
//
// Built with the tone and level smoothers at 0 (silent until the unit gives its controls). One
// owner thread; process allocates, locks, logs and throws nothing.
//
// The stages are the classes that own their behaviour: the overdrive is a TorvaneDrive (the 122
// drive stage, TorvaneDrive122) or TorvaneDrive147 (the drive stage class, with its curves, filters and DC blocker) and the 122's
// drum response a LeslieDrumCabinet (the cabinet class beside the other rotary cabinets), the
// stages the block process runs as the 122 or 147 preamp and the drum filter; what each does per
// block and per sample is the same under either name. The rotor is a RotorModel (see
// RotorModel.h).
template <class Drive, class DrumCabinet> class TorvaneLeslie {
public:
    TorvaneLeslie(const TorvaneLeslie&) = delete;
    TorvaneLeslie& operator=(const TorvaneLeslie&) = delete;

    // One block of the block size; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The envelope and the two speed buffers from the mono block, sample by sample, before anything
    // else of the block (the step of the block process that updates the rotor speeds). Named
    // updateSpeeds, as the two-rotor cabinets' own operation list names this step; the one-rotor
    // cabinet's single-speed form is updateRotorSpeed.
    void updateSpeeds(const float* mono);
    // Each sample of [first, last) times (the drive smoother, advanced per sample, x the drive
    // scale), the product formed first as the block process gives it, into out; then the
    // overdrive over it in place.
    void applyDrive(const float* first, const float* last, float* out);

    void setSlowTarget(float x);
    void setFastTarget(float x);
    void setRamp(float x);
    void setSlowFast(bool fast, bool immediate);
    void setBrake(bool brake);
    void setEnableDynamics(bool enabled);
    void setSensitivity(float x);
    void setExpressionPedalEnabled(bool enabled);
    // The pedal and the tone take the value and the unit's init flag in both types; the 122 unit
    // passes its init flag as the 147's does. The pedal's speeds are set at once, so the flag
    // changes nothing there.
    void setExpressionPedal(float x, bool /*immediate*/) { setPedalPosition(x); }
    void setDrive(float x, bool immediate);
    // Target 500 + 9500 x Hz; with immediate the tone jumps (the 122 type glides even then).
    void setTone(float x, bool immediate);
    void setLevel(float db, bool immediate);
    // The cabinets on (true) or the 4 kHz low-passed rotor outputs (false); no unit calls it.
    void setCabinetEnabled(bool enabled);

    // ((drum rotor position - 3.2) / 0.375 + 1) x 0.5: 0..1 over a drum turn.
    float getDrumPosition() const;
    bool isFast() const { return fastIndicator_; }
    float getHornSpeed() const { return currentHornSpeed_; }
    float getDrumSpeed() const { return currentDrumSpeed_; }
    // The tone low-passes' cutoff target (Hz).
    float getToneTarget() const { return toneHz_.getTarget(); }
    const RotorModel& getHornRotor() const { return hornRotor_; }
    const RotorModel& getDrumRotor() const { return drumRotor_; }
    // Read-only views of the stages around the rotors, for checks.
    const SVLpf& getDrumCrossover(int side) const { return drumCrossover_[side != 0]; }
    const AttackReleaseGain& getEnvelopeFollower() const { return envelopeFollower_; }
    const DrumCabinet& getDrumCabinet(int side) const { return drumCabinets_[side != 0]; }
    const Drive& getDrive() const { return drive_; }
    // 0 drive, 1 tone, 2 level.
    const SmoothedValue& getSmoother(int which) const {
        return which == 0 ? driveGain_ : which == 1 ? toneHz_ : level_;
    }
    const SmoothedPair& getPathSelector(int which) const { return cabinetGains_[static_cast<std::size_t>(which)]; }
    const SVHpf& getHornCrossover(int side) const { return hornCrossover_[side != 0]; }
    // The rotor outputs' low-passed copies: 0 horn A, 1 horn B, 2 drum A, 3 drum B.
    const OnePoleLpf& getCopyLowPass(int which) const { return noCabinet_[static_cast<std::size_t>(which)]; }
    const OnePoleLpf& getToneFilter(int side) const { return tone_[side != 0]; }
    const SVLowShelf& getDrumShelf(int side) const { return bassLift_[side != 0]; }
    // The stereo rotation oscillator, as built or as the last block left it.
    const LfoSine& getOutputRotation() const { return outputRotation_; }
    // The envelope level above which the input counts as loud.
    float getThreshold() const { return threshold_; }
    // The speed ramps: 0 horn, 1 horn brake, 2 drum, 3 drum brake.
    const LinearRamp& getSpeedRamp(int which) const {
        return which == 0 ? hornRamp_ : which == 1 ? hornBrakeRamp_ : which == 2 ? drumRamp_ : drumBrakeRamp_;
    }

protected:
    TorvaneLeslie(int blockSize, float sampleRate, float inputGain, std::array<DrumCabinet, 2> drumCabinets);
    ~TorvaneLeslie() = default;

    // The pedal mode's slow ends from the pedal position.
    void setPedalPosition(float x);

private:
    void setPedalSlowEnds(float hornHz, float drumHz);
    void splitAndRotate();
    void cabinets();
    void toneSides();

    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    float inputGain_;
    std::vector<float> drumA_, drumB_, hornA_, hornB_, mono_;
    std::vector<float> hornLowA_, hornLowB_, drumLowA_, drumLowB_;
    std::vector<float> envelope_, hornSpeeds_, drumSpeeds_;
    // Speeds (Hz). Normal mode: speed = ramp x range + base, base the slow speed and range
    // fast - slow. Braking: speed = brake ramp x the construction fast speed. Pedal mode:
    // speed = ramp x pedal range + pedal base, the pedal's slow end and the construction fast
    // speed (the pedal-mode fast speeds keep it whatever the fast target becomes).
    float hornSlow_;
    float hornFast_;
    float drumSlow_;
    float drumFast_;
    float pedalHornSlow_;
    float pedalHornFast_;
    float pedalDrumSlow_;
    float pedalDrumFast_;
    float hornRange_;
    float hornBase_;
    float drumRange_;
    float drumBase_;
    float brakeHornSpeed_;
    float brakeDrumSpeed_;
    float pedalHornRange_;
    float pedalHornBase_;
    float pedalDrumRange_;
    float pedalDrumBase_;
    float currentHornSpeed_;
    float currentDrumSpeed_;
    float threshold_ = 0.3f;
    bool fast_ = false;
    bool brake_ = false;
    bool dynamics_ = false;
    bool pedal_ = false;
    bool fastIndicator_ = false;
    RotorModel hornRotor_;
    RotorModel drumRotor_;
    Drive drive_;
    std::array<DrumCabinet, 2> drumCabinets_;
    std::array<CabSimLeslieHorn, 2> hornCabinets_;
    LinearRamp hornRamp_;
    LinearRamp hornBrakeRamp_;
    LinearRamp drumRamp_;
    LinearRamp drumBrakeRamp_;
    std::array<SVLpf, 2> drumCrossover_;
    std::array<SVHpf, 2> hornCrossover_;
    AttackReleaseGain envelopeFollower_;
    // Three smoothers: the drive at the sample rate, the tone and the level once a block. The pedal
    // has none: the cabinet's own member list holds none, and its speeds are set from the position
    // at once, so the block would read no value of one.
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

class TorvaneLeslie122 final : public TorvaneLeslie<TorvaneDrive, LeslieDrumCabinet> {
public:
    // 10^3.05 as the nearest float: the gain in front of the overdrive at full drive.
    static constexpr float kDriveScale = TorvaneLeslieVoicing<TorvaneDrive>::kDriveScale;

    TorvaneLeslie122(int blockSize, float sampleRate, float inputGain);

    // The 122's tone glides on the unit's init as on a change: the flag is taken and not honoured.
    void setTone(float x, bool /*immediate*/) { TorvaneLeslie::setTone(x, false); }
};

// The 147 type: its own overdrive curves (branches summed), 10^3.15 in front of them, and
// Drovin 1x15 cabinets for the drum. Its tone jumps with the unit's init flag.
class TorvaneLeslie147 final : public TorvaneLeslie<TorvaneDrive147, CabSimDrovin1x15> {
public:
    // 10^3.15 as the nearest float.
    static constexpr float kDriveScale = TorvaneLeslieVoicing<TorvaneDrive147>::kDriveScale;

    TorvaneLeslie147(int blockSize, float sampleRate, float inputGain);
};

extern template class TorvaneLeslie<TorvaneDrive, LeslieDrumCabinet>;
extern template class TorvaneLeslie<TorvaneDrive147, CabSimDrovin1x15>;

#pragma once

#include <array>
#include <vector>

#include "amp/StudioTubePreamp/StudioTubePreamp.h"
#include "common/VoicedCabSims.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/LinearRamp.h"
#include "modulation/Torvane/BVTorvaneRotor.h"
#include "modulation/Torvane/RotorModel.h"

// What the rotor type sets apart: the tag of the debug records and the gain after the preamp (1 for
// the Ossiter; the BV's 4.5704226). Constants of the type, so the cabinet holds no member for them.
template <class Rotor> struct TorvaneBaffleVoicing;
template <> struct TorvaneBaffleVoicing<RotorModel> {
    static constexpr const char* kTag = "RUVO_TorvaneOssiter";
    static constexpr float kPostGain = 1.0f;
};
template <> struct TorvaneBaffleVoicing<BVTorvaneRotor> {
    static constexpr const char* kTag = "RUVO_BVTorvaneOssiter";
    static constexpr float kPostGain = 4.5704226f;
};

// The rotating-baffle cabinets (TorvaneOssiter, BVTorvaneOssiter): the mono sum x the pre-gain
// through a tube preamp (then x the post-gain), one rotor (Rotor: the Ossiter's the shared rotor
// with both of its inputs the preamp's output, the BV's its own drum rotor), Drovin 1x10
// cabinets on both sides (or the rotor outputs through a 6 kHz low-pass), a treble filter per side
// (the type's) and the rotor-rate amplitude modulation of the two sides (opposite directions)
// times the level.
//
// Speed: ramps 0.9 s up and 3 s down and a 1 s brake (scaled 1/3..3 by Ramp); the switch
// selects fast; with dynamics on, an envelope above the sensitivity threshold also does. The speed,
// ramp, sensitivity and pedal controls are clamped (0..1, a NaN as 0), and so is Level (-60..0 dB);
// the drive, the tone and the high cut go on along their laws. Refused, the last setting kept: a NaN
// drive or level, an Ossiter tone below 0 Hz, past the float range or NaN, and a BV high cut below
// 0 Hz, from half the sample rate up or NaN (see the setters). One owner thread; process allocates,
// locks, logs and throws nothing.
template <class TrebleFilter, class Rotor> class TorvaneBaffle {
public:
    TorvaneBaffle(const TorvaneBaffle&) = delete;
    TorvaneBaffle& operator=(const TorvaneBaffle&) = delete;

    // One block of the block size; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The envelope and the speed buffer from the mono block, sample by sample.
    void updateRotorSpeed(const float* mono);

    void setBrake(bool brake);
    // The input-level speed-up (the type's own setter calls it).
    void setDynamics(bool enabled);

    // ((rotor position - 3.2) / 0.1875 + 1) x 0.5: 0..1 over a turn.
    float getDrumPosition() const;
    float getSpeed() const { return currentSpeed_; }
    // The treble filters' cutoff target (Hz), as the tone or high-cut setter left it.
    float getTrebleTarget() const { return trebleHz_.getTarget(); }
    // The output level's target, a linear gain.
    float getLevelTarget() const { return level_.getTarget(); }
    bool isFast() const { return fastIndicator_; }
    // The rotor outputs' low-passed copies (left, right) and the envelope level above which the
    // input counts as loud.
    const OnePoleLpf& getCopyLowPass(int side) const { return noCabinet_[side != 0]; }
    float getThreshold() const { return threshold_; }
    // The speed ramp (0) and the brake ramp (1).
    const LinearRamp& getSpeedRamp(int which) const { return which == 0 ? ramp_ : brakeRamp_; }
    // 0 tone and 1 level (once a block).
    const SmoothedValue& getSmoother(int which) const { return which == 0 ? trebleHz_ : level_; }
    // The envelope follower, the stereo rotation oscillator and the gain after the preamp, as built.
    const AttackReleaseGain& getEnvelopeFollower() const { return envelopeFollower_; }
    const LfoSine& getOutputRotation() const { return outputRotation_; }
    float getPostGain() const { return TorvaneBaffleVoicing<Rotor>::kPostGain; }
    // The gain in front of the preamp and the preamp, as built or last set.
    float getPreGain() const { return preGain_; }
    const StudioTubePreamp& getPreamp() const { return preamp_; }
    // The rotor as its settings left it.
    const Rotor& getRotor() const { return rotor_; }
    // The glides: the speaker mixes' (left, right) shared coefficient, a sample; the treble cutoff's
    // and the level's weights of their targets, a block. And the treble filters (left, right).
    float getSpeakerMixCoefficient(int side) const { return paths_[side != 0].getCoefficient(); }
    float getTrebleGlideWeight() const { return trebleHz_.getInputWeight(); }
    float getLevelGlideWeight() const { return level_.getInputWeight(); }
    const TrebleFilter& getTrebleFilter(int side) const { return treble_[side != 0]; }

protected:
    struct Voicing {
        float slowHz;
        float fastHz;
        float levelStart;  // linear
        float trebleStart; // Hz
        float preGain;
        float pedalSlowHz; // the pedal mode's slow speed as built
    };
    TorvaneBaffle(const Voicing& voicing, int blockSize, float sampleRate, std::array<TrebleFilter, 2> treble);
    ~TorvaneBaffle() = default;

    void setDriveGain(float x, bool immediate); // the preamp's gain, with the debug record
    void setRampKnob(float x);
    void setLevelDb(float db, bool immediate);
    void setCabinetPath(bool cabinet);
    void setSlowSpeed(float hz);
    void setFastSpeed(float hz);
    // The ramp at slow (false) or fast (true) at once.
    void jumpRamp(bool fast) { ramp_.setValue(fast ? 1.0f : 0.0f); }
    void setSensitivityThreshold(float threshold) { threshold_ = threshold * inputGain_; }
    void setFastSwitch(bool fast) { fast_ = fast; }
    void setPedalEnabled(bool enabled);
    // The pedal's slow end: the point x of the way from the slow to the fast speed, set at once.
    void setPedalPosition(float x);
    // The treble filters' cutoff target (Hz).
    void setTrebleTarget(float hz, bool immediate) { trebleHz_.setTarget(hz, immediate); }
    void setPreGainValue(float gain) { preGain_ = gain; }
    float sampleRate() const { return sampleRate_; }

private:
    // Fields in the order of the single-rotor cabinet's members: the two-rotor cabinets' order with
    // one rotor. The BV cabinet's block process uses the same members and fixes no order of its
    // own, so this one serves both types.
    int blockSize_;
    float sampleRate_;
    float inputGain_ = 1.0f;
    // The rotor's two channels, their two low-passed copies, the mono input, the envelope and the
    // speeds: the single-rotor cabinet's seven. The BV cabinet's block process reads six of them
    // (no envelope block) and no step of either type reads an eighth, so the seven serve both.
    // The envelope block follows the two-rotor cabinets, which write it each sample and read it
    // nowhere else.
    std::vector<float> left_, right_, leftLow_, rightLow_, mono_, envelope_, speeds_;
    // Speeds (Hz): normal mode ramp x range + base (the slow speed, range fast - slow); braking
    // brake ramp x the construction fast speed; pedal mode ramp x pedal range + pedal base.
    float slowSpeed_;
    float fastSpeed_;
    float pedalSlow_;
    float pedalFast_;
    float range_;
    float base_;
    float brakeSpeed_;
    float pedalRange_;
    float pedalBase_;
    float currentSpeed_;
    float threshold_ = 0.3f;
    bool fast_ = false;
    bool brake_ = false;
    bool dynamics_ = false;
    bool pedal_ = false;
    bool fastIndicator_ = false;
    Rotor rotor_;
    // The studio tube preamp unit's own class (level 4.2426 here), which the common library
    // compiles for the cabinets.
    StudioTubePreamp preamp_;
    std::array<CabSimDrovin1x10, 2> cabinets_;
    LinearRamp ramp_;
    LinearRamp brakeRamp_;
    AttackReleaseGain envelopeFollower_;
    // Two smoothers, the tone and the level, once a block. The pedal has none: the cabinets' own
    // member lists hold none, and its speed is set from the position at once.
    SmoothedValue trebleHz_;
    SmoothedValue level_;
    // Left, right: (no cabinet, cabinet), the speaker mixes' gain pairs; the block cross-fades each
    // side with the pair's own mix, the step a SmoothedGainPair runs as its process.
    std::array<SmoothedPair, 2> paths_;
    std::array<OnePoleLpf, 2> noCabinet_;
    std::array<TrebleFilter, 2> treble_;
    LfoSine outputRotation_;
    TaperPiecewiseLinear rampCurve_;
    // After the listed members: the gain in front of the preamp (4; the BV's is settable).
    float preGain_;

protected:
    Rotor& rotor() { return rotor_; }
};

// The Ossiter: slow 0.67 Hz, fast 5.67 Hz, x 4 in front of the preamp, a tone one-pole
// (500..10000 Hz) per side, Voicing choosing the cabinets or the 6 kHz path, the level starting
// at -3 dB; the switch never jumps the ramp and no control enables dynamics. The tone and the
// switch take the init flag, in the setter forms every rotary type shares, and do not honour it:
// the tone glides and the ramp runs on init too, so a loaded preset brings the rotor round to its
// speed as a turned switch does.
class TorvaneOssiter final : public TorvaneBaffle<OnePoleLpf, RotorModel> {
public:
    TorvaneOssiter(int blockSize, float sampleRate);

    void setDrive(float x, bool immediate) { setDriveGain(x, immediate); }
    void setSlowTarget(float x);
    void setFastTarget(float x);
    void setTone(float x, bool immediate);
    void setSensitivity(float x);
    void setRamp(float x) { setRampKnob(x); }
    void setSlowFast(bool fast, bool /*immediate*/) { setFastSwitch(fast); }
    void setExpressionPedalEnabled(bool enabled) { setPedalEnabled(enabled); }
    void setExpressionPedal(float x, bool immediate);
    void setLevel(float db, bool immediate) { setLevelDb(db, immediate); }
    void setVoicing(bool cabinet) { setCabinetPath(cabinet); }
};

// The BV Ossiter: slow 1.34 Hz, fast 5.67 Hz, a settable pre-gain (4) and x 4.5704226 after the
// preamp, a high-cut state-variable low-pass (500 + 14500 x "t30"(1 - x) Hz, from 1000 Hz) per
// side, always the cabinets, the level starting at 0.5; its own drum rotor (BVTorvaneRotor), which
// takes every speed down to a standstill; the switch jumps the ramp on the unit's init, the drive
// always glides.
class BVTorvaneOssiter final : public TorvaneBaffle<SVLpf, BVTorvaneRotor> {
public:
    BVTorvaneOssiter(int blockSize, float sampleRate);

    void setDrive(float x, bool immediate);
    // The speed targets, the sensitivity and the ramp take the value alone, as on every rotary type
    // of this algorithm family: a flag would select nothing here, since none of the four values is
    // smoothed (the ramps themselves carry every speed change).
    void setSlowTarget(float x);
    void setFastTarget(float x);
    // 500 + 14500 x "t30"(1 - x) Hz along the law as given, past 0..1 too; a cutoff the high cuts
    // cannot hold (see the setter) is refused and the last target kept.
    void setHighCut(float x, bool immediate);
    void setSensitivity(float x);
    void setRamp(float x);
    void setEnableDynamics(bool enabled) { setDynamics(enabled); }
    void setSlowFast(bool fast, bool immediate);
    // The pedal mode, which no unit control reaches: as built its pair is 0.67 Hz up to the
    // construction fast speed, 5.67 Hz.
    void setExpressionPedalEnabled(bool enabled) { setPedalEnabled(enabled); }
    void setExpressionPedal(float x, bool immediate);
    void setLevel(float db, bool immediate) { setLevelDb(db, immediate); }
    void setPreGain(float gain) { setPreGainValue(gain); }

private:
    StandardTaper highCutTaper_;
};

extern template class TorvaneBaffle<OnePoleLpf, RotorModel>;
extern template class TorvaneBaffle<SVLpf, BVTorvaneRotor>;

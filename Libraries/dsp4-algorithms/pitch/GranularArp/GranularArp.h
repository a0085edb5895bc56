#pragma once

#include "delay/common/GranularLayers.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// Granular arpeggiator: the layered granular engine records every note (from its onset) into up
// to four layers that replay it as grains, each grain pitched by the next step of an arpeggio
// (a scale or chord walked up, down or at random over an octave range, plus a transposition, a
// base speed and an optional random speed of 0.5x, 1x or 2x). The layers loop the step time and
// its successive fractions by the time divider, spread over the stereo field. The voices hold
// each note until the next one; "Steps" limits how many grains of a note sound.
//
// The arm switch feeds the engine the input or silence (it keeps playing what it holds); the
// dry path is unaffected. Dry and wet follow the flat-middle "t35" mix law (both 1 at mix 0.5),
// 3.2 ms smoothers stepped once a block; both start at 0 until the first mix.
//
// Setters clamp to the controls' ranges; a NaN is ignored. Construction allocates the engine (a
// control thread); afterwards one owner thread, and process allocates, locks and logs nothing.
class GranularArp {
public:
    static constexpr int kLayers = 4;
    static constexpr int kUnlimitedSteps = 2147483647;

    GranularArp(int blockSize, float sampleRate, float maxLoopSeconds);

    // One block of blockSize samples per buffer; in place allowed.
    void process(float* inL, float* inR, float* outL, float* outR);

    void setArm(bool value) { armed_ = value; }
    // 1 to 4; anything not above 0 is one layer.
    void setNumLayers(int value, bool immediate);
    // Time divider 1 to 13: 1.0 to 4.0 in quarters.
    void setDivision(int value, bool immediate);
    // 1 to 16 grains a note; 17 and above sound every grain.
    void setSteps(int value);
    void setArpScale(int value);
    void setArpDirection(int value);
    void setArpRange(int value);
    // -24 to 24 semitones on every step.
    void setPitchShift(int value);
    // -2 to 3: base speed 0.125x to 4x.
    void setSpeed(int value);
    // 0 to 1, the knob alone: the engine stores the weight in every layer at once, with no glide for
    // an init flag to skip, so the unit's speed-randomization handlers hand on the value alone (its
    // layer, division, mix and spread handlers pass their init flag, which those setters act on).
    void setSpeedRandomization(float value);
    void setReverse(bool value);
    void setStereoWidth(float value, bool immediate);
    // The step time after tempo sync, 0 to 1 s.
    void setSyncTime(float seconds, bool immediate);
    void setMix(float value, bool immediate);

    const GranularLayers& engine() const { return engine_; }
    bool isArmed() const { return armed_; }
    float getDryTarget() const { return dry_.getTarget(); }
    float getWetTarget() const { return wet_.getTarget(); }

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    GranularLayers engine_;
    SmoothedValue dry_;
    SmoothedValue wet_;
    MNTaper mixLaw_;
    bool armed_ = true;
};

#pragma once

#include <cmath>
#include <vector>

#include "delay/Doubler/Doubler.h"
#include "dsp4-math/DelayRing.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnsetDetector.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// What the band-voice synthesisers share around their voices: the block-rate gains (dry and wet
// by the flat-middle "t35" law, the attack make-up, the spread make-up, the "t30" master), the
// pitch wheel (half to double, gliding 32 ms at the block rate) and the doubler that widens the
// voices' sum. Every smoother starts at 0, so a fresh synthesiser fades in unless a setter jumps
// it. Knobs go to their laws unchanged, out of range too; a setting whose gain would not be finite
// is ignored (the pitch wheel's taper holds its position to 0..1 itself).
class SynthOutputStage {
public:
    // The gains of one block, each smoother advanced once.
    struct Gains {
        float dry;
        float wet;
        float attack;
        float spread;
        float master;
        float pitchWheel;
    };

    SynthOutputStage(int blockSize, float sampleRate);

    Gains advance();
    // One synthesised sample z (after the make-up and wet gains) widened and mixed with the dry
    // inputs.
    void mix(const Gains& g, float z, float inL, float inR, float& outL, float& outR) {
        float l = 0.0f;
        float r = 0.0f;
        doubler_.processSample(z, z, l, r);
        outL = (g.dry * inL + g.spread * l) * g.master;
        outR = (g.dry * inR + g.spread * r) * g.master;
    }
    // mix over n samples (at most the block size) of z, bit for bit: the doubler runs over the
    // block first. The outputs may be the inputs.
    void mixBlock(const Gains& g, const float* z, const float* inL, const float* inR, float* outL, float* outR, int n);

    void setMix(float value, bool immediate);
    // The doubler's spread; up to 0.15 its wet level rises from 0 while the make-up falls from
    // 1.41 to 1.
    void setSpread(float value, bool immediate);
    void setMasterVolume(float value, bool immediate);
    void setPitchWheel(float value, bool immediate);
    // The make-up for an attack of `attackSec` (0.001 to 5 s): 1 to 1.67.
    void setAttackMakeUp(float attackSec);

    float getDoublerWet() const { return doublerWet_; }
    float getSpreadTarget() const { return spread_.getTarget(); }
    float getAttackTarget() const { return attack_.getTarget(); }
    float getDryTarget() const { return dry_.getTarget(); }
    float getWetTarget() const { return wet_.getTarget(); }
    float getMasterTarget() const { return master_.getTarget(); }
    float getPitchWheelTarget() const { return pitchWheel_.getTarget(); }

private:
    MNTaper mixTaper_;
    StandardTaper volumeTaper_;
    SmoothedValue dry_;
    SmoothedValue wet_;
    SmoothedValue attack_;
    SmoothedValue spread_;
    SmoothedValue master_;
    Doubler doubler_;
    std::vector<float> doubledL_;
    std::vector<float> doubledR_;
    float doublerWet_ = 1.0f;
    TaperPiecewiseLinear pitchWheelTaper_;
    SmoothedValue pitchWheel_;
};

// The freeze's pick detector: the mono input delayed by 0.25 s into a fast/slow onset follower.
// step reports an onset of the delayed input; the owner restarts its frozen voices when its
// retrigger flag is set. Allocated by the constructor; step allocates nothing.
class SynthOnsetRetrigger {
public:
    SynthOnsetRetrigger(int blockSize, float sampleRate);

    bool step(float x) { return detector_.process(std::fabs(delay_.step(x))); }

private:
    OnsetDetector detector_;
    DelayRing delay_;
};

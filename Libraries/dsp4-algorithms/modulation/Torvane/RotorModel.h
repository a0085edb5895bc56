#pragma once

#include <limits>

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// One rotating loudspeaker of a rotary cabinet: the mono sum goes into a 51 ms line read by two
// taps whose delays swing 3.2 ms +- depth with the rotation (Doppler), the second tap ahead by
// the phase setting; each tap is low-passed with a cutoff sweeping 700..7700 Hz once a turn
// (retuned once per block), scaled by a level modulator 0.71397..0.99397, fed back into the line
// and mixed with the dry input (tap 0 to the left, tap 1 to the right). The level and tap
// modulators are the library's parabolic sine oscillators (LfoSine), whose peak is 0.99941533, not
// 1: the levels actually swing 0.71405185..0.99388815 and the taps 3.2 +- 0.3748 ms, about 8e-5
// inside the round figures of a true sine. The rotor keeps the shared oscillator, like every other
// modulated unit, rather than a second, exact sine for this one swing.
//
// Two ways to drive it. process turns the rotor at its own rate (setRate, setPeriodMs), glided
// per sample with a 0.5 Hz smoother, and leaves the level modulators out. processRotary takes the
// rotation speed per sample from the owner (the rotary cabinets, which ramp it themselves); a
// speed not above 0.0001 Hz leaves the oscillators and the taps where they were. Depth, feedback,
// phase and mix are smoothed once per block in both. One owner thread; neither process allocates,
// locks or throws. The rotor bounds no tap itself: a swing deep enough to carry a tap past the
// 51 ms line (a depth above about 31.9) is held at the line's end by the line, which logs each
// such tap; within the line nothing logs.
//
// The rotor owns its six oscillators (the two tap delays, the two cutoffs, the two levels) as
// members, tap 0's delay first. The rotary cabinets know the class as RotorModel (the alias
// below). The BV cabinet turns a drum rotor of its own, BVTorvaneRotor, which is itself its first
// oscillator.
class TorvaneRotor {
public:
    TorvaneRotor(float sampleRate, int blockSize);

    // One block at the rotor's own rate, without the level modulators. Outputs may alias the
    // inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // One block; speedHz[i] is the rotation of sample i. Outputs may alias the inputs.
    void processRotary(const float* inL, const float* inR, float* outL, float* outR, const float* speedHz);

    // mode 1 jumps the smoother to the target; any other mode glides to it. The cabinets set
    // their rotors' feedback, tap-B phase and wet share through setFdbkLvl, setLRPhase and
    // setWetLvl.
    void setDepth(float depth, int mode);      // swing 1.5 x depth ms
    void setFdbkLvl(float feedback, int mode); // coefficient -0.7 x feedback
    void setLRPhase(float phase, int mode);    // 90 x phase degrees
    void setWetLvl(float wet, int mode);       // "t30" taper of the position
    void setRate(float hz, int mode);
    // Rate = 1000 / period, always glided. A period that gives no finite rate (0, or NaN) is
    // ignored.
    void setPeriodMs(float periodMs);
    float getRate() const { return rateHz_; }

    // Where the rotor stands in its turn: tap A's delay (ms), 3.2 +- the main oscillators' swing.
    float getPosition() const { return delay0Ms_; }
    float getTapDelayA() const { return delay0Ms_; }
    float getTapDelayB() const { return delay1Ms_; }
    // Read-only views of the settings the block steps towards, and of the cutoff oscillators.
    float getDepthMs() const { return depth_.getTarget(); }
    float getFeedbackCoefficient() const { return feedback_.getTarget(); }
    const Lfo& getCutoffModulator(int tap) const { return tap == 0 ? filterMod0_ : filterMod1_; }
    // The tone filters' weight of their input, as the block's cutoffs last tuned them.
    float getToneWeight(int tap) const {
        return tap == 0 ? tapFilter0_.getInputWeight() : tapFilter1_.getInputWeight();
    }
    // The tap-delay oscillators; their swing is the depth from the first block on.
    const Lfo& getDelayModulator(int tap) const { return tap == 0 ? delayMod0_ : delayMod1_; }
    const ConstFractDelay& getLine() const { return line_; }
    // The block-rate controls' smoothers: 0 depth, 1 feedback, 2 phase, 3 mix.
    const SmoothedValue& getControlSmoother(int which) const {
        return which == 0 ? depth_ : which == 1 ? feedback_ : which == 2 ? phase_ : mix_;
    }

private:
    struct BlockControls {
        float feedback;
        float mix;
    };
    // Steps the per-block smoothers and retunes the oscillators and the tone filters.
    BlockControls beginBlock();
    // The next tap delays from the delay oscillators, placed on the line.
    void moveTaps();
    // One sample through the line and the tone filters; the filtered taps.
    void stepLine(float left, float right, float feedback, float& tapA, float& tapB);

    LfoSine delayMod0_;
    LfoSine delayMod1_;
    LfoSine filterMod0_;
    LfoSine filterMod1_;
    LfoSine levelMod0_;
    LfoSine levelMod1_;
    ConstFractDelay line_;
    float sampleRate_;
    float rateHz_ = 0.25f;
    float delay0Ms_ = 0.0f;
    float delay1Ms_ = 0.0f;
    float inputGain_ = 1.2f;
    float previous0_ = 0.0f;
    float previous1_ = 0.0f;
    float oscillatorOffsetMs_ = 3.2f;
    OnePoleLpf tapFilter0_;
    OnePoleLpf tapFilter1_;
    SmoothedValue rate_;
    SmoothedValue depth_;
    SmoothedValue feedback_;
    SmoothedValue phase_;
    SmoothedValue mix_;
    StandardTaper mixTaper_;
    int blockSize_;
    // A cache, not part of the rotor's model, so it follows the rotor's members: the speed
    // processRotary last gave all six oscillators (NaN when another path retuned them since). A
    // speed that repeats it leaves their tuning as it is, the same bits as setting it again, and
    // keeps the six retunings out of every sample of a steady rotation.
    float rotarySpeed_ = std::numeric_limits<float>::quiet_NaN();
};

// The rotary cabinets' name for the rotor.
using RotorModel = TorvaneRotor;

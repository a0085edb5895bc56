#pragma once

#include <limits>

#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The drum rotor of the BV rotating-baffle cabinet (BVTorvaneOssiter): the mono signal x 1.2 plus
// the fed-back outputs goes into a 51 ms line read by two taps whose delays swing 3.2 ms +- the
// depth with the rotation (Doppler), tap B ahead by the phase setting; each tap is low-passed with
// a cutoff sweeping 4200 +- 3500 Hz once a turn (retuned once per block) and scaled by a tremolo
// 0.85397 +- 0.14; those products are fed back and mixed with the dry signal (A, B).
//
// The rotor is itself the oscillator of tap A's delay and owns the five others. Every sample hands
// all six the owner's speed, however slow, 0 Hz included: the rotor comes to rest with the
// cabinet's brake. The shared rotor of the other rotary cabinets (RotorModel) holds its
// oscillators below 0.0001 Hz; this cabinet's drum rotor does not, so that the BV cabinet's
// brake brings the drum to a full stop.
//
// Setters between blocks, with the shared rotor's mappings; depth, feedback, phase and mix are
// smoothed once per block. One owner thread; process allocates, locks, logs and throws nothing.
class BVTorvaneRotor : private LfoSine {
public:
    BVTorvaneRotor(float sampleRate, int blockSize);

    // One block of the block size: m into the outputs A and B; speedHz[i] is the rotation of
    // sample i. The outputs may alias m.
    void process(const float* m, float* outA, float* outB, const float* speedHz);

    // immediate jumps the smoother to the target.
    void setDepth(float depth, bool immediate);      // swing 1.5 x depth ms
    void setFdbkLvl(float feedback, bool immediate); // coefficient -0.7 x feedback
    void setLRPhase(float phase, bool immediate);    // 90 x phase degrees
    void setWetLvl(float wet, bool immediate);       // "t30" taper of the position
    // There is no rate setter: the rotor has no rate of its own, its speed comes with every sample.

    // Where the rotor stands in its turn: tap A's delay (ms), 3.2 +- the swing.
    float getPosition() const { return tapDelayA_; }
    float getTapDelayA() const { return tapDelayA_; }
    float getTapDelayB() const { return tapDelayB_; }
    // The swing of the two delay oscillators (ms): as built 2.5, then the depth smoother's value
    // from the first block on.
    float getSwingMs() const { return getAmplitude(); }

private:
    using LfoSine::process;
    void tune(float hz);

    LfoSine quadrature_;
    LfoSine cutoffA_;
    LfoSine cutoffB_;
    LfoSine tremoloA_;
    LfoSine tremoloB_;
    ConstFractDelay line_;
    float sampleRate_;
    float tapDelayA_ = 0.0f;
    float tapDelayB_ = 0.0f;
    float inputGain_ = 1.2f;
    float previousA_ = 0.0f;
    float previousB_ = 0.0f;
    OnePoleLpf lowPassA_;
    OnePoleLpf lowPassB_;
    SmoothedValue depth_;
    SmoothedValue feedback_;
    SmoothedValue phase_;
    SmoothedValue mix_;
    int blockSize_;
    // The mix's taper, and the speed the oscillators were last tuned to (NaN before the first): the
    // tuning is a function of the speed alone, so a repeated speed leaves it as it is, which keeps
    // twelve divisions a sample out of a steady rotation.
    StandardTaper mixTaper_;
    float tunedHz_ = std::numeric_limits<float>::quiet_NaN();
};

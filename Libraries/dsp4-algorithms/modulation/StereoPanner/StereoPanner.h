#pragma once

#include <vector>

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LfoTransform.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Auto-panner: each channel is scaled by the square root of its own oscillator (the right one by
// 1 - the oscillator), an equal-power pan with a make-up of 1.413, so at depth 0 both channels
// pass at 0.9991. The oscillator rate glides between a primary and a secondary rate along a
// linear ramp, pushed towards the secondary rate by a switch or, with dynamics on, by the
// channel's level (a 10 ms / 500 ms follower) exceeding the sensitivity's threshold. The shape
// runs from triangle (mode 0) through sine (1) to square (2).
//
// Controls: rates 0.5..10.5 Hz (a value not above 0.5, NaN included, is 0.5), depth,
// sensitivity and ramp 0..1 (limited, NaN taken as 0), mode 0..2. Every setter takes the value
// and the init flag; only the depth glides (once per channel call, at the block rate), and the
// other setters apply their value at once and leave the flag unused. The two channels keep
// their own followers, ramps and oscillators and are run one call each, left (0) then right (1).
// Built for one block size and sample rate; one owner thread; processChannel allocates, locks
// and logs nothing.
class StereoPanner {
public:
    static constexpr float kMinRateHz = 0.5f;
    static constexpr float kMaxRateHz = 10.5f;
    // The make-up of the pan law, a double: the law's product runs in double and rounds once.
    static constexpr double kMakeUp = 1.413;

    StereoPanner(int blockSize, float sampleRate);

    // blockSize samples of one channel (0 left, 1 right) from in into out (may be the same). The
    // input block is first scaled in place by the input gain.
    void processChannel(float* in, float* out, int channel);

    // Each setter takes the value and the init flag (the unit's init handlers pass it set, its set
    // handlers clear); only the depth uses the flag, the others apply the value at once. The mode
    // and the two switches have nothing to glide, so the unit hands them their value alone and the
    // flag stands at false.
    void setRate(float hz, bool immediate);
    void setSecondaryRt(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setMode(int mode, bool immediate = false);
    void setRamp(float knob, bool immediate);
    void setSensitivity(float knob, bool immediate);
    void setEnableDynamics(bool on, bool /*immediate*/ = false) { enableDynamics = on; }
    void setRtOneOrTwo(bool on, bool /*immediate*/ = false) { rtOneOrTwo = on; }

    float getThreshold() const { return threshold; }
    bool getEnableDynamics() const { return enableDynamics; }
    float getRateBase() const { return rateBase; }
    float getRateSpan() const { return rateSpan; }
    float getRampValue(int channel) const { return ramps[channel == 0 ? 0u : 1u].getValue(); }
    // A channel's oscillator, as built or as its last block left it.
    const LfoTransform& getLfo(int channel) const { return lfos[channel == 0 ? 0u : 1u]; }

    float getSampleRate() const { return sampleRate; }

private:
    int blockSize;
    float sampleRate;
    float inputGain = 1.0f;
    float rate1 = 0.5f;
    float rate2 = 10.5f;
    float threshold = 0.015f;
    bool aboveThreshold = false;
    float rateBase = 0.5f;
    float rateSpan = 10.0f;
    bool rtOneOrTwo = false;
    bool enableDynamics = false;
    std::vector<AttackReleaseGain> followers; // two, left then right
    std::vector<LfoTransform> lfos;
    std::vector<LinearRamp> ramps;
    SmoothedValue depth;
    TaperPiecewiseLinear rampTaper;
};

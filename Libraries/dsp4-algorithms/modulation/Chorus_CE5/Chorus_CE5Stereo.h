#pragma once

#include <vector>

#include "dsp4-math/EqualPowerMixTaper.h"
#include "modulation/Chorus_CE5/ChorusCE5Core.h"

// The curve-mapped chorus on two channels whose oscillators the width control sets up to 180
// degrees apart (ChorusCE5Core.h tells the model). Index 0 of each channel vector is the left
// channel, 1 the right.
class Chorus_CE5Stereo {
public:
    Chorus_CE5Stereo(int blockSize, float sampleRate);

    // blockSize samples per buffer: the left pass, then the right; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // Both passes from one input, which must not be outL (the right pass reads it after the left).
    void processMonoIn(const float* in, float* outL, float* outR);
    // One channel pass of channel k (0 left, 1 right): every smoother takes a step, so the right
    // pass sees values one step further on than the left.
    void processChannel(const float* in, float* out, int k);

    void setMix(float knob, bool immediate) { chorusce5::setMix(mix, knob, immediate); }
    void setRate(float hz, bool) { chorusce5::setRate(rate, hz); }
    void setRateNormalized(float position, bool immediate) { chorusce5::setRateNormalized(rate, position, immediate); }
    void setDepth(float knob, bool immediate) { chorusce5::setDepth(depth, knob, immediate); }
    void setHighpassFilter(float knob, bool immediate) {
        chorusce5::setCorner(highPassHz, highPassCurve, knob, immediate);
    }
    void setLowpassFilter(float knob, bool immediate) { chorusce5::setCorner(lowPassHz, lowPassCurve, knob, immediate); }
    void setWidth(float knob, bool immediate) { chorusce5::setWidth(width, knob, immediate); }

    int getMaxDelay() const { return maxDelay; }
    int getMinDelay() const { return minDelay; }
    // The delay of channel k's last sample, in samples, worked out as the block forms it from the
    // rate and depth smoothers' current values and the oscillator's last value: exact for the right
    // channel; for the left one, while the rate or depth glides, the smoothers stand a step on from
    // the values its pass took (the same once they hold still).
    float getDelaySamples(int k) const {
        return depthScaleCurve.calc(rate.getCurrent()) *
               (delayCurve.calc(oscillators[k == 0 ? 0 : 1].valueAtRunningPhase()) * depth.getCurrent());
    }
    // The smoothed rate position, depth and width (degrees) the next channel pass starts from.
    float getRatePosition() const { return rate.getCurrent(); }
    float getDepth() const { return depth.getCurrent(); }
    // The filter corners the knobs last asked for, in Hz.
    float getHighPassTargetHz() const { return highPassHz.getTarget(); }
    float getLowPassTargetHz() const { return lowPassHz.getTarget(); }
    // The mix and corner smoothers, stepped once a block.
    const SmoothedValue& getMixSmoother() const { return mix; }
    const SmoothedValue& getHighPassSmoother() const { return highPassHz; }
    const SmoothedValue& getLowPassSmoother() const { return lowPassHz; }
    float getWidthDegrees() const { return width.getCurrent(); }

private:
    [[maybe_unused]] float sampleRate;
    [[maybe_unused]] float halfSampleRate;
    int blockSize;
    int maxDelay;
    int minDelay;
    SmoothedValue mix;
    SmoothedValue rate;
    SmoothedValue depth;
    SmoothedValue highPassHz;
    SmoothedValue lowPassHz;
    SmoothedValue width;
    // The law object, kept in its place; the block forms the law itself (chorusce5::mixGains).
    [[maybe_unused]] EqualPowerMixTaper mixLaw;
    TaperPiecewiseLinear rateCurve;
    TaperPiecewiseLinear delayCurve;
    TaperPiecewiseLinear highPassCurve;
    TaperPiecewiseLinear lowPassCurve;
    TaperPiecewiseLinear depthScaleCurve;
    std::vector<LfoSine> oscillators;
    std::vector<FractionalDelay> delays;
    std::vector<OnePoleLag> highPasses;
    std::vector<OnePoleLpf> lowPasses;
};

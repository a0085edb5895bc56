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
    // The delay of channel k's last sample, in samples.
    float getDelaySamples(int k) const { return lastDelays[k == 0 ? 0 : 1]; }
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
    // Each channel's delay at its pass's last sample, kept after the chorus's own fields for
    // getDelaySamples. The left value cannot be worked out from the state above once the block is
    // done: the right pass steps the rate and depth smoothers on past the values the left pass took,
    // and a smoother's step cannot be undone exactly in float, so while they glide the left delay is
    // lost. The block writes them and never reads them.
    float lastDelays[2] = {0.0f, 0.0f};
};

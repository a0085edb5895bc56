#pragma once

#include <vector>

#include "dsp4-math/EqualPowerMixTaper.h"
#include "modulation/Chorus_CE5/ChorusCE5Core.h"

// The curve-mapped chorus on one channel (ChorusCE5Core.h tells the model); the unit writes its
// mono input into the input buffer.
class Chorus_CE5Mono {
public:
    Chorus_CE5Mono(int blockSize, float sampleRate);

    // One block from in into out (in place allowed).
    void process(const float* in, float* out);

    void setMix(float knob, bool immediate) { chorusce5::setMix(mix, knob, immediate); }
    void setRate(float hz, bool) { chorusce5::setRate(rate, hz); }
    void setRateNormalized(float position, bool immediate) { chorusce5::setRateNormalized(rate, position, immediate); }
    void setDepth(float knob, bool immediate) { chorusce5::setDepth(depth, knob, immediate); }
    void setHighpassFilter(float knob, bool immediate) {
        chorusce5::setCorner(highPassHz, highPassCurve, knob, immediate);
    }
    void setLowpassFilter(float knob, bool immediate) { chorusce5::setCorner(lowPassHz, lowPassCurve, knob, immediate); }

    float* getInputBuffer() { return input.data(); }
    int getMaxDelay() const { return maxDelay; }
    int getMinDelay() const { return minDelay; }
    // The delay of the last sample, in samples, worked out as the block forms it from the rate and
    // depth the block took (still the smoothers' current values) and the oscillator's last value;
    // a setter called with the immediate flag since the block moves what it reports.
    float getDelaySamples() const {
        return depthScaleCurve.calc(rate.getCurrent()) *
               (delayCurve.calc(oscillator.valueAtRunningPhase()) * depth.getCurrent());
    }
    // The smoothed rate position and depth the next block starts from.
    float getRatePosition() const { return rate.getCurrent(); }
    float getDepth() const { return depth.getCurrent(); }
    // The filter corners the knobs last asked for, in Hz.
    float getHighPassTargetHz() const { return highPassHz.getTarget(); }
    float getLowPassTargetHz() const { return lowPassHz.getTarget(); }
    // The mix and corner smoothers, stepped once a block.
    const SmoothedValue& getMixSmoother() const { return mix; }
    const SmoothedValue& getHighPassSmoother() const { return highPassHz; }
    const SmoothedValue& getLowPassSmoother() const { return lowPassHz; }
    // The sweep oscillator's rate, as the last block set it.
    float getOscillatorHz() const { return oscillator.getFreq(); }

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
    // The law object, kept in its place; the block forms the law itself (chorusce5::mixGains).
    [[maybe_unused]] EqualPowerMixTaper mixLaw;
    TaperPiecewiseLinear rateCurve;
    TaperPiecewiseLinear delayCurve;
    TaperPiecewiseLinear highPassCurve;
    TaperPiecewiseLinear lowPassCurve;
    TaperPiecewiseLinear depthScaleCurve;
    LfoSine oscillator;
    FractionalDelay delay;
    OnePoleLag highPass;
    OnePoleLpf lowPass;
    std::vector<float> input;
};

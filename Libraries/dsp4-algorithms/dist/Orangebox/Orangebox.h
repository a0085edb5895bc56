#pragma once

#include <vector>

#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// A hard-clipping distortion: an input high-pass that rises from about 302 to 650 Hz with the
// gain, the gain stage into a hard limit and a steep rational clipping curve at three times the
// sample rate, a 15000 Hz treble roll-off, a one-knob three-band tone network and the output level
// in dB. Mono: the inputs are averaged and both outputs get the result.
//
// Gain and level are smoothed once per block from 0, so the pedal is silent until they are set. A
// gain or tone knob above 1 or below 0 is logged and replaced by the nearest end. A NaN knob fails
// both tests and goes on as it is: the "t10" taper gives NaN and min(1, NaN) is 1, so a NaN gain is
// full gain (the input high-pass at 650 Hz), and the tone network logs a NaN tone knob
// ("ctrl has invalid value = nan") and sits at position 0 (row 0); nothing is left NaN. A NaN
// level acts as 0 dB, as its gain would stay in the level smoother for good; the level is taken as
// it comes (one whose gain is not finite is ignored). setGain reads its two tapers ("t10" and
// "t20"), built once by the constructor, rather than building and freeing them on every call: a
// knob change reaches it on the owner's audio thread between two blocks, where a heap allocation
// can miss the block's deadline, so neither it nor process allocates. One owner thread.
class Orangebox {
public:
    Orangebox(int blockSize, float sampleRate, float inputLevel);

    void setGain(float knob, bool immediate);
    void setOutputLevel(float db, bool immediate);
    void setTone(float knob, bool immediate);
    // The smoothed values jump to their targets; the filters are cleared and the tone gains snap.
    void reset();

    // One block of blockSize samples.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);

    // Read-backs: the input high-pass as last tuned, the output low-pass, and the drive's factors
    // (the input scale, the drive multiplier and the gain into the clip limit).
    const OnePoleLag& getInputHighPass() const { return inputHighPass; }
    const OnePoleLpf& getOutputLowPass() const { return outputLowPass; }
    float getInputScale() const { return inputScale; }
    float getDriveScale() const { return driveScale; }
    float getClipPreGain() const { return kClipPreGain; }
    // The gain and level glides (stepped once a block) and the tone network.
    const SmoothedValue& getGainSmoother() const { return gainSmoother; }
    const SmoothedValue& getLevelSmoother() const { return levelSmoother; }
    const OneDli& getTone() const { return tone; }
    // The oversampler around the clip curve, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:
    // The clip curve's gain into its [-1, 1] limit and the gain after it; it runs over the
    // oversampled block.
    static constexpr float kClipPreGain = 3.1622777f; // 10^0.5
    static constexpr float kClipPostGain = 1.0f;       // 10^0

    int blockSize;
    int oversampledLength;
    float inputScale;
    float driveScale = 32.0f;
    SmoothedValue gainSmoother;
    SmoothedValue levelSmoother;
    UpDownSampler oversampler;
    OnePoleLag inputHighPass;
    OnePoleLpf outputLowPass;
    PolyShaper clipCurve;
    std::vector<float> upBuffer;
    std::vector<float> monoBuffer;
    // The five tone rows (low, mid and high gain, lower and upper corner), read by the tone network.
    const OneDli::Row* toneTable;
    OneDli tone;
    // The rate each tone change hands the tone network's calc.
    float sampleRate;
    // The gain's tapers, built once so that setGain allocates nothing.
    StandardTaper gainTaper;
    StandardTaper highPassTaper;
};

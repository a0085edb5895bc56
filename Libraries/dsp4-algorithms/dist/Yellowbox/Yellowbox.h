#pragma once

#include <vector>

#include "dist/common/RationalClipper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// A distortion: an exponential gain law that also raises an input high-pass (38 Hz at gain 0 to
// 600 Hz at 1), a DC blocker, fixed 15990 Hz low-passes before and after a hard-limited rational
// clipper run at three times the sample rate, and an output level in dB. Mono: the inputs are
// averaged and both outputs get the result.
//
// Gain and level are smoothed once per block from 0, so the pedal is silent until they are set. A
// gain knob above 1 or below 0 is logged and replaced by the nearest end; a NaN knob fails both
// tests and goes on as it is: "t10"(NaN) is NaN and min(1, NaN) is 1, so it is full gain (the input
// high-pass at 600 Hz) and nothing is left NaN. The level is taken as it comes; one whose gain is not a finite number (a NaN, +infinity, above
// about 770 dB) is refused, and -infinity dB is a gain of 0. One owner thread; process allocates
// nothing.
class Yellowbox {
public:
    Yellowbox(int blockSize, float sampleRate, float drive);

    void setGain(float knob, bool init);
    void setOutputLevel(float db, bool init);
    // The smoothed values jump to their targets; every filter is cleared.
    void reset();

    // One block of blockSize samples.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);
    // blockSize samples; out may equal in.
    void processBlock(const float* in, float* out);

    // Read-backs: the filters as built or last tuned, the drive's scale and pre-gain, and the gain and
    // the level where their smoothers stand.
    const OnePoleLag& getInputHighPass() const { return inputHighPass; }
    const OnePoleLag& getDcBlocker() const { return dcBlocker; }
    const OnePoleLpf& getInputLowPass() const { return inputLowPass; }
    const OnePoleLpf& getOutputLowPass() const { return outputLowPass; }
    float getDriveScale() const { return driveScale; }
    float getPreGain() const { return preGain; }
    float getGain() const { return gainSmoother.getCurrent(); }
    float getLevel() const { return levelSmoother.getCurrent(); }
    // The oversampler around the clipper, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:
    int blockSize;
    int processLength;
    int oversampledLength;
    float driveScale;
    SmoothedValue gainSmoother;
    SmoothedValue levelSmoother;
    float preGain = 16.0f;
    UpDownSampler oversampler;
    OnePoleLag inputHighPass;
    OnePoleLag dcBlocker;
    OnePoleLpf inputLowPass;
    OnePoleLpf outputLowPass;
    // 3 x block size samples, 0 dB in and out.
    RationalClipper clipper;
    std::vector<float> oversampledBuffer;
    std::vector<float> monoBuffer;
    float outputLevel = 1.0f;
    // The gain knob's exponential law ("t10"), built once with the pedal rather than on every gain
    // change: a taper keeps its curve on the heap, and the setter runs on the owner's processing
    // thread between blocks, where an allocation can stall the audio. Each call reads the same curve
    // a freshly built taper would.
    StandardTaper gainTaper;
};

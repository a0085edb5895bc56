#pragma once

#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// A treble booster with trim controls: a fixed 8000 Hz input low-pass, two "LowTrim" high-passes
// (20 to 200 Hz), then at three times the sample rate a 2136 Hz coupling high-pass and the gain into
// an inverting, asymmetric transistor curve; back at the sample rate a 30 Hz output coupling
// high-pass, two "HighTrim" low-passes (500 Hz to fs/2.1) and the output level in dB.
//
// Gain and level are smoothed once per block from 0, so the pedal is silent until they are set; the
// trims keep 10 Hz and 15000 Hz until theirs run. A knob above 1 or below 0 is logged and replaced
// by the nearest end. A NaN knob fails both tests: the gain and the high trim pass it on, and their
// laws keep it out of every state (min(1, NaN) is 1, full gain; the fast pole of a NaN cutoff is
// 2^-126, so the high-trim low-passes let everything through); the low trim takes it as 0, as the
// exact pole of a NaN cutoff is NaN and would stay in both high-passes for good. The level is taken
// as it comes; one whose gain is not a
// finite number (a NaN, +infinity, above about 770 dB) is refused, and -infinity dB is a gain of 0.
// The three knob tapers are built once by the constructor, so no setter allocates. One owner
// thread; process allocates nothing.
class Ranger {
public:
    // The input scale is a third argument beside the block size and rate that every drive takes: it
    // sets the drive into the transistor curve, so it belongs to the pedal's build. Its unit builds
    // it with 1.
    Ranger(int blockSize, float sampleRate, float inputScale);

    void setGain(float knob, bool immediate);
    void setHighTrim(float knob);
    void setLowTrim(float knob);
    void setOutputLevel(float db, bool immediate);
    // The smoothed values jump to their targets; every filter state is cleared.
    void reset();

    // One block of blockSize samples: the mono mix, processed once, to both outputs.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight);
    // The mono chain over blockSize samples; out may equal in.
    void process(const float* in, float* out);

    // Read-backs: the filters as built or last tuned, the drive's factors (the input scale and the
    // drive multiplier) and the gain and the level where their smoothers stand.
    const OnePoleLpf& getInputLowPass() const { return inputLowPass; }
    const OnePoleLag& getLowTrim(int which) const { return which == 0 ? lowTrim1 : lowTrim2; }
    const OnePoleLpf& getHighTrim(int which) const { return which == 0 ? highTrim1 : highTrim2; }
    const OnePoleLag& getInputCoupling() const { return inputCoupling; }
    const OnePoleLag& getOutputCoupling() const { return outputCoupling; }
    float getInputScale() const { return inputScale; }
    float getDriveMultiplier() const { return driveMultiplier; }
    float getGain() const { return gain.getCurrent(); }
    float getLevel() const { return level.getCurrent(); }
    const PiecewiseCubic& getCurve() const { return curve; }
    // The oversampler around the transfer curve, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:
    int blockSize;
    int oversampledLength;
    int sampleRate;
    float inputScale;
    SmoothedValue gain;
    SmoothedValue level;
    UpDownSampler oversampler;
    float driveMultiplier = 32.0f;
    std::vector<float> oversampled;
    std::vector<float> mono;
    OnePoleLpf inputLowPass;
    OnePoleLag lowTrim1;
    OnePoleLag lowTrim2;
    OnePoleLpf highTrim1;
    OnePoleLpf highTrim2;
    OnePoleLag inputCoupling;
    OnePoleLag outputCoupling;
    // The transistor curve: its offset, seven breakpoints and eight rows (copied from the library's
    // table; the curve reads them here), the oversampled samples it shapes per block, the curve.
    float curveOffset;
    float curveBreakpoints[PiecewiseCubic::kBreakpoints];
    float curveRows[PiecewiseCubic::kSegments][4];
    int oversampledCount;
    PiecewiseCubic curve;
    // The knobs' tapers ("t30" gain, "t10" high trim, "t20" low trim), built once with the pedal
    // rather than at each setter call: a taper keeps its curve on the heap, and the setters run on the
    // owner's processing thread between blocks, where an allocation can stall the audio. Each call
    // reads the same curve a freshly built taper would.
    StandardTaper gainTaper;
    StandardTaper highTrimTaper;
    StandardTaper lowTrimTaper;
};

#pragma once

#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SlewLimiter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Rat op-amp distortion. "Distortion" sets the op-amp stage's gain and its response, a
// peaking filter whose gain, centre and Q move with the knob; a level follower lifts the bias
// and the gain of loud playing. The op-amp's rails and slew rate, its coupling high-pass and the
// diode pair to ground run at five times the sample rate; the "filter" one-pole low-pass, the
// "volume" level and a 5 Hz output high-pass follow at the sample rate.
//
// Every control is smoothed once per block from 0, so before any setter runs the pedal sits at
// drive 1, filter 20000 Hz (at most half the sample rate) and volume 0: silence. A setter passes
// its value on unlimited, a NaN or an infinity as the nearer end of 0..1; the tapers behind the
// smoothers take the knob within 0..1, so a value beyond an end glides to that end sooner and then
// acts as it. Loud enough input drives the bias lift beyond any useful size: its exponent is held
// at 18, and the op-amp stage's input to within +-1e33, because the lift times the bias would
// otherwise overflow to infinity, and from about 2e35 the op-amp's filters and the up filter would,
// leaving them not a number for good.
//
// The owner writes the mono input of a block into getInputBuffer() and calls process on it. One
// owner thread; process allocates nothing.
class Rat {
public:
    Rat(int blockSize, float sampleRate);

    void setDistortion(float value, bool immediate);
    void setFilter(float value, bool immediate);
    void setVolume(float value, bool immediate);

    float* getInputBuffer() { return inputBuffer.data(); }
    // One block of the construction block size from src into dst; dst may be src.
    void process(const float* src, float* dst);

    // The lift ahead of the op-amp, of the level follower's value e with p = 0.0081 e: the bias (0 for
    // p <= 0, 49.6984 p up to p = 10.908794, 3.95122 x 102.169^p above, its exponent held at 18) and
    // the gain factor max(1, 175 p).
    static float levelBias(float level);
    static float liftOf(float level);
    // The op-amp stage's gain for a distortion knob, the step each block takes on its smoothed knob:
    // linear between 1, 4.01415, 10.8, 18.855, 38.46211, 95.06635 and 220.4855 at the knob's sixths,
    // the knob held to 0..1.
    float driveOf(float knob) const { return driveTaper.calc(knob); }
    // The slew limiter's largest step per oversampled sample (0.3 V/us at five times the rate).
    float getSlewStep() const { return slewLimiter.getMaxStep(); }
    // The distortion, filter and volume glides, stepped once a block.
    const SmoothedValue& getDistortionSmoother() const { return distortion; }
    const SmoothedValue& getFilterSmoother() const { return filter; }
    const SmoothedValue& getVolumeSmoother() const { return volume; }
    // Read-backs of the fixed stages, as built.
    const OnePoleLag& getOpAmpHighPass() const { return opAmpHighPass; }
    const BqLowShelf& getOpAmpShelf() const { return opAmpShelf; }
    const AttackReleaseFilter& getLevelFollower() const { return levelFollower; }
    const OnePoleLag& getDiodeCoupling() const { return diodeCoupling; }
    const DiodeClipper& getDiodes() const { return diodes; }
    const OnePoleLag& getOutputHighPass() const { return outputHighPass; }
    // The op-amp response as last tuned by a block (0 dB, 500 Hz, Q 0.707 until the first one).
    const BqPeak2& getOpAmpResponse() const { return opAmpResponse; }
    // The tone low-pass as last tuned by a block (half the rate until the first one).
    const OnePoleLpf& getToneLowPass() const { return toneLowPass; }
    // The oversampler around the rails, the slew limiter and the diodes, as built.
    UpDownSampler& getOversampler() { return oversampler; }

private:

    [[maybe_unused]] float sampleRate;
    float halfRate;
    int blockSize;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> oversampled;
    SmoothedValue distortion;
    SmoothedValue filter;
    SmoothedValue volume;
    OnePoleLag opAmpHighPass;
    TaperPiecewiseLinear peakGainTaper;
    TaperPiecewiseLinear peakFreqTaper;
    TaperPiecewiseLinear peakQTaper;
    TaperPiecewiseLinear driveTaper;
    BqPeak2 opAmpResponse;
    CubicSpline<173, float> rails;
    SlewLimiter slewLimiter;
    OnePoleLag diodeCoupling;
    BqLowShelf opAmpShelf;
    AttackReleaseFilter levelFollower;
    DiodeClipper diodes;
    TaperPiecewiseLinear filterTaper;
    OnePoleLpf toneLowPass;
    TaperPiecewiseLinear volumeTaper;
    OnePoleLag outputHighPass;
    std::vector<float> inputBuffer;
};

#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

// Envelope filter with an up and a down sweep. A peak follower on the input (10-90 % rise times:
// 0.05 s attack and 0.5 s release up, 0.852 s and 0.13 s down) drives the cutoff of one of three
// state-variable filters (low-pass, high-pass or band-pass) through a curve: up, the envelope times
// the gain lifts the cutoff from 192 Hz to 3300 Hz; down, the envelope compressed by a soft-knee
// compressor (threshold -44 dB, 1.25 dB of reduction a dB above it) lowers it from 3300 Hz towards
// 400 Hz, and loud playing lifts it again. The range switch multiplies the curve by 2.2. The peak
// knob sets the filters' Q (1.9 to 21) and a make-up of 1 + 0.34·peak; the level knob -60..0 dB.
//
// A NaN knob acts as 0 (a NaN passes a clamp unchanged and would stay in the smoothers and the
// filter states for good); a peak outside 0..1 is held by the Q's piecewise taper (the make-up takes
// it as it comes), a gain knob is taken to the same 0..1 travel before its "t30" taper (see setGain),
// which does not hold it itself; a cutoff is taken
// as it comes below half the sample rate and held at the largest float under it (the state-variable
// design's tan(pi f / fs) turns infinite or negative at half the rate and past it; at 44.1 kHz the
// sweep's top, about 7.9 kHz, stays far below it). One owner thread; process allocates, locks and
// logs nothing.
class MicroTronIV {
public:
    MicroTronIV(std::int32_t blockSize, float sampleRate);

    // Envelope gain ("t30" taper of x·122.5 + 7.5)·0.84, smoothed over about 3.2 ms.
    void setGain(float x, bool immediate);
    // Output level 10^((60·x - 60)/20).
    void setLevel(float x, bool immediate);
    // Q = peak taper(x)·19.1 + 1.9 on all three filters and make-up 1 + 0.34·x (as it comes while
    // it is a finite number), at once. The knob alone: the Q and the make-up have no smoother, so
    // there is nothing for an init flag to jump; the unit passes the knob alone from init and set.
    void setPeak(float x);
    // 0 low-pass, 1 high-pass, 2 band-pass; other values change nothing.
    void setLpHpBp(int mode);
    void setLoHi(bool high) { highRange = high; }
    void setUpDown(bool down);

    // One sample of the mono input.
    float process(float x);

    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // The three filters share the Q setPeak gives them.
    float getQ() const { return lowPass.getQ(); }
    float getPeakMakeup() const { return peakMakeup; }
    float getEnvelope() const { return envelope; }
    // The smoothed envelope gain and output level of the last sample.
    float getCurrentGain() const { return currentGain; }
    float getCurrentLevel() const { return currentLevel; }
    // The cutoff the selected filter runs at: the last sample's, once a sample has run in the mode.
    float getCutoffHz() const {
        return highPassOn ? highPass.getFreqHz() : bandPassOn ? bandPass.getFreqHz() : lowPass.getFreqHz();
    }
    float getAttackCoefficient() const { return attackCoefficient; }
    float getReleaseCoefficient() const { return releaseCoefficient; }

private:
    void setTimes(double attackSec, double releaseSec);

    std::int32_t blockSize;
    float sampleRate;
    SmoothedValue gainSmoother;
    SmoothedValue levelSmoother;
    float peakMakeup = 1.17f;
    // The smoothers' outputs at the current sample.
    float currentGain = 1.0f;
    float currentLevel = 1.0f;
    SVLpf lowPass;
    SVHpf highPass;
    SVBandPass bandPass;
    bool lowPassOn = true;
    bool highPassOn = false;
    bool bandPassOn = false;
    bool highRange = false;
    bool down = false;
    float envelope = 0.5f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float downCurveLow = 0.0f;
    float downCurveHigh = 3.0f;
    PiecewiseCubic upCurve;
    PiecewiseCubic downCurve;
    TaperPiecewiseLinear peakTaper;
    std::vector<float> peakTaperPoints;
    CompressorSoftKnee envelopeCompressor;
    StandardTaper gainTaper;
    // The largest cutoff the state-variable design runs: the float just under half the rate. Held
    // here as the cutoff hold every sample reads; formed there it would cost a library call a sample.
    float maxCutoffHz;
};

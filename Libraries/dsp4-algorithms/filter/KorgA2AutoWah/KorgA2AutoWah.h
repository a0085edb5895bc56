#pragma once

#include <cstdint>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "filter/KorgA2AutoWah/KorgA2Compressor.h"

// Envelope-controlled auto-wah: the playing level, measured after a fast compressor (threshold
// -20 dB, ratio 10), moves the centre of a resonant state-variable bell down from the Fc knob's
// frequency (at rest) to 140 Hz (at full envelope) along a sweep curve. A fixed bell near 17.8 kHz
// and a 23 Hz high-pass shape the output. The knobs (0..1, clamped by their tapers) set the
// envelope's scale, the top of the sweep, the resonance (bell gains, Q and output level) and the
// follower's attack and release; the attack knob lengthens the release as well.
//
// A NaN knob acts as 0: the tapers' clamp lets it through, and it would leave the bells and the
// follower not a number for good. A bell is tuned as it comes below half the sample rate and held at
// the largest float under it: its design has no stable form at or past half the rate, which the
// 17.8 kHz bell reaches below 35.6 kHz (at 44.1 kHz the hold never acts). One owner thread; process
// allocates, locks and logs nothing.
class KorgA2AutoWah {
public:
    KorgA2AutoWah(std::int32_t blockSize, float sampleRate);

    // Every knob takes effect with the next sample; none glides. The knob alone, as nothing glides a
    // flag would select nothing; the unit passes the value alone from init and set.
    void setSensitivity(float knob);
    void setFc(float knob);
    void setResonance(float knob);
    void setAttack(float knob);
    void setRelease(float knob);

    // One sample of the mono input.
    float process(float x);

    std::int32_t getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    float getSensitivityGain() const { return sensitivityGain; }
    float getFcHz() const { return fcHz; }
    float getFcGain() const { return fcGain; }
    float getOutputLevel() const { return outputLevel; }
    float getAttackCoefficient() const { return follower.getAttackCoefficient(); }
    float getReleaseCoefficient() const { return follower.getReleaseCoefficient(); }
    float getEnvelope() const { return follower.getState(); }
    // The main bell's centre of the last sample (the bell keeps the frequency it was tuned to).
    float getCentreHz() const { return mainBell.getFreqHz(); }

private:
    void applyReleaseTime();

    std::int32_t blockSize;
    float sampleRate;
    float sensitivityGain = 1.0f;
    float fcGain = 1.0f;
    float outputLevel = 1.0f;
    OnePoleHpf outputHighPass;
    SVBell mainBell;
    SVBell highBell;
    float attackKnob = 0.0f;
    float releaseKnob = 1.0f;
    float releaseExtensionSec = 0.0f;
    PiecewiseCubic sweepCurve;
    AttackReleaseFilter follower;
    OnePoleLpfWithZero detectorSmoother;
    KorgA2Compressor compressor;
    TaperPiecewiseLinear sensitivityGainTaper;
    TaperPiecewiseLinear fcHzTaper;
    TaperPiecewiseLinear fcGainTaper;
    TaperPiecewiseLinear outputLevelTaper;
    TaperPiecewiseLinear highBellGainTaper;
    TaperPiecewiseLinear mainBellGainTaper;
    TaperPiecewiseLinear mainBellQTaper;
    TaperPiecewiseLinear attackSecTaper;
    TaperPiecewiseLinear releaseExtensionTaper;
    TaperPiecewiseLinear attackShapingTaper;
    TaperPiecewiseLinear releaseSecTaper;
    float fcHz = 2250.0f;
};

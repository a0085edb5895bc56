#pragma once

#include "dsp4-math/TargetClones.h"

#include <vector>

#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/LinearRamp.h"

// Note-onset detector of the swell effects: a fast and a slow envelope of the input; an onset is
// a rise of the fast one more than 3 dB above the slow one (re-armed once it falls back 3 dB
// below that), ignored while the slow envelope is under the threshold. Each onset pulls a gain
// ramp to 0 within 1 ms, after which it swells back to 1 over the rise time. The gain applies to
// the input delayed by the look-ahead ring (the smallest power of two of at least windowSec of
// samples), so the ramp reaches 0 before the note does.
//
// Starts rising at gain 1: nothing is muted before the first onset. Everything is allocated by
// the constructor; process() allocates, locks and logs nothing.
class SwellDetector {
public:
    SwellDetector(float sampleRate, int blockSize, float windowSec, float thresholdDb);

    // Returns the delayed input and writes the gain to apply to it.
    float process(float x, float& gain);
    // count process() calls: delayed and gain receive what each returns and writes. Where an
    // envelope's level is clearly apart from the one it is compared with (by 0.01 dB, far more
    // than the level's rounding), the comparison is made on the envelopes themselves and the
    // level is not computed; the results and the state are those of process.
    void processBlock(const float* x, float* delayed, float* gain, int count);

    void setThreshold(float dB) {
        thresholdDb_ = dB;
        setThresholdBounds();
    }
    void setRiseTime(float sec) { ramp_.setRiseTime(sec); }
    // The swell ramp's rise per sample.
    float getRiseStep() const { return ramp_.getRiseStep(); }

    float getSampleRate() const { return sampleRate_; }
    int getBlockSize() const { return blockSize_; }
    float getThresholdDb() const { return thresholdDb_; }
    int getLookAhead() const { return static_cast<int>(ring_.size()); }
    bool hadOnset() const { return onset_; }
    bool isRising() const { return rising_; }

private:
    // The envelope values below and above which the slow one lies clearly under or over the
    // threshold; both 0 (nothing clear) for a threshold outside -400..400 dB.
    void setThresholdBounds();
    // One sample's onset state and gain ramp from the three level comparisons: the slow envelope
    // under the threshold, the fast one past the onset level, and past the rearm level.
    DSP4_ALWAYS_INLINE float advance(bool underThreshold, bool onsetPassed, bool rearmPassed);

    float sampleRate_;
    int blockSize_;
    float rampOutput_ = 1.0f;
    bool rising_ = true;
    bool onset_ = false;
    AttackReleaseGain fast_;
    AttackReleaseGain slow_;
    float onsetRatioDb_ = 3.0f;
    float thresholdDb_;
    float rearmHysteresisDb_ = 3.0f;
    bool above_ = false;
    bool armed_ = true;
    std::vector<float> ring_;
    unsigned mask_;
    unsigned index_ = 0;
    LinearRamp ramp_;
    float thresholdBelow_ = 0.0f;
    float thresholdAbove_ = 0.0f;
};

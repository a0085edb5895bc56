#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/SmoothedValue.h"

// Feed-forward compressor with a quadratic soft knee in the decibel domain. Per sample the level
// L = 20 log10|k| gives a computed gain: 0 dB up to threshold - knee/2, -(1 - 1/ratio)(L - lower)^2
// / (2 knee) inside the knee, (threshold - L)(1 - 1/ratio) above it. The gain (in dB) is smoothed
// with the attack coefficient while it falls and the release coefficient while it rises, each
// 1 - exp(-2.2 / (t fs)) so that t is the 10-90 % rise time. The output is
// ((g x - x) wet + x) make-up with g the linear smoothed gain; wet and make-up are smoothed with a
// 1 s time constant, one step per block in the block forms.
//
// The ratio is a plain ratio (its setter keeps the name setRatioDB); a magnitude below 1 is taken
// as 1, and a ratio of 1000 or the largest float limits at the threshold. Out-of-range settings
// are reported and replaced by a safe value; a make-up gain whose linear value is not finite, and a
// NaN setting (or a threshold of -infinity, or a knee of +infinity), is ignored. An attack or
// release time of -0 is 0, the instant follower.
//
// Owns a block buffer of blockSize samples that callers may fill and pass as the input of the
// out-of-place form. One owner thread; process allocates, locks and logs nothing.
class CompressorSoftKnee {
public:
    CompressorSoftKnee(std::int32_t blockSize, float sampleRate, float attackSec, float releaseSec, float thresholdDb,
                       float ratio, float kneeWidthDb);
    // The same, with the settings first and the sample rate and block size last.
    CompressorSoftKnee(float attackSec, float releaseSec, float thresholdDb, float ratio, float kneeWidthDb,
                       float sampleRate, std::int32_t blockSize)
        : CompressorSoftKnee(blockSize, sampleRate, attackSec, releaseSec, thresholdDb, ratio, kneeWidthDb) {}

    void setAttackTime(float seconds);
    void setReleaseTime(float seconds);
    void setThreshDB(float thresholdDb);
    void setRatioDB(float ratio);
    void setKneeWidthDB(float kneeWidthDb);
    // With immediate the smoother's state jumps too.
    void setMakeupGainDB(float gainDb, bool immediate);
    void setDryWet(float wet, bool immediate);

    // blockSize samples in place.
    void process(float* buffer);
    // blockSize samples from input to output (output may be input).
    void process(const float* input, float* output);
    // One sample: the gain follows the key and applies to x; the smoothers step on every call.
    float process(float key, float x);

    // The smoothed gain in dB (0 or below) after the last sample of the block forms; 0 before any.
    float getGainMeterDB() const { return gainMeterDb; }
    float* getBlockBuffer() { return blockBuffer.data(); }
    int getBlockSize() const { return blockSize; }

private:
    float computeSample(float key, float x, float wet, float makeup);

    float sampleRate;
    std::int32_t blockSize;
    float attackCoef = 1.0f;
    float releaseCoef = 1.0f;
    float threshold = 0.0f;
    float ratio = 1.0f;
    float kneeWidth = 0.0f;
    float gainState = 0.0f;
    float linearGain = 0.0f;
    float gainMeterDb = 0.0f;
    SmoothedValue makeupSmoother;
    SmoothedValue wetSmoother;
    std::vector<float> blockBuffer;
};

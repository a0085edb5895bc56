#pragma once

#include <cstdint>

#include "dsp4-math/OnePoleLpfWithZero.h"

// The fast hard-knee compressor in KorgA2AutoWah's detector path: the level over the threshold
// (in dB) times 1 - 1/ratio, smoothed at 10 Hz, is the target of a gain reduction that follows it
// with the attack coefficient while it rises and the release coefficient while it falls. Silence
// (minus infinity dB) counts as below the threshold. A knee of 0 dB (its owner's) is hard; a wider
// one rounds the onset quadratically over the width centred on the threshold. One owner thread;
// process allocates, locks and logs nothing.
class KorgA2Compressor {
public:
    KorgA2Compressor(std::int32_t blockSize, float sampleRate);

    void setThreshold(float thresholdDb) { this->thresholdDb = thresholdDb; }
    void setRatio(float ratio) { this->ratio = ratio; }
    void setKnee(float kneeDb) { kneeWidthDb = kneeDb; }
    // exp(-1/(t·fs)).
    void setAttack(float seconds);
    void setRelease(float seconds);

    // x times the current gain.
    float process(float x);

    float getReductionDb() const { return reductionDb; }

private:
    std::int32_t blockSize;
    float sampleRate;
    float thresholdDb = 0.0f;
    float ratio = 1.0f;
    float kneeWidthDb = 0.0f;
    float attackCoefficient;
    float releaseCoefficient;
    float reductionDb = 0.0f;
    OnePoleLpfWithZero targetSmoother;
};

#pragma once

#include "reverb/common/BVPlateReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The large BV plate: a 24.5/25 ms early predelay, the large all-pass tables, a wet level of 0.1 (-20 dB); Decay 0..1
// gives a loop gain of 0.48..0.8, Diffusion 0.5..0.82, and the stage cuts are set in dB (HighDampGaindB,
// LowDampGaindB). The network is BVPlateReverb's (reverb/common/BVPlateReverb.h), the voicing is in
// reverb/common/BVReverbVoicings.cpp.
class BVLargePlate : public BVPlateReverb {
public:
    BVLargePlate(int blockSize, float sampleRate) : BVPlateReverb(blockSize, sampleRate, bvvoicing::largePlate()) {}

    // Decay and Diffusion by the plate's own laws, and the early predelay (ms) under its cap, the left
    // side taking the shorter delay (nothing calls it). The laws are read from the voicing the plate
    // is built with, not held.
    void setDecay(const float& value) { setDecayBy(bvvoicing::largePlate(), value); }
    void setDiffusion(const float& value) { setDiffusionBy(bvvoicing::largePlate(), value); }
    void setEarlyDelay(float ms) { setEarlyDelayBy(bvvoicing::largePlate(), ms); }

    // The stage high-cut Nyquist gain and low-cut DC gain in dB (-20..0), a quarter per stage.
    void setHighDampGaindB(const float& db) { engine.setHighCutGaindB(db); }
    void setLowDampGaindB(const float& db) { engine.setLowCutGaindB(db); }
};

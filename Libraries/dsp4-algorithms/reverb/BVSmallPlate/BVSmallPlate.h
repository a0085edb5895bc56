#pragma once

#include "reverb/common/BVPlateReverb.h"
#include "reverb/common/BVReverbVoicings.h"

// The small BV plate: an 11.5/12 ms early predelay, the small all-pass tables, stage cuts at 3000 and 300 Hz, a wet
// level of 0.126 (-18 dB); Decay 0..1 gives a loop gain of 0.28..0.71, Diffusion 0.3..0.72, and HighDamping and
// LowDamping 0..1 give -20..0 dB. The network is BVPlateReverb's (reverb/common/BVPlateReverb.h), the voicing is in
// reverb/common/BVReverbVoicings.cpp.
class BVSmallPlate : public BVPlateReverb {
public:
    BVSmallPlate(int blockSize, float sampleRate) : BVPlateReverb(blockSize, sampleRate, bvvoicing::smallPlate()) {}

    // Decay and Diffusion by the plate's own laws, and the early predelay (ms) under its cap, the left
    // side taking the shorter delay (nothing calls it). The laws are read from the voicing the plate
    // is built with, not held.
    void setDecay(const float& value) { setDecayBy(bvvoicing::smallPlate(), value); }
    void setDiffusion(const float& value) { setDiffusionBy(bvvoicing::smallPlate(), value); }
    void setEarlyDelay(float ms) { setEarlyDelayBy(bvvoicing::smallPlate(), ms); }

    // 0..1: the stage high-cut Nyquist gain and low-cut DC gain -20..0 dB, a quarter per stage.
    void setHighDamping(const float& value) { engine.setHighCutGaindB(20.0f * value - 20.0f); }
    void setLowDamping(const float& value) { engine.setLowCutGaindB(20.0f * value - 20.0f); }
    // One engine step on a mono sample into out[0] (left) and out[1] (right). Nothing calls it.
    void processMonoSample(float in, float out[2]) { engine.processMono(in, out); }
};

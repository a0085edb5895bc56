#pragma once

#include "reverb/NebulaReverb/NebulaReverb.h"

// NebulaTamed: the Nebula core with Diffusion 0..1 as an all-pass gain of 0.84..0.98, Size as
// 0.03..1 of the longest delay and half the modulation depth of NebulaReverse; its sweep rate
// stays at the core's 0.14. The units' immediate flag is not used: every change glides.
class NebulaTamed {
public:
    NebulaTamed(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices, int capacity);

    NebulaReverb& getCore() { return core; }
    const NebulaReverb& getCore() const { return core; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // One sample of the mono form.
    void processSample(float in, float out[2]) { core.processMonoSample(in, out); }

    void setDiffusion(float value, bool /*immediate*/) { core.setDiffusion(0.84f + 0.14f * value); }
    void setSize(float value, bool /*immediate*/) { core.setSize(0.03f + 0.97f * value, false); }
    void setMix(float value, bool /*immediate*/) { core.setMix(value, false); }
    void setPitchShift(float semitones, bool /*immediate*/) { core.setPitchShift(semitones); }
    void setFeedback(float value, bool /*immediate*/) { core.setFeedback(value, false); }
    void setFeedbackLowCut(float value, bool /*immediate*/) { core.setFeedbackLowCut(value); }
    void setFeedbackHighCut(float value, bool /*immediate*/) { core.setFeedbackHighCut(value); }
    void setModulationDepth(float value, bool /*immediate*/) { core.setModDepth(0.5f * value, false); }

private:
    float sampleRate;
    int blockSize;
    NebulaReverb core;
};

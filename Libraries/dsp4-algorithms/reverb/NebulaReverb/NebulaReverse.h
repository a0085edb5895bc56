#pragma once

#include "reverb/NebulaReverb/NebulaReverb.h"

// NebulaReverse: the Nebula core with Diffusion 0..1 as an all-pass gain of 0.4..0.82, Size as
// 0.03..1 of the longest delay, ModulationDepth and ModulationSpeed passed on. Response asks for
// trunc(50 v + 50) voices; the core holds 50, so of the knob's 0..1 only 0 is
// taken, and a value below 0 asks for fewer voices. The units'
// immediate flag is not used: every change glides.
class NebulaReverse {
public:
    NebulaReverse(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices, int capacity);

    NebulaReverb& getCore() { return core; }
    const NebulaReverb& getCore() const { return core; }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }
    // One sample of the mono form.
    void processSample(float in, float out[2]) { core.processMonoSample(in, out); }

    void setDiffusion(float value, bool /*immediate*/) { core.setDiffusion(0.4f + 0.42f * value); }
    void setSize(float value, bool /*immediate*/) { core.setSize(0.03f + 0.97f * value, false); }
    void setResponse(float value, bool /*immediate*/);
    void setMix(float value, bool /*immediate*/) { core.setMix(value, false); }
    void setPitchShift(float semitones, bool /*immediate*/) { core.setPitchShift(semitones); }
    void setFeedback(float value, bool /*immediate*/) { core.setFeedback(value, false); }
    void setFeedbackLowCut(float value, bool /*immediate*/) { core.setFeedbackLowCut(value); }
    void setFeedbackHighCut(float value, bool /*immediate*/) { core.setFeedbackHighCut(value); }
    void setModulationDepth(float value, bool /*immediate*/) { core.setModDepth(value, false); }
    void setModulationSpeed(float value, bool /*immediate*/) { core.setModRate(value); }

private:
    float sampleRate;
    int blockSize;
    NebulaReverb core;
};

#pragma once

#include "amp/common/JubileeStages.h"

// The lead channel of the head: the hotter first triode, its own lead master between the triodes, an output
// gain of -36.3 dB; its master volume holds 0.001 at and below position 0.001.
class JubileeLead : public JubileeChannel<JubileeLeadPreamp> {
public:
    JubileeLead(int blockSize, float sampleRate, float level);
    // The channel's output scale, -36.3 dB, to the float's full precision: 0.01537063, a place
    // shorter, lies five floats down and would move every output sample.
    static constexpr float kOutputScale = 0.015370634f;
    void setMasterVolumeLead(float value, bool immediate) { preamp_.setMasterVolumeLead(value, immediate); }
    float masterVolumeLeadTarget() const { return preamp_.masterVolumeLeadTarget(); }
};

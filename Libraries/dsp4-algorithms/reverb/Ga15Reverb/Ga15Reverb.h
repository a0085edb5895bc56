#pragma once

#include <cstdint>

#include "reverb/common/SpringBase/SpringBase.h"

// The tube amp's spring reverb on the spring base (SpringBase, over the shared spring network,
// tells the model, its limits and its threading) with the spring record: levels in dB, Decay and
// Tone in Hz, Dwell and Diffuse as knobs. The flag matters to the two levels only, passed on as
// it comes (1: jump; any other value: glide).
class Ga15Reverb : public SpringBase {
public:
    Ga15Reverb(int blockSize, float sampleRate);

    // One block of the construction block size per buffer.
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        SpringBase::process(inL, inR, outL, outR, blockSize);
    }

    void setDryLevel(float db, int flag) { setDryLevelDb(db, flag); }
    void setLevel(float db, int flag) { setLevelDb(db, flag); }
    void setDecay(float hz, bool /*immediate*/) { setDecayHz(hz); }
    void setDwell(float knob, bool /*immediate*/) { SpringBase::setDwell(knob); }
    void setDiffuse(float knob, bool /*immediate*/) { SpringBase::setDiffuse(knob); }
    void setTone(float hz, bool /*immediate*/) { setToneHz(hz); }

private:
    std::int32_t blockSize;
};

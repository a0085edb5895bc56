#pragma once

#include "reverb/common/SpringNetwork.h"

// The tube amp's spring reverb on the shared spring network (SpringNetwork tells the model, its
// limits and its threading): levels in dB, Decay and Tone in Hz, Dwell and Diffuse as knobs. The
// flag matters to the two levels only (set: jump; clear: glide).
class Ga15Reverb {
public:
    Ga15Reverb(int blockSize, float sampleRate);

    // One block of the construction block size per buffer.
    void process(const float* inL, const float* inR, float* outL, float* outR) {
        network_.process(inL, inR, outL, outR, network_.getBlockSize());
    }

    void setDryLevel(float db, bool immediate) { network_.setDryLevelDb(db, immediate); }
    void setLevel(float db, bool immediate) { network_.setWetLevelDb(db, immediate); }
    void setDecay(float hz, bool /*immediate*/) { network_.setDecayHz(hz); }
    void setDwell(float knob, bool /*immediate*/) { network_.setDwell(knob); }
    void setDiffuse(float knob, bool /*immediate*/) { network_.setDiffuse(knob); }
    void setTone(float hz, bool /*immediate*/) { network_.setToneHz(hz); }

    const SpringNetwork& network() const { return network_; }

private:
    SpringNetwork network_;
};

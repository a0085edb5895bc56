#pragma once

#include <memory>

#include "amp/common/KelderanReverbStages.h"

class BVReverbConvolver;

// The KelderanReverb65 amp with its spring reverb and bias tremolo, in the 1965 voicing (tone stack with bright
// capacitor, two input shelves, a low dip after the reverb-pot network). The reverb runs on the convolver the unit
// lends, which this program never fills: with none the return is silent while the dry path, the reverb-pot network and
// its mix run on. The tremolo moves the power tubes' bias (Bias knob: -7.1 at 0, 0 at 0.5, 3.1 at 1). Knobs 0..1; NaN
// counts as 0.
//
// The setters and process run on the thread that owns the unit; process allocates nothing.
class KelderanReverb65BVS {
public:
    KelderanReverb65BVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : amp_(blockSize, sampleRate, true, std::move(convolver)) {}

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR) { amp_.process(inL, inR, outL, outR); }
    void setVolume(float value, bool immediate) { amp_.setVolume(value, immediate); }
    void setBass(float value, bool immediate) { amp_.setBass(value, immediate); }
    void setTreb(float value, bool immediate) { amp_.setTreb(value, immediate); }
    void setBias(float value, bool immediate) { amp_.setBias(value, immediate); }
    // The spring's return level and the reverb-pot network of the dry path.
    void setReverb(float value, bool immediate) { amp_.setReverb(value, immediate); }
    void setReverbMute(bool muted, bool immediate) { amp_.setReverbMute(muted, immediate); }
    void setSpeed(float value, bool immediate) { amp_.setSpeed(value, immediate); }
    void setIntensity(float value, bool immediate) { amp_.setIntensity(value, immediate); }
    void setTremoloMute(bool muted, bool immediate) { amp_.setTremoloMute(muted, immediate); }
    // Re-applies the output compressor's settings.
    void applySettings() { amp_.applySettings(); }

private:
    KelderanReverbAmp<KelderanReverb65TonestackBright> amp_;
};

#pragma once

#include <memory>
#include <utility>

#include "amp/common/KelderanReverbStages.h"

class BVReverbConvolver;

// The KelderanReverb65 amp with its spring reverb and bias tremolo, in the 1965 voicing (tone stack with bright
// capacitor, two input shelves, a low dip after the reverb-pot network). The reverb runs on the convolver the unit
// lends, which this program never fills: with none the return is silent while the dry path, the reverb-pot network and
// its mix run on. The tremolo moves the power tubes' bias (Bias knob: -7.1 at 0, 0 at 0.5, 3.1 at 1). Knobs 0..1; NaN
// counts as 0.
//
// Its controls are the shared amp's setters. The setters and process run on the thread that owns the
// unit; process allocates nothing.
class KelderanReverb65BVS : public KelderanReverbAmp<KelderanReverb65TonestackBright> {
public:
    KelderanReverb65BVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : KelderanReverbAmp(blockSize, sampleRate, true, std::move(convolver)) {}
};

#pragma once

#include <memory>
#include <utility>

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb68Custom channel with its spring reverb and lamp vibrato, on its own tone stack: the
// shared vibrato channel (SablinReverb65Stages.h) at -0.02014635.
class SablinReverb68CustomBVS : public SablinReverb65VibratoChannel<SablinReverb68CustomTonestackNoBrightCap> {
public:
    SablinReverb68CustomBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : SablinReverb65VibratoChannel(blockSize, sampleRate, -0.02014635f, std::move(convolver)) {}
};

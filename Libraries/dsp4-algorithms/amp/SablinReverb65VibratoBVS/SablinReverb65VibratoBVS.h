#pragma once

#include <memory>
#include <utility>

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb65 vibrato channel with its spring reverb and lamp vibrato, on the bright-capacitor
// tone stack: the shared vibrato channel (SablinReverb65Stages.h) at -0.01829163.
class SablinReverb65VibratoBVS : public SablinReverb65VibratoChannel<SablinReverb65VibratoTonestack> {
public:
    SablinReverb65VibratoBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : SablinReverb65VibratoChannel(blockSize, sampleRate, -0.01829163f, std::move(convolver)) {}
};

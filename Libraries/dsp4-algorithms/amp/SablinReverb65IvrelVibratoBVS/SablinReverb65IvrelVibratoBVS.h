#pragma once

#include <memory>
#include <utility>

#include "amp/common/SablinReverb65Stages.h"

// The SablinReverb65 vibrato channel with its spring reverb and lamp vibrato, on the tone stack without
// the bright capacitor: the shared vibrato channel (SablinReverb65Stages.h) at -0.01829163.
class SablinReverb65IvrelVibratoBVS : public SablinReverb65VibratoChannel<SablinReverb65VibratoTonestackNoBrightCap> {
public:
    SablinReverb65IvrelVibratoBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : SablinReverb65VibratoChannel(blockSize, sampleRate, -0.01829163f, std::move(convolver)) {}
};

#include "amp/MorvelReverb65VibratoBVS/MorvelReverb65VibratoBVS.h"

#include <utility>

MorvelReverb65VibratoBVS::MorvelReverb65VibratoBVS(int blockSize, float sampleRate,
                                                   std::shared_ptr<BVReverbConvolver> convolver)
    : ComboChannel(blockSize, sampleRate, 55.0f, true, MorvelReverb65Preamp::Kind::vibratoEffects, std::move(convolver),
                   "MorvelReverb65VibratoPreampBVS", "MorvelReverb65VibratoTonestack") {}

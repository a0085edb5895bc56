#include "amp/MorvelReverb65Normal/MorvelReverb65Normal.h"

MorvelReverb65Normal::MorvelReverb65Normal(int blockSize, float sampleRate)
    : ComboChannel(blockSize, sampleRate, 30.0f, false, MorvelReverb65Preamp::Kind::normal, nullptr,
                   "MorvelReverb65NormalPreamp", "MorvelReverb65NormalTonestack") {}

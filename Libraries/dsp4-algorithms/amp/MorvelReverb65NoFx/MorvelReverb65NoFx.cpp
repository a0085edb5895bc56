#include "amp/MorvelReverb65NoFx/MorvelReverb65NoFx.h"

MorvelReverb65NoFx::MorvelReverb65NoFx(int blockSize, float sampleRate)
    : ComboChannel(blockSize, sampleRate, 55.0f, true, MorvelReverb65Preamp::Kind::vibratoNoFx, nullptr,
                   "MorvelReverb65VibratoPreampNoFx", "MorvelReverb65VibratoTonestackNoFx") {}

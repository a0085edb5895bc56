#include "amp/BVAlcornNoFx/BVAlcornNoFx.h"

BVAlcornNoFx::BVAlcornNoFx(int blockSize, float sampleRate)
    : ComboChannel(blockSize, sampleRate, 30.0f, true, false, nullptr, "BVAlcornVibratoPreampNoFx",
                   "BVAlcornVibratoTonestackNoFx") {}

#include "amp/BVAlcornVibratoBVS/BVAlcornVibratoBVS.h"

#include <utility>

BVAlcornVibratoBVS::BVAlcornVibratoBVS(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
    : ComboChannel(blockSize, sampleRate, 30.0f, true, true, std::move(convolver), "BVAlcornVibratoPreamp",
                   "BVAlcornVibratoTonestack") {}

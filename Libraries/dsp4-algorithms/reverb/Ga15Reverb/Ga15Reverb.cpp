#include "reverb/Ga15Reverb/Ga15Reverb.h"

#include "tables/SpringReverbConfigs.h"

Ga15Reverb::Ga15Reverb(int blockSize, float sampleRate)
    : SpringBase(tables::kSpringReverbConfig, blockSize, sampleRate), blockSize(blockSize) {}

/*
 * Hands the spring record, block size and sample rate to AcdSpringBase.
 */
#include "reverb/AcdSpring65/AcdSpring65.h"

#include "tables/SpringReverbConfigs.h"

AcdSpring65::AcdSpring65(int blockSize, float sampleRate)
    : AcdSpringBase(tables::kSpring65ReverbConfig, blockSize, sampleRate) {}

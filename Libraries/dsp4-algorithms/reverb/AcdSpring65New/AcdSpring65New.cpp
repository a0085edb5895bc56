/*
 * Hands the two-tank record, block size and sample rate to AcdSpringBaseNew.
 */
#include "reverb/AcdSpring65New/AcdSpring65New.h"

#include "tables/TwoTankSpringConfigs.h"

AcdSpring65New::AcdSpring65New(int blockSize, float sampleRate)
    : AcdSpringBaseNew(tables::kTwoTankSpringConfig, blockSize, sampleRate) {}

/*
 * Builds the network from fdn::ambientConfig(), dropping the third argument.
 */
#include "reverb/Ambient/Ambient.h"

#include "reverb/common/FdnConfigs.h"

Ambient::Ambient(int blockSize, float sampleRate, float /*unused*/)
    : FdnBase(fdn::ambientConfig(), blockSize, sampleRate) {}

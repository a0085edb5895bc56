/*
 * Builds the network from fdn::arenaConfig() and turns two knobs into Hz.
 */
#include "reverb/Arena/Arena.h"

#include "reverb/common/FdnConfigs.h"

Arena::Arena(int blockSize, float sampleRate, float /*unused*/) : FdnBase(fdn::arenaConfig(), blockSize, sampleRate) {}

void Arena::setDecay(float value) {
    // A knob at 0.5 gives 8000 Hz; without the qualifier this would call itself.
    FdnBase::setDecay(6000.0f + 4000.0f * value);
}

void Arena::setTone(float value) {
    FdnBase::setTone(2000.0f + 6000.0f * value);
}

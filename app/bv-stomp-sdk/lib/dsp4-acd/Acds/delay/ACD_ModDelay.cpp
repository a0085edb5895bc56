/*
 * Builds the generated unit, then takes "dlytime" out of its archive by index.
 */
#include "dsp4-acd/Acds/delay/ACD_ModDelay.h"

#include <utility>

ACD_ModDelay::ACD_ModDelay(std::string name, int blockSize, float sampleRate)
    : ACD_ModDelayModel(std::move(name), blockSize, sampleRate) {
    leaveOutOfArchive(ownControlIndex("dlytime"));
}

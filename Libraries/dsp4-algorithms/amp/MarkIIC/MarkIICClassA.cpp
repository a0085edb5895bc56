/*
 * Builds the class-A amp with a unity lead master, which also scales the rhythm path.
 */
#include "amp/MarkIIC/MarkIICClassA.h"

MarkIICClassA::MarkIICClassA(int blockSize, float sampleRate, float level)
    : MarkIICAmp(blockSize, sampleRate, level, kOutputGain, "RUVO_MarkIICClassA") {
    preamp().setLeadMaster(1.0f, false);
}

#include "amp/MarkIIC/MarkIICClassA.h"

MarkIICClassA::MarkIICClassA(int blockSize, float sampleRate, float level)
    : MarkIICAmp(blockSize, sampleRate, level, kOutputGain) {
    preamp().setLeadMaster(1.0f, false);
}

#include "amp/MarkIIC/MarkIICClassAB.h"

MarkIICClassAB::MarkIICClassAB(int blockSize, float sampleRate, float level)
    : MarkIICAmp(blockSize, sampleRate, level, kOutputGain) {
    preamp().setLeadEnable(true);
    preamp().setVolume1(1.0f);
    preamp().setLeadMaster(0.55f, false);
}

/*
 * Runs the shared modulated reverb on the large hall's configuration record.
 */
#include "reverb/VelmarLargeHall/VelmarLargeModulatedHall.h"

VelmarLargeModulatedHall::VelmarLargeModulatedHall(int blockSize, float sampleRate)
    : VelmarModulatedReverb(tables::kVelmarLargeModulatedHallConfig, blockSize, sampleRate) {}

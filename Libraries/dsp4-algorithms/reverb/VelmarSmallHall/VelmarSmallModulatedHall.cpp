/*
 * Runs the shared modulated reverb on the small hall's configuration record.
 */
#include "reverb/VelmarSmallHall/VelmarSmallModulatedHall.h"

VelmarSmallModulatedHall::VelmarSmallModulatedHall(int blockSize, float sampleRate)
    : VelmarModulatedReverb(tables::kVelmarSmallModulatedHallConfig, blockSize, sampleRate) {}

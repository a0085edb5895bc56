/*
 * Configures the shared vintage core, which does all the processing.
 */
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"

// The supply is a temporary, gone once the base is constructed, so no reference to it may be kept.
SuperDorrickKVVintageACD::SuperDorrickKVVintageACD(int blockSize, float sampleRate, float inputScale)
    : SuperDorrickVintageCore(blockSize, sampleRate, inputScale, "RUVO_SuperDorrickKVVintageACD",
                              "SuperDorrickKVVintagePreAmp", kFinalGain, SuperDorrickKVPowerSupply(sampleRate)) {}

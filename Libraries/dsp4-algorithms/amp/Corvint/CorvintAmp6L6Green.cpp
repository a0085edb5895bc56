/*
 * Builds the Green channel by passing CorvintChannel its name and output gain.
 */
#include "amp/Corvint/CorvintAmp6L6Green.h"

CorvintAmp6L6Green::CorvintAmp6L6Green(int blockSize, float sampleRate)
    : CorvintChannel<CorvintGreenPreamp>(blockSize, sampleRate, "CorvintAmp6L6Green", kOutputGain) {}

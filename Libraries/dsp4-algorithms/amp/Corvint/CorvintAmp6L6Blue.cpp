/*
 * Builds the Blue channel by passing CorvintChannel its name and output gain.
 */
#include "amp/Corvint/CorvintAmp6L6Blue.h"

CorvintAmp6L6Blue::CorvintAmp6L6Blue(int blockSize, float sampleRate)
    : CorvintChannel<CorvintBluePreamp>(blockSize, sampleRate, "CorvintAmp6L6Blue", kOutputGain) {}

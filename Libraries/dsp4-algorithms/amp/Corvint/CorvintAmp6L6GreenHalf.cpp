/*
 * Builds the half-power Green channel from the same preamp type and template.
 */
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"

CorvintAmp6L6GreenHalf::CorvintAmp6L6GreenHalf(int blockSize, float sampleRate)
    : CorvintChannel<CorvintGreenPreamp>(blockSize, sampleRate, "CorvintAmp6L6GreenHalf", kOutputGain) {}

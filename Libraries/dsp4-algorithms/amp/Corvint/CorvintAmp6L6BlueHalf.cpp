/*
 * Builds the half-power Blue channel from the same preamp type and template.
 */
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"

CorvintAmp6L6BlueHalf::CorvintAmp6L6BlueHalf(int blockSize, float sampleRate)
    : CorvintChannel<CorvintBluePreamp>(blockSize, sampleRate, "CorvintAmp6L6BlueHalf", kOutputGain) {}

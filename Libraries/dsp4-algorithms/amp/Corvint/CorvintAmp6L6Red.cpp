#include "amp/Corvint/CorvintAmp6L6Red.h"

CorvintAmp6L6Red::CorvintAmp6L6Red(int blockSize, float sampleRate)
    : CorvintChannel<CorvintRedPreamp>(blockSize, sampleRate, "CorvintAmp6L6Red", kOutputGain) {}

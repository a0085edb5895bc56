#include "amp/Corvint/CorvintAmp6L6RedHalf.h"

CorvintAmp6L6RedHalf::CorvintAmp6L6RedHalf(int blockSize, float sampleRate)
    : CorvintChannel<CorvintRedPreamp>(blockSize, sampleRate, "CorvintAmp6L6RedHalf", kOutputGain) {}

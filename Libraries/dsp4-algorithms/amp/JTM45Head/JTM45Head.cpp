/*
 * Builds the head as the shared JTM45Amp<false> with its own output scale.
 */
#include "amp/JTM45Head/JTM45Head.h"

JTM45Head::JTM45Head(int blockSize, float sampleRate) : JTM45Amp<false>(blockSize, sampleRate, kOutputScale) {}

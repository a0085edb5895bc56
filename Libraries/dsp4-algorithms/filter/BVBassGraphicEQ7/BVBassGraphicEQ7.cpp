/*
 * Hands one constant table, shared by all instances, to the base-class constructor; every band
 * starts at 0 dB, so flat.
 */
#include "filter/BVBassGraphicEQ7/BVBassGraphicEQ7.h"

const GraphicEQ7::BandTable BVBassGraphicEQ7::kBands{{
    {0.0f, 62.0f, 1.0f, 15.0f},
    {0.0f, 125.0f, 1.3f, 15.0f},
    {0.0f, 250.0f, 1.3f, 15.0f},
    {0.0f, 500.0f, 1.5f, 15.0f},
    {0.0f, 1000.0f, 1.3f, 15.0f},
    {0.0f, 2000.0f, 1.3f, 15.0f},
    {0.0f, 2500.0f, 4.0f, 15.0f},
}};

BVBassGraphicEQ7::BVBassGraphicEQ7(int blockSize, float sampleRate) : GraphicEQ7Pair(blockSize, sampleRate, kBands) {}

/*
 * Builds the left and right cores from the same size, rate and bands.
 */
#include "filter/TenBandEQStereo/TenBandEQStereo.h"

TenBandEQStereo::TenBandEQStereo(int blockSize, float sampleRate)
    : left(blockSize, sampleRate, TenBandEQ::kOctaveBands), right(blockSize, sampleRate, TenBandEQ::kOctaveBands) {}

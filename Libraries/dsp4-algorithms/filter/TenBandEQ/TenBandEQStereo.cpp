/*
 * Builds two octave-band cores with equal settings, one a side.
 */
#include "filter/TenBandEQ/TenBandEQStereo.h"

// The cores read the members blockSize and sampleRate, which are declared, and so set, first.
TenBandEQStereo::TenBandEQStereo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), left(this->blockSize, this->sampleRate, TenBandEQ::kOctaveBands),
      right(this->blockSize, this->sampleRate, TenBandEQ::kOctaveBands) {}

TenBandEQStereo::~TenBandEQStereo() = default;

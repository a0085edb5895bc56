#include "filter/TenBandEQ/TenBandEQMono.h"

#include <algorithm>
#include <cstddef>

TenBandEQMono::TenBandEQMono(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), mono(static_cast<std::size_t>(std::max(this->blockSize, 1))),
      core(this->blockSize, this->sampleRate, TenBandEQ::kOctaveBands) {}

#include "filter/TenBandEQ/TenBandEQMono.h"

#include <algorithm>
#include <cstddef>

// The mono buffer is sized for at least one sample, so that its data pointer is a real buffer even
// for a block size below 1 (a negative count would not size a vector at all).
TenBandEQMono::TenBandEQMono(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), mono(static_cast<std::size_t>(std::max(this->blockSize, 1))),
      core(this->blockSize, this->sampleRate, TenBandEQ::kOctaveBands) {}

TenBandEQMono::~TenBandEQMono() = default;

#include "filter/TenBandEQMono/TenBandEQMono.h"

#include <algorithm>
#include <cstddef>

// A block size of 0 still gives one sample; the core gets the size unclamped.
TenBandEQMono::TenBandEQMono(int blockSize, float sampleRate)
    : mono(static_cast<std::size_t>(std::max(blockSize, 1))), core(blockSize, sampleRate, TenBandEQ::kOctaveBands) {}

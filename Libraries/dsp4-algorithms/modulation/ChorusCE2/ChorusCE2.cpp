#include "modulation/ChorusCE2/ChorusCE2.h"

#include <algorithm>

ChorusCE2::ChorusCE2(int blockSize, float sampleRate)
    : ChorusCECore(blockSize, sampleRate), monoBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      postDelayFilter(2.0f * sampleRate), deEmphasis(2.0f * sampleRate) {}

void ChorusCE2::process(float* samples) {
    runLine(samples);
    mixAndDecimate(postDelayFilter, deEmphasis, samples);
}

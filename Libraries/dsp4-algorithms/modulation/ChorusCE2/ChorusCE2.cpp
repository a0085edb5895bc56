#include "modulation/ChorusCE2/ChorusCE2.h"

#include <algorithm>

ChorusCE2::ChorusCE2(int blockSize, float sampleRate)
    : ChorusCECore(blockSize, sampleRate), postDelayFilter(oversampledSize, 2.0f * sampleRate),
      deEmphasis(oversampledSize, 2.0f * sampleRate) {}

void ChorusCE2::process(float* samples) {
    runLine(samples);
    mixAndDecimate(postDelayFilter, deEmphasis, samples);
}

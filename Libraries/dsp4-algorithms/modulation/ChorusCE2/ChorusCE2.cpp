#include "modulation/ChorusCE2/ChorusCE2.h"

#include <algorithm>

ChorusCE2::ChorusCE2(int blockSize, float sampleRate)
    : ChorusCECore(blockSize, sampleRate), monoBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      postDelayFilter(oversampledSize, 2.0f * sampleRate), deEmphasis(oversampledSize, 2.0f * sampleRate) {}

void ChorusCE2::process(float* samples) {
    runLine(samples);
    postDelayFilter.processInPlace(wet.data());
    for (int i = 0; i < oversampledSize; ++i) {
        wet[static_cast<std::size_t>(i)] += dry[static_cast<std::size_t>(i)];
    }
    deEmphasis.processInPlace(wet.data());
    resampler.getDownFilter()->process(wet.data(), wet.data() + oversampledSize, wet.data());
    resampler.getDownsampler().downsample(wet.data(), samples, blockSize, 2);
}

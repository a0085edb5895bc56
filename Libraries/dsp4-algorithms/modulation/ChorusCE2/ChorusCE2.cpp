/*
 * Runs a mono chorus block in place: the shared core fills the wet and dry buffers at twice the
 * sample rate, then mixes them and decimates back into the caller's buffer.
 */
#include "modulation/ChorusCE2/ChorusCE2.h"

#include <algorithm>

// dry copies wet to get its size, and oversampledSize must stay declared ahead of the members
// sized from it: a block of 64 gives 128.
ChorusCE2::ChorusCE2(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), workBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      oversampledSize(oversamplingFactor * std::max(blockSize, 0)),
      resampler(blockSize, oversamplingFactor, oversamplingFilter),
      wet(static_cast<std::size_t>(oversampledSize), 0.0f), dry(wet), lfo(0.3f, 0.0f, 2.0f * sampleRate, 1.0f, 0.0f),
      clockBuffer(static_cast<std::size_t>(oversampledSize), 0.0f),
      rate(0.3f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      line(1024, chorusce::kInitialClockHz, oversampledSize, 2.0f * sampleRate),
      shelf(-6.0f, 2700.0f, 0.54f, 2.0f * sampleRate), preEmphasis(oversampledSize, 2.0f * sampleRate),
      preDelayFilter(oversampledSize, 2.0f * sampleRate), postDelayFilter(oversampledSize, 2.0f * sampleRate),
      deEmphasis(oversampledSize, 2.0f * sampleRate) {}

void ChorusCE2::process(float* samples) {
    runLine(samples);
    mixAndDecimate(postDelayFilter, deEmphasis, samples);
}

/*
 * Runs a mono chorus block whose wet filter varies: the core fills the wet and dry buffers, the
 * level filter is redesigned for its gliding level, and the mix runs through it.
 */
#include "modulation/ChorusCE2/ChorusCE2B.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

ChorusCE2B::ChorusCE2B(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), workBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      oversampledSize(oversamplingFactor * std::max(blockSize, 0)),
      resampler(blockSize, oversamplingFactor, oversamplingFilter),
      wet(static_cast<std::size_t>(oversampledSize), 0.0f), dry(wet), lfo(0.3f, 0.0f, 2.0f * sampleRate, 1.0f, 0.0f),
      clockBuffer(static_cast<std::size_t>(oversampledSize), 0.0f),
      rate(0.3f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)), levelTaper("t15r"),
      line(1024, chorusce::kInitialClockHz, oversampledSize, 2.0f * sampleRate),
      shelf(-6.0f, 2700.0f, 0.54f, 2.0f * sampleRate), preEmphasis(oversampledSize, 2.0f * sampleRate),
      preDelayFilter(oversampledSize, 2.0f * sampleRate), levelFilter(oversampledSize, 2.0f * sampleRate),
      deEmphasis(oversampledSize, 2.0f * sampleRate) {}

void ChorusCE2B::process(float* samples) {
    runLine(samples);
    // The level filter's block step in two halves: its level and coefficients here, its samples
    // through its Steps in the loop beside the down filter.
    levelFilter.stepLevel();
    // mixAndDecimate copies the filter's coefficients before its loop, so the level has to be
    // stepped first. Otherwise the first block would run on all-zero coefficients and lose its wet
    // part.
    mixAndDecimate(levelFilter, deEmphasis, samples);
}

void ChorusCE2B::setEffectLevel(float knob, bool immediate) {
    // The taper comes before the smoother, so the glide is linked to the tapered level and not to
    // the knob position.
    levelFilter.setLevel(levelTaper.calc(modulation::guardedControl(knob, 0.0f, 1.0f)), immediate);
}

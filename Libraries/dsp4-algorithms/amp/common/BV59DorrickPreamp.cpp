/*
 * Chains the stages in a fixed order over private scratch buffers: both triode channels, volume
 * mix, driver, tone stack, peak filter. The driver is nonlinear, so the networks on either side of
 * it can't be swapped or merged without changing the sound.
 */
#include "amp/common/BV59DorrickPreamp.h"

#include <algorithm>
#include <cstddef>

#include "amp/common/StageHelpers.h"

BV59DorrickPreamp::BV59DorrickPreamp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), brightStage_(blockSize_, sampleRate),
      normalStage_(blockSize_, sampleRate), volumeNetwork_(blockSize_, sampleRate),
      secondStage_(blockSize_, sampleRate), toneNetwork_(blockSize_, sampleRate),
      outputPeak_(-0.4f, 800.0f, 0.7f, sampleRate), bright_(static_cast<std::size_t>(blockSize_), 0.0f),
      normal_(static_cast<std::size_t>(blockSize_), 0.0f), mix_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void BV59DorrickPreamp::process(const float* source, float* destination) {
    const int n = blockSize_;
    float* mix = mix_.data();
    processBV59DorrickChannels(brightStage_, normalStage_, source, bright_.data(), normal_.data());
    volumeNetwork_.process(bright_.data(), normal_.data(), mix);
    secondStage_.process(mix, mix);
    toneNetwork_.process(mix, mix);
    outputPeak_.process(mix, mix + n, mix);
    // Destination is written only here, after source has been fully read, which is what lets them
    // be one array.
    std::copy(mix, mix + n, destination);
}

/*
 * Gives two filters identical copies of each block and sums their outputs with weights that add up
 * to 1.
 */
#include "amp/common/PushbuttonFilters.h"

#include <algorithm>
#include <cstddef>

PushbuttonFilters::PushbuttonFilters(IFilter* enabledFilter, IFilter* notEnabledFilter, int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)),
      switchState_(0.0f, TimeConstantSec{kFadeTimeSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      enabledFilter_(enabledFilter), notEnabledFilter_(notEnabledFilter),
      enabledBuffer_(static_cast<std::size_t>(blockSize_), 0.0f),
      notEnabledBuffer_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void PushbuttonFilters::process(float* block) {
    const float weight = switchState_.process();
    std::copy(block, block + blockSize_, enabledBuffer_.begin());
    std::copy(block, block + blockSize_, notEnabledBuffer_.begin());
    // The returned pointers are ignored and the mix reads the two buffers, so each filter has to
    // leave its result in place.
    enabledFilter_->process(enabledBuffer_.data());
    notEnabledFilter_->process(notEnabledBuffer_.data());
    for (std::size_t i = 0; i < enabledBuffer_.size(); ++i) {
        // With weight 0.25 a sample is 0.75 of the not-enabled output plus 0.25 of the enabled
        // one; the dry input is overwritten, not mixed in.
        block[i] = (1.0f - weight) * notEnabledBuffer_[i] + weight * enabledBuffer_[i];
    }
}

void PushbuttonFilters::setEnabled(const bool& on) {
    enabled_ = on;
    switchState_.setTarget(on ? 1.0f : 0.0f);
}

void PushbuttonFilters::setEnabledImmediate(const bool& on) {
    enabled_ = on;
    switchState_.setImmediate(on ? 1.0f : 0.0f);
}

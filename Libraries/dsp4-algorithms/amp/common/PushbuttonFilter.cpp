/*
 * Runs the filter on a private copy of each block and blends the result into the dry samples, with
 * setters that glide or jump the blend.
 */
#include "amp/common/PushbuttonFilter.h"

#include <algorithm>
#include <cstddef>

// Only the filter's address is stored here, because a subclass passes a member that is not yet
// constructed. The divisor is at least 1, so an empty block cannot divide by zero.
PushbuttonFilter::PushbuttonFilter(IFilter* filter, int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)),
      blend_(0.0f, TimeConstantSec{kFadeTimeSec}, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      filter_(filter), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void PushbuttonFilter::process(float* block) {
    std::copy(block, block + blockSize_, work_.begin());
    filter_->process(work_.data());
    if (blend_.isSettled()) {
        // A resting switch: every sample takes the same blend value, the loop's mix of it.
        const float s = blend_.getCurrent();
        const float* const filtered = work_.data();
        for (int j = 0; j < blockSize_; ++j) {
            block[j] = s * filtered[j] + (1.0f - s) * block[j];
        }
        return;
    }
    for (int j = 0; j < blockSize_; ++j) {
        const float s = blend_.process();
        block[j] = s * work_[static_cast<std::size_t>(j)] + (1.0f - s) * block[j];
    }
}

void PushbuttonFilter::setEnabled(const bool& on) {
    enabled_ = on;
    blend_.setTarget(on ? 1.0f : 0.0f);
}

void PushbuttonFilter::setEnabledImmediate(const bool& on) {
    enabled_ = on;
    blend_.setImmediate(on ? 1.0f : 0.0f);
}

// The filter's own state and enabled_ are left as they are.
void PushbuttonFilter::reset() {
    blend_.setImmediate(blend_.getTarget());
}

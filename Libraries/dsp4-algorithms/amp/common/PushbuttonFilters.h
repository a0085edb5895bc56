#pragma once

#include <vector>

#include "dsp4-math/SmoothedValue.h"

// A front-panel switch between two filter networks (a bright cap in or out, a voicing): both
// alternatives run on every block, each on its own copy, so the one not heard stays current,
// and the block is their cross-fade by a switch weight (0 the not-enabled filter, 1 the enabled
// one) smoothed once per block with a 0.01 s time constant at the block rate. Within a block
// the mix is constant; a fade proceeds in block-sized steps.
//
// The two filters belong to the owner (members of its stage) and must outlive this pair; each
// processes exactly blockSize samples in place. Audio thread of the owning amp; process()
// allocates nothing.
class PushbuttonFilters {
public:
    class IFilter {
    public:
        virtual ~IFilter() = default;
        // Filters one block of the filter's own block size in place and returns the block.
        virtual float* process(float* block) = 0;
    };

    PushbuttonFilters(IFilter* enabledFilter, IFilter* notEnabledFilter, int blockSize, float sampleRate);

    // blockSize samples, in place.
    void process(float* block);

    // The same for an owner that runs its block in parts: the block's switch weight, stepped once
    // per block, then each part of count samples (at most blockSize) through the owner's span forms
    // of the two filters (enabled(copy, count), notEnabled(copy, count)) and mixed with that weight.
    float stepWeight() { return switchState_.process(); }
    template <typename Enabled, typename NotEnabled>
    void processSpan(float* block, int count, float weight, Enabled&& enabled, NotEnabled&& notEnabled) {
        count = count < blockSize_ ? count : blockSize_;
        float* on = enabledBuffer_.data();
        float* off = notEnabledBuffer_.data();
        for (int i = 0; i < count; ++i) {
            on[i] = block[i];
            off[i] = block[i];
        }
        enabled(on, count);
        notEnabled(off, count);
        for (int i = 0; i < count; ++i) {
            block[i] = (1.0f - weight) * off[i] + weight * on[i];
        }
    }

    // The weight moves to the new state over the following blocks.
    void setEnabled(const bool& on);
    // The next block is wholly the chosen filter.
    void setEnabledImmediate(const bool& on);
    bool isEnabled() const { return enabled_; }
    // Ends a running fade at its target.
    void reset() { switchState_.setImmediate(switchState_.getTarget()); }

    static constexpr float kFadeTimeSec = 0.01f;

private:
    int blockSize_;
    bool enabled_ = false;
    SmoothedValue switchState_;
    IFilter* enabledFilter_;
    IFilter* notEnabledFilter_;
    std::vector<float> enabledBuffer_;
    std::vector<float> notEnabledBuffer_;
};

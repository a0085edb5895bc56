/*
 * Runs a phaser's all-pass chain sample by sample and retunes its stages. Each public constructor
 * delegates the common set-up to the private one, then fills just the vector for its kind of
 * stage. The kind also fixes the function that process() calls, so the sample loop never tests it.
 * Both loops end in finish(), which stores the feedback that the next sample starts from.
 */
#include "dsp4-math/AllpassChain.h"

#include <algorithm>

// A negative count becomes an empty chain. The smoothers get the block rate, for example 48000 /
// 64 = 750, and start at their values without a ramp.
AllpassChain::AllpassChain(int count, int kind, float mix, float feedback, int blockSize, float sampleRate)
    : stageCount_(std::max(count, 0)), activeStages_(stageCount_), blockSize_(blockSize),
      feedback_(sampleRate / static_cast<float>(blockSize)), mix_(sampleRate / static_cast<float>(blockSize)),
      kind_(kind), process_(kind == kBiquad ? &AllpassChain::processBiquad : &AllpassChain::processFirstOrder) {
    feedback_.setImmediate(feedback);
    mix_.setImmediate(mix);
}

// The enum argument promotes to int, which selects the private constructor over this one, whose
// second parameter is a float.
AllpassChain::AllpassChain(int count, float freqHz, float mix, float feedback, int blockSize, float sampleRate)
    : AllpassChain(count, kFirstOrder, mix, feedback, blockSize, sampleRate) {
    firstOrder_.reserve(static_cast<std::size_t>(stageCount_));
    for (int i = 0; i < stageCount_; ++i) {
        firstOrder_.push_back(std::make_unique<FirstOrderAllpass>(sampleRate, freqHz));
    }
}

AllpassChain::AllpassChain(int count, float freqHz, float q, float mix, float feedback, int blockSize, float sampleRate)
    : AllpassChain(count, kBiquad, mix, feedback, blockSize, sampleRate) {
    biquads_.reserve(static_cast<std::size_t>(stageCount_));
    for (int i = 0; i < stageCount_; ++i) {
        biquads_.push_back(std::make_unique<BqAllpass>(freqHz, q, sampleRate));
    }
}

// Feedback is taken from the chain's output before the dry signal is mixed in. Each smoother
// advances once per call, so this must run exactly once per sample.
float AllpassChain::finish(float x, float v) {
    feedbackState_ = feedback_.process() * v;
    const float mix = mix_.process();
    return (1.0f - mix) * x + mix * v;
}

float AllpassChain::processFirstOrder(AllpassChain& self, float x) {
    float v = x + self.feedbackState_;
    for (int i = 0; i < self.activeStages_; ++i) {
        v = self.firstOrder_[static_cast<std::size_t>(i)]->process(v);
    }
    return self.finish(x, v);
}

float AllpassChain::processBiquad(AllpassChain& self, float x) {
    float v = x + self.feedbackState_;
    for (int i = 0; i < self.activeStages_; ++i) {
        v = self.biquads_[static_cast<std::size_t>(i)]->processSample(v);
    }
    return self.finish(x, v);
}

void AllpassChain::processBlock(float* buffer) {
    for (int i = 0; i < blockSize_; ++i) {
        buffer[i] = process(buffer[i]);
    }
}

void AllpassChain::setFreq(float hz) {
    // Covers inactive stages too, so a stage switched on later already has the current frequency.
    for (int i = 0; i < stageCount_; ++i) {
        setStageFreq(i, hz);
    }
}

void AllpassChain::setStageFreq(int index, float hz) {
    if (index < 0 || index >= stageCount_) {
        return;
    }
    if (kind_ == kBiquad) {
        biquads_[static_cast<std::size_t>(index)]->setFreq(hz);
    } else {
        firstOrder_[static_cast<std::size_t>(index)]->setFreq(hz);
    }
}

void AllpassChain::setQ(float q) {
    for (int i = 0; i < stageCount_; ++i) {
        setStageQ(i, q);
    }
}

void AllpassChain::setStageQ(int index, float q) {
    // The kind is checked because biquads_ is empty in a first-order chain, where even a valid
    // index would read past its end.
    if (kind_ != kBiquad || index < 0 || index >= stageCount_) {
        return;
    }
    biquads_[static_cast<std::size_t>(index)]->setQ(q);
}

void AllpassChain::setFeedback(float g, bool snap) {
    feedback_.setTarget(g, snap);
}

void AllpassChain::setMix(float mix, bool snap) {
    mix_.setTarget(mix, snap);
}

void AllpassChain::setActiveStages(int n) {
    // With 6 stages, 9 gives 6 and -1 gives 0. The stages' own states are not cleared here, only
    // the feedback.
    activeStages_ = std::clamp(n, 0, stageCount_);
    feedbackState_ = 0.0f;
}

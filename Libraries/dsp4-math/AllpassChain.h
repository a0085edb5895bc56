#pragma once

#include <memory>
#include <vector>

#include "dsp4-math/BqAllpass.h"
#include "dsp4-math/FirstOrderAllpass.h"
#include "dsp4-math/SmoothedValue.h"

// Phaser core: a chain of all-pass stages (first-order, or biquad with a Q) with feedback from
// the chain's output to its input, mixed with the dry signal:
//   v = x + feedbackState; v through each active stage; feedbackState = feedback·v;
//   out = (1 - mix)·x + mix·v.
// Feedback and mix follow smoothers built at the block rate, stepped once per sample.
//
// Construction allocates the stages; setters run at control rate; process() and processBlock()
// allocate, lock and log nothing.
class AllpassChain {
public:
    // First-order stages.
    AllpassChain(int count, float freqHz, float mix, float feedback, int blockSize, float sampleRate);
    // Biquad stages.
    AllpassChain(int count, float freqHz, float q, float mix, float feedback, int blockSize, float sampleRate);

    float process(float x) { return process_(*this, x); }
    // blockSize samples in place.
    void processBlock(float* buffer);

    void setFreq(float hz);
    // Indices outside the chain are ignored; so are Q changes on first-order stages.
    void setStageFreq(int index, float hz);
    void setQ(float q);
    void setStageQ(int index, float q);
    void setFeedback(float g, bool snap);
    void setMix(float mix, bool snap);
    // Limited to [0, stage count]; also clears the feedback state.
    void setActiveStages(int n);

    int getStageCount() const { return stageCount_; }
    int getActiveStages() const { return activeStages_; }
    // A biquad stage's centre frequency as last set; 0 for a first-order chain or an index outside it.
    float getStageFreq(int index) const {
        return kind_ == kBiquad && index >= 0 && index < stageCount_
                   ? biquads_[static_cast<std::size_t>(index)]->getCentreFreq()
                   : 0.0f;
    }

private:
    enum Kind { kFirstOrder = 0, kBiquad = 1 };
    using ProcessFunction = float (*)(AllpassChain&, float);

    AllpassChain(int count, int kind, float mix, float feedback, int blockSize, float sampleRate);
    static float processFirstOrder(AllpassChain& self, float x);
    static float processBiquad(AllpassChain& self, float x);
    float finish(float x, float v);

    int stageCount_;
    int activeStages_;
    std::vector<std::unique_ptr<FirstOrderAllpass>> firstOrder_;
    std::vector<std::unique_ptr<BqAllpass>> biquads_;
    int blockSize_;
    float feedbackState_ = 0.0f;
    SmoothedValue feedback_;
    SmoothedValue mix_;
    int kind_;
    ProcessFunction process_;
};

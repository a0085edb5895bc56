#pragma once

#include <algorithm>
#include <cmath>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SmoothedValue.h"

// The dry and wet gains of the granular units: the flat-middle "t35" mix law (knee 0.5, so both
// gains are 1 at mix 0.5), each a 3.2 ms smoother at the block rate, stepped once a block. Both
// start at 0 until the first mix. A mix is taken within [0, 1]; a NaN is ignored.
class GranularMixGains {
public:
    GranularMixGains(int blockSize, float sampleRate)
        : dry_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(1, blockSize))),
          wet_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(1, blockSize))),
          law_("t35", 0.5f) {}

    void setMix(float mix, bool immediate) {
        if (std::isnan(mix)) {
            return;
        }
        float dry = 1.0f;
        float wet = 1.0f;
        law_.calc(std::clamp(mix, 0.0f, 1.0f), dry, wet);
        dry_.setTarget(dry, immediate);
        wet_.setTarget(wet, immediate);
    }

    // One step of both gains (once a block).
    void step(float& dry, float& wet) {
        dry = dry_.process();
        wet = wet_.process();
    }

    float getDryTarget() const { return dry_.getTarget(); }
    float getWetTarget() const { return wet_.getTarget(); }

private:
    SmoothedValue dry_;
    SmoothedValue wet_;
    MNTaper law_;
};

#pragma once

#include "amp/common/StandardAmpAlgorithmInterface.h"
#include "common/StudioTubePreampChain.h"

// The studio tube preamp unit's class: the bass studio preamp chain (common/StudioTubePreampChain.h)
// behind the amp interface. The rotary cabinets hold it too, so the common library compiles it at
// this, its unit's path (common/ClassesElsewhere.txt): it includes only common stages. Gain, bass, middle, middle
// frequency and treble reach the chain; the rest of the interface logs "<setter> not implemented".
//
// Setters on the unit's control path; process() on its audio thread, in place on one buffer of
// blockSize samples (the units fill getWorkBuffer() with the mono mix). Nothing is allocated
// after construction.
class StudioTubePreamp : public StandardAmpAlgorithmInterface {
public:
    StudioTubePreamp(int blockSize, float sampleRate, float level) : chain_(blockSize, sampleRate, level) {}

    void setGain(float value, bool immediate) override { chain_.setGain(value, immediate); }
    void setBass(float value, bool immediate) override { chain_.setBass(value, immediate); }
    void setMid(float value, bool immediate) override { chain_.setMid(value, immediate); }
    void setMidfreq(float hz, bool immediate) override { chain_.setMidfreq(hz, immediate); }
    void setTreb(float value, bool immediate) override { chain_.setTreb(value, immediate); }

    void process(float* block) { chain_.process(block); }
    void reset() { chain_.reset(); }

    // blockSize samples, zeroed when built.
    float* getWorkBuffer() { return chain_.getWorkBuffer(); }

    static constexpr float kLevelForUnitScale = StudioTubePreampChain::kLevelForUnitScale;

private:
    StudioTubePreampChain chain_;
};

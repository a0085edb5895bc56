#pragma once

#include <string>

#include "dsp4-math/VelmarThread.h"

// The convolution reverb engine shared by the convolution reverbs and the amps' built-in spring
// reverb. Engines are not built by the algorithms that use them: a unit borrows one from the
// process-wide convolver pool for its lifetime and hands shared references to its algorithm.
//
// So far only the engine's identity exists: the units that borrow it hold and return shared
// pointers and call nothing else. Impulse-response loading and processing are still to come.
class BVReverbConvolver : public Flaggable<VelmarThread> {
public:
    // The block size is accepted for the engine's callers and not used; the setting is returned
    // by getSetting and the label only stored.
    BVReverbConvolver(int blockSize, float sampleRate, int setting, std::string label);
    BVReverbConvolver(const BVReverbConvolver&) = delete;
    BVReverbConvolver& operator=(const BVReverbConvolver&) = delete;
    // Wakes a waiting worker before the engine goes away.
    ~BVReverbConvolver() override;

    int getSetting() const { return setting; }

private:
    float sampleRate;
    int setting;
    std::string label;
};

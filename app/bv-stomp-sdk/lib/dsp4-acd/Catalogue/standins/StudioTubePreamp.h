#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/StudioTubePreamp/StudioTubePreampSetters.h"

// Stand-in of the studio tube preamp until its DSP body is written: the generated setters and
// the work buffer its units fill and read back; process works on one buffer in place and leaves
// it as it is. Called on the thread that owns the unit that owns it.
class StudioTubePreamp : public StudioTubePreampSetters {
public:
    StudioTubePreamp(int blockSize, float sampleRate, float inputLevel)
        : StudioTubePreampSetters(blockSize, sampleRate, inputLevel),
          work(static_cast<std::size_t>(std::max(blockSize, 0))) {}

    // blockSize samples, zeroed when built.
    float* getWorkBuffer() { return work.data(); }
    // One block of blockSize samples, in place.
    void process(float* buffer) { static_cast<void>(buffer); }

private:
    std::vector<float> work;
};

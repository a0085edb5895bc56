#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/JCM800BVS/JCM800BVSSetters.h"

// Stand-in of the JCM800BVS amp until its DSP body is written: the generated setters and the
// block buffer its units fill and read back; process works on that buffer in place and leaves
// it as it is. Called on the thread that owns the unit that owns it.
class JCM800BVS : public JCM800BVSSetters {
public:
    JCM800BVS(int blockSize, float sampleRate)
        : JCM800BVSSetters(blockSize, sampleRate), block(static_cast<std::size_t>(std::max(blockSize, 0))) {}

    // blockSize samples, zeroed when built.
    float* getBlockBuffer() { return block.data(); }
    // One block of blockSize samples, in place.
    void process(float* buffer) { static_cast<void>(buffer); }

private:
    std::vector<float> block;
};

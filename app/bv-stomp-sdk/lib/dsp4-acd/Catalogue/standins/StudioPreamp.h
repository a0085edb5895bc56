#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/StudioPreamp/StudioPreampSetters.h"

// Stand-in of the studio preamp until its DSP body is written: the generated setters, the mix
// buffer its units fill, and its block processing processMono, which passes the audio through.
// Called on the thread that owns the unit that owns it.
class StudioPreamp : public StudioPreampSetters {
public:
    StudioPreamp(int blockSize, float sampleRate)
        : StudioPreampSetters(blockSize, sampleRate), mix(static_cast<std::size_t>(std::max(blockSize, 0))) {}

    // blockSize samples, written by the unit before processMono.
    float* getMixBuffer() { return mix.data(); }
    // One block: [first, last) into out.
    void processMono(const float* first, const float* last, float* out) { std::copy(first, last, out); }

private:
    std::vector<float> mix;
};

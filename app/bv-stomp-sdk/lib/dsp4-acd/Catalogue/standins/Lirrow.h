#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "amp/Lirrow/LirrowSetters.h"

// Stand-in of the Lirrow amp until its DSP body is written: the generated setters, the mono
// scratch buffer its units fill, and a process with a detector input beside the main input that
// passes the main input through. Called on the thread that owns the unit that owns it.
class Lirrow : public LirrowSetters {
public:
    Lirrow(int blockSize, float sampleRate, float inputLevel)
        : LirrowSetters(blockSize, sampleRate, inputLevel), scratch(static_cast<std::size_t>(std::max(blockSize, 0))) {}

    // blockSize samples, written by the unit before process.
    float* getInputBuffer() { return scratch.data(); }
    // One block of blockSize samples: the detector drives the string dynamics, the main input is
    // the signal (both may be the same buffer).
    void process(const float* detectorIn, const float* mainIn, float* out) {
        lastDetector = detectorIn;
        std::copy(mainIn, mainIn + std::max(getBlockSize(), 0), out);
    }
    // The detector input of the last process call (null before the first).
    const float* getLastDetectorInput() const { return lastDetector; }

private:
    std::vector<float> scratch;
    const float* lastDetector = nullptr;
};

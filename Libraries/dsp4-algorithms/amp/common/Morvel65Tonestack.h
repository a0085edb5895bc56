#pragma once

#include "dsp4-math/ThreeDli.h"
#include "tables/Morvel65Tables.h"

// The Morvel65 three-knob tone stack (bass, mid, treble as controls 1, 2 and 3, each starting at
// 0.5): a ThreeDli over the Morvel65 tone grid. The Kelderan65 amp uses the same stack. Same life
// and threading as ThreeDli: the owning amp's audio thread.
class Morvel65Tonestack : public ThreeDli {
public:
    Morvel65Tonestack(int blockSize, float sampleRate)
        : ThreeDli(tables::kMorvel65TonestackTable.data(), blockSize, sampleRate) {}
};

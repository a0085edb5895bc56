#pragma once

#include "amp/SuperDorrick/SuperDorrickVintage.h"

// The KV form of the SuperDorrick vintage channel: the same amp with its own logs and a final gain of
// +10.82 dB.
class SuperDorrickKVVintageACD : public SuperDorrickVintageCore {
public:
    SuperDorrickKVVintageACD(int blockSize, float sampleRate, float inputScale);
    static constexpr float kFinalGain = 3.47540975f; // +10.82 dB
};

#pragma once

#include "amp/SVTBlueLine/SVTBlueLine.h"

// The KV form of the SVT bass head: SVTBlueLine with the output's polarity kept and its Volume
// setter named setVol.
class SVTBlueLineKV : public SVTBlueLineBase {
public:
    SVTBlueLineKV(int blockSize, float sampleRate, float level);
    void setVol(float value, bool immediate) { setVolumeKnob("setVol", value, immediate); }
};

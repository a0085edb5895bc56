#include "amp/SVTBlueLine/SVTBlueLineKV.h"

SVTBlueLineKV::SVTBlueLineKV(int blockSize, float sampleRate, float level)
    : SVTBlueLineBase(
          blockSize, sampleRate, level,
          Variant{"SVTBlueLineKV", "Libraries/dsp4-algorithms/amp/SVTBlueLine/SVTBlueLineKV", 140, 109, 1.0f}) {}

/*
 * Hands the shared SVT head its own log tag, source path, log line numbers and polarity +1.
 */
#include "amp/SVTBlueLine/SVTBlueLineKV.h"

#include "dsp4-utility/SourcePath.h"

SVTBlueLineKV::SVTBlueLineKV(int blockSize, float sampleRate, float level)
    : SVTBlueLineBase(blockSize, sampleRate, level, Variant{"SVTBlueLineKV", VLX_SOURCE_PATH, 140, 109, 1.0f}) {}

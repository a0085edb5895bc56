#include "reverb/BVSmallPlate/BVSmallPlate.h"

namespace {

const BVPlateVoicing kVoicing{
    {
        0,                            // tapMode: 8 taps a side
        1,                            // dampingMode: a high-cut and a low-cut shelf per stage
        35.0f,                        // preDelayMs
        0.5f,                         // diffusion
        0.8f,                         // dampingCoefficient
        0.68f,                        // decay
        3200.0f,                      // highShelfFreqHz
        2.0f,                         // highShelfGainDb
        210.0f,                       // lowShelfFreqHz
        -9.0f,                        // lowShelfGainDb
        false,                        // inputDiffusionEnabled
        false,                        // outerDampingEnabled
        0.5f,                         // outerDampingCoefficient
        false,                        // innerDampingEnabled
        0.5f,                         // innerDampingCoefficient
        true,                         // outerModEnabled
        0.5f,                         // outerModRangeMs
        1.0f,                         // outerModDepth
        142.0f,                       // outerRatePercent
        {0.15f, 0.33f, 0.39f, 0.53f}, // outerRatesHz
        true,                         // innerModEnabled
        0.44f,                        // innerModRangeMs
        1.0f,                         // innerModDepth
        177.0f,                       // innerRatePercent
        {0.11f, 0.23f, 0.31f, 0.43f}, // innerRatesHz
        48.0f,                        // tankSizeMs
        100.0f,                       // tankSizePercent
        100.0f,                       // lineSizeMs
        100.0f,                       // lineSizePercent
        {0.317f, 0.873f, 0.477f, 0.291f, 0.993f, 0.757f, 0.179f, 0.575f}, // tankRatios
        {1.0f, 0.873f, 0.707f, 0.667f},                                   // lineRatios
        500.0f,                                                           // maxDelayMs
        0.0f, // wetLevelDb: the engine's own output is the tank alone
        1.0f, // mix
        1.0f, // lfoAmplitude
        0.0f, // lfoOffset
    },
    0.12f,
    0.1152f, // early line lengths, s
    0.01152f,
    0.012f, // starting early delays, s
    0.12f,
    0.96f, // setEarlyDelay cap (s) and the left side's share
    &tables::kBVSmallPlateAllpassLeft,
    &tables::kBVSmallPlateAllpassRight,
    0.125893f, // wetLevel
    1.0f,      // earlyLevel
    0.28f,
    0.42999998f, // decay law
    0.3f,
    0.42000002f, // diffusion law
    true,
};

} // namespace

BVSmallPlate::BVSmallPlate(int blockSize, float sampleRate) : BVPlateReverb(blockSize, sampleRate, kVoicing) {}

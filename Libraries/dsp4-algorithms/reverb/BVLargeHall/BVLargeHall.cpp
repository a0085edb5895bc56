/*
 * Sets the large hall's sound as one table of numbers and hands it to BVHallReverb together with
 * the block size and sample rate. No signal is processed here: the table is a compile-time
 * constant, so it is complete before a reverb can be built, even one built during program
 * start-up. Changing the hall's character means changing a number in the table, not code.
 */
#include "reverb/BVLargeHall/BVLargeHall.h"

namespace {

// The values fill BVReverbVoicing by position, and the names beside them are only comments: two
// neighbouring floats swapped by mistake still compile and change the sound. The high shelf at 0
// dB is flat, so its 2000 Hz corner shapes nothing until the gain moves; the low shelf's -12 dB is
// a gain of about 0.25 below 160 Hz. Both sweep stages list the same four rates and differ in
// their percentages: 142 % of 0.15 Hz is 0.213 Hz, 177 % is 0.2655 Hz. The wet level of -10 dB is
// a gain of about 0.316.
constexpr BVReverbVoicing kVoicing{
    0,                                                                // tapMode: 8 taps a side
    0,                                                                // dampingMode: one-pole low-passes
    35.0f,                                                            // preDelayMs
    0.5f,                                                             // diffusion
    0.3f,                                                             // dampingCoefficient
    0.9f,                                                             // decay
    2000.0f,                                                          // highShelfFreqHz
    0.0f,                                                             // highShelfGainDb
    160.0f,                                                           // lowShelfFreqHz
    -12.0f,                                                           // lowShelfGainDb
    false,                                                            // inputDiffusionEnabled
    false,                                                            // outerDampingEnabled
    0.5f,                                                             // outerDampingCoefficient
    false,                                                            // innerDampingEnabled
    0.5f,                                                             // innerDampingCoefficient
    true,                                                             // outerModEnabled
    6.0f,                                                             // outerModRangeMs
    1.0f,                                                             // outerModDepth
    142.0f,                                                           // outerRatePercent
    {0.15f, 0.33f, 0.57f, 0.73f},                                     // outerRatesHz
    true,                                                             // innerModEnabled
    6.0f,                                                             // innerModRangeMs
    1.0f,                                                             // innerModDepth
    177.0f,                                                           // innerRatePercent
    {0.15f, 0.33f, 0.57f, 0.73f},                                     // innerRatesHz
    80.0f,                                                            // tankSizeMs
    100.0f,                                                           // tankSizePercent
    81.0f,                                                            // lineSizeMs
    100.0f,                                                           // lineSizePercent
    {0.317f, 0.873f, 0.477f, 0.291f, 0.993f, 0.757f, 0.179f, 0.575f}, // tankRatios
    {1.0f, 0.873f, 0.707f, 0.667f},                                   // lineRatios
    500.0f,                                                           // maxDelayMs
    -10.0f,                                                           // wetLevelDb
    0.5f,                                                             // mix
    1.0f,                                                             // lfoAmplitude
    0.0f,                                                             // lfoOffset
};

} // namespace

BVLargeHall::BVLargeHall(int blockSize, float sampleRate) : BVHallReverb(blockSize, sampleRate, kVoicing) {}

/*
 * Sets the large room's sound as two compile-time constants, a voicing and a small set of control
 * laws, and hands both to BVRoomReverb with the block size and sample rate. The voicing gives the
 * values the room starts from, while the laws fix how far its knobs reach. A change to the loop
 * gain or size range therefore belongs in the laws, and a change to the room's character in the
 * voicing.
 */
#include "reverb/BVLargeRoom/BVLargeRoom.h"

namespace {

// Filled by position like any aggregate, so a new field in BVReverbVoicing needs its value at the
// same place here. Both shelves stand at 0 dB and so are flat, whatever their corner frequencies.
// The tank's 85 % of 33 ms is 28.05 ms, and the wet level of -4 dB is a gain of about 0.63.
constexpr BVReverbVoicing kVoicing{
    0,                                                                // tapMode: 8 taps a side
    0,                                                                // dampingMode: one-pole low-passes
    25.0f,                                                            // preDelayMs
    0.25f,                                                            // diffusion
    0.3f,                                                             // dampingCoefficient
    0.9f,                                                             // decay
    2000.0f,                                                          // highShelfFreqHz
    0.0f,                                                             // highShelfGainDb
    160.0f,                                                           // lowShelfFreqHz
    0.0f,                                                             // lowShelfGainDb
    true,                                                             // inputDiffusionEnabled
    true,                                                             // outerDampingEnabled
    0.5f,                                                             // outerDampingCoefficient
    true,                                                             // innerDampingEnabled
    0.5f,                                                             // innerDampingCoefficient
    true,                                                             // outerModEnabled
    0.3f,                                                             // outerModRangeMs
    1.0f,                                                             // outerModDepth
    100.0f,                                                           // outerRatePercent
    {0.15f, 0.33f, 0.57f, 0.73f},                                     // outerRatesHz
    true,                                                             // innerModEnabled
    0.3f,                                                             // innerModRangeMs
    1.0f,                                                             // innerModDepth
    100.0f,                                                           // innerRatePercent
    {0.15f, 0.33f, 0.57f, 0.73f},                                     // innerRatesHz
    33.0f,                                                            // tankSizeMs
    85.0f,                                                            // tankSizePercent
    81.0f,                                                            // lineSizeMs
    100.0f,                                                           // lineSizePercent
    {0.317f, 0.873f, 0.477f, 0.291f, 0.993f, 0.757f, 0.179f, 0.575f}, // tankRatios
    {1.0f, 0.873f, 0.707f, 0.667f},                                   // lineRatios
    500.0f,                                                           // maxDelayMs
    -4.0f,                                                            // wetLevelDb
    0.5f,                                                             // mix
    1.0f,                                                             // lfoAmplitude
    0.0f,                                                             // lfoOffset
};

// The first two numbers are the span and the floor of the loop gain: 0.3556 with Decay at 0, and
// 0.3556 + 0.4444 = 0.8 with Decay at 1. Raising either one raises the top, which has to stay
// below 1 for the tail to die away. The third is the RoomSize limit in ms.
constexpr BVRoomLaws kLaws{0.4444f, 0.3556f, 100.0f};

} // namespace

BVLargeRoom::BVLargeRoom(int blockSize, float sampleRate) : BVRoomReverb(blockSize, sampleRate, kVoicing, kLaws) {}

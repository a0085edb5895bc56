#include "reverb/common/BVReverbVoicings.h"

namespace bvvoicing {

namespace {

// The large hall; every other variant changes some of these.
constexpr BVReverbVoicing kLargeHall{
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

BVReverbVoicing largeHall() {
    return kLargeHall;
}

BVReverbVoicing smallHall() {
    BVReverbVoicing v = kLargeHall;
    v.decay = 0.7f;
    v.outerModRangeMs = 3.0f;
    v.innerModRangeMs = 3.0f;
    v.tankSizeMs = 100.0f;
    return v;
}

BVReverbVoicing largeRoom() {
    BVReverbVoicing v = kLargeHall;
    v.preDelayMs = 25.0f;
    v.diffusion = 0.25f;
    v.lowShelfGainDb = 0.0f;
    v.inputDiffusionEnabled = true;
    v.outerDampingEnabled = true;
    v.innerDampingEnabled = true;
    v.outerModRangeMs = 0.3f;
    v.innerModRangeMs = 0.3f;
    v.outerRatePercent = 100.0f;
    v.innerRatePercent = 100.0f;
    v.tankSizeMs = 33.0f;
    v.tankSizePercent = 85.0f;
    v.wetLevelDb = -4.0f;
    return v;
}

BVReverbVoicing smallRoom() {
    BVReverbVoicing v = largeRoom();
    v.decay = 0.3f;
    return v;
}

BVPlateVoicing largePlate() {
    BVReverbVoicing e = kLargeHall;
    e.dampingMode = 1; // a high-cut and a low-cut shelf per stage
    e.dampingCoefficient = 0.8f;
    e.decay = 0.68f;
    e.highShelfGainDb = 2.0f;
    e.lowShelfGainDb = -9.0f;
    e.outerModRangeMs = 0.5f;
    e.outerRatesHz = {0.15f, 0.33f, 0.39f, 0.53f};
    e.innerModRangeMs = 0.44f;
    e.innerRatesHz = {0.11f, 0.23f, 0.31f, 0.43f};
    e.tankSizeMs = 48.0f;
    e.lineSizeMs = 100.0f;
    e.wetLevelDb = 0.0f; // with mix 1 the engine's own output is the tank alone
    e.mix = 1.0f;
    // The decay and diffusion slopes are the plate setters' own (0.32000002 here, 0.42999998 and
    // 0.42000002 on the small plate), one float step from 0.32, 0.43 and 0.42: the units forward
    // the knobs unchanged, so these slopes are what a knob meets.
    return BVPlateVoicing{e,
                          0.25f,   // early line lengths, s
                          0.245f,  //
                          0.0245f, // starting early delays, s
                          0.025f,  //
                          0.25f,   // setEarlyDelay's cap, s
                          0.98f,   // the left side's share
                          &tables::kBVLargePlateAllpassLeft,
                          &tables::kBVLargePlateAllpassRight,
                          0.1f,        // wetLevel
                          0.891250908f, // earlyLevel, 10^-0.05
                          0.48f,       // decay law: offset, scale
                          0.32000002f, //
                          0.5f,        // diffusion law: offset, scale
                          0.32f,       //
                          false};
}

BVPlateVoicing smallPlate() {
    BVPlateVoicing v = largePlate();
    v.engine.highShelfFreqHz = 3200.0f;
    v.engine.lowShelfFreqHz = 210.0f;
    v.earlyLineSecondsLeft = 0.12f;
    v.earlyLineSecondsRight = 0.1152f;
    v.earlyInitSecondsLeft = 0.01152f;
    v.earlyInitSecondsRight = 0.012f;
    v.earlyDelayCapSeconds = 0.12f;
    v.earlyLeftFactor = 0.96f;
    v.allpassLeft = &tables::kBVSmallPlateAllpassLeft;
    v.allpassRight = &tables::kBVSmallPlateAllpassRight;
    // The small plate's own levels: -18 dB wet and the early sound at 0 dB, where the large plate
    // has -20 dB and -1 dB (its unit forwards the knobs unchanged, so the levels are the plate's).
    v.wetLevel = 0.125892535f; // 10^-0.9
    v.earlyLevel = 1.0f;
    v.decayOffset = 0.28f;
    v.decayScale = 0.42999998f;
    v.diffusionOffset = 0.3f;
    v.diffusionScale = 0.42000002f;
    v.narrowCuts = true;
    return v;
}

} // namespace bvvoicing

#include "reverb/AcdSpring65/AcdSpring65.h"

namespace {
constexpr float kInitialDryDb = -0.1f;
constexpr float kInitialWetGain = 0.001f; // a wet knob of 0
} // namespace

AcdSpring65::AcdSpring65(int blockSize, float sampleRate)
    : SpringNetwork(tables::kSpringReverbConfig, blockSize, sampleRate, kInitialDryDb, kInitialWetGain,
                    "Libraries/dsp4-algorithms/reverb/acdLegacy/common/AcdSpringBase") {}

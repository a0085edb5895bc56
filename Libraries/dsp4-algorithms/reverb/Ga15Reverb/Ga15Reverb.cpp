#include "reverb/Ga15Reverb/Ga15Reverb.h"

namespace {
constexpr float kInitialDryDb = -12.0f;
constexpr float kInitialWetGain = 0.001f; // -60 dB
} // namespace

Ga15Reverb::Ga15Reverb(int blockSize, float sampleRate)
    : network_(tables::kSpringReverbConfig, blockSize, sampleRate, kInitialDryDb, kInitialWetGain,
               "Libraries/dsp4-algorithms/reverb/common/SpringBase/SpringBase") {}

#include "dynamicRange/SlowAttack/SlowAttack.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr float kBandsPerStep = 3.0f;
constexpr float kErbStep = 4.0f;
constexpr float kHighestBandHz = 8000.0f;
} // namespace

// A negative block size gives an empty buffer rather than a vector length that cannot be made.
SlowAttack::SlowAttack(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(static_cast<int>(sampleRate)),
      bank(blockSize, static_cast<float>(static_cast<int>(sampleRate)), kBandsPerStep, kErbStep, kHighestBandHz),
      attackTaper("t20"), mono(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0)) {}

void SlowAttack::setAttack(float knob, bool) {
    bank.setAll(attackTaper.calc(std::clamp(knob, 0.0f, 1.0f)));
}

void SlowAttack::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* m = mono.data();
    for (int i = 0; i < blockSize; ++i) {
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    bank.processTrackBlock(m, outL, blockSize);
    std::copy(outL, outL + blockSize, outR);
}

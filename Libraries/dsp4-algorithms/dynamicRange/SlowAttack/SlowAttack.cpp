/*
 * Builds the filter bank with a fixed band layout and maps the knob to its attack time.
 */
#include "dynamicRange/SlowAttack/SlowAttack.h"

#include <algorithm>

namespace {
constexpr float kBandsPerStep = 3.0f;
constexpr float kErbStep = 4.0f;
constexpr float kHighestBandHz = 8000.0f;
} // namespace

// The bank gets the rate cut to whole hertz, matching getSampleRate: 44100.7 becomes 44100.
SlowAttack::SlowAttack(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(static_cast<std::int32_t>(sampleRate)),
      bank(blockSize, static_cast<float>(static_cast<std::int32_t>(sampleRate)), kBandsPerStep, kErbStep, kHighestBandHz),
      attackTaper("t20") {}

void SlowAttack::setAttack(float knob) {
    // Limited before the taper, so 1.3 acts as 1.
    bank.setAll(attackTaper.calc(std::clamp(knob, 0.0f, 1.0f)));
}

/*
 * Sizes a band's compensation delay, clamping the requested time to the 20 ms limit before the
 * length is stored; the ring must be made after that, because delayed() wraps on delayLength.
 */
#include "dsp4-math/PitchBand.h"


namespace {

constexpr float kMaxDelayMs = 20.0f;

} // namespace

PitchBand::PitchBand(float sampleRate_)
    : sampleRate(sampleRate_), filter(0.0f, 1000.0f, 10.0f, sampleRate_), maxDelay(sampleRate_ * kMaxDelayMs / 1000.0f),
      delayLength(maxDelay > 0.0f ? static_cast<int>(maxDelay) + 1 : 1) {}

void PitchBand::setDelayMs(float ms) {
    setInitialDelayMs(ms);
    makeRing();
}

void PitchBand::makeRing() {
    delayLine = ZeroedArray<float>(static_cast<std::size_t>(delayLength));
    writeIndex = 0;
}

void PitchBand::setInitialDelayMs(float ms) {
    float samples = ms * sampleRate / 1000.0f;
    samples = samples < maxDelay ? samples : maxDelay;
    samples = samples > 0.0f ? samples : 0.0f;
    // At most int(maxDelay) + 1.
    delayLength = static_cast<int>(samples) + 1;
    writeIndex = 0;
}

#include "pitch/Freeze/Freeze.h"

#include <cmath>

namespace {

constexpr float kStep = 4.0f;
constexpr float kTopHz = 5000.0f;

} // namespace

Freeze::Freeze(int blockSize, float sampleRate, int bandsPerStep)
    : blockSize(blockSize), sampleRate(sampleRate), dry(sampleRate), wet(sampleRate),
      bandsPerStep(static_cast<float>(bandsPerStep)),
      bank(blockSize, sampleRate, this->bandsPerStep, kStep, kTopHz) {}

// Through the engine's own names: clearHeld clears every held level (its reset of the freeze) and
// update(true) is its plain capture, with frequency locking.
void Freeze::setFreeze(int value) {
    if (value == 2) {
        lastFreeze = value;
        bank.clearHeld();
    } else if (value != lastFreeze) {
        lastFreeze = value;
        bank.update(true); // every band holds its live partial, frequencies locked
    }
}

// Not limited; non-finite levels are ignored: a gain that is not a number or infinite would stay
// in its smoother for good and make every later output sample not a number.
void Freeze::setDry(float level, bool immediate) {
    if (std::isfinite(level)) {
        dry.setTarget(level, immediate);
    }
}

void Freeze::setWet(float level, bool immediate) {
    if (std::isfinite(level)) {
        wet.setTarget(level, immediate);
    }
}

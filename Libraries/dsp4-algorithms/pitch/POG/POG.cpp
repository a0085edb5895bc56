#include "pitch/POG/POG.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTopHz = 5500.0f;
constexpr float kOpenCutoffHz = 20000.0f;

} // namespace

POG::POG(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), bank(blockSize, sampleRate, 5.0f, 4.0f, kTopHz),
      cutoff(sampleRate), levels{SmoothedValue(sampleRate), SmoothedValue(sampleRate), SmoothedValue(sampleRate),
                                 SmoothedValue(sampleRate), SmoothedValue(sampleRate), SmoothedValue(sampleRate)},
      outputFilter(0.0f, kOpenCutoffHz, 0.707f, sampleRate), attackTaper("t20"), hiCutTaper("t20r"),
      levelTaper("t35r") {
    bank.setType(2);
}

float POG::process(float x) {
    outputFilter.setFreq(cutoff.process());
    voices = bank.processOctaves(x);
    float u = 0.0f;
    for (std::size_t k = 0; k < voices.size(); ++k) {
        u += voices[k] * levels[k].process();
    }
    float y = 0.0f;
    outputFilter.process(&u, &u + 1, &y);
    return y;
}

// Non-finite values are ignored by every setter.
// A level is taken as it comes along its taper; one the taper has no finite value for (a knob
// below about -0.5 on this logarithmic taper, a NaN, an infinity) is refused.
void POG::setLevel(int voice, float value, bool immediate) {
    const float level = levelTaper.calc(value);
    if (std::isfinite(level)) {
        levels[static_cast<std::size_t>(voice)].setTarget(level, immediate);
    }
}

void POG::setOriginalLevel(float value, bool immediate) {
    setLevel(0, value, immediate);
}

void POG::setDown2Level(float value, bool immediate) {
    setLevel(1, value, immediate);
}

void POG::setDown1Level(float value, bool immediate) {
    setLevel(2, value, immediate);
}

void POG::setFifthLevel(float value, bool immediate) {
    setLevel(3, value, immediate);
}

void POG::setUp1Level(float value, bool immediate) {
    setLevel(4, value, immediate);
}

void POG::setUp2Level(float value, bool immediate) {
    setLevel(5, value, immediate);
}

// Held to 0..1: past it the corner would leave the 1..20 kHz span towards 0 Hz or past half the
// sample rate, where the state-variable low-pass has no stable design.
void POG::setHiCut(float value, bool immediate) {
    if (std::isfinite(value)) {
        cutoff.setTarget(1000.0f + 19000.0f * (1.0f - hiCutTaper.calc(std::clamp(value, 0.0f, 1.0f))), immediate);
    }
}

// A NaN passes the hold to 0..1 unchanged and would leave every band's attack NaN; it is refused.
void POG::setAttack(float value, bool /*immediate*/) {
    if (std::isfinite(value)) {
        bank.setAll(attackTaper.calc(std::clamp(value, 0.0f, 1.0f)));
    }
}

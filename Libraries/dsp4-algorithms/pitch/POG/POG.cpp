#include "pitch/POG/POG.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr float kTopHz = 5500.0f;
constexpr float kOpenCutoffHz = 20000.0f;

} // namespace

POG::POG(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), bank(blockSize, sampleRate, 5.0f, 4.0f, kTopHz),
      cutoff(sampleRate), originalLevel(sampleRate), down2Level(sampleRate), down1Level(sampleRate),
      fifthLevel(sampleRate), up1Level(sampleRate), up2Level(sampleRate),
      outputFilter(0.0f, kOpenCutoffHz, 0.707f, sampleRate), attackTaper("t20"), hiCutTaper("t20r"),
      levelTaper("t35r") {
    bank.setType(2);
}

float POG::process(float x) {
    outputFilter.setFreq(cutoff.process());
    voices = bank.processOctaves(x);
    float u = 0.0f;
    u += voices[0] * originalLevel.process();
    u += voices[1] * down2Level.process();
    u += voices[2] * down1Level.process();
    u += voices[3] * fifthLevel.process();
    u += voices[4] * up1Level.process();
    u += voices[5] * up2Level.process();
    float y = 0.0f;
    outputFilter.process(&u, &u + 1, &y);
    return y;
}

// Non-finite values are ignored by every setter: one taken into a smoother, the filter or the bank
// would leave every later output not a number.
// A level is taken as it comes along its taper; one the taper has no finite value for (a knob
// below about -0.5 on this logarithmic taper, a NaN, an infinity) is refused for that reason.
void POG::setLevel(SmoothedValue& level, float value, bool immediate) {
    const float gain = levelTaper.calc(value);
    if (std::isfinite(gain)) {
        level.setTarget(gain, immediate);
    }
}

void POG::setOriginalLevel(float value, bool immediate) {
    setLevel(originalLevel, value, immediate);
}

void POG::setDown2Level(float value, bool immediate) {
    setLevel(down2Level, value, immediate);
}

void POG::setDown1Level(float value, bool immediate) {
    setLevel(down1Level, value, immediate);
}

void POG::setFifthLevel(float value, bool immediate) {
    setLevel(fifthLevel, value, immediate);
}

void POG::setUp1Level(float value, bool immediate) {
    setLevel(up1Level, value, immediate);
}

void POG::setUp2Level(float value, bool immediate) {
    setLevel(up2Level, value, immediate);
}

// Taken as it comes along its taper: past 1 the corner goes on below 1 kHz, below 0 on above
// 20 kHz. Only the corner is held, to 0 Hz .. the largest float under half the sample rate: the
// state-variable low-pass's integrator gain tan(pi f / fs) is still finite and positive there and
// turns infinite or negative at half the rate and past it, where the low-pass blows up. A knob the
// taper has no value for (far below 0, a NaN, an infinity) is refused and the last corner stays.
void POG::setHiCut(float value, bool immediate) {
    const float hz = 1000.0f + 19000.0f * (1.0f - hiCutTaper.calc(value));
    if (std::isfinite(hz)) {
        cutoff.setTarget(std::clamp(hz, 0.0f, std::nextafter(0.5f * sampleRate, 0.0f)), immediate);
    }
}

// Held to 0..1 before the taper, an infinity too (+infinity plays as 1, -infinity as 0). A NaN
// passes the hold unchanged and would leave every band's attack NaN; it alone is refused.
// The value alone: the bands take the attack at once, so an init flag would have nothing to choose,
// and the unit's attack handlers, init and set alike, pass the knob alone (its level and high-cut
// handlers pass their init flag, those setters glide).
void POG::setAttack(float value) {
    if (!std::isnan(value)) {
        bank.setAll(attackTaper.calc(std::clamp(value, 0.0f, 1.0f)));
    }
}

#include "delay/Reverse/AcdBoilerPlateReverse.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

namespace {
constexpr float kLeast = 0.001f;

// The starting levels 20 log10(0.3) and 20 log10(0.7) dB, formed in double and rounded once: in
// float the logarithm and its product round apart and land a step of the float off (-10.4575739 for
// -10.4575748, though even the float 0.3 has its level at the latter), and the wet gain the core
// glides to with it.
const float kStartWetDb = static_cast<float>(20.0 * std::log10(0.3));
const float kStartDryDb = static_cast<float>(20.0 * std::log10(0.7));
} // namespace

AcdBoilerPlateReverse::AcdBoilerPlateReverse(int blockSize, float sampleRate)
    : BoilerPlateReverse(blockSize, sampleRate, kMaxDelaySec), blockSize(blockSize) {
    core.setWetLevel(kStartWetDb, false);
    core.setDryLevel(kStartDryDb, false);
    core.setDelayTime(0.15f, false);
    core.setFeedback(0.3f);
    core.setInputGain(0.0f, false);
    core.setChase(0.0f);
}

void AcdBoilerPlateReverse::setLevel(float x, bool immediate) {
    const float wet = delaytime::clampTo(x, kLeast, 1.0f);
    core.setWetLevel(20.0f * std::log10(wet), immediate);
    core.setDryLevel(20.0f * std::log10(std::fmax(kLeast, 1.0f - wet)), immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: the forward tap fed back
// whole would grow without bound).
void AcdBoilerPlateReverse::setFeedback(float feedback, bool) {
    core.setFeedback(delaylevel::loopFeedback(feedback));
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain). A gain that overflows the line
// is caught by the core, which clears the line at the end of that block.
void AcdBoilerPlateReverse::setAttenuate(float inputGain, bool immediate) {
    if (delaylevel::isLineInputGain(inputGain)) {
        core.setInputGain(inputGain, immediate);
    }
}

// Taken as it comes: the chase weighs the outputs only, so a value that is no number silences
// them (the unit's output guard makes them 0) until the next chase, and leaves no state behind.
void AcdBoilerPlateReverse::setChase(float chase) {
    core.setChase(chase);
}

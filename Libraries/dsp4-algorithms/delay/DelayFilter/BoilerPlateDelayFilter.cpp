#include "delay/DelayFilter/BoilerPlateDelayFilter.h"

#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"

BoilerPlateDelayFilter::BoilerPlateDelayFilter(int blockSize, float sampleRate, float maxDelaySec,
                                               float rightLfoPhaseDeg)
    : maxDelaySec(maxDelaySec), blockSize(blockSize),
      core(kInitialDelaySec, kInitialDelaySec, this->maxDelaySec, blockSize, sampleRate, rightLfoPhaseDeg) {
    core.setDryLevel(0.0f, true);
    core.setSweepMin(100.0f);
    core.setSweepMax(2000.0f);
    core.setInputGain(1.0f, true);
}

void BoilerPlateDelayFilter::setLevel(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

void BoilerPlateDelayFilter::setDelayTime(float seconds, bool immediate) {
    core.setDelayTimeLeft(seconds, immediate);
    core.setDelayTimeRight(seconds, immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback: the filtered repeats
// would grow without bound).
void BoilerPlateDelayFilter::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

// Frequency and resonance are knobs held to 0..1 before they are mapped. Well past 1 the swept
// band-pass (a Chamberlin filter, outside the loop) would be tuned beyond where its integrators
// settle, and a resonance past 8/7 gives it a negative damping: its output would grow without bound.
void BoilerPlateDelayFilter::setFrequency(float x, bool) {
    const float v = delaytime::clampUnit(x);
    core.setSweepMin(400.0f * v + 100.0f);
    core.setSweepMax(4500.0f * v + 500.0f);
}

float BoilerPlateDelayFilter::setResonance(float x, bool) {
    const float damping = (1.0f - delaytime::clampUnit(x)) * 0.875f + 0.125f;
    core.setResonanceDamping(damping);
    return damping;
}

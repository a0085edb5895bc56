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

// A level that gives no finite gain (NaN, +infinity, or above about 770 dB) is ignored: it would
// leave the wet gain's smoother not a number for good (delaylevel::isFiniteLevelDb). -infinity dB
// is a wet gain of 0.
void BoilerPlateDelayFilter::setLevel(float dB, bool immediate) {
    if (delaylevel::isFiniteLevelDb(dB)) {
        core.setWetLevel(dB, immediate);
    }
}

void BoilerPlateDelayFilter::setDelayTime(float seconds, bool immediate) {
    core.setDelayTimeLeft(seconds, immediate);
    core.setDelayTimeRight(seconds, immediate);
}

// Taken as it comes within -1..1, held past it (delaylevel::loopFeedback). The band-pass sits
// outside the loop: each repeat is the line's allpass-interpolated read (unit gain at every
// frequency) times the read gain 1 and the feedback, so the loop gain is |feedback| itself and the
// fault begins just past 1 either way, where the repeats grow without bound until they are no
// number. The hold sits at that point.
void BoilerPlateDelayFilter::setFeedback(float feedback, bool immediate) {
    core.setFeedback(delaylevel::loopFeedback(feedback), immediate);
}

// Frequency and resonance are mapped as they come, beyond 0..1 too. Where the swept band-pass (a
// Chamberlin filter, outside the loop) could not settle with what they give (a resonance past 8/7
// gives it a negative damping, a frequency well past 1 tunes it towards half the sample rate, and
// its output would grow without bound), the core keeps the sweep and damping it last ran with.
void BoilerPlateDelayFilter::setFrequency(float x) {
    core.setSweepMin(400.0f * x + 100.0f);
    core.setSweepMax(4500.0f * x + 500.0f);
}

float BoilerPlateDelayFilter::setResonance(float x) {
    const float damping = (1.0f - x) * 0.875f + 0.125f;
    core.setResonanceDamping(damping);
    return damping;
}

/*
 * Turns a key signal into a gain sample by sample: the follower's level picks a target in dB,
 * gainDb takes a one-pole step towards it, and the result becomes linear. The follower and gainDb
 * carry over between blocks.
 */
#include "delay/DynamicDelay/EnvelopeDucker.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {

float coefficientFor(float seconds, float sampleRate) {
    return onepole::oneMinusExp(1.0 / (static_cast<double>(seconds) * sampleRate));
}

} // namespace

EnvelopeDucker::EnvelopeDucker(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), follower(0.003f, 0.1f, sampleRate),
      slowFollower(0.003f, 0.15f, sampleRate) {}

void EnvelopeDucker::setAttackTime(float seconds) {
    attackCoef = coefficientFor(seconds, sampleRate);
}

void EnvelopeDucker::setReleaseTime(float seconds) {
    releaseCoef = coefficientFor(seconds, sampleRate);
}

void EnvelopeDucker::processBlock(const float* signal, const float* sidechain, float* out) {
    for (int i = 0; i < blockSize; ++i) {
        out[i] = processGain(sidechain[i]) * signal[i];
    }
}

float EnvelopeDucker::processGain(float sidechain) {
    const float envelope = follower.process(sidechain);
    const bool loud = 20.0f * std::log10(std::max(0.001f, envelope)) >= thresholdDb;
    const float target = duckingMode == loud ? attenuationDb : 0.0f;
    // Sizes are compared so that playing takes the attack coefficient in both modes. Ducking to
    // -60 dB from -20 dB, 60 > 20 gives attack; in the reverse mode a loud key's return to 0 dB
    // does.
    const bool towardsAttenuation =
        duckingMode ? std::fabs(target) > std::fabs(gainDb) : std::fabs(gainDb) > std::fabs(target);
    gainDb += (target - gainDb) * (towardsAttenuation ? attackCoef : releaseCoef);
    return std::pow(10.0f, gainDb / 20.0f);
}

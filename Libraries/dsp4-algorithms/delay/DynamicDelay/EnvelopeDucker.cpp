#include "delay/DynamicDelay/EnvelopeDucker.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 - exp(-1 / (t fs)) in double, rounded once: in float the difference from 1 keeps only the few
// bits of the exponential left below 1 (at 96000 Hz a 2 s release stood 0.44 % off, fifty thousand
// steps of the float). A time of 0 gives 1, the gain following at once.
float coefficientFor(float seconds, float sampleRate) {
    return static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(seconds) * static_cast<double>(sampleRate))));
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
    const bool towardsAttenuation =
        duckingMode ? std::fabs(target) > std::fabs(gainDb) : std::fabs(gainDb) > std::fabs(target);
    gainDb += (target - gainDb) * (towardsAttenuation ? attackCoef : releaseCoef);
    return std::pow(10.0f, gainDb / 20.0f);
}

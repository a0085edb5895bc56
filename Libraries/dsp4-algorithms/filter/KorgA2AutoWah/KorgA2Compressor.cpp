#include "filter/KorgA2AutoWah/KorgA2Compressor.h"

#include <cmath>

namespace {

float followCoefficient(float seconds, float sampleRate) {
    return std::exp(-1.0f / (seconds * sampleRate));
}

} // namespace

KorgA2Compressor::KorgA2Compressor(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), attackCoefficient(followCoefficient(0.1f, sampleRate)),
      releaseCoefficient(followCoefficient(0.1f, sampleRate)), targetSmoother(10.0f, sampleRate, this->blockSize) {}

void KorgA2Compressor::setAttack(float seconds) {
    attackCoefficient = followCoefficient(seconds, sampleRate);
}

void KorgA2Compressor::setRelease(float seconds) {
    releaseCoefficient = followCoefficient(seconds, sampleRate);
}

float KorgA2Compressor::process(float x) {
    const float over = 20.0f * std::log10(std::fabs(x)) - thresholdDb;
    const float amount = over > 0.0f ? over : 0.0f; // also for silence (-inf) and NaN
    const float target = targetSmoother.process(amount * (1.0f - 1.0f / ratio));
    const float coefficient = target > reductionDb ? attackCoefficient : releaseCoefficient;
    reductionDb = (1.0f - coefficient) * target + coefficient * reductionDb;
    return x * std::pow(10.0f, -reductionDb / 20.0f);
}

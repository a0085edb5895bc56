#include "filter/KorgA2AutoWah/KorgA2Compressor.h"

#include <cmath>

namespace {

float followCoefficient(float seconds, float sampleRate) {
    return std::exp(-1.0f / (seconds * sampleRate));
}

} // namespace

KorgA2Compressor::KorgA2Compressor(std::int32_t blockSize, float sampleRate)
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
    float amount = over > 0.0f ? over : 0.0f; // also for silence (-inf) and NaN
    // A knee wider than 0 dB bends the onset over the width centred on the threshold: the amount
    // rises as (over + width / 2)^2 / (2 width), meeting 0 below the knee and the hard law above it
    // in value and slope. The auto-wah runs the hard knee, which keeps the line above unchanged.
    if (kneeWidthDb > 0.0f && 2.0f * std::fabs(over) <= kneeWidthDb) {
        const float into = over + 0.5f * kneeWidthDb;
        amount = into * into / (2.0f * kneeWidthDb);
    }
    const float target = targetSmoother.process(amount * (1.0f - 1.0f / ratio));
    const float coefficient = target > reductionDb ? attackCoefficient : releaseCoefficient;
    reductionDb = (1.0f - coefficient) * target + coefficient * reductionDb;
    return x * std::pow(10.0f, -reductionDb / 20.0f);
}

#include "dsp4-math/SmoothedGain.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

float coefficientFor(float periodSec, float sampleRate) {
    return onepole::oneMinusExp(static_cast<double>(kTwoPi) / (static_cast<double>(periodSec) * sampleRate));
}

float gainFor(float dB) {
    return std::pow(10.0f, dB / 20.0f);
}

} // namespace

SmoothedGain::SmoothedGain(float gainDb, float periodSec, float sampleRate)
    : gain_(gainFor(gainDb)), coefficient_(coefficientFor(periodSec, sampleRate)) {}

void SmoothedGain::setLevel(float v) {
    level_ = v < 1.0f ? v : 1.0f;
}

void SmoothedGain::setLevelNow(float v) {
    setLevel(v);
    jump();
}

void SmoothedGain::setGainDb(float dB) {
    gain_ = gainFor(dB);
}

void SmoothedGain::setGainDbNow(float dB) {
    gain_ = gainFor(dB);
    state_ = gain_;
}

void SmoothedGain::setPeriod(float periodSec, float sampleRate) {
    coefficient_ = coefficientFor(periodSec, sampleRate);
}

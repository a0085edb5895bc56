#include "dsp4-math/DampedDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"

void DampedDelay::resize(int length) {
    buffer_.resize(static_cast<std::size_t>(std::max(length, 0)), 0.0f);
    if (writeIndex_ >= getLength()) {
        writeIndex_ = 0;
    }
}

void DampedDelay::clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    writeIndex_ = 0;
}

void DampedDelay::setDamping(float cutoffHz, float sampleRate) {
    setDampingCoef(1.0f - std::exp(-onepole::kTwoPi * cutoffHz / sampleRate));
}

float DampedDelay::getDampingHz(float sampleRate) const {
    return -std::log(1.0f - a_) * sampleRate / onepole::kTwoPi;
}

DampedDelayArray::DampedDelayArray(int count, float sampleRate)
    : delays_(static_cast<std::size_t>(std::max(count, 0))), sampleRate_(sampleRate) {}

void DampedDelayArray::resize(int i, int length) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].resize(length);
    }
}

void DampedDelayArray::setDamping(int i, float cutoffHz) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setDamping(cutoffHz, sampleRate_);
    }
}

void DampedDelayArray::setDampingCoef(int i, float a) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setDampingCoef(a);
    }
}

float DampedDelayArray::getDampingHz(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getDampingHz(sampleRate_) : 0.0f;
}

void DampedDelayArray::setGain(int i, float gain) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setGain(gain);
    }
}

float DampedDelayArray::getGain(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getGain() : 0.0f;
}

void DampedDelayArray::clear() {
    for (DampedDelay& delay : delays_) {
        delay.clear();
    }
}

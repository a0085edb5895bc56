#include "dsp4-math/DiffusionDelay.h"

#include <algorithm>

void DiffusionDelay::resize(int length) {
    buffer_.assign(static_cast<std::size_t>(std::max(length, 0)), 0.0f);
    if (index_ >= getLength()) {
        index_ = 0;
    }
}

void DiffusionDelay::clear() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

DiffusionDelayList::DiffusionDelayList(int count) : delays_(static_cast<std::size_t>(std::max(count, 0))) {}

float DiffusionDelayList::getFf(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getFf() : 0.0f;
}

void DiffusionDelayList::setFf(int i, float ff) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setFf(ff);
    }
}

float DiffusionDelayList::getFb(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getFb() : 0.0f;
}

void DiffusionDelayList::setFb(int i, float fb) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].setFb(fb);
    }
}

int DiffusionDelayList::getLength(int i) const {
    return valid(i) ? delays_[static_cast<std::size_t>(i)].getLength() : 0;
}

void DiffusionDelayList::resize(int i, int length) {
    if (valid(i)) {
        delays_[static_cast<std::size_t>(i)].resize(length);
    }
}

void DiffusionDelayList::clear() {
    for (DiffusionDelay& delay : delays_) {
        delay.clear();
    }
}

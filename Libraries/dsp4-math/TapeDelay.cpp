#include "dsp4-math/TapeDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/NextPowerOfTwo.h"

namespace {

std::int64_t speedFor(float delaySec, float sampleRate) {
    const double loopsPerSample =
        static_cast<double>(TapeDelay::kOneLoop) / (static_cast<double>(delaySec) * sampleRate);
    // A delay of 0 (or below) would be an infinite speed: one loop per sample at most.
    if (!(loopsPerSample >= 0.0) || loopsPerSample > static_cast<double>(TapeDelay::kOneLoop)) {
        return TapeDelay::kOneLoop;
    }
    return static_cast<std::int64_t>(loopsPerSample);
}

} // namespace

TapeDelay::TapeDelay(float maxDelaySec, float initialDelaySec, const std::vector<float>& headPositions,
                     float sampleRate)
    : maxDelaySec_(maxDelaySec), minDelaySec_(initialDelaySec),
      tape_(static_cast<std::size_t>(nextPowerOfTwo(maxDelaySec * sampleRate)), 0.0f),
      mask_(static_cast<std::uint32_t>(tape_.size() - 1)), headCount_(static_cast<int>(headPositions.size())),
      headValues_(headPositions.size(), 0.0f), headSecondValues_(headPositions.size(), 0.0f),
      headWorkA_(headPositions.size(), 0), headWorkB_(headPositions.size(), 0),
      headWorkFloat_(headPositions.size(), 0.0f), headPositions_(headPositions.size(), 0), fixedPoint_(tape_.size(), 0),
      speedIncrement_(speedFor(initialDelaySec, sampleRate)), sampleRate_(sampleRate) {
    for (std::size_t i = 0; i < headPositions.size(); ++i) {
        headPositions_[i] =
            static_cast<std::int64_t>(static_cast<double>(headPositions[i]) * static_cast<double>(kOneLoop));
    }
    fixedPoint_[0] = -static_cast<std::int32_t>(kOneLoop);
}

void TapeDelay::setHeadValue(int head, float value) {
    if (validHead(head)) {
        headValues_[static_cast<std::size_t>(head)] = value;
    }
}

void TapeDelay::setHeadSecondValue(int head, float value) {
    if (validHead(head)) {
        headSecondValues_[static_cast<std::size_t>(head)] = value;
    }
}

void TapeDelay::reset() {
    std::fill(tape_.begin(), tape_.end(), 0.0f);
}

void TapeDelay::setDelay(float sec) {
    sec = sec < minDelaySec_ ? minDelaySec_ : sec;
    sec = sec > maxDelaySec_ ? maxDelaySec_ : sec;
    speedIncrement_ = speedFor(sec, sampleRate_);
}

std::int64_t TapeDelay::getHeadPosition(int head) const {
    return validHead(head) ? headPositions_[static_cast<std::size_t>(head)] : 0;
}

float TapeDelay::getHeadValue(int head) const {
    return validHead(head) ? headValues_[static_cast<std::size_t>(head)] : 0.0f;
}

float TapeDelay::getHeadSecondValue(int head) const {
    return validHead(head) ? headSecondValues_[static_cast<std::size_t>(head)] : 0.0f;
}

#include "amp/BVCust59Dorrick/BVCust59Dorrick.h"

#include <algorithm>
#include <cstddef>

#include "amp/common/StageHelpers.h"

namespace {

constexpr float kEqGain = 0.97723722f; // 10^-0.01, -0.2 dB

} // namespace

BVCust59DorrickOutputEq::BVCust59DorrickOutputEq(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), gain_(kEqGain), lowShelf_(-1.5, 29.0, 1.0, sampleRate),
      peak122_(6.0, 122.0, 2.8, sampleRate), peak164_(1.0, 164.0, 35.0, sampleRate),
      peak190_(1.0, 190.0, 12.0, sampleRate), peak630_(0.9, 630.0, 12.0, sampleRate),
      peak2500_(2.4, 2500.0, 0.5, sampleRate), peak16500_(11.5, 16500.0, 0.25, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void BVCust59DorrickOutputEq::process(const float* source, float* destination, int count) {
    const int n = std::min(std::max(count, 0), blockSize_);
    float* w = work_.data();
    lowShelf_.process(source, source + n, w);
    for (BqPeak2Double* peak : {&peak122_, &peak164_, &peak190_, &peak630_, &peak2500_, &peak16500_}) {
        peak->process(w, w + n, w);
    }
    for (int i = 0; i < n; ++i) {
        destination[i] = w[i] * gain_;
    }
}

BVCust59Dorrick::BVCust59Dorrick(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      outputEq_(blockSize_, sampleRate), preampOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), out_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void BVCust59Dorrick::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    float* p = preampOut_.data();
    float* y = out_.data();
    for (int i = 0; i < n; ++i) {
        m[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    preamp_.process(m, p);
    ampstage::scale(p, n, kDrive);
    powerAmp_.process(p, p, n);
    outputEq_.process(p, p, n);
    for (int i = 0; i < n; ++i) {
        y[i] = p[i] * kOutputGain;
    }
    std::copy(y, y + n, outL);
    std::copy(y, y + n, outR);
}

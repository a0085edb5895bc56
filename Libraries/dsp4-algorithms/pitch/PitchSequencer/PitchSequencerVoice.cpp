#include "pitch/PitchSequencer/PitchSequencerVoice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707963f;

} // namespace

PitchSequencerVoice::PitchSequencerVoice(int blockSize, float sampleRate)
    : bank_(blockSize, sampleRate, 5.0f, 4.0f, 8000.0f, ComplexFilterBank::Banks::onlyD),
      ratio_(1.0f, TimeConstantSec{0.01f}, sampleRate), pan_(0.5f, TimeConstantSec{0.01f}, sampleRate) {
    bank_.setBankParameter(4);
}

void PitchSequencerVoice::setGlide(float seconds) {
    ratio_.setTimeConstant(seconds);
    bank_.setOutputBank(std::max(seconds, 0.01f));
}

std::pair<float, float> PitchSequencerVoice::panGains(float p) {
    const float angle = p * kHalfPi;
    return {std::cos(angle), std::sin(angle)};
}

void PitchSequencerVoice::process(float x, float& outA, float& outB) {
    const float r = ratio_.process();
    const float p = pan_.process();
    bank_.setRatioD(r);
    const float y = bank_.processGatedFreeze(x);
    const auto [gc, gs] = panGains(p);
    outA = y * gc;
    outB = y * gs;
}

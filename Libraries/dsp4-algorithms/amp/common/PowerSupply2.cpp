#include "amp/common/PowerSupply2.h"

namespace {

constexpr float kShortestTimeSec = 1e-5f;

// In float, the single-precision exponential included, as all of this model's arithmetic: unlike the
// first-generation PowerSupply's, these coefficients are the float form itself.
float followerCoef(float seconds, float sampleRate) {
    return 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

} // namespace

PowerSupply2::PowerSupply2(float attackSec, float releaseSec, float threshold, float ratio, float sampleRate,
                           float inputGain)
    : attackSec_(attackSec), releaseSec_(releaseSec), threshold_(threshold), inverseRatio_(1.0f / ratio),
      normaliser_(1.0f / (1.0f + 1.0f / ratio)), sampleRate_(sampleRate),
      attackCoef_(followerCoef(attackSec, sampleRate)), releaseCoef_(followerCoef(releaseSec, sampleRate)),
      inputGain_(inputGain) {}

void PowerSupply2::setAttackTime(float seconds) {
    attackSec_ = seconds > 0.0f ? seconds : kShortestTimeSec;
    attackCoef_ = followerCoef(attackSec_, sampleRate_);
}

void PowerSupply2::setReleaseTime(float seconds) {
    releaseSec_ = seconds > 0.0f ? seconds : kShortestTimeSec;
    releaseCoef_ = followerCoef(releaseSec_, sampleRate_);
}

void PowerSupply2::setThreshold(float threshold) {
    threshold_ = threshold > 0.0f ? threshold : 0.0f;
}

void PowerSupply2::setRatio(float ratio) {
    inverseRatio_ = ratio >= 1.0f ? 1.0f / ratio : 1.0f; // NaN as 1 too
    normaliser_ = 1.0f / (inverseRatio_ + 1.0f);
}

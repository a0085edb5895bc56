#include "pitch/common/SynthOutputStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

float blockRate(int blockSize, float sampleRate) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

// The knobs go to their laws as they come, out of range too. Only a target that is not finite is
// refused (the smoother keeps its last one): a NaN or infinite target would stay in the smoother's
// state for good, since every later step mixes the old state in.
void setFiniteTarget(SmoothedValue& smoother, float target, bool immediate) {
    if (std::isfinite(target)) {
        smoother.setTarget(target, immediate);
    }
}

} // namespace

SynthOutputStage::SynthOutputStage(int blockSize, float sampleRate)
    : mixTaper_("t35", 0.5f), volumeTaper_("t30"), dry_(blockRate(blockSize, sampleRate)),
      wet_(blockRate(blockSize, sampleRate)), attack_(blockRate(blockSize, sampleRate)),
      spread_(blockRate(blockSize, sampleRate)), master_(blockRate(blockSize, sampleRate)),
      doubler_(blockSize, sampleRate, 0.1f), doubledL_(static_cast<std::size_t>(std::max(blockSize, 0))),
      doubledR_(doubledL_.size()), pitchWheel_(TimeConstantSec{0.032f}, blockRate(blockSize, sampleRate)) {
    doubler_.setLayers(1, false);
    doubler_.setDry(1.0f, false);
    doubler_.setWet(1.0f, false);
    doubler_.setVariation(0.5f, false);
    pitchWheelTaper_.init({0.5f, 1.0f, 2.0f});
}

void SynthOutputStage::mixBlock(const Gains& g, const float* z, const float* inL, const float* inR, float* outL,
                                float* outR, int n) {
    const int count = std::min(n, static_cast<int>(doubledL_.size()));
    float* l = doubledL_.data();
    float* r = doubledR_.data();
    doubler_.processSampleBlock(z, z, count, l, r);
    for (int i = 0; i < count; ++i) {
        const float left = (g.dry * inL[i] + g.spread * l[i]) * g.master;
        const float right = (g.dry * inR[i] + g.spread * r[i]) * g.master;
        outL[i] = left;
        outR[i] = right;
    }
}

SynthOutputStage::Gains SynthOutputStage::advance() {
    Gains g{};
    g.dry = dry_.process();
    g.wet = wet_.process();
    g.attack = attack_.process();
    g.spread = spread_.process();
    g.master = master_.process();
    g.pitchWheel = pitchWheel_.process();
    return g;
}

void SynthOutputStage::setMix(float value, bool immediate) {
    float dry = 1.0f;
    float wet = 1.0f;
    mixTaper_.calc(value, dry, wet);
    setFiniteTarget(dry_, dry, immediate);
    setFiniteTarget(wet_, wet, immediate);
}

void SynthOutputStage::setSpread(float value, bool immediate) {
    // The doubler glides its spread from setting to setting, and two settings of opposite signs
    // more than the largest float apart would overflow that glide to infinity and leave it NaN for
    // good; so a spread beyond half the largest float (or not finite, which the doubler refuses
    // too), or one whose wet level or make-up would not be finite, is refused whole: the doubler,
    // its wet level and the make-up keep the last spread together.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max() * 0.5f)) {
        return;
    }
    const float x = value;
    const float wet = x <= 0.15f ? x / 0.15f : 1.0f;
    const float makeUp = x <= 0.15f ? 1.41f - 0.40999997f * x / 0.15f : 1.0f;
    if (!std::isfinite(wet) || !std::isfinite(makeUp)) {
        return;
    }
    doubler_.setSpread(x, immediate);
    doublerWet_ = wet;
    spread_.setTarget(makeUp);
    doubler_.setWet(doublerWet_, false);
}

void SynthOutputStage::setMasterVolume(float value, bool immediate) {
    // "t30" overflows to infinity from a knob of about 52 on.
    setFiniteTarget(master_, volumeTaper_.calc(value), immediate);
}

void SynthOutputStage::setPitchWheel(float value, bool immediate) {
    // The piecewise taper holds the position to 0..1 itself and reads a NaN as 0.
    pitchWheel_.setTarget(pitchWheelTaper_.calc(value), immediate);
}

void SynthOutputStage::setAttackMakeUp(float attackSec) {
    attack_.setTarget(1.0f + (attackSec - 0.001f) * 0.66999996f / 4.999f);
}

SynthOnsetRetrigger::SynthOnsetRetrigger(int blockSize, float sampleRate)
    : detector_(blockSize, sampleRate, 0.012f, 0.03f, 0.15f, 0.19f, 4.0f, -55.0f, 3.0f, 0.0f),
      delay_(static_cast<int>(sampleRate * 0.25f), 1) {}

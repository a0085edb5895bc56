#include "pitch/GranularArp/GranularArp.h"

#include <algorithm>
#include <cmath>

GranularArp::GranularArp(int blockSize, float sampleRate, float maxLoopSeconds)
    : blockSize_(blockSize), sampleRate_(sampleRate), engine_(blockSize, sampleRate, maxLoopSeconds, kLayers),
      dry_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      wet_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)), mixLaw_("t35", 0.5f) {
    engine_.setLayerMode(true);
    // The voices hold every note; only onsets release and re-freeze them. The arpeggio step relies
    // on every voice being frozen from the start, so the engine is frozen when built.
    engine_.setFreeze(true);
}

void GranularArp::process(float* inL, float* inR, float* outL, float* outR) {
    const float dry = dry_.process();
    const float wet = wet_.process();
    for (int i = 0; i < blockSize_; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        float wetL = 0.0f;
        float wetR = 0.0f;
        if (armed_) {
            engine_.processArp(l, r, wetL, wetR);
        } else {
            engine_.processArp(0.0f, 0.0f, wetL, wetR);
        }
        outL[i] = dry * l + wet * wetL;
        outR[i] = dry * r + wet * wetR;
    }
}

void GranularArp::setNumLayers(int value, bool immediate) {
    engine_.setNumLayers(value > 0 ? std::min(value, kLayers) : 1, immediate);
}

void GranularArp::setDivision(int value, bool immediate) {
    engine_.setDivision(value, immediate);
}

void GranularArp::setSteps(int value) {
    engine_.setSteps(value < 1 ? 1 : (value >= 17 ? kUnlimitedSteps : value));
}

void GranularArp::setArpScale(int value) {
    engine_.setArpScale(std::clamp(value, 0, 35));
}

void GranularArp::setArpDirection(int value) {
    engine_.setArpDirection(std::clamp(value, 0, 2));
}

void GranularArp::setArpRange(int value) {
    engine_.setArpRange(std::clamp(value, 0, 7));
}

// The transposition goes to the engine's arpeggiator setter, setArpPitch (the engine's own name for
// the arpeggio's transposition): the engine's setPitchShift is the looper form's, setting a voice's
// current step, which every arpeggio step sets anew, so through it the pitch would not hold.
void GranularArp::setPitchShift(int value) {
    engine_.setArpPitch(std::clamp(value, -24, 24));
}

void GranularArp::setSpeed(int value) {
    engine_.setSpeed(std::clamp(value, -2, 3));
}

// The float setters below drop a NaN: it passes their hold to 0..1 unchanged and would stay for
// good in the engine's smoothers or its loop length, or (the mix) in the dry and wet smoothers.
void GranularArp::setSpeedRandomization(float value) {
    if (!std::isnan(value)) {
        engine_.setSpeedRandomization(std::clamp(value, 0.0f, 1.0f));
    }
}

void GranularArp::setReverse(bool value) {
    engine_.setReverse(value);
}

void GranularArp::setStereoWidth(float value, bool immediate) {
    if (!std::isnan(value)) {
        engine_.setStereoWidth(std::clamp(value, 0.0f, 1.0f), immediate);
    }
}

// The step time is the engine's loop length, so it goes to the engine's loop-time setter (the
// engine's own name for it): int(seconds x fs) samples, the layers re-spread.
void GranularArp::setSyncTime(float seconds, bool immediate) {
    if (!std::isnan(seconds)) {
        engine_.setLoopTime(std::clamp(seconds, 0.0f, 1.0f), immediate);
    }
}

void GranularArp::setMix(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    float dry = 1.0f;
    float wet = 1.0f;
    mixLaw_.calc(std::clamp(value, 0.0f, 1.0f), dry, wet);
    dry_.setTarget(dry, immediate);
    wet_.setTarget(wet, immediate);
}

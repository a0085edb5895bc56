#include "modulation/StepTremolo/StepTremoloVoice.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

StepPanGain::StepPanGain(float sampleRate)
    : inputGain(1.0f, TimeConstantSec{0.0032f}, sampleRate), pan(0.5f, TimeConstantSec{0.01f}, sampleRate),
      gain(1.0f, TimeConstantSec{0.01f}, sampleRate) {}

void StepPanGain::process(float* outL, float* outR) {
    const float p = pan.process();
    const float g = gain.process();
    const float theta = p * kPi * 0.5f;
    const float d = 1.0f - std::fabs(theta) * 2.0f / kPi;
    *outL *= (d + d * (1.0f - d * d) * 0.54641336f) * g;
    const float s = theta * 4.0f / kPi - theta * std::fabs(theta) * 4.0f / (kPi * kPi);
    *outR *= s * (0.77633023f + 0.2230851f * std::fabs(s)) * g;
}

void StepPanGain::setGlideTime(float seconds) {
    const float hz = onepole::cutoffForTimeConstant(seconds);
    pan.setCutoffHz(hz);
    gain.setCutoffHz(hz);
}

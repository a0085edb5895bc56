#include "modulation/StepTremolo/StepTremoloVoice.h"

#include <cmath>

#include "dsp4-math/OnePoleMath.h"

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

StepTremoloVoice::StepTremoloVoice(float sampleRate)
    : sampleRate(sampleRate), pan(0.5f, TimeConstantSec{0.01f}, sampleRate),
      level(1.0f, TimeConstantSec{0.01f}, sampleRate) {}

float StepTremoloVoice::processSample(float /*inL*/, float /*inR*/, float* outL, float* outR) {
    const float p = pan.process();
    const float g = level.process();
    const float theta = p * kPi * 0.5f;
    const float d = 1.0f - std::fabs(theta) * 2.0f / kPi;
    *outL *= (d + d * (1.0f - d * d) * 0.54641336f) * g;
    const float s = theta * 4.0f / kPi - theta * std::fabs(theta) * 4.0f / (kPi * kPi);
    *outR *= s * (0.77633023f + 0.2230851f * std::fabs(s)) * g;
    return *outR;
}

void StepTremoloVoice::setSmoothing(float seconds) {
    const float hz = onepole::cutoffForTimeConstant(seconds);
    pan.setCutoffHz(hz);
    level.setCutoffHz(hz);
}

/*
 * Scales a stereo frame in place by gliding pan and level values, whose shared cutoff is derived
 * from a time in seconds.
 */
#include "modulation/StepTremolo/StepTremoloVoice.h"

#include "common/StepFilterVoice.h"
#include "dsp4-math/OnePoleMath.h"

StepTremoloVoice::StepTremoloVoice(float sampleRate)
    : sampleRate(sampleRate), pan(0.5f, TimeConstantSec{0.01f}, sampleRate),
      level(1.0f, TimeConstantSec{0.01f}, sampleRate) {}

float StepTremoloVoice::processSample(float /*inL*/, float /*inR*/, float* outL, float* outR) {
    // Both smoothers step once per call, so the glide times hold only with one call per sample at
    // the constructor's rate.
    const float p = pan.process();
    const float g = level.process();
    // The step filter voice's pan and level stage, applied in place.
    const StepPanGains gains = stepPanGains(p);
    *outL *= gains.left * g;
    *outR *= gains.right * g;
    return *outR;
}

void StepTremoloVoice::setSmoothing(float seconds) {
    const float hz = onepole::cutoffForTimeConstant(seconds);
    pan.setCutoffHz(hz);
    level.setCutoffHz(hz);
}

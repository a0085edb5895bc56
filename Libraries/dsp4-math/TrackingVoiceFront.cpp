/*
 * Configures the tracking front's band centre, glides and envelope threshold. The threshold uses
 * the centre stored at the time of the call, so set the centre before the sensitivity.
 */
#include "dsp4-math/TrackingVoiceFront.h"

namespace {

constexpr float kGlideCutoffHz = 15.915494f; // 10 ms

} // namespace

float trackingEnvThreshold(float sensitivity, float centreHz) {
    const float k =
        centreHz > 550.0f ? sensitivity * (1.03f + (centreHz - 550.0f) * 0.01999998f / 1050.0f) : sensitivity;
    // The cap keeps the threshold above zero, at about 0.0005; k = 0.5 gives about 0.25.
    return 0.5f - (k < 0.999f ? k : 0.999f) * 0.4999999f;
}

// stepGlide_ advances once per control tick, hence its rate of sampleRate / 32.
TrackingVoiceFront::TrackingVoiceFront(float sampleRate)
    : sampleRate_(sampleRate), filter_(0.0f, 1000.0f, 10.0f, sampleRate), ampGlide_(kGlideCutoffHz, sampleRate),
      stepGlide_(kGlideCutoffHz, sampleRate / kControlInterval), env1_(1.0f, 0.00001f, sampleRate),
      env2_(1.0f, 0.00001f, sampleRate) {}

void TrackingVoiceFront::setCentre(float hz) {
    centreHz_ = hz;
    filter_.setFreq(hz);
}

void TrackingVoiceFront::setGlideTime(float sec) {
    const float cutoff = onepole::cutoffForTimeConstant(sec);
    ampGlide_.setFreqFast(cutoff);
    stepGlide_.setFreqFast(cutoff);
}

void TrackingVoiceFront::setEnvSensitivity(float s) {
    envThreshold_ = trackingEnvThreshold(s, centreHz_);
}

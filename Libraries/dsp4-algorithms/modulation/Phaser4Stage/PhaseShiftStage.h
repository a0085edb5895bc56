#pragma once

#include "dsp4-math/FirstOrderAllpass.h"

// One modelled phase-shift section of the four-stage phaser: a first-order all-pass whose time
// constant tau = 1/(2 pi f) moves linearly with a modulation value m, as a swept resistance moves
// the RC product of the network: tau = tau_centre - m x depth x (tau_min - tau_half) / 2. The
// break frequency is held between the minimum frequency and half the sample rate. There the
// coefficient is -(1 - t)/(1 + t) as it comes (0.99999964 at 44.1 kHz), and its limit +1 only where
// the fast tangent's denominator is zero (48 and 96 kHz), so no sweep position leaves the all-pass
// not a number.
//
// The stage reads its modulation and, optionally, a feedback gain and a feedback sample through
// pointers into its owner, and may write its output to a feedback sample; the owner keeps those
// values alive (and in place) as long as the stage. Optional feedback adds gain x sample to the
// input before the input gain. One owner thread; process allocates, locks and logs nothing.
class PhaseShiftStage {
public:
    PhaseShiftStage(float sampleRate, const float* modulation, float minFreqHz, float inputGain, float centerFreqHz,
                    float depth, const float* feedbackAmount, const float* feedbackInput, float* feedbackOutput);

    float process(float x);
    // Clears the all-pass state only.
    void reset() { allpass.reset(); }

    void setFeedbackInput(const float* source);
    void setFeedbackAmount(const float* gain);
    void setFeedbackOutput(float* sink);
    void setInputGain(float gain) { inputGain = gain; }
    void setModulationSource(const float* source) { modulation = source; }
    void setDepth(float depth) { depthTimeConstant = depth * halfSpan; }
    void setCenterFreqHz(float hz);

    float getCoefficient() const { return allpass.getCoefficient(); }
    float getLastModulation() const { return lastModulation; }
    float getFeedbackTerm() const { return feedbackTerm; }

private:
    float sampleRate;
    const float* modulation;
    [[maybe_unused]] float minFreqHz; // kept with the design values; the sweep uses its angle and time constant
    float halfRate;
    float halfRateTimeConstant;
    float minFreqTimeConstant;
    float halfSpan;
    float minFreqAngle;
    float halfRateAngle;
    float inputGain;
    float centerTimeConstant;
    const float* feedbackAmount;
    const float* feedbackInput;
    float* feedbackOutput;
    float feedbackTerm = 0.0f;
    float lastModulation = 0.0f;
    float depthTimeConstant;
    FirstOrderAllpass allpass;
    bool feedbackEnabled = false;
    bool writesFeedback = false;
};

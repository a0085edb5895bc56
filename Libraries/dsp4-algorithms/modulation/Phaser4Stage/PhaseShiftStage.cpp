#include "modulation/Phaser4Stage/PhaseShiftStage.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-math/MathConstants.h"

namespace {

using math_constants::kPi;

float timeConstant(float hz) {
    return 1.0f / (2.0f * kPi * hz);
}

} // namespace

PhaseShiftStage::PhaseShiftStage(float sampleRate, const float* modulation, float minFreqHz, float inputGain,
                                 float centerFreqHz, float depth, const float* feedbackAmount,
                                 const float* feedbackInput, float* feedbackOutput)
    : sampleRate(sampleRate), modulation(modulation), minFreqHz(minFreqHz), halfRate(sampleRate * 0.5f),
      halfRateTimeConstant(timeConstant(halfRate)), minFreqTimeConstant(timeConstant(minFreqHz)),
      halfSpan((minFreqTimeConstant - halfRateTimeConstant) * 0.5f), minFreqAngle(minFreqHz * kPi / sampleRate),
      halfRateAngle(halfRate * kPi / sampleRate), inputGain(inputGain), centerTimeConstant(timeConstant(centerFreqHz)),
      feedbackAmount(feedbackAmount), feedbackInput(feedbackInput), feedbackOutput(feedbackOutput),
      depthTimeConstant(halfSpan * depth), allpass(sampleRate, 4000.0f) {
    if (modulation == nullptr) {
        // The record names the line the stage's check has always been reported at.
        vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, 43, "doh");
        vlx::VelmarLogger::flushAfterError();
    }
    feedbackEnabled = feedbackInput != nullptr && feedbackAmount != nullptr;
    writesFeedback = feedbackOutput != nullptr;
}

float PhaseShiftStage::process(float x) {
    const float m = *modulation;
    lastModulation = m;
    feedbackTerm = feedbackEnabled ? *feedbackInput * *feedbackAmount : 0.0f;
    const float tau = centerTimeConstant - m * depthTimeConstant;
    float angle;
    if (tau > minFreqTimeConstant) {
        angle = minFreqAngle;
    } else if (tau < halfRateTimeConstant) {
        angle = halfRateAngle;
    } else {
        angle = 1.0f / (2.0f * sampleRate * tau);
    }
    // The half-rate angle is halfRate·π/fs as built (π/2 up to rounding: a float below it at
    // 44.1 kHz), and the tangent is the shared fastTan, whose cosine fit is formed as
    // (1 - e²)(0.54641336 e) + e.
    const float t = fastTan(angle);
    // At half the sample rate the tangent's approximation divides by about 1e-7 (44.1 kHz: the
    // coefficient 0.99999964, kept as it comes) or by zero (48 and 96 kHz: an infinite tangent, and
    // the coefficient inf/inf would hold the all-pass at NaN for good); only then does the
    // coefficient take its limit +1.
    const float law = -(1.0f - t) / (1.0f + t);
    const float coefficient = std::isfinite(law) ? law : 1.0f;
    allpass.setCoefficient(coefficient);
    const float y = allpass.process((x + feedbackTerm) * inputGain);
    if (writesFeedback) {
        *feedbackOutput = y;
    }
    return y;
}

void PhaseShiftStage::setFeedbackInput(const float* source) {
    feedbackInput = source;
    feedbackEnabled = feedbackInput != nullptr && feedbackAmount != nullptr;
}

void PhaseShiftStage::setFeedbackAmount(const float* gain) {
    feedbackAmount = gain;
    feedbackEnabled = feedbackInput != nullptr && feedbackAmount != nullptr;
}

void PhaseShiftStage::setFeedbackOutput(float* sink) {
    feedbackOutput = sink;
    writesFeedback = feedbackOutput != nullptr;
}

void PhaseShiftStage::setCenterFreqHz(float hz) {
    centerTimeConstant = timeConstant(hz);
}

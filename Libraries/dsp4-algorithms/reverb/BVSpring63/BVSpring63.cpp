#include "reverb/BVSpring63/BVSpring63.h"

#include <algorithm>
#include <cmath>

#include "reverb/common/ReverbParts.h"

namespace {

const BVSpringVoicing kVoicing{
    0.35f,  // inputScale
    0.066f, // pairB comb share
    {{{0.5f, 2500.0f, 0.5f}, {-5.0f, 3100.0f, 4.5f}, {-3.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}}}, // eq
    0.04f,                                                                                            // tank1SelfGain
    5200.0f,                                                                                          // tank1LowpassHz
    1061,                   // tank1DelaySamples
    {1.4f, 2.1f, 7.1f},     // tank1AllpassMs
    5100.0f,                // tank2LowpassHz
    1317,                   // tank2DelaySamples
    {0.9f, 3.7f, 6.7f},     // tank2AllpassMs
    {-10.0f, 0.0f, 800.0f}, // combShelf
};

constexpr float kMaxCrossFeed = 0.9f;

} // namespace

BVSpring63::BVSpring63(int blockSize, float sampleRate)
    : BVSpringReverb(blockSize, sampleRate, kVoicing), lowShelf(-15.0f, 320.0f, 0.4f, sampleRate),
      tone(500.0f, sampleRate) {
    outMixL.setTargets(getDryGain(), getWetGain());
    outMixR.setTargets(getDryGain(), getWetGain());
}

float BVSpring63::driveCurve(float u) {
    if (std::fabs(u) > 1e5f) {
        // The same ratio over u^6, whose powers would otherwise overflow to inf / inf.
        const float r2 = 1.0f / (u * u);
        const float r4 = r2 * r2;
        const float r6 = r4 * r2;
        return u * (1.0f + 378.0f * r2 + 17325.0f * r4 + 135135.0f * r6) /
               (28.0f + 3150.0f * r2 + 62370.0f * r4 + 135135.0f * r6);
    }
    const float u2 = u * u;
    const float u4 = u2 * u2;
    const float u6 = u4 * u2;
    return u * (u6 + 378.0f * u4 + 17325.0f * u2 + 135135.0f) / (28.0f * u6 + 3150.0f * u4 + 62370.0f * u2 + 135135.0f);
}

void BVSpring63::shapeInput(float* buffer, int count) {
    applyDrive(buffer, count);
}

void BVSpring63::applyDrive(float* buffer, int count) const {
    for (int i = 0; i < count; ++i) {
        buffer[i] = driveMakeup * driveCurve(buffer[i] * driveGain);
    }
}

void BVSpring63::shapeOutput(float* buffer, int count) {
    lowShelf.process(buffer, buffer + count, buffer);
    tone.processBlock(buffer, buffer + count, buffer);
}

void BVSpring63::setDwell(float value) {
    const float d = reverb_parts::unitKnob(value);
    dwellKnob = d;
    dwellApplied = d;
    driveGain = 1.2f + 10.8f * d;
    driveMakeup = 1.35f / driveGain;
    setCombFeedback(0.89f + 0.05f * d);
    crossFeed = 0.48f + 0.23f * d;
}

void BVSpring63::applyDwell(float value) {
    // A non-finite dwell would leave the cross-feed, and with it the tanks, NaN for good.
    if (!std::isfinite(value)) {
        return;
    }
    dwellApplied = value;
    setCombFeedback(0.89f + 0.05f * reverb_parts::unitKnob(value));
    // Tank 2 returns into tank 1 through 0.99 with self feeds of 0.04: a cross-feed much past 0.9
    // either way lets the tanks' loop gain pass 1 and the reverb grow without bound.
    crossFeed = std::clamp(0.48f + 0.23f * value, -kMaxCrossFeed, kMaxCrossFeed);
}

void BVSpring63::setDrive(float value) {
    const float drive = 1.2f + 10.8f * value;
    // A drive of 0 has no make-up (1.35 / 0), and a non-finite one would silence the tanks for good.
    if (!std::isfinite(drive) || drive == 0.0f) {
        return;
    }
    driveGain = drive;
    driveMakeup = 1.35f / drive;
}

void BVSpring63::setTone(float value) {
    toneKnob = reverb_parts::unitKnob(value);
    toneHz = 500.0f + 5500.0f * toneKnob;
    tone.setFreqFast(toneHz);
}

void BVSpring63::setDamping(float hz) {
    const float limited = std::isnan(hz) ? 3585.0f : std::clamp(hz, 3585.0f, 8450.0f);
    for (int c = 0; c < combs.size(); ++c) {
        combs.setDamping(c, limited);
    }
}

void BVSpring63::setDiffuse(float value) {
    setCombFeedback(0.89f + 0.03f * reverb_parts::unitKnob(value));
}

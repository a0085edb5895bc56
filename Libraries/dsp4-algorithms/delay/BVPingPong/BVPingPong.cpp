#include "delay/BVPingPong/BVPingPong.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/LoggedLimit.h"
#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr float kSmoothingSec = 0.02f;
constexpr float kMinDelaySec = 0.001f;
constexpr float kMaxDelaySec = 2.0f;
constexpr const char* kTag = "BVPingPong";

// The range checks report through the tagged front end under the delay's own tag, not as error
// records of its source path, so no flush follows (delaylevel::taggedLimit).
float taggedLimit(float x, float low, float high, const char* belowMessage, const char* aboveMessage) {
    return delaylevel::taggedLimit(x, low, high, kTag, belowMessage, aboveMessage);
}
} // namespace

BVPingPong::BVPingPong(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), highCutLeft(5000.0f, sampleRate), highCutRight(5000.0f, sampleRate),
      delay(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), offset(0.5f, TimeConstantSec{kSmoothingSec}, sampleRate),
      wet(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), dry(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      spread(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate),
      feedback(0.0f, TimeConstantSec{kSmoothingSec}, sampleRate), highCutTaper("t30"),
      left(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass),
      right(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass),
      leftRepeats(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kAllpass), mixTaper("t35", 0.5f),
      fadeLength(fadeTime * sampleRate), fadeStep(1.0f / std::floor(fadeTime * sampleRate)),
      bufferSize(static_cast<unsigned>(left.getBufferSize())) {}

float BVPingPong::limitedDelay(float seconds) const {
    return taggedLimit(seconds, kMinDelaySec, kMaxDelaySec, "Request for delay under minimum of %f",
                       "Request for delay under maximum of %f");
}

void BVPingPong::setDelayTime(float seconds, bool immediate) {
    delay.setTarget(limitedDelay(seconds), immediate);
}

void BVPingPong::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void BVPingPong::setOffset(float value, bool immediate) {
    offset.setTarget(taggedLimit(value, 0.0f, 1.0f, "Knob value received for offset is below 0",
                                 "Knob value received for offset is above 1"),
                     immediate);
}

void BVPingPong::setFeedback(float value, bool immediate) {
    feedback.setTarget(taggedLimit(value, 0.0f, 1.0f, "Knob value received for feedback level is below 0",
                                   "Knob value received for feedback level is above 1"),
                       immediate);
}

void BVPingPong::setMixLevel(float mix, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet,
                       taggedLimit(mix, 0.0f, 1.0f, "Knob value received for mix level is below 0",
                                   "Knob value received for max level is above 1"),
                       immediate);
}

void BVPingPong::setStereoSpread(float value, bool immediate) {
    spread.setTarget(taggedLimit(value, 0.0f, 1.0f, "Knob value received for spread level is below 0",
                                 "Knob value received for spread level is above 1"),
                     immediate);
}

void BVPingPong::setFdbkFc(float value) {
    const float x = taggedLimit(value, 0.0f, 1.0f, "knob value received for feedback fc is below %f",
                                "knob value received for feedback fc is above %f");
    const float highCutHz = highCutTaper.calc(x) * 14800.0f + 200.0f;
    highCutLeft.setFreqFast(highCutHz);
    highCutRight.setFreqFast(highCutHz);
}

void BVPingPong::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        const float gd = dry.process();
        const float gw = wet.process();
        const float s = spread.process();
        const float d = delay.process() * sampleRate;
        const float dLeft = offset.process() * d;
        const float fb = feedback.process();
        const float xL = inL[i];
        const float xR = inR[i];

        float g = 1.0f;
        if (changeState == 1) {
            g = 1.0f - fadePosition;
        } else if (changeState == 2) {
            const float mono = 0.5f * (xL + xR) * gd * (1.0f - s);
            outL[i] = xL * gd * s + mono;
            outR[i] = xR * gd * s + mono;
            const unsigned end = std::min(bufferSize, clearPosition + clearChunk);
            left.fillRange(clearPosition, end, 0.0f);
            right.fillRange(clearPosition, end, 0.0f);
            leftRepeats.fillRange(clearPosition, end, 0.0f);
            clearPosition = end;
            if (clearPosition >= bufferSize) {
                changeState = 3;
                clearPosition = 0;
            }
            continue;
        } else if (changeState == 3) {
            const float squared = fadePosition * fadePosition;
            g = squared * squared;
        }

        const float eR = right.read(d) * g;
        const float eL = left.read(dLeft) * g;
        lastLeftEcho = eL;
        lastRightEcho = eR;
        const float mono = ((xL + xR) * gd + (eL + eR) * gw) * 0.5f * (1.0f - s);
        outL[i] = (xL * gd + eL * gw) * s + mono;
        outR[i] = (xR * gd + eR * gw) * s + mono;
        const float fL = highCutLeft.process(leftRepeats.read(d - dLeft));
        const float fR = highCutRight.process(eR);
        left.write((fL * fb + xL) * g);
        right.write((fR * fb + xR) * g);
        leftRepeats.write(eL * g);

        // A fade lasts floor(0.01 fs) samples: the float sum of that many steps of 1/floor(0.01 fs)
        // can stop a rounding short of 1 (at 96000 Hz and 22050 Hz, one sample more), so a fade ends
        // within half a step of 1.
        if (changeState == 1 || changeState == 3) {
            fadePosition += fadeStep;
            if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
                fadePosition = 0.0f;
                if (changeState == 1) {
                    changeState = 2;
                    highCutLeft.reset();
                    highCutRight.reset();
                    delay.setImmediate(limitedDelay(pendingSec));
                } else {
                    changeState = 0;
                }
            }
        }
    }
}

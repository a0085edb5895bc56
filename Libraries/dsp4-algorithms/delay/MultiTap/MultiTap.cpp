#include "delay/MultiTap/MultiTap.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kLineLimit = 10.0f;

} // namespace

MultiTap::MultiTap(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                   int blockSize, float smoothingTimeSec, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), feedbackLpf(5000.0f, sampleRate),
      wetGain(0.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      dryGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      feedback(0.3f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      inputGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      numTaps(static_cast<int>(tapDelaysSec.size())),
      taps(tapDelaysSec, tapGains, tapDelaysSec.size(), static_cast<int>(std::ceil(maxDelaySec * sampleRate)) + 3,
           std::ceil(maxDelaySec * sampleRate), sampleRate, 0.5f, VLX_SOURCE_PATH) {}

void MultiTap::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                       float* outRight) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        float sumL = 0.0f;
        float sumR = 0.0f;
        updateTaps();
        taps.readTaps(sumL, sumR);
        outLeft[i] = dry * left + wet * sumL;
        outRight[i] = dry * right + wet * sumR;
        const float h = feedbackLpf.process(sumL + sumR) * fb + (left + right) * 0.5f * in;
        taps.write(std::clamp(h, -kLineLimit, kLineLimit));
    }
}

void MultiTap::setDelayTime(int tap, float seconds, bool immediate) {
    taps.setDelay(tap, seconds, immediate, "k<numTaps");
}

float MultiTap::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

float MultiTap::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

void MultiTap::setFeedback(float x, bool immediate) {
    const float perTap = numTaps > 0 ? x / (2.0f * static_cast<float>(numTaps)) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

void MultiTap::setInputGain(float x, bool immediate) {
    inputGain.setTarget(x, immediate);
}

void MultiTap::setTapGain(int channel, int tap, float value) {
    taps.setTapGain(channel, tap, value, "k>=numTaps");
}

void MultiTap::reset() {
    feedbackLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    taps.clearLineAndInterpolators();
}

float MultiTap::getDelayTime(int tap) const {
    return taps.getCurrentSec(tap);
}

float MultiTap::getWetLevel() const {
    return delaylevel::db(wetGain);
}

float MultiTap::getDryLevel() const {
    return delaylevel::db(dryGain);
}

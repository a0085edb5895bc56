#include "delay/PingPong/PingPong.h"

#include <algorithm>
#include <cmath>

#include "delay/common/DelayTime.h"
#include "delay/common/Levels.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};

} // namespace

PingPong::PingPong(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                   int blockSize, float sampleRate)
    : feedbackLpf(5000.0f, sampleRate), wetGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      dryGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      feedback(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      inputGain(1.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      stereoDepth(1.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)), sampleRate(sampleRate),
      numTaps(static_cast<int>(tapDelaysSec.size())),
      taps(tapDelaysSec, tapGains, 1, static_cast<int>(maxDelaySec * sampleRate) + 3, maxDelaySec * sampleRate,
           sampleRate, 2.0f, VLX_SOURCE_PATH),
      panLfo(tapDelaysSec.empty() || !(tapDelaysSec[0] > 0.0f) ? 1e-6f : 1.0f / tapDelaysSec[0], 0.0f, sampleRate, 0.5f,
             0.5f) {}

void PingPong::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                       float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedback.process();
    const float in = inputGain.process();
    panLfo.setAmplitude(stereoDepth.process());
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        float sumL = 0.0f;
        float sumR = 0.0f;
        updateTaps();
        taps.readTaps(sumL, sumR);
        const float h = panLfo.process();
        outLeft[i] = dry * left + h * wet * sumL;
        outRight[i] = dry * right + (1.0f - h) * wet * sumR;
        const float s = feedbackLpf.process(sumL + sumR);
        taps.write(s * fb + m * in);
    }
}

// A time beyond the line is clamped to it without a record: this core's rule for its setter (its
// wrapper's tempo object keeps the time within 0.03..1.5 s anyway).
void PingPong::setDelayTime(int tap, float seconds) {
    taps.setDelay(tap, seconds, false, "k<numTaps");
    panLfo.setFreq(seconds > 0.0f ? 0.5f / seconds : 1e-6f);
}

float PingPong::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float PingPong::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

void PingPong::setFeedback(float x, bool immediate) {
    const float perTap = numTaps > 0 ? x / static_cast<float>(numTaps) : 0.0f;
    feedback.setTarget(perTap, immediate);
}

void PingPong::setInputGain(float x, bool immediate) {
    inputGain.setTarget(x, immediate);
}

void PingPong::setStereoDepth(float x) {
    stereoDepth.setTarget(x);
}

void PingPong::setFeedbackCutoff(float hz) {
    feedbackLpf.setFreqFast(hz);
}

void PingPong::reset() {
    feedbackLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain, &stereoDepth}) {
        s->setImmediate(s->getTarget());
    }
    taps.reset(true);
    panLfo.reset();
}

float PingPong::getDelayTime(int tap) const {
    return taps.getTargetSec(tap);
}

float PingPong::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float PingPong::getWetLevel() const {
    return delaylevel::db(wetGain);
}

#include "delay/MultiTap/MultiTap.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/DelayTime.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr char kSource[] = "Libraries/dsp4-algorithms/delay/MultiTap/MultiTap";
constexpr float kLineLimit = 10.0f;

} // namespace

MultiTap::MultiTap(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, float maxDelaySec,
                   int blockSize, float smoothingTimeSec, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), feedbackLpf(5000.0f, sampleRate),
      wetGain(0.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      dryGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      feedback(0.3f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      inputGain(1.0f, TimeConstantSec{smoothingTimeSec}, sampleRate / static_cast<float>(blockSize)),
      numTaps(static_cast<int>(tapDelaysSec.size())), taps(tapDelaysSec.size(), sampleRate, 0.5f),
      leftGain(tapDelaysSec.size(), 0.0f), rightGain(tapDelaysSec.size(), 0.0f),
      line(static_cast<std::size_t>(static_cast<int>(std::ceil(maxDelaySec * sampleRate)) + 3), 0.0f),
      length(static_cast<int>(line.size())), writePosition(length - 1),
      maxDelaySamples(std::ceil(maxDelaySec * sampleRate)) {
    const std::size_t n = tapDelaysSec.size();
    for (std::size_t i = 0; i < n; ++i) {
        float g = tapDelaysSec[i] * sampleRate;
        if (!(g >= delaytime::kMinSamples)) {
            g = delaytime::kMinSamples;
        }
        if (static_cast<int>(std::min(g, 1e9f)) >= length - 3) {
            VLX_LOG_ERROR_AT(kSource, "delay time exceeds max");
            g = static_cast<float>(length - 4);
        }
        taps.place(i, g, writePosition);
        leftGain[i] = i < tapGains.size() ? tapGains[i] : 0.0f;
        rightGain[i] = i + n < tapGains.size() ? tapGains[i + n] : 0.0f;
    }
}

int MultiTap::tapIndex(int tap, const char* message) const {
    if (tap >= numTaps) {
        VLX_LOG_ERROR_AT(kSource, "%s", message);
        return numTaps - 1;
    }
    return tap < 0 ? 0 : tap;
}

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
        taps.update(writePosition, length);
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (std::size_t k = 0; k < taps.size(); ++k) {
            const float y = taps.read(k, line);
            sumL += y * leftGain[k];
            sumR += y * rightGain[k];
        }
        outLeft[i] = dry * left + wet * sumL;
        outRight[i] = dry * right + wet * sumR;
        const float h = feedbackLpf.process(sumL + sumR) * fb + (left + right) * 0.5f * in;
        line[static_cast<std::size_t>(writePosition)] = std::clamp(h, -kLineLimit, kLineLimit);
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }
}

void MultiTap::setDelayTime(int tap, float seconds, bool immediate) {
    if (numTaps == 0) {
        return;
    }
    const auto k = static_cast<std::size_t>(tapIndex(tap, "k<numTaps"));
    bool exceeded = false; // clamped to the line without a message
    const float samples = delaytime::toSamples(seconds, sampleRate, maxDelaySamples, &exceeded);
    taps.setTarget(k, samples);
    if (immediate) {
        taps.setCurrent(k, samples);
    }
}

float MultiTap::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

float MultiTap::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

void MultiTap::setFeedback(float x, bool immediate) {
    const float perTap = numTaps > 0 ? x / (2.0f * static_cast<float>(numTaps)) : 0.0f;
    delaylevel::set(feedback, perTap, immediate);
}

void MultiTap::setInputGain(float x, bool immediate) {
    delaylevel::set(inputGain, x, immediate);
}

void MultiTap::setTapGain(int channel, int tap, float value) {
    if (numTaps == 0) {
        return;
    }
    if (channel > 1) {
        VLX_LOG_ERROR_AT(kSource, "channel<numChan");
        channel = 1;
    }
    const auto k = static_cast<std::size_t>(tapIndex(tap, "k>=numTaps"));
    (channel <= 0 ? leftGain : rightGain)[k] = value;
}

void MultiTap::reset() {
    feedbackLpf.reset();
    for (SmoothedValue* s : {&wetGain, &dryGain, &feedback, &inputGain}) {
        s->setImmediate(s->getTarget());
    }
    taps.clearInterpolators();
    std::fill(line.begin(), line.end(), 0.0f);
}

float MultiTap::getDelayTime(int tap) const {
    return numTaps == 0 ? 0.0f
                        : taps.getCurrent(static_cast<std::size_t>(std::clamp(tap, 0, numTaps - 1))) / sampleRate;
}

float MultiTap::getWetLevel() const {
    return delaylevel::db(wetGain);
}

float MultiTap::getDryLevel() const {
    return delaylevel::db(dryGain);
}

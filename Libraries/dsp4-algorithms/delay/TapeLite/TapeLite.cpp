#include "delay/TapeLite/TapeLite.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/AllpassRead.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr std::uint32_t kMask23 = 0x7FFFFF;
constexpr float kHeadGain = 1.1885f;

// A 0..1 setting, logged and clamped at either end; a NaN gives 0 (it would stay in the smoother
// for good).
float unitSetting(float x, const char* belowMessage, const char* aboveMessage) {
    if (x < 0.0f) {
        VLX_LOG_ERROR("%s", belowMessage);
        return 0.0f;
    }
    if (x > 1.0f) {
        VLX_LOG_ERROR("%s", aboveMessage);
        return 1.0f;
    }
    return std::isnan(x) ? 0.0f : x;
}

} // namespace

TapeLiteNoise::TapeLiteNoise(std::uint32_t seed, std::uint32_t period, float f1, float f2, float f3, float sampleRate)
    : seed(seed & kMask23), period(period & kMask23), state(seed & kMask23), lpf1(f1, sampleRate), lpf2(f2, sampleRate),
      lpf3(f3, sampleRate), sampleRate(sampleRate) {}

float TapeLiteNoise::next() {
    std::uint32_t s = (state >> 1) | ((state & 1u) << 23);
    if ((s & (1u << 23)) != 0u) {
        s ^= 0x68000u;
    }
    if (++counter >= period) {
        s = seed;
        counter = 0;
    }
    state = s;
    const float bit = (state & 1u) != 0u ? 0.5f : -0.5f;
    return lpf3.process(lpf2.process(lpf1.process(bit)));
}

void TapeLiteNoise::reset() {
    state = seed;
    counter = 0;
    lpf1.reset();
    lpf2.reset();
    lpf3.reset();
}

TapeLite::TapeLite(int blockSize, float sampleRate, float maxDelaySec)
    : maxDelaySec(maxDelaySec), dryGain(0.0f, TimeConstantSec{0.05f}, delaylevel::blockRate(blockSize, sampleRate)),
      wetGain(0.0f, TimeConstantSec{0.05f}, delaylevel::blockRate(blockSize, sampleRate)),
      inputGain(1.0f, TimeConstantSec{0.05f}, delaylevel::blockRate(blockSize, sampleRate)),
      feedback(0.1f, TimeConstantSec{0.05f}, delaylevel::blockRate(blockSize, sampleRate)),
      wowDepth(0.0f, TimeConstantSec{0.25f}, delaylevel::blockRate(blockSize, sampleRate)),
      spread(0.2f, TimeConstantSec{0.25f}, delaylevel::blockRate(blockSize, sampleRate)),
      delay(0.207f, TimeConstantSec{0.25f}, sampleRate), headLeft(4600.0f, sampleRate), headRight(4600.0f, sampleRate),
      lowCutLeft(60.0f, sampleRate, 0.0f), lowCutRight(60.0f, sampleRate, 0.0f),
      wowSlow(0x80808u, 0x7FFFFFu, 1.0f, 4.0f, 10.0f, sampleRate),
      wowFast(0x10101u, 4410u, 3.0f, 6.0f, 8.0f, sampleRate), sampleRate(sampleRate),
      line(static_cast<std::size_t>(static_cast<int>(maxDelaySec * sampleRate) + 3)),
      length(static_cast<int>(line.size())), writePosition(length - 1) {}

void TapeLite::process(const float* inLeft, const float* inLeftEnd, const float* inRight, float* outLeft,
                       float* outRight) {
    const float in = inputGain.process();
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float fb = feedback.process();
    const float wow = wowDepth.process();
    const float sp = spread.process();
    // The longest tap, maxDelaySec x sampleRate samples: the wow may carry a tap past it (and past
    // the line's end), so each tap is held there.
    const float maxTapSamples = maxDelaySec * sampleRate;
    const auto count = static_cast<int>(inLeftEnd - inLeft);
    for (int i = 0; i < count; ++i) {
        const float left = inLeft[i];
        const float right = inRight[i];
        const float m = (left + right) * 0.5f;
        const float nS = wowSlow.next();
        const float nF = wowFast.next();
        const float wd = wow * (wowDelaySlow * nS + wowDelayFast * nF);
        const float wc = wow * (wowCutoffSlow * nS + wowCutoffFast * nF);
        const float d = delay.process();
        currentDelay = d;
        // The wow may carry a tap past the line's end, where the read index would leave the line's
        // memory: it is kept at the longest delay. A tap under one sample is taken as it comes (its
        // interpolation leans on the next cell, the line's oldest sample, since this sample's input
        // is written after the read: finite); only a tap of no length, at 0 or below (a time of no
        // length, or the wow pulling a tap that short), reads one sample back, since a read below 0
        // would run ahead of the write position. The right tap, d1 shortened by a spread of at
        // most one half, is then never shorter than half of d1.
        const float reach = (d + wd) * sampleRate;
        const float d1 = reach > maxTapSamples ? maxTapSamples : (reach > 0.0f ? reach : 1.0f);
        const float d2 = d1 - d1 * sp;
        const float yL = delayline::allpassRead(line, writePosition, d1, allpassLeft);
        const float yR = delayline::allpassRead(line, writePosition, d2, allpassRight);

        const float fc = std::max(10.0f, headCutoff + wc);
        headLeft.setFreqFast(fc);
        headRight.setFreqFast(fc);
        const float hL = headLeft.process(yL) * kHeadGain;
        const float hR = headRight.process(yR) * kHeadGain;
        float tL = 0.0f;
        float tR = 0.0f;
        lowCutLeft.processHighPass(&hL, &hL + 1, &tL);
        lowCutRight.processHighPass(&hR, &hR + 1, &tR);

        outLeft[i] = wet * tL + dry * left;
        outRight[i] = wet * tR + dry * right;
        const float x = tL * fb + m * in;
        line[static_cast<std::size_t>(writePosition)] = x / (2.0f * x * x + 1.0f);
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }
}

void TapeLite::setDelayTime(float seconds, bool immediate) {
    float s = seconds;
    if (s > maxDelaySec) {
        VLX_LOG_ERROR("req delay time larger than max");
        s = maxDelaySec;
    }
    if (!(s > 0.0f)) {
        // A NaN, zero or negative time: the shortest tap (a NaN would stay in the delay smoother
        // for good).
        s = 1.0f / sampleRate;
    }
    requestedDelay = s;
    delay.setTarget(s, immediate);
}

float TapeLite::setDryLevel(float dB, bool immediate) {
    return delaylevel::setDb(dryGain, dB, immediate);
}

float TapeLite::setWetLevel(float dB, bool immediate) {
    return delaylevel::setDb(wetGain, dB, immediate);
}

// Taken as it comes; a NaN or an infinity is ignored (delaylevel::isLineInputGain): in the gain's
// smoother it would stay for good, and every later block would play no number whatever gain came
// after.
void TapeLite::setInputGain(float factor, bool immediate) {
    if (delaylevel::isLineInputGain(factor)) {
        inputGain.setTarget(factor, immediate);
    }
}

// The feedback knob, held to 0..1 (a NaN as 0, which would stay in the smoother for good), halved.
// Held there because it is a knob like every knob setter of the delay cores, which hold their
// knobs to their travel before their laws; the loop gain thus stays within 0..0.5.
void TapeLite::setFeedback(float x, bool immediate) {
    feedback.setTarget(0.5f * delaylevel::knob(x), immediate);
}

void TapeLite::setStereoSpread(float x, bool immediate) {
    const float v = 0.5f * unitSetting(x, "spread>=0.0f", "spread<=1.0f");
    spread.setTarget(v, immediate);
}

void TapeLite::setWowLevel(float x, bool immediate) {
    const float v = unitSetting(x, "lvl>=0.0f", "lvl<=1.0f");
    wowDepth.setTarget(v, immediate);
}

void TapeLite::reset() {
    for (SmoothedValue* s : {&dryGain, &wetGain, &inputGain, &feedback, &wowDepth, &spread, &delay}) {
        s->setImmediate(s->getTarget());
    }
    headLeft.reset();
    headRight.reset();
    lowCutLeft.reset();
    lowCutRight.reset();
    wowSlow.reset();
    wowFast.reset();
    allpassLeft = 0.0f;
    allpassRight = 0.0f;
    std::fill(line.begin(), line.end(), 0.0f);
}

float TapeLite::getDryLevel() const {
    return delaylevel::db(dryGain);
}

float TapeLite::getWetLevel() const {
    return delaylevel::db(wetGain);
}

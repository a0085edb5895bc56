#include "delay/AutoSwellDelay/AutoSwellDelay.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr TimeConstantSec kSmoothing{0.02f};

// The records go through logAt, whose record has a level, the source path, the line and the
// message but no tag field: the source path, which ends in the class name, is what names it.
// Clamps x to [low, high], logging the message of the side it left by; NaN, which passes both
// tests and would stay in the smoother for good, gives low.
float clamped(float x, float low, float high, const char* belowMessage, const char* aboveMessage) {
    if (x < low) {
        VLX_LOG_ERROR("%s", belowMessage);
        return low;
    }
    if (x > high) {
        VLX_LOG_ERROR("%s", aboveMessage);
        return high;
    }
    return std::isnan(x) ? low : x;
}

} // namespace

AutoSwellDelay::AutoSwellDelay(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), delayTime(0.0f, 25.0f, sampleRate),
      feedback(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      wowFlutter(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      dryGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      wetGain(0.0f, kSmoothing, sampleRate / static_cast<float>(blockSize)),
      maxDelay(static_cast<int>(1.6f * sampleRate)), left(static_cast<std::size_t>(maxDelay), 1),
      right(static_cast<std::size_t>(maxDelay), 1), flutterNoise(-0.01f, 0.01f), flutterLag(0.5f, sampleRate, 0.0f),
      flutterLpf(1.0f, sampleRate), wow(2.3f, 0.0f, sampleRate, 0.014f, 0.0f),
      wowRate(0.1f, 90.0f, sampleRate, 0.4f, 0.0f), lowShelfLeft(0.0f, 2000.0f, 3.0f, sampleRate),
      lowShelfRight(0.0f, 2000.0f, 3.0f, sampleRate), highShelfLeft(0.0f, 2000.0f, 3.0f, sampleRate),
      highShelfRight(0.0f, 2000.0f, 3.0f, sampleRate), detectorLeft(sampleRate, blockSize, 0.04f, -55.0f),
      detectorRight(sampleRate, blockSize, 0.04f, -55.0f), taperT20("t20"), taperT25r("t25r"), mixTaper("t35", 0.5f),
      fadeStep(1.0f / std::floor(0.01f * sampleRate)), bufferSize(left.getBufferSize()) {}

// The swell gain through the chosen taper: 0 "t20", 1 the mean of a smoothstep and the straight
// line, 2 "t25r" then a smootherstep. Both curves are products taken left to right (0.5·(3 - 2c)·c·c,
// and the nested ((6c - 15)·c + 10)·c·c·c): a square formed first or a sum of powers rounds apart
// from them in the last bit, and the held output would move.
float AutoSwellDelay::shape(float gain) const {
    switch (swellTaper) {
    case 0:
        return taperT20.calc(gain);
    case 1: {
        const float c = std::clamp(gain, 0.0f, 1.0f);
        return 0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c;
    }
    default: {
        const float c = std::clamp(taperT25r.calc(gain), 0.0f, 1.0f);
        return ((6.0f * c - 15.0f) * c + 10.0f) * c * c * c;
    }
    }
}

// The tape's read position: the time moved by the wow's sine and the flutter's band of noise,
// both scaled by the wow and flutter control. Read at D·fs samples; the line is read before this
// sample is written, so an echo lands one sample after D·fs.
DSP4_ALWAYS_INLINE inline float AutoSwellDelay::readSamples(float delaySec, float wowFlutterAmount) {
    const float p = flutterLpf.process(flutterNoise.next());
    const float q = flutterLag.process(p); // the slower copy, taken off the noise below
    wow.setFreq(wowRate.process() + 2.3f);
    const float s = wow.process();
    return ((s * 0.15f * delaySec + (p - q)) * wowFlutterAmount + delaySec) * sampleRate;
}

// The new time is applied at the end of the fade-out, with the filters emptied, so the lines
// clear silently. A fade ends when the float sum of its steps is at least 1, not within half a
// step of 1 as SeamlessTimeChange::fadeEnds has it for other delays: 441 samples at 44,100 Hz and
// 480 at 48,000 Hz alike, but one more than floor(0.01 fs) where the sum stops a rounding short
// of 1 (221 at 22,050 Hz, 961 at 96,000 Hz).
DSP4_ALWAYS_INLINE inline void AutoSwellDelay::stepFade() {
    fadePosition += fadeStep;
    if (fadePosition < 1.0f) {
        return;
    }
    fadePosition = 0.0f;
    if (changeState == 1) {
        changeState = 2;
        resetState();
        setDelayTime(pendingDelay, true);
    } else {
        changeState = 0;
    }
}

void AutoSwellDelay::process(float* inL, float* inR, float* outL, float* outR) {
    const float fb = feedback.process();
    const float w = wowFlutter.process();
    const float gd = dryGain.process();
    const float gw = wetGain.process();
    for (int i = 0; i < blockSize; ++i) {
        const float xL = inL[i];
        const float xR = inR[i];
        const float dL = detectorLeft.process(xL, swellLeft);
        const float dR = detectorRight.process(xR, swellRight);
        const float yL = shape(swellLeft) * dL;
        const float yR = shape(swellRight) * dR;
        const float dryL = drySwell ? yL : xL;
        const float dryR = drySwell ? yR : xR;

        const float t = delayTime.process();
        const float d = readSamples(t, w);
        if (changeState == 2) {
            outL[i] = dryL * gd;
            outR[i] = dryR * gd;
            const std::uint64_t end = std::min(bufferSize, clearPosition + clearChunk);
            left.fillRange(clearPosition, end, 0.0f);
            right.fillRange(clearPosition, end, 0.0f);
            clearPosition = end;
            if (clearPosition >= bufferSize) {
                changeState = 3;
                clearPosition = 0;
            }
            continue;
        }
        // The fade-in gain is the position multiplied by itself four times, left to right (squaring
        // the square rounds differently for about a third of the positions).
        const float g = changeState == 0   ? 1.0f
                        : changeState == 1 ? 1.0f - fadePosition
                                           : fadePosition * fadePosition * fadePosition * fadePosition;
        const float eL = left.read(d) * g;
        const float eR = right.read(d) * g;
        lastLeft = eL;
        lastRight = eR;
        outL[i] = lowShelfLeft.processSample(highShelfLeft.processSample(eL)) * gw + dryL * gd;
        outR[i] = lowShelfRight.processSample(highShelfRight.processSample(eR)) * gw + dryR * gd;
        left.write((fb * eL + yL) * g);
        right.write((fb * eR + yR) * g);
        if (changeState != 0) {
            stepFade();
        }
    }
}

void AutoSwellDelay::setDelayTime(float seconds, bool immediate) {
    const float t = clamped(seconds, 0.03f, 1.5f, "Knob value received for delay time is below MINDELAY",
                            "Knob value received for delay time is above MAXDELAY");
    delayTime.setTarget(t, immediate);
}

void AutoSwellDelay::setDelayTimeSeamless(float seconds) {
    // Kept as given: the end of the fade-out applies it through setDelayTime, which clamps it
    // (and logs a value out of range) like any other time.
    pendingDelay = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void AutoSwellDelay::setFeedback(float x, bool immediate) {
    feedback.setTarget(clamped(x, 0.0f, 1.0f, "Knob value received for feedback is below 0",
                               "Knob value received for feedback is above 1"),
                       immediate);
}

void AutoSwellDelay::setMix(float x, bool immediate) {
    const float mix =
        clamped(x, 0.0f, 1.0f, "Knob value received for mix is below 0", "Knob value received for mix is above 1");
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(mix, dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}

void AutoSwellDelay::setSensitivity(float x) {
    const float v = clamped(x, 0.0f, 1.0f, "Knob value received for sensitivity is below setSensitivityMin",
                            "Knob value received for sensitivity is above setSensitivityMax");
    detectorLeft.setThreshold((1.0f - v) * 36.0f - 60.0f);
    detectorRight.setThreshold((1.0f - v) * 36.0f - 60.0f);
}

void AutoSwellDelay::setSwell(float seconds) {
    const float t = clamped(seconds, 0.1f, 4.0f, "Knob value received for swell time is below setSwellMin",
                            "Knob value received for swell time is above setSwellMax");
    detectorLeft.setRiseTime(t);
    detectorRight.setRiseTime(t);
}

void AutoSwellDelay::setSwellTaper(int choice) {
    if (choice < 0) {
        VLX_LOG_ERROR("%s", "Knob value received for taper choice is below setSwellTaperMin");
        choice = 0;
    } else if (choice > 2) {
        VLX_LOG_ERROR("%s", "Knob value received for taper choice is above setSwellTaperMax");
        choice = 2;
    }
    swellTaper = choice;
}

void AutoSwellDelay::setTone(float x) {
    const float v =
        clamped(x, 0.0f, 1.0f, "Knob value received for tone is below 0", "Knob value received for tone is above 1");
    // The tilt sets each shelf's own linear gain, A, through setGainLinear, as the shelves take it; the
    // plateau of a shelf is A squared, so tone 0 halves the high shelves' A and the far top end falls to
    // a quarter (-12 dB), tone 1 likewise for the low end. The figure goes to the shelf as A rather
    // than as the plateau: that is the shelves' one gain form and the echo's known tone.
    const float high = v < 0.5f ? v + 0.5f : 1.0f;
    const float low = v > 0.5f ? 1.5f - v : 1.0f;
    highShelfLeft.setGainLinear(high);
    highShelfRight.setGainLinear(high);
    lowShelfLeft.setGainLinear(low);
    lowShelfRight.setGainLinear(low);
}

void AutoSwellDelay::setWowFlutter(float x, bool immediate) {
    wowFlutter.setTarget(0.5f * clamped(x, 0.0f, 1.0f, "Knob value received for wow/flutter is below 0",
                                        "Knob value received for wow/flutter is above 1"),
                         immediate);
}

// A corner that is no finite number (a NaN or an infinity) is refused and the shelves keep theirs:
// it gives the shelves no coefficients, and their states, once no number, stay so for good, the
// echoes no number whatever corner came after. Every finite corner is taken as it comes.
void AutoSwellDelay::setLowShelfFreq(float hz) {
    if (!std::isfinite(hz)) {
        return;
    }
    lowShelfLeft.setFreq(hz);
    lowShelfRight.setFreq(hz);
}

void AutoSwellDelay::setHighShelfFreq(float hz) {
    if (!std::isfinite(hz)) {
        return;
    }
    highShelfLeft.setFreq(hz);
    highShelfRight.setFreq(hz);
}

void AutoSwellDelay::resetState() {
    flutterLag.reset();
    flutterLpf.reset();
    wow.reset();
    wowRate.reset();
    lowShelfLeft.reset();
    lowShelfRight.reset();
    highShelfLeft.reset();
    highShelfRight.reset();
}

#include "delay/EchoMachine/EchoMachine.h"

#include <algorithm>
#include <cmath>

#include "delay/common/SeamlessTimeChange.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

namespace {
constexpr float kDelayTimeConstantSec = 0.32f;
constexpr float kSoftClipLimit = 4.0f;

void run(SVCore& filter, float& x) {
    filter.process(&x, &x + 1, &x);
}
} // namespace

// The input buffer holds at least one sample, so that a block size of 0 or below (the unit fills
// none) cannot make its length wrap round to a huge allocation.
EchoMachine::EchoMachine(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), delay(0.0f, TimeConstantSec{kDelayTimeConstantSec}, sampleRate),
      feedback(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      dry(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate), wet(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      preEmphasis(15.0f, 1300.0f, 0.44f, sampleRate), brightShelf1(20.0f, 18750.0f, 0.44f, sampleRate),
      brightShelf2(22.0f, 20000.0f, 0.44f, sampleRate), clipShelf(28.0f, 17000.0f, 0.44f, sampleRate),
      deEmphasis(-15.0f, 1300.0f, 0.44f, sampleRate), lowPass6000(0.0f, 6000.0f, 0.707f, sampleRate),
      lowPass2500(0.0f, 2500.0f, 0.707f, sampleRate), lowPass1900(0.0f, 1900.0f, 0.707f, sampleRate),
      feedbackHighPass(0.0f, 10.0f, 0.707f, sampleRate), lowShelf(1.5f, 60.0f, 0.707f, sampleRate),
      line(static_cast<std::size_t>(std::floor(kLineSec * sampleRate)), FractionalDelay::kLinear),
      softClip(tables::kEchoMachineSoftClipRows, tables::kEchoMachineSoftClipBreakpoints.data(), 1.0f, kSoftClipLimit),
      mixTaper("t35", 0.5f), input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      fadeLength(sampleRate * fadeTime), rampStep(1.0f / std::floor(sampleRate * fadeTime)),
      lineSize(static_cast<unsigned>(line.getBufferSize())) {
    feedbackTaper.init(tables::endpoints(tables::kEchoMachineFeedbackTaper));
}

float EchoMachine::delaySamples(float seconds) const {
    // The time as it comes: the line holds a read beyond either of its ends there. Only a time
    // whose sample count is not a finite number, which the smoother would never leave, is held:
    // a NaN or a negative one at no delay, a positive one at the longest.
    const float samples = seconds * sampleRate;
    if (std::isfinite(samples)) {
        return samples;
    }
    return samples > 0.0f ? static_cast<float>(line.getMaxDelay()) : 0.0f;
}

void EchoMachine::setDelayTime(float seconds, bool immediate) {
    delay.setTarget(delaySamples(seconds), immediate);
}

void EchoMachine::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    ramp = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void EchoMachine::setFeedback(float value, bool immediate) {
    feedback.setTarget(feedbackTaper.calc(value), immediate);
}

// The mix is held to 0..1: past its ends the taper would give the far gain below 0 (an inverted dry
// or wet signal). A NaN mix is refused and both gains kept, as the taper would make them no number.
void EchoMachine::setMix(float mix, bool immediate) {
    if (std::isnan(mix)) {
        return;
    }
    mixTaper.calc(std::clamp(mix, 0.0f, 1.0f), mixDry, mixWet);
    dry.setTarget(mixDry, immediate);
    wet.setTarget(mixWet, immediate);
}

// The five samples pass each filter record through its cascade's serial schedule, the form
// processSosCascade5 takes for a block this short (the same recursion, so the same bits, which the
// step test holds against processSosCascade5 itself), inlined here so that one sample pays no call
// through the cascade's block entry: through that entry the unit's block costs a fifth to two fifths
// more instructions, far past the few per cent a unit's block may grow.
float EchoMachine::clip(float y) {
    clipIn = y;
    upsampler.upsample(&clipIn, work, 1, kOversampling);
    antiImaging.runSerial(work, work + kOversampling, work);
    for (float& v : work) {
        v = softClip.calc(v);
    }
    antiAliasing.runSerial(work, work + kOversampling, work);
    downsampler.downsample(work, &clipOut, 1, kOversampling);
    return clipOut;
}

float EchoMachine::process(float x) {
    const float d = delay.process();
    const float f = feedback.process();
    const float dryGain = dry.process();
    const float wetGain = wet.process();

    float u = x;
    run(preEmphasis, u);
    u = u * 0.75f + lastFeedback;
    run(lowPass6000, u);
    run(brightShelf1, u);
    run(brightShelf2, u);

    float y = 0.0f;
    if (changeState == 0) {
        y = line.process(u, d);
    } else if (changeState == 2) {
        const unsigned end = std::min(lineSize, clearPosition + clearChunk);
        line.fillRange(clearPosition, end, 0.0f);
        clearPosition = end;
        if (clearPosition >= lineSize) {
            changeState = 3;
            clearPosition = 0;
        }
    } else {
        const float squared = ramp * ramp;
        const float g = changeState == 1 ? 1.0f - ramp : squared * squared;
        y = line.process(g * u, d) * g;
        // A fade lasts floor(0.01 fs) samples: the float sum of that many steps can stop a rounding
        // short of 1 (at 96000 Hz, one sample more), so the fade ends within half a step of 1.
        ramp += rampStep;
        if (SeamlessTimeChange::fadeEnds(ramp, rampStep)) {
            ramp = 0.0f;
            if (changeState == 1) {
                // Only the time moves at the end of the fade-out; the filters keep their state.
                changeState = 2;
                delay.setImmediate(delaySamples(pendingSec));
            } else {
                changeState = 0;
            }
        }
    }

    float k = clip(y);
    run(lowPass2500, k);
    run(clipShelf, k);

    float fb = k * f;
    run(lowPass1900, fb);
    run(feedbackHighPass, fb);
    lastFeedback = fb;

    float w = k;
    run(lowShelf, w);
    w *= wetGain;
    run(deEmphasis, w);
    return w + dryGain * x;
}

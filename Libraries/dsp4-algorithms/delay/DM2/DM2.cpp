#include "delay/DM2/DM2.h"

#include <algorithm>
#include <cmath>

#include "delay/common/SeamlessTimeChange.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"

namespace {
constexpr float kEnvelopeTimeSec = 0.01f;
constexpr float kExtraDelayTimeSec = 0.32f;
constexpr float kSoftClipLimit = 4.0f;
} // namespace

DM2::DM2(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      line(kStages, 102400.0f, blockSize, sampleRate, 0.125f, 0.0555556f, 0.125f, -60.0f),
      feedbackBlocker(10.0f, sampleRate, blockSize), inputHighPass(0.0f, 15.0f, 0.707f, sampleRate),
      bell(7.0f, 1500.0f, 0.6f, sampleRate), lowPass(0.0f, 2000.0f, 0.707f, sampleRate),
      shelf(-15.0f, 1600.0f, 0.45f, sampleRate), outputLowPass(0.0f, 20000.0f, 0.707f, sampleRate),
      compressorEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeTimeSec, sampleRate)),
      expanderEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeTimeSec, sampleRate)),
      softClip(tables::kDM2SoftClipRows, tables::kDM2SoftClipBreakpoints.data(), 1.0f, kSoftClipLimit),
      mixTaper("t35", 0.5f), dry(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      wet(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      feedback(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      clock(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      extraDelay(0.0f, TimeConstantSec{kExtraDelayTimeSec}, sampleRate),
      extension(static_cast<std::size_t>(2.0f * sampleRate), FractionalDelay::kLinear),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f), fadeLength(sampleRate * fadeTime),
      rampStep(1.0f / std::floor(sampleRate * fadeTime)), lineSize(static_cast<unsigned>(extension.getBufferSize())) {
    line.setDepth(0.0f);
    shelfTaper.init(tables::endpoints(tables::kDM2ShelfGainTaper));
    cutoffTaper.init(tables::endpoints(tables::kDM2OutputCutoffTaper));
}

void DM2::setDelayTime(float seconds, bool immediate) {
    applyDelayTime(seconds, immediate);
}

void DM2::applyDelayTime(float seconds, bool immediate) {
    // The time is taken as it comes and its clock goes to the smoother as the law gives it; the line
    // holds the smoothed clock to 5000..475000 Hz. Only a clock that is no finite number, which the
    // smoother would never leave, is held: a NaN time, and 0, whose clock 4096/(2t) has no bound,
    // take the fastest clock the line accepts, a tiny negative one the slowest. The extra delay goes
    // on as it comes: past 2.31 s the fractional line holds its read to its 2 fs samples and reports
    // it (the unit's 1.5 s limit never reaches it). Only an infinite time, whose extra delay the
    // smoother would never leave, is held to the fractional line's longest.
    const float t = std::isnan(seconds) ? 0.0f : seconds;
    const float ms = 1000.0f * t;
    float position = 1.0f;
    float clockHz = kLineLimitClockHz;
    float extra = 0.0f;
    if (ms <= 1000.0f * kLineLimitSec) {
        position = (ms - 30.0f) / 280.0f;
        clockHz = static_cast<float>(kStages) / (2.0f * t);
        if (!std::isfinite(clockHz)) {
            clockHz = t < 0.0f ? BbdDelay::kMinClockHz : BbdDelay::kMaxClockHz;
        }
    } else {
        extra = (ms - 1000.0f * kLineLimitSec) / 1000.0f * sampleRate;
        if (!std::isfinite(extra)) {
            extra = static_cast<float>(extension.getMaxDelay());
        }
    }
    shelf.setGainDB(shelfTaper.calc(position));
    outputLowPass.setFreq(cutoffTaper.calc(position));
    clock.setTarget(clockHz, immediate);
    extraDelay.setTarget(extra, immediate);
}

void DM2::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    ramp = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

// The feedback is taken as it comes, but one that is no finite number is refused and the last one
// kept: the smoother would hold it for good, and the loop's 10 Hz high-pass and voicing filters, fed
// w x feedback, would hold a NaN for good too, leaving the echoes dead until the next seamless change.
void DM2::setFeedback(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    feedback.setTarget(value, immediate);
}

// A NaN mix is refused and both gains kept, as the taper would make them no number.
void DM2::setMix(float mix, bool immediate) {
    if (std::isnan(mix)) {
        return;
    }
    mixTaper.calc(mix, mixDry, mixWet);
    dry.setTarget(mixDry, immediate);
    wet.setTarget(mixWet, immediate);
}

void DM2::resetVoice() {
    line.reset();
    feedbackBlocker.reset();
    inputHighPass.reset();
    bell.reset();
    lowPass.reset();
    shelf.reset();
    outputLowPass.reset();
    compressorEnvelope.reset();
    expanderEnvelope.reset();
}

float DM2::runLine(float u, float g) {
    return extension.process(line.process(g * u) * g, extraDelay.getCurrent()) * g;
}

// One step of the fade ramp. The fade-out's end resets the voice and applies the pending time at
// once, and the clear begins; the fade-in's end returns to normal running. A fade lasts
// floor(0.01 fs) samples: the float sum of that many steps of 1/floor(0.01 fs) can stop a rounding
// short of 1 (at 96000 Hz and 22050 Hz, one sample more), so the fade ends within half a step of 1.
void DM2::stepFade() {
    ramp += rampStep;
    if (!SeamlessTimeChange::fadeEnds(ramp, rampStep)) {
        return;
    }
    ramp = 0.0f;
    if (changeState == 1) {
        changeState = 2;
        resetVoice();
        applyDelayTime(pendingSec, true);
    } else {
        changeState = 0;
    }
}

float DM2::process(float x) {
    const float dryGain = dry.process();
    const float wetGain = wet.process();
    const float feedbackGain = feedback.process();
    line.setClockRate(clock.process());
    extraDelay.process();

    float h = static_cast<float>(static_cast<double>(x) * 1.32);
    inputHighPass.process(&h, &h + 1, &h);
    const float u = h + lastFeedback;

    float y = 0.0f;
    if (changeState == 0) {
        y = runLine(u, 1.0f);
    } else if (changeState == 1) {
        y = runLine(u, getFadeGain());
        stepFade();
    } else if (changeState == 2) {
        const unsigned end = std::min(lineSize, clearPosition + clearChunk);
        extension.fillRange(clearPosition, end, 0.0f);
        clearPosition = end;
        if (clearPosition >= lineSize) {
            changeState = 3;
            clearPosition = 0;
        }
    } else {
        y = runLine(u, getFadeGain());
        stepFade();
    }

    const float e1 = compressorEnvelope.processRectified(lastCompressed);
    const float y2 = std::min(kCompressorCeiling, 1.0f / (e1 + kCompressorBias)) * y;
    lastCompressed = y2;
    const float e2 = expanderEnvelope.processRectified(y2);
    float w = std::max(kExpanderFloor, e2) * y2;

    bell.process(&w, &w + 1, &w);
    lowPass.process(&w, &w + 1, &w);
    shelf.process(&w, &w + 1, &w);
    w = std::min(kVoicingLimit, std::max(-kVoicingLimit, w));

    lastFeedback = feedbackBlocker.process(w * feedbackGain);

    float z = softClip.calc(w);
    outputLowPass.process(&z, &z + 1, &z);
    return (z * wetGain + h * dryGain) * 0.7f;
}

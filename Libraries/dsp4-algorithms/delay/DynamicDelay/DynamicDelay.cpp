#include "delay/DynamicDelay/DynamicDelay.h"

#include <algorithm>
#include <cmath>

#include "delay/common/Levels.h"
#include "delay/common/DelayTime.h"

DynamicDelay::DynamicDelay(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), dryLeft(static_cast<std::size_t>(blockSize), 0.0f),
      dryRight(static_cast<std::size_t>(blockSize), 0.0f), core(blockSize, sampleRate),
      duckerLeft(blockSize, sampleRate), duckerRight(blockSize, sampleRate), mixTaper("t35", 0.5f),
      mix(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate) {
    core.setMix(1.0f, true);
    core.setPanDepth(0.0f, false);
    core.setPanRateHz(0.1f, false);
    core.setPanModType(0);
    for (EnvelopeDucker* ducker : {&duckerLeft, &duckerRight}) {
        ducker->setMode(true);
        ducker->setAttackTime(0.005f);
        ducker->setAttenuation(-60.0f);
        ducker->setThreshold(-9.0f);
    }
    core.setDlyModType(0);
    core.setModDepth(0.0f, true);
    core.setModRateHz(0.1f, true);
    core.setDelayTime(0.5f, true);
    core.setFeedback(0.5f, true);
    mix.setImmediate(0.5f);
}

void DynamicDelay::process(float* inL, float* inR, float* outL, float* outR) {
    const float w = mix.process();
    std::copy(inL, inL + blockSize, dryLeft.begin());
    std::copy(inR, inR + blockSize, dryRight.begin());
    core.process(inL, inL + blockSize, inR, outL, outR);
    duckerLeft.processBlock(outL, dryLeft.data(), outL);
    duckerRight.processBlock(outR, dryRight.data(), outR);
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(w, dry, wet);
    for (int i = 0; i < blockSize; ++i) {
        outL[i] = dry * dryLeft[static_cast<std::size_t>(i)] + wet * outL[i];
        outR[i] = dry * dryRight[static_cast<std::size_t>(i)] + wet * outR[i];
    }
}

// As it comes (outside 0..1 the cross-fade extrapolates). An infinity, which would stay in the
// smoother for good, is the nearer end of 0..1; a NaN, which would too and has no nearer end, is 0.
void DynamicDelay::setMix(float value, bool immediate) {
    mix.setTarget(std::isfinite(value) ? value : (value > 0.0f ? 1.0f : 0.0f), immediate);
}

// A knob, held to its travel 0..1 before its law as the delays' knobs are (the mix alone runs on
// unlimited), so the threshold stays within -9..-60 dB. Nothing glides on it, so no value can
// stick: a NaN, which the hold passes, is a threshold never reached, and the echoes are not ducked
// until the next value.
void DynamicDelay::setThreshold(float x) {
    const float dB = -9.0f - 51.0f * std::clamp(x, 0.0f, 1.0f);
    duckerLeft.setThreshold(dB);
    duckerRight.setThreshold(dB);
}

// An attenuation that is not a finite level is refused and the duckers keep theirs. A NaN or
// +infinity dB would stay in their gain, which glides in dB, and leave it not a number for good.
// -infinity dB is refused too, though its gain is 0: the glide's step (target - gain) x coefficient
// is -inf x 0 where the coefficient is 0, and once the gain has reached -infinity the next step is
// -inf - -inf (or, back toward 0 dB, -inf + inf): the ducker's gain would be not a number for good.
// A finite attenuation above about 770 dB, whose linear gain 10^(dB/20) is past the largest float, is
// refused as well: the gain in dB would stay finite, but the ducked echoes would come out infinite
// (and a silent sample times it not a number), and what follows the delay would keep that.
void DynamicDelay::setAttenuationDB(float dB) {
    if (!std::isfinite(dB) || !delaylevel::isFiniteLevelDb(dB)) {
        return;
    }
    duckerLeft.setAttenuation(dB);
    duckerRight.setAttenuation(dB);
}

// The release coefficient is 1 - exp(-1 / (x fs)). A time below 0 would make it negative, so the
// gain would move away from its target and grow without bound: such a time is held at 0 (the gain
// follows at once) as a guard against that runaway. -0 is taken as +0 too: 1 / -0 is -infinity, and
// its coefficient of -infinity would make the gain not a number at its first step. A NaN would
// poison the gain for good, so it is refused and the last coefficient stays.
void DynamicDelay::setReleaseSeconds(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    const float t = seconds > 0.0f ? seconds : 0.0f;
    duckerLeft.setReleaseTime(t);
    duckerRight.setReleaseTime(t);
}

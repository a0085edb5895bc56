#include "delay/SpaceEcho/SpaceEchoTapeDelay.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/OnePoleMath.h"
#include "delay/common/Levels.h"

namespace {
const float kRecordGain = std::pow(10.0f, 0.2425f);
const float kRecordOutputGain = std::pow(10.0f, -0.2425f);
const float kPlaybackGain = std::pow(10.0f, 0.15f);
const float kHissLevel = std::pow(10.0f, -70.0f / 20.0f);
constexpr float kLog2E = 1.442695f;

// The sounding heads of each mode: short, middle, long.
constexpr float kModeGains[7][SpaceEchoTapeDelay::kHeads] = {
    {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f},
};
} // namespace

SpaceEchoTapeDelay::SpaceEchoTapeDelay(float sampleRate)
    : TapeDelay(kMaxDelaySec, kMinDelaySec, {0.33f, 0.6667f, 1.0f}, sampleRate), dcBlocker(15.0f, sampleRate, 0.0f),
      trebleLift(2.8f, 12500.0f, 0.4f, sampleRate), recordLowPass(12500.0f, sampleRate),
      recordHighPass(250.0f, sampleRate, 0.0f), headLowPass{OnePoleLpf(2000.0f, sampleRate),
                                                            OnePoleLpf(2000.0f, sampleRate),
                                                            OnePoleLpf(2000.0f, sampleRate)},
      hiss(-1.0f, 1.0f), hissLowPass(8000.0f, sampleRate), hissHighPass(100.0f, sampleRate, 0.0f) {}

float SpaceEchoTapeDelay::hissLevel() {
    return kHissLevel;
}

// Before the first mode no head sounds and the shares would be 0 / 0: every head's feedback is 0
// then (each mode has a sounding head, so afterwards the shares always exist).
void SpaceEchoTapeDelay::setHeadFeedback(int head, float value) {
    if (!validHead(head)) {
        return;
    }
    float sounding = 0.0f;
    for (float g : headGains_) {
        sounding += g;
    }
    const auto j = static_cast<std::size_t>(head);
    headFeedbacks_[j] = sounding > 0.0f ? value * headGains_[j] / sounding : 0.0f;
}

// A NaN time is taken as the shortest, as the transport's setter does.
void SpaceEchoTapeDelay::setDelayTime(float seconds) {
    const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    TapeDelay::setDelayTime(t);
    const float cutoff = 5000.0f - (t - 0.164f) * 3000.0f / 1.336f;
    for (OnePoleLpf& lowPass : headLowPass) {
        lowPass.setFreqFast(cutoff);
    }
}

void SpaceEchoTapeDelay::setMode(int mode) {
    if (mode < 0 || mode > 6) {
        return;
    }
    for (int j = 0; j < kHeads; ++j) {
        setHeadGain(j, kModeGains[mode][j]);
    }
}

void SpaceEchoTapeDelay::setNoiseLevel(float x) {
    hissGain = delaylevel::knob(x);
}

void SpaceEchoTapeDelay::setNoiseEnable(float x) {
    hissGate = delaylevel::knob(x);
}

void SpaceEchoTapeDelay::reset() {
    TapeDelay::reset();
    resetFilters();
}

void SpaceEchoTapeDelay::resetFilters() {
    dcBlocker.reset();
    trebleLift.reset();
    recordLowPass.reset();
    beforeCurve.reset();
    afterCurve.reset();
    recordHighPass.reset();
}

float SpaceEchoTapeDelay::playback(int head, float x, std::uint32_t /*position*/) {
    return headLowPass[static_cast<std::size_t>(head)].process(x * kPlaybackGain);
}

float SpaceEchoTapeDelay::record(float x) {
    const float lifted = x * kRecordGain;
    float h = lifted - dcBlocker.process(lifted);
    trebleLift.process(&h, &h + 1, &h);
    const float w = recordLowPass.process(h);
    // Three passes on the same sample (oversampling by repetition); the last one is kept.
    float v = 0.0f;
    for (int pass = 0; pass < 3; ++pass) {
        const float u = beforeCurve.process(w);
        // e^(-2.2|u|) as pow2(1.442695 (-2.2|u|)); the fast power holds its exponent at -126 itself.
        const float c = std::fabs(u);
        float y = 2.0f / (1.0f + fastPow2(kLog2E * (-2.2f * c))) - 1.0f;
        y = u > 0.0f ? y : -y;
        v = afterCurve.process(y);
    }
    const float s = hissLowPass.process(hiss.next());
    return (v - recordHighPass.process(v) + kHissLevel * hissGain * hissGate * (s - hissHighPass.process(s))) *
           kRecordOutputGain;
}

#include "delay/SpaceEcho/SpaceEchoStereo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "SpaceEchoStereo";
constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
constexpr float kDelaySmoothingSec = 0.8f;

float coloured(SVBell& bell, float y, float share) {
    float c = y;
    bell.process(&c, &c + 1, &c);
    return share * c + (1.0f - share) * y;
}

} // namespace

SpaceEchoStereo::SpaceEchoStereo(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetLeft(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetRight(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(delaylevel::blockSmoother(0.0f, 0.0f, blockSize, sampleRate)),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)),
      pans{delaylevel::blockSmoother(blockSize, sampleRate), delaylevel::blockSmoother(blockSize, sampleRate),
           delaylevel::blockSmoother(blockSize, sampleRate)},
      noiseTaper("t30"), mixTaper("t35", 0.5f), tape(sampleRate), toneLeft(blockSize, sampleRate),
      toneRight(blockSize, sampleRate), flutter(10.0f, 0.0f, sampleRate, 0.001f, 0.0f), random(-4.0f, 4.0f),
      wander(1.0f, sampleRate), dropOutRamp(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), pulse(0.0f, 18.0f, sampleRate),
      dropOutLeft(-5.0f, 400.0f, 0.9f, sampleRate), dropOutRight(-5.0f, 400.0f, 0.9f, sampleRate),
      seamless(sampleRate, kClearChunk) {}

void SpaceEchoStereo::setBass(float x, bool immediate) {
    toneLeft.setBass(delaylevel::knob(x), immediate);
    toneRight.setBass(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setTreble(float x, bool immediate) {
    toneLeft.setTreble(delaylevel::knob(x), immediate);
    toneRight.setTreble(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setBypassed(bool bypassed) {
    hissGate.setTarget(bypassed ? 0.0f : 1.0f);
}

// A NaN time is taken as the shortest: the hold to 30 ms..1.5 s lets it through, and it would stay in
// the delay-time smoother (and the tape's speed) for good.
void SpaceEchoStereo::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > minDelaySec ? std::min(seconds, maxDelaySec) : minDelaySec;
    delayTime.setTarget(t, immediate);
}

void SpaceEchoStereo::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

// Each 0..1 control takes a NaN as 0 (delaylevel::knob): the hold to 0..1 lets it through, and it
// would stay in its smoother for good.
void SpaceEchoStereo::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet, delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setMode(int mode) {
    const int held = std::min(std::max(mode, 0), 6);
    tape.setMode(held);
    vlx::VelmarLogger::log(kTag, "mode set, %d", held);
}

void SpaceEchoStereo::setNoiseLevel(float x, bool immediate) {
    noiseLevel.setTarget(noiseTaper.calc(delaylevel::knob(x)), immediate);
}

void SpaceEchoStereo::setRecordLevel(float x, bool immediate) {
    recordLevel.setTarget(delaylevel::knob(x), immediate);
}

void SpaceEchoStereo::setSustain(float x, bool immediate) {
    const float value = delaylevel::knob(x);
    sustain.setTarget(value, immediate);
    vlx::VelmarLogger::log(kTag, "sustain set, %f", static_cast<double>(value));
    if (immediate) {
        vlx::VelmarLogger::log(kTag, "sustain init, %f", static_cast<double>(value));
    }
}

void SpaceEchoStereo::setWowFlutter(float x, bool immediate) {
    wowFlutter.setTarget(delaylevel::knob(x), immediate);
}

// A position is taken unclamped, a NaN as 0 (fully left); an infinity is refused and the head's
// pan kept, as its pan gains would not be numbers.
void SpaceEchoStereo::setPan(int head, float x, bool immediate) {
    if (std::isinf(x)) {
        return;
    }
    (pans[static_cast<std::size_t>(head)]).setTarget(std::isnan(x) ? 0.0f : x, immediate);
}

void SpaceEchoStereo::setPanHead1(float x, bool immediate) {
    setPan(0, x, immediate);
}

void SpaceEchoStereo::setPanHead2(float x, bool immediate) {
    setPan(1, x, immediate);
}

void SpaceEchoStereo::setPanHead3(float x, bool immediate) {
    setPan(2, x, immediate);
}

void SpaceEchoStereo::process(const float* in, float* outL, float* outR) {
    const float record = recordLevel.process();
    const float dryGain = dry.process();
    const float wetGain = wet.process();
    tape.setNoiseLevel(noiseLevel.process());
    const float wow = wowFlutter.process();
    tape.setNoiseEnable(hissGate.process());
    const float s = sustain.process();
    for (int j = 0; j < kHeads; ++j) {
        tape.setHeadFeedback(j, s);
    }
    const float pan[kHeads] = {pans[0].process(), pans[1].process(), pans[2].process()};
    std::copy(in, in + blockSize, work.begin());
    float heads[kHeads] = {};
    for (int i = 0; i < blockSize; ++i) {
        const float t = delayTime.process();
        currentDelaySec = t;
        const float r = random.next();
        if (r > 3.9999f) {
            dropOutUp = !dropOutUp;
            pulse.setTarget(1.0f);
        }
        const float k = delaylevel::pulse(dropOutRamp.step(dropOutUp));
        flutter.setFreq(4.335989f / t + 2.131043f + wander.process(r));
        const float q = flutter.process();
        tape.setDelayTime((0.01f * k + q) * wow + t);

        bool clearing = false;
        float g = 1.0f;
        switch (seamless.getPhase()) {
        case SeamlessTimeChange::Phase::running:
            break;
        case SeamlessTimeChange::Phase::fadingOut:
            g = seamless.fadeOutGain();
            break;
        case SeamlessTimeChange::Phase::clearing:
            seamless.stepClearWith(static_cast<std::size_t>(tape.getBufferSize()),
                                   [this](std::size_t from, std::size_t to) { tape.fillRange(from, to, 0.0f); });
            clearing = true;
            break;
        case SeamlessTimeChange::Phase::fadingIn:
            g = seamless.fadeInGain();
            seamless.stepFadeIn();
            break;
        }
        // The tape input is (record level x input) x fade; the fade gain goes on each side's sum of
        // the heads, not head by head.
        if (clearing) {
            std::fill(heads, heads + kHeads, 0.0f);
            g = 0.0f;
        } else {
            tape.tickHeads(record * work[static_cast<std::size_t>(i)] * g, heads);
        }
        if (seamless.getPhase() == SeamlessTimeChange::Phase::fadingOut && seamless.stepFadeOut()) {
            tape.resetFilters();
            flutter.reset();
            wander.reset();
            pulse.setImmediate(pulse.getTarget());
            setDelayTime(pendingSec, true);
            toneLeft.reset();
            toneRight.reset();
            dropOutLeft.reset();
            dropOutRight.reset();
        }

        // The drop-out share is (envelope x wow and flutter), taken once for both terms of the
        // colour mix.
        const float p = pulse.process();
        const float o = p * wow;
        if (p > 0.98f) {
            pulse.setTarget(0.0f);
        }
        float left = 0.0f;
        float right = 0.0f;
        for (int j = 0; j < kHeads; ++j) {
            left += (1.0f - pan[j]) * heads[j];
            right += pan[j] * heads[j];
        }
        left *= g;
        right *= g;
        wetLeft[static_cast<std::size_t>(i)] = coloured(dropOutLeft, left, o);
        wetRight[static_cast<std::size_t>(i)] = coloured(dropOutRight, right, o);
    }
    toneLeft.process(wetLeft.data(), wetLeft.data());
    toneRight.process(wetRight.data(), wetRight.data());
    for (int i = 0; i < blockSize; ++i) {
        const auto k = static_cast<std::size_t>(i);
        outL[i] = wetGain * wetLeft[k] + dryGain * work[k];
        outR[i] = wetGain * wetRight[k] + dryGain * work[k];
    }
}

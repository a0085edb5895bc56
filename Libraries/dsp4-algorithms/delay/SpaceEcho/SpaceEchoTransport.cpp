#include "delay/SpaceEcho/SpaceEchoTransport.h"

#include <algorithm>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
constexpr float kDelaySmoothingSec = 0.8f;
} // namespace

SpaceEchoTransport::SpaceEchoTransport(int blockSize, float sampleRate, const char* tag, std::size_t clearChunk)
    : tag(tag), delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)), noiseTaper("t30"),
      mixTaper("t35", 0.5f), tape(sampleRate), flutter(10.0f, 0.0f, sampleRate, 0.001f, 0.0f), random(-4.0f, 4.0f),
      wander(1.0f, sampleRate), dropOutRamp(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), pulse(0.0f, 18.0f, sampleRate),
      seamless(sampleRate, clearChunk) {}

void SpaceEchoTransport::setBypassed(bool bypassed) {
    hissGate.setTarget(bypassed ? 0.0f : 1.0f);
}

// A NaN time is taken as the shortest: the hold to 30 ms..1.5 s lets it through, and it would stay in
// the delay-time smoother (and the tape's speed) for good.
void SpaceEchoTransport::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    delayTime.setTarget(t, immediate);
}

void SpaceEchoTransport::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

// Each 0..1 control takes a NaN as 0 (delaylevel::knob): the hold to 0..1 lets it through, and it
// would stay in its smoother for good.
void SpaceEchoTransport::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet, delaylevel::knob(x), immediate);
}

void SpaceEchoTransport::setMode(int mode) {
    const int held = std::min(std::max(mode, 0), 6);
    tape.setMode(held);
    vlx::VelmarLogger::log(tag, "mode set, %d", held);
}

void SpaceEchoTransport::setNoiseLevel(float x, bool immediate) {
    noiseLevel.setTarget(noiseTaper.calc(delaylevel::knob(x)), immediate);
}

void SpaceEchoTransport::setRecordLevel(float x, bool immediate) {
    recordLevel.setTarget(delaylevel::knob(x), immediate);
}

void SpaceEchoTransport::setSustain(float x, bool immediate) {
    sustain = delaylevel::knob(x);
    vlx::VelmarLogger::log(tag, "sustain set, %f", static_cast<double>(sustain));
    if (immediate) {
        vlx::VelmarLogger::log(tag, "sustain init, %f", static_cast<double>(sustain));
    }
    for (int j = 0; j < kHeads; ++j) {
        tape.setHeadFeedback(j, sustain);
    }
}

void SpaceEchoTransport::setWowFlutter(float x, bool immediate) {
    wowFlutter.setTarget(delaylevel::knob(x), immediate);
}

SpaceEchoTransport::Block SpaceEchoTransport::startBlock() {
    Block b{};
    b.record = recordLevel.process();
    b.dry = dry.process();
    b.wet = wet.process();
    tape.setNoiseLevel(noiseLevel.process());
    b.wowFlutter = wowFlutter.process();
    tape.setNoiseEnable(hissGate.process());
    for (int j = 0; j < kHeads; ++j) {
        tape.setHeadFeedback(j, sustain);
    }
    return b;
}

bool SpaceEchoTransport::step(float x, const Block& block, float* heads, float& fade, float& dropOut) {
    const float t = delayTime.process();
    const float r = random.next();
    if (r > 3.9999f) {
        dropOutUp = !dropOutUp;
        pulse.setTarget(1.0f);
    }
    const float k = delaylevel::pulse(dropOutRamp.step(dropOutUp));
    flutter.setFreq(4.335989f / t + 2.131043f + wander.process(r));
    const float q = flutter.process();
    tape.setDelayTime((0.01f * k + q) * block.wowFlutter + t);

    bool fadedOut = false;
    bool clearing = false;
    float g = 1.0f;
    switch (seamless.getPhase()) {
    case SeamlessTimeChange::Phase::running:
        break;
    case SeamlessTimeChange::Phase::fadingOut:
        g = seamless.fadeOutGain();
        break;
    case SeamlessTimeChange::Phase::clearing:
        seamless.stepClearWith(static_cast<std::size_t>(tape.getTapeLength()),
                               [this](std::size_t from, std::size_t to) { tape.fillRange(from, to, 0.0f); });
        clearing = true;
        break;
    case SeamlessTimeChange::Phase::fadingIn:
        g = seamless.fadeInGain();
        seamless.stepFadeIn();
        break;
    }
    // The tape input is (record level x input) x fade, as the algorithm gives it (the unit's
    // summary groups it record level x (input x fade); the algorithm is where its arithmetic is
    // defined). The fade gain is applied by the owner to the sum of the heads, not head by head.
    if (clearing) {
        std::fill(heads, heads + kHeads, 0.0f);
        g = 0.0f;
    } else {
        tape.tickHeads(block.record * x * g, heads);
    }
    fade = g;
    if (seamless.getPhase() == SeamlessTimeChange::Phase::fadingOut && seamless.stepFadeOut()) {
        tape.resetFilters();
        flutter.reset();
        wander.reset();
        pulse.setImmediate(pulse.getTarget());
        setDelayTime(pendingSec, true);
        fadedOut = true;
    }

    // The drop-out share is (envelope x wow and flutter), taken once for both terms of the colour
    // mix, as the algorithm gives it (the unit's summary writes bell x envelope x wow and flutter).
    const float p = pulse.process();
    dropOut = p * block.wowFlutter;
    if (p > 0.98f) {
        pulse.setTarget(0.0f);
    }
    return fadedOut;
}

#include "delay/SpaceEcho/SpaceEcho.h"

#include <algorithm>

#include "delay/common/Levels.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "SpaceEcho";
constexpr float kSmoothingSec = 0.1f;
constexpr float kGateSec = 0.01f;
constexpr float kDelaySmoothingSec = 0.8f;

} // namespace

SpaceEcho::SpaceEcho(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      wetBuffer(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(delaylevel::blockSmoother(0.0f, 0.0f, blockSize, sampleRate)),
      recordLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      dry(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wet(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      noiseLevel(delaylevel::blockSmoother(0.0f, kSmoothingSec, blockSize, sampleRate)),
      wowFlutter(delaylevel::blockSmoother(0.8f, kSmoothingSec, blockSize, sampleRate)),
      hissGate(delaylevel::blockSmoother(1.0f, kGateSec, blockSize, sampleRate)), noiseTaper("t30"),
      mixTaper("t35", 0.5f), tape(sampleRate), toneStack(blockSize, sampleRate),
      flutter(10.0f, 0.0f, sampleRate, 0.001f, 0.0f), random(-4.0f, 4.0f), wander(1.0f, sampleRate),
      dropOutRamp(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), pulse(0.0f, 18.0f, sampleRate),
      dropOutBell(-5.0f, 400.0f, 0.9f, sampleRate), seamless(sampleRate, kClearChunk) {}

void SpaceEcho::setBass(float x, bool immediate) {
    toneStack.setBass(delaylevel::knob(x), immediate);
}

void SpaceEcho::setTreble(float x, bool immediate) {
    toneStack.setTreble(delaylevel::knob(x), immediate);
}

void SpaceEcho::setBypassed(bool bypassed) {
    hissGate.setTarget(bypassed ? 0.0f : 1.0f);
}

// A NaN time is taken as the shortest: the hold to 30 ms..1.5 s lets it through, and it would stay in
// the delay-time smoother (and the tape's speed) for good.
void SpaceEcho::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > minDelaySec ? std::min(seconds, maxDelaySec) : minDelaySec;
    delayTime.setTarget(t, immediate);
}

void SpaceEcho::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

// Each 0..1 control takes a NaN as 0 (delaylevel::knob): the hold to 0..1 lets it through, and it
// would stay in its smoother for good.
void SpaceEcho::setMix(float x, bool immediate) {
    delaylevel::setMix(mixTaper, dry, wet, delaylevel::knob(x), immediate);
}

void SpaceEcho::setMode(int mode) {
    const int held = std::min(std::max(mode, 0), 6);
    tape.setMode(held);
    vlx::VelmarLogger::log(kTag, "mode set, %d", held);
}

void SpaceEcho::setNoiseLevel(float x, bool immediate) {
    noiseLevel.setTarget(noiseTaper.calc(delaylevel::knob(x)), immediate);
}

void SpaceEcho::setRecordLevel(float x, bool immediate) {
    recordLevel.setTarget(delaylevel::knob(x), immediate);
}

void SpaceEcho::setSustain(float x, bool immediate) {
    const float value = delaylevel::knob(x);
    sustain.setTarget(value, immediate);
    vlx::VelmarLogger::log(kTag, "sustain set, %f", static_cast<double>(value));
    if (immediate) {
        vlx::VelmarLogger::log(kTag, "sustain init, %f", static_cast<double>(value));
    }
}

void SpaceEcho::setWowFlutter(float x, bool immediate) {
    wowFlutter.setTarget(delaylevel::knob(x), immediate);
}

void SpaceEcho::process(const float* in, float* out) {
    const int count = std::max(blockSize, 0);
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
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = in[i] * inputGain;
    }
    float heads[kHeads] = {};
    for (int i = 0; i < count; ++i) {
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
        // The tape input is (record level x input) x fade; the fade gain goes on the sum of the
        // heads, not head by head.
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
            toneStack.reset();
            dropOutBell.reset();
        }

        // The drop-out share is (envelope x wow and flutter), taken once for both terms of the
        // colour mix.
        const float p = pulse.process();
        const float o = p * wow;
        if (p > 0.98f) {
            pulse.setTarget(0.0f);
        }
        const float y = (heads[0] + heads[1] + heads[2]) * g;
        float coloured = y;
        dropOutBell.process(&coloured, &coloured + 1, &coloured);
        wetBuffer[static_cast<std::size_t>(i)] = o * coloured + (1.0f - o) * y;
    }
    toneStack.process(wetBuffer.data(), wetBuffer.data());
    const float outputGain = 1.0f / inputGain;
    for (int i = 0; i < count; ++i) {
        out[i] = (wetGain * wetBuffer[static_cast<std::size_t>(i)] + dryGain * work[static_cast<std::size_t>(i)]) *
                 outputGain;
    }
}

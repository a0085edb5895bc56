#include "delay/EchoplexEP3/EchoplexEP3.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {
constexpr float kDelaySmoothingSec = 0.1f;
} // namespace

EchoplexEP3::EchoplexEP3(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f), wetBuffer(work.size(), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate), sustain(control(0.0f, blockSize, sampleRate)),
      recordLevel(control(0.0f, blockSize, sampleRate)), dry(control(0.0f, blockSize, sampleRate)),
      wet(control(0.0f, blockSize, sampleRate)), noiseLevel(control(0.0f, blockSize, sampleRate)),
      bias(control(0.8f, blockSize, sampleRate)), wowFlutter(control(0.8f, blockSize, sampleRate)),
      hissGate(control(1.0f, blockSize, sampleRate, kGateSec)), noiseTaper("t20"), mixTaper("t35", 0.5f),
      preamp(blockSize, sampleRate), tape(kMaxDelaySec, kMinDelaySec, sampleRate),
      flutter(2.3f, 0.0f, sampleRate, 0.014f, 0.0f), flutterSwing(0.1f, 90.0f, sampleRate, 0.4f, 0.0f),
      random(-0.01f, 0.01f), slowDrift(0.5f, sampleRate, 0.0f), drift(1.0f, sampleRate),
      glitch(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), period(slowEventPeriod(sampleRate)),
      slowEvent(0.07f, 0.1f, sampleRate, 0.0f, 1.0f, 0.0f), seamless(sampleRate, kClearChunk) {
    tape.setHeadGain(0, 1.0f);
}

void EchoplexEP3::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > minDelaySec ? std::min(seconds, maxDelaySec) : minDelaySec;
    delayTime.setTarget(t, immediate);
}

void EchoplexEP3::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

void EchoplexEP3::process(const float* first, const float* last, float* out) {
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    const Block block = stepControls();
    applyControls(block, tape);
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = first[i] * inputGain;
    }
    preamp.process(work.data(), work.data() + count, work.data());
    const float outputGain = 1.0f / inputGain;

    for (int i = 0; i < count; ++i) {
        currentDelaySec = delayTime.process();
        tape.setDelay(timeFor(currentDelaySec, block.wowFlutter, stepModulation()));
        const float x = work[static_cast<std::size_t>(i)];
        float wet = 0.0f;
        switch (seamless.getPhase()) {
        case SeamlessTimeChange::Phase::running:
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x);
            break;
        case SeamlessTimeChange::Phase::fadingOut: {
            // The fade scales what the tape plays after the tape gain: (10^0.15 x played) x g.
            const float g = seamless.fadeOutGain();
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x * g) * g;
            if (seamless.stepFadeOut()) {
                tape.resetFilters();
                resetModulation();
                setDelayTime(pendingSec, true);
            }
            break;
        }
        case SeamlessTimeChange::Phase::clearing:
            seamless.stepClearWith(static_cast<std::size_t>(tape.getBufferSize()),
                                   [this](std::size_t from, std::size_t to) { tape.fillRange(from, to, 0.0f); });
            break;
        case SeamlessTimeChange::Phase::fadingIn: {
            const float g = seamless.fadeInGain();
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x * g) * g;
            seamless.stepFadeIn();
            break;
        }
        }
        wetBuffer[static_cast<std::size_t>(i)] = wet;
        out[i] = (block.wet * wetBuffer[static_cast<std::size_t>(i)] + block.dry * x) * outputGain;
    }
}

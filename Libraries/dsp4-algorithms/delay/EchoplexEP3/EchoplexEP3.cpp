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
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate), controls(blockSize, sampleRate),
      preamp(blockSize, sampleRate), tape(kMaxDelaySec, kMinDelaySec, sampleRate), modulation(sampleRate),
      seamless(sampleRate, kClearChunk) {
    tape.setHeadGain(0, 1.0f);
}

void EchoplexEP3::setDelayTime(float seconds, bool immediate) {
    const float t = seconds > kMinDelaySec ? std::min(seconds, kMaxDelaySec) : kMinDelaySec;
    delayTime.setTarget(t, immediate);
}

void EchoplexEP3::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

void EchoplexEP3::process(const float* first, const float* last, float* out) {
    const auto count = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize));
    const EchoplexControls::Block block = controls.step();
    controls.apply(block, tape);
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = first[i] * inputGain;
    }
    preamp.process(work.data(), work.data() + count, work.data());
    const float outputGain = 1.0f / inputGain;

    for (int i = 0; i < count; ++i) {
        const float t = delayTime.process();
        tape.setDelay(EchoplexModulation::timeFor(t, block.wowFlutter, modulation.step()));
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
                modulation.reset();
                setDelayTime(pendingSec, true);
            }
            break;
        }
        case SeamlessTimeChange::Phase::clearing:
            seamless.stepClearWith(static_cast<std::size_t>(tape.getTapeLength()),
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

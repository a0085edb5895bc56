#include "delay/EchoplexEP3/EchoplexEP3Stereo.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {
constexpr float kDelaySmoothingSec = 0.1f;

float heldTime(float seconds) {
    return seconds > EchoplexEP3Stereo::kMinDelaySec ? std::min(seconds, EchoplexEP3Stereo::kMaxDelaySec)
                                                     : EchoplexEP3Stereo::kMinDelaySec;
}
} // namespace

EchoplexEP3Stereo::EchoplexEP3Stereo(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 1)), leftTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      rightTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate), controls(blockSize, sampleRate),
      leftPreamp(blockSize, sampleRate), rightPreamp(blockSize, sampleRate),
      leftTape(kMaxDelaySec, kMinDelaySec, sampleRate), rightTape(kMaxDelaySec, kMinDelaySec, sampleRate),
      modulation(sampleRate), seamless(sampleRate, kClearChunk) {
    leftTape.setHeadSecondValue(0, 1.0f);
    rightTape.setHeadSecondValue(0, 1.0f);
}

void EchoplexEP3Stereo::setDelayTimeLeft(float seconds, bool immediate) {
    leftTime.setTarget(heldTime(seconds), immediate);
}

void EchoplexEP3Stereo::setDelayTimeRight(float seconds, bool immediate) {
    rightTime.setTarget(heldTime(seconds), immediate);
}

void EchoplexEP3Stereo::setDelayTimeSeamless(float leftSeconds, float rightSeconds) {
    pendingLeftSec = leftSeconds;
    pendingRightSec = rightSeconds;
    seamless.start();
}

void EchoplexEP3Stereo::process(float* inL, float* inR, float* outL, float* outR) {
    const EchoplexControls::Block block = controls.step();
    controls.apply(block, leftTape);
    controls.apply(block, rightTape);
    leftPreamp.process(inL, inL + blockSize, inL);
    rightPreamp.process(inR, inR + blockSize, inR);
    // The two tapes' record filters stay side by side over the block.
    EchoplexTapeDelay::RecordPair records;
    records.load(leftTape, rightTape);

    for (int i = 0; i < blockSize; ++i) {
        const float tL = leftTime.process();
        const float tR = rightTime.process();
        const EchoplexModulation::Step m = modulation.step();
        leftTape.setDelay(EchoplexModulation::timeFor(tL, block.wowFlutter, m));
        rightTape.setDelay(EchoplexModulation::timeFor(tR, block.wowFlutter, m));
        const float xL = inL[i];
        const float xR = inR[i];
        float g = 1.0f;
        switch (seamless.getPhase()) {
        case SeamlessTimeChange::Phase::running:
            break;
        case SeamlessTimeChange::Phase::fadingOut:
            g = seamless.fadeOutGain();
            break;
        case SeamlessTimeChange::Phase::clearing:
            seamless.stepClearWith(static_cast<std::size_t>(leftTape.getTapeLength()),
                                   [this](std::size_t from, std::size_t to) {
                                       leftTape.fillRange(from, to, 0.0f);
                                       rightTape.fillRange(from, to, 0.0f);
                                   });
            outL[i] = EchoplexTapeDelay::kTapeGain * block.dry * xL;
            outR[i] = EchoplexTapeDelay::kTapeGain * block.dry * xR;
            continue;
        case SeamlessTimeChange::Phase::fadingIn:
            g = seamless.fadeInGain();
            seamless.stepFadeIn();
            break;
        }
        // Both tapes' steps, their records shaped side by side.
        float recordL = 0.0f;
        float recordR = 0.0f;
        const float playedL = leftTape.play(block.recordLevel * xL * g, nullptr, recordL);
        const float playedR = rightTape.play(block.recordLevel * xR * g, nullptr, recordR);
        records.shape(leftTape, recordL, rightTape, recordR, recordL, recordR);
        leftTape.record(recordL);
        rightTape.record(recordR);
        const float wetL = EchoplexTapeDelay::kTapeGain * g * playedL;
        const float wetR = EchoplexTapeDelay::kTapeGain * g * playedR;
        outL[i] = EchoplexTapeDelay::kTapeGain * (block.wet * wetL + block.dry * xL);
        outR[i] = EchoplexTapeDelay::kTapeGain * (block.wet * wetR + block.dry * xR);
        if (seamless.getPhase() == SeamlessTimeChange::Phase::fadingOut && seamless.stepFadeOut()) {
            leftTape.resetFilters();
            rightTape.resetFilters();
            records.load(leftTape, rightTape);
            modulation.reset();
            leftTime.setImmediate(heldTime(pendingLeftSec));
            rightTime.setImmediate(heldTime(pendingRightSec));
        }
    }
    records.store(leftTape, rightTape);
}

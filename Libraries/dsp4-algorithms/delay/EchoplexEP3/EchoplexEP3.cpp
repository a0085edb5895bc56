/*
 * Turns a block of mono input into preamp output plus tape echo. The controls are stepped once and
 * held for the block, the input is gained and preamped as a whole, then each sample moves the tape
 * head before the tape runs. setDelayTimeSeamless only arms a change; process carries it through
 * changeState 1, 2 and 3 back to 0, so it advances only while blocks are processed.
 */
#include "delay/EchoplexEP3/EchoplexEP3.h"

#include <algorithm>

#include "delay/common/Levels.h"

namespace {
// Paired with the sample rate: the delay time steps once a sample, where the other controls step
// once a block.
constexpr float kDelaySmoothingSec = 0.1f;
} // namespace

// A block size below 1 is taken as 1, so that every buffer holds a sample and the block-rate
// smoothers have a finite rate.
EchoplexEP3::EchoplexEP3(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 1)),
      work(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f), wetBuffer(work.size(), 0.0f),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      delayTime(0.0f, TimeConstantSec{kDelaySmoothingSec}, sampleRate),
      sustain(control(0.0f, this->blockSize, sampleRate)),
      recordLevel(control(0.0f, this->blockSize, sampleRate)), dry(control(0.0f, this->blockSize, sampleRate)),
      wet(control(0.0f, this->blockSize, sampleRate)), noiseLevel(control(0.0f, this->blockSize, sampleRate)),
      bias(control(0.8f, this->blockSize, sampleRate)), wowFlutter(control(0.8f, this->blockSize, sampleRate)),
      hissGate(control(1.0f, this->blockSize, sampleRate, kGateSec)), noiseTaper("t20"), mixTaper("t35", 0.5f),
      preamp(this->blockSize, sampleRate), tape(kMaxDelaySec, kMinDelaySec, sampleRate, kTapeHissDb),
      flutter(2.3f, 0.0f, sampleRate, 0.014f, 0.0f), flutterSwing(0.1f, 90.0f, sampleRate, 0.4f, 0.0f),
      random(-0.01f, 0.01f), slowDrift(0.5f, sampleRate, 0.0f), drift(1.0f, sampleRate),
      glitch(0.35f, 0.35f, sampleRate, 0.0f, 1.0f, 0.0f), period(slowEventPeriod(sampleRate)),
      slowEvent(0.07f, 0.1f, sampleRate, 0.0f, 1.0f, 0.0f), fadeLength(sampleRate * fadeTime),
      fadeStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))),
      tapeSize(static_cast<unsigned>(tape.getBufferSize())) {
    tape.setHeadGain(0, 1.0f);
}

void EchoplexEP3::setDelayTime(float seconds, bool immediate) {
    // A NaN fails the comparison and so gives the minimum; 0.01 gives 0.03 and 2.0 gives 1.5.
    const float t = seconds > minDelaySec ? std::min(seconds, maxDelaySec) : minDelaySec;
    delayTime.setTarget(t, immediate);
}

void EchoplexEP3::setDelayTimeSeamless(float seconds) {
    // Kept as given; setDelayTime holds it to range when the fade-out ends.
    pendingSec = seconds;
    fadePosition = 0.0f;
    clearPosition = 0;
    changeState = 1;
}

void EchoplexEP3::process(const float* input, float* output) {
    const int count = blockSize;
    const Block block = stepControls();
    applyControls(block, tape);
    for (int i = 0; i < count; ++i) {
        work[static_cast<std::size_t>(i)] = input[i] * inputGain;
    }
    // The preamp works on the copy in work, so the whole input is read before any output is
    // written and the two may be one buffer.
    preamp.process(work.data(), work.data() + count, work.data());

    for (int i = 0; i < count; ++i) {
        // The head moves in all four states, so the modulation keeps its pace while the tape is
        // cleared.
        currentDelaySec = delayTime.process();
        tape.setDelayTime(timeFor(currentDelaySec, block.wowFlutter, stepModulation()));
        const float x = work[static_cast<std::size_t>(i)];
        float wet = 0.0f;
        if (changeState == 0) {
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x);
        } else if (changeState == 1) {
            // The fade scales the gained playback: (10^0.15 x played) x g, the wet sample of the
            // running state faded as a factor of its own, taken last.
            const float g = 1.0f - fadePosition;
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x * g) * g;
            // At 48 kHz the step is 1/480, so g is 0.5 after 240 samples.
            fadePosition += fadeStep;
            if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
                fadePosition = 0.0f;
                changeState = 2;
                // The echo is faded by now, so filters, modulation and delay time can jump; the
                // next sample is the first to use the new time.
                tape.resetFilters();
                resetModulation();
                setDelayTime(pendingSec, true);
            }
        } else if (changeState == 2) {
            // The tape is not stepped here, so wet stays 0 while the dry path goes on. With 72,000
            // samples, 70 chunks clear 71,680 and std::min cuts the last to 320.
            const unsigned end = std::min(tapeSize, clearPosition + clearChunk);
            tape.fillRange(clearPosition, end, 0.0f);
            clearPosition = end;
            if (clearPosition >= tapeSize) {
                clearPosition = 0;
                changeState = 3;
            }
        } else {
            // The fourth power opens slowly: halfway g is 0.0625, where the linear fade-out stands
            // at 0.5.
            const float squared = fadePosition * fadePosition;
            const float g = squared * squared;
            wet = EchoplexTapeDelay::kTapeGain * tape.tick(block.recordLevel * x * g) * g;
            fadePosition += fadeStep;
            if (SeamlessTimeChange::fadeEnds(fadePosition, fadeStep)) {
                fadePosition = 0.0f;
                changeState = 0;
            }
        }
        wetBuffer[static_cast<std::size_t>(i)] = wet;
        // The input gain is undone by a division, sample by sample.
        output[i] = (block.wet * wetBuffer[static_cast<std::size_t>(i)] + block.dry * x) / inputGain;
    }
}

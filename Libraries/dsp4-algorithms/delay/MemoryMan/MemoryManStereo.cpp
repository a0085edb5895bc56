#include "delay/MemoryMan/MemoryManStereo.h"

MemoryManStereo::Side::Side(int blockSize, float sampleRate)
    : inputLowPass(4000.0f, sampleRate), inputLag(5.0f, sampleRate, 0.0f),
      compressorEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      inputBandPass(blockSize, sampleRate), lfo(kLfoSlowHz, 0.0f, sampleRate, 1.0f, 0.0f),
      // The line's square-term coefficient in its full seven digits (0.0060241 to five).
      line(kStages, 16640.0f, blockSize, sampleRate, 6.024096e-3f, 0.03125f, 0.0625f, -50.0f),
      outputBandPass(blockSize, sampleRate), outputLag(20.0f, sampleRate, 0.0f),
      expanderEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      feedbackLowPass(2820.0f, sampleRate) {}

// The block size is kept as given. The block-rate smoothers already take a size below 1 as 1 (their
// shared rate does), and the stereo form holds no block buffer of its own that would need a sample:
// a block of 0 or fewer samples runs none.
MemoryManStereo::MemoryManStereo(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), blend(control(blockSize, sampleRate)),
      level(control(blockSize, sampleRate)), feedback(control(blockSize, sampleRate)),
      lfoRate(control(blockSize, sampleRate)), depth(control(blockSize, sampleRate)),
      leftClockRate(control(blockSize, sampleRate)), rightClockRate(control(blockSize, sampleRate)),
      noise(control(blockSize, sampleRate)), levelTaper("t20"), feedbackTaper("t20"), depthTaper("t30"),
      left(blockSize, sampleRate), right(blockSize, sampleRate), fadeLength(sampleRate * fadeTime),
      rampStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))) {}

void MemoryManStereo::setDelayTimeSeamless(float leftSeconds, float rightSeconds) {
    pendingLeftSec = leftSeconds;
    pendingRightSec = rightSeconds;
    ramp = 0.0f;
    changeState = 1;
}

void MemoryManStereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    const Block block = stepControls();
    // The clock centres take their steps after the noise value's: each smoothed value steps on its own,
    // so the order leaves every bit as it is, and the shared control steps stay in one place.
    startChannel(left, leftClockRate.process(), block);
    startChannel(right, rightClockRate.process(), block);
    for (int i = 0; i < blockSize; ++i) {
        const float g = stepEchoGain();
        const bool fadeOutEnds = endOfFadeOut();
        const float xL = inL[i];
        const float xR = inR[i];
        outL[i] = channelSample(left, xL, block, g, fadeOutEnds);
        outR[i] = channelSample(right, xR, block, g, fadeOutEnds);
        if (fadeOutEnds) {
            // Both bucket lines were emptied at once: the fade-in follows directly.
            setDelayTimeLeft(pendingLeftSec, true);
            setDelayTimeRight(pendingRightSec, true);
        }
    }
}

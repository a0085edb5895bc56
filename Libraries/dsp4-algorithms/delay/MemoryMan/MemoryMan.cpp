#include "delay/MemoryMan/MemoryMan.h"

#include <algorithm>

// A block size below 0 is taken as 0: a block of no samples runs the block's control steps and
// writes nothing (running one sample would write past an empty output). The input buffer holds a
// sample all the same, so that its pointer has storage.
MemoryMan::MemoryMan(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f), blend(control(blockSize, sampleRate)),
      level(control(blockSize, sampleRate)), feedback(control(blockSize, sampleRate)),
      lfoRate(control(blockSize, sampleRate)), depth(control(blockSize, sampleRate)),
      clockRate(control(blockSize, sampleRate)), noise(control(blockSize, sampleRate)), levelTaper("t20"),
      feedbackTaper("t20"), depthTaper("t30"), inputLowPass(4000.0f, sampleRate), inputLag(5.0f, sampleRate, 0.0f),
      compressorEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      inputBandPass(blockSize, sampleRate), lfo(kLfoSlowHz, 0.0f, sampleRate, 1.0f, 0.0f),
      // The line's square-term coefficient in its full seven digits (0.0060241 to five).
      line(kStages, 16640.0f, blockSize, sampleRate, 6.024096e-3f, 0.03125f, 0.0625f, -50.0f),
      outputBandPass(blockSize, sampleRate), outputLag(20.0f, sampleRate, 0.0f),
      expanderEnvelope(OnePoleLpf::initFromTimeConstant(kEnvelopeSec, sampleRate)),
      feedbackLowPass(2820.0f, sampleRate), fadeLength(sampleRate * fadeTime),
      rampStep(1.0f / static_cast<float>(static_cast<int>(sampleRate * fadeTime))) {}

void MemoryMan::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    ramp = 0.0f;
    changeState = 1;
}

void MemoryMan::process(const float* input, float* output) {
    const Block block = stepControls();
    // The clock centre takes its step after the noise value's: each smoothed value steps on its own,
    // so the order leaves every bit as it is, and the shared control steps stay in one place.
    startChannel(*this, clockRate.process(), block);
    for (int i = 0; i < blockSize; ++i) {
        const float g = stepEchoGain();
        const bool fadeOutEnds = endOfFadeOut();
        output[i] = channelSample(*this, input[i], block, g, fadeOutEnds);
        if (fadeOutEnds) {
            // The bucket line was emptied at once: the fade-in follows directly.
            setDelayTime(pendingSec, true);
        }
    }
}

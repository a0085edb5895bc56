#include "delay/MemoryMan/MemoryManStereo.h"

MemoryManStereo::MemoryManStereo(int blockSize, float sampleRate)
    : blockSize(blockSize), controls(blockSize, sampleRate), left(blockSize, sampleRate), right(blockSize, sampleRate),
      seamless(sampleRate, 0) {}

void MemoryManStereo::setDelayTimesSeamless(float leftSeconds, float rightSeconds) {
    pendingLeftSec = leftSeconds;
    pendingRightSec = rightSeconds;
    seamless.start();
}

void MemoryManStereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    const MemoryManControls::Block block = controls.step();
    left.startBlock(block);
    right.startBlock(block);
    for (int i = 0; i < blockSize; ++i) {
        const float g = seamless.stepEchoGain();
        const float xL = inL[i];
        const float xR = inR[i];
        outL[i] = left.process(xL, block, g);
        outR[i] = right.process(xR, block, g);
        if (seamless.getPhase() == SeamlessTimeChange::Phase::fadingOut && seamless.stepFadeOut()) {
            // Both bucket lines are emptied at once: the fade-in follows directly.
            left.clear();
            right.clear();
            left.setDelayTime(pendingLeftSec, true);
            right.setDelayTime(pendingRightSec, true);
            seamless.stepClearWith(0, [](std::size_t, std::size_t) {});
        }
    }
}

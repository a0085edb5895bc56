#include "delay/MemoryMan/MemoryMan.h"

#include <algorithm>

MemoryMan::MemoryMan(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), input(static_cast<std::size_t>(std::max(blockSize, 1)), 0.0f),
      controls(blockSize, sampleRate), channel(blockSize, sampleRate), seamless(sampleRate, 0) {}

void MemoryMan::setDelayTimeSeamless(float seconds) {
    pendingSec = seconds;
    seamless.start();
}

void MemoryMan::process(const float* first, const float* last, float* out) {
    const MemoryManControls::Block block = controls.step();
    channel.startBlock(block);
    for (; first != last; ++first, ++out) {
        const float g = seamless.stepEchoGain();
        *out = channel.process(*first, block, g);
        if (seamless.getPhase() == SeamlessTimeChange::Phase::fadingOut && seamless.stepFadeOut()) {
            // The bucket line is emptied at once: the fade-in follows directly.
            channel.clear();
            channel.setDelayTime(pendingSec, true);
            seamless.stepClearWith(0, [](std::size_t, std::size_t) {});
        }
    }
}

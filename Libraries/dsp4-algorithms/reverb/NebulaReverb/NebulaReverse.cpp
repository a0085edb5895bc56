#include "reverb/NebulaReverb/NebulaReverse.h"

#include <cmath>


NebulaReverse::NebulaReverse(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices,
                             int capacity)
    : sampleRate(sampleRate), blockSize(blockSize),
      core(blockSize, sampleRate, gain, sizeFactor, activeVoices, capacity) {
    voiceNebulaCore(core);
}

void NebulaReverse::setResponse(float value, bool /*immediate*/) {
    // The request is trunc(50 v + 50) voices for any value, not only the knob's 0..1: below 1 the
    // core takes one voice, above its capacity it keeps its count. The request is held to the range
    // an int holds before it is truncated (the core treats every count past those ends alike), and
    // a NaN, which asks for no count at all, changes nothing.
    const float count = 50.0f * value + 50.0f;
    if (std::isnan(count)) {
        return;
    }
    core.setVoiceCount(static_cast<int>(std::fmin(std::fmax(count, 0.0f), 1.0e9f)), false);
}

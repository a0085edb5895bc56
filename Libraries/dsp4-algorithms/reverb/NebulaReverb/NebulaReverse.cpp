#include "reverb/NebulaReverb/NebulaReverse.h"

#include <cmath>

#include "reverb/common/ReverbParts.h"

NebulaReverse::NebulaReverse(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices,
                             int capacity)
    : sampleRate(sampleRate), blockSize(blockSize),
      core(blockSize, sampleRate, gain, sizeFactor, activeVoices, capacity) {
    voiceNebulaCore(core);
}

void NebulaReverse::setResponse(float value, bool /*immediate*/) {
    // Held to the knob's 0..1: a response below it would ask for fewer voices than the core holds,
    // and as the core ignores the counts above its capacity that every knob position above 0 asks
    // for, the reverb would keep those few voices until the knob came back to exactly 0, the one
    // position whose count the core takes.
    const float v = reverb_parts::unitOrZero(value);
    // Counts above the core's capacity are ignored by the core.
    const float count = std::fmin(std::fmax(50.0f * v + 50.0f, 0.0f), 1000.0f);
    core.setVoiceCount(static_cast<int>(count), false);
}

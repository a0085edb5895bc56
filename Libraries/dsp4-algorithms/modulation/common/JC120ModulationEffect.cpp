#include "modulation/common/JC120ModulationEffect.h"

#include <algorithm>

// The buffers take a negative block size as 0, which would otherwise ask for a huge vector (the
// block loops then run over nothing).
JC120ModulationEffect::JC120ModulationEffect(int blockSize, float sampleRate, bool vibrato)
    : blockSize(blockSize), sampleRate(sampleRate), core(blockSize, sampleRate),
      mono(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      wet(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {
    core.setMode(vibrato, true);
}

void JC120ModulationEffect::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        mono[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    core.process(mono.data(), mono.data() + blockSize, wet.data());
    if (outputMode != 0) {
        if (outL != inL) {
            std::copy(inL, inL + blockSize, outL);
        }
        std::copy(wet.begin(), wet.end(), outR);
        return;
    }
    for (int i = 0; i < blockSize; ++i) {
        const float w = wet[static_cast<std::size_t>(i)];
        outL[i] = (inL[i] + w) * 0.5f;
        outR[i] = (inR[i] + w) * 0.5f;
    }
}

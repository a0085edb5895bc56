#include "modulation/Flanger2p0/Flanger2p0Mono.h"

#include <algorithm>

Flanger2p0Mono::Flanger2p0Mono(int blockSize, float sampleRate)
    : core(blockSize, sampleRate, 1), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

void Flanger2p0Mono::process(const float* first, const float*, float* out) {
    core.process(first, first, out, out);
}

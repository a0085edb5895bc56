#include "modulation/Flanger2p0/Flanger2p0Mono.h"

#include <algorithm>

Flanger2p0Mono::Flanger2p0Mono(int blockSize, float sampleRate)
    : Flanger2p0Core<1>(blockSize, sampleRate), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

void Flanger2p0Mono::process(const float* in, float* out) {
    processBlock(in, in, out, out);
}

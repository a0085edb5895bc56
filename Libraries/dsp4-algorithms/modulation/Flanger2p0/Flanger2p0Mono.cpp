#include "modulation/Flanger2p0/Flanger2p0Mono.h"

#include <algorithm>

// A block size below 1 gives an empty input buffer: a vector of a negative length would throw from
// the constructor, and the block loop runs no sample either way.
Flanger2p0Mono::Flanger2p0Mono(int blockSize, float sampleRate)
    : Flanger2p0Core<1>(blockSize, sampleRate), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

void Flanger2p0Mono::process(const float* in, float* out) {
    processBlock(in, in, out, out);
}

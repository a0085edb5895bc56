#include "modulation/Chorus_CE5/Chorus_CE5Mono.h"

#include <algorithm>

Chorus_CE5Mono::Chorus_CE5Mono(int blockSize, float sampleRate)
    : core(blockSize, sampleRate, 1), input(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f) {}

void Chorus_CE5Mono::process(const float* first, const float*, float* out) {
    core.processChannel(first, out, 0);
}

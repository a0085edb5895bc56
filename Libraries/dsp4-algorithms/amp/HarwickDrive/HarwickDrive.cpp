/*
 * Mixes a stereo block down in one member buffer and sends the finished block to both outputs
 * through a second; the constructor sizes both, so a block allocates nothing.
 */
#include "amp/HarwickDrive/HarwickDrive.h"

#include <algorithm>
#include <cstddef>

// A negative size becomes 0 before the cast, as -1 turned into size_t would ask the vectors for an
// impossible length; blockSize keeps the negative value for process to test.
HarwickDrive::HarwickDrive(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), mix(static_cast<std::size_t>(std::max(blockSize, 0))),
      output(static_cast<std::size_t>(std::max(blockSize, 0))) {}

void HarwickDrive::process(const float* inL, const float* inR, float* outL, float* outR) {
    if (blockSize < 1) {
        return;
    }
    for (int i = 0; i < blockSize; ++i) {
        mix[i] = inL[i] * 0.5f + inR[i] * 0.5f; // halved before the sum: full-scale inputs cannot overflow
    }
    std::copy(mix.begin(), mix.end(), output.begin());
    std::copy(output.begin(), output.end(), outL);
    std::copy(output.begin(), output.end(), outR);
}

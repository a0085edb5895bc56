#include "common/ChorusSine.h"

// Amplitude, offset and the right phase are set again before every block.
ChorusSine::ChorusSine(int blockSize, float sampleRate)
    : ChorusBase(blockSize, sampleRate), left(0.25f, 0.0f, sampleRate, 20.0f, 26.0f),
      right(0.25f, 90.0f, sampleRate, 20.0f, 26.0f) {
    setOscillators(&left, &right);
}
